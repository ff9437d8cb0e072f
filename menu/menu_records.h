#pragma once
// The menu's state records: the tab being shown, the navigation state with the busy counter, one
// record per tab, the chest reveal, the settings dialog and the info bubble. The menu's start-up
// creates them; the default values here are the values they start with.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "backend/save/player_data.h"
#include "cosmetics/dialog_action.h"
#include "cosmetics/lootbox_records.h"  // LootBoxRevelation
#include "cosmetics/progress_records.h"  // ProgressTab
#include "cosmetics/shop_records.h"  // ShopTab
#include "cosmetics/vault_records.h"  // VaultTab
#include "engine/object/object.h"
#include "framework/tween/tween.h"

namespace engine {
class Canvas;
class Image;
class RawImage;
class RectTransform;
}  // namespace engine
class BattleTabLootBoxButtonPrefabUI;

// The five tabs, also the order of the navigation bar's buttons.
enum class MenuTab { Vault = 0, CharacterCustomisation = 1, Battle = 2, Shop = 3, Progress = 4 };

// Handed from the match end to the menu.
struct MenuParams {
  bool lastMatchWon = false;
};

using AnchorTweens = std::vector<std::shared_ptr<CorvelTween::TweenAnchorPos>>;
// The edge bars that slide with a tab: top-left, top-right, bottom-left, bottom-right, null where
// the tab has none. Shared, as the battle tab's record and the shown tab hold the same list.
using ToggleBars = std::shared_ptr<std::vector<engine::Ref<engine::RectTransform>>>;

// One navigation target.
struct TabData {
  MenuTab value = MenuTab::Battle;
  engine::Ref<engine::RectTransform> toggleTab;  // the tab's sliding root
  ToggleBars toggleBars;
  engine::Ref<engine::Canvas> root;
};

// Navigation state. While `isDirty` is above 0 the menu drops every click.
struct MenuTabs {
  int isDirty = 0;
  std::vector<engine::Ref<engine::RectTransform>> navigationButtonsTransform;
  std::vector<engine::Ref<engine::Image>> navigationButtonIcons;
  std::vector<engine::Ref<engine::RectTransform>> navigationButtonsTextTransform;
  AnchorTweens navigationButtonsTextTweens;
  std::array<std::shared_ptr<CorvelTween::TweenScale>, 2> navigationButtonScaleTweens;
  std::array<std::shared_ptr<CorvelTween::TweenImgCol>, 2> navigationButtonColorTweens;
  // The dialog window animation under way (one at a time).
  engine::Ref<engine::RectTransform> windowTweeningRectTransform;
  std::shared_ptr<CorvelTween::TweenFloat> windowAlphaTween;
  std::shared_ptr<CorvelTween::TweenScale> windowScaleTween;
};

// One chest slot of the battle tab: its view and the chest it shows.
struct LootBoxChestUI {
  PlayerDataLootbox data;
  engine::Ref<BattleTabLootBoxButtonPrefabUI> elementsUI;
};

using ScaleTweens = std::vector<std::shared_ptr<CorvelTween::TweenScale>>;
using RotTweens = std::vector<std::shared_ptr<CorvelTween::TweenRot>>;

struct BattleTab {
  bool initNewMatch = false;           // a match search is being started
  bool cancellingMatchMaking = false;  // a search is being cancelled
  bool signOutdialog = false;          // the info dialog is the sign-out question
  int64_t lookingForMatchTimer = 0;    // ticks shown on the search panel's timer
  ToggleBars toggleBars;
  AnchorTweens toggleGame;  // the battle panel's slide under way
  float magnifierTime = 0.0f;
  std::shared_ptr<CorvelTween::TweenFloat> keysFillTween;
  float chestShakeTimeCounter = -1.0f;
  // One shake list per chest slot.
  std::vector<RotTweens> chestShakeRotTweens;
  std::vector<ScaleTweens> chestShakeScaleTweens;
  float pulseTimerCounter = -1.0f;
  std::vector<LootBoxChestUI> lootBoxes;
  std::vector<std::shared_ptr<CorvelTween::TweenScale>> resizeChestTweens;
  std::optional<PlayerDataLootbox> selectedLootBox;  // the chest of the open chest dialog
  int tickingLootBoxId = -1;                         // the slot whose timer runs
};

struct CustomiseTab {
  ToggleBars toggleBars;
  std::array<std::shared_ptr<CorvelTween::TweenImgCol>, 2> genderIconsColorSwap;  // male icon, female icon
  AnchorTweens toggleElements;  // the panels' slides under way
};

struct SettingsDialog {
  bool isActive = false;
  std::shared_ptr<CorvelTween::TweenFloat> musicVolumeTween;
};

// The info bubble. `isOpen` is false while it closes; the target and the close action stay until
// the closing animation has ended.
struct PopupWindow {
  bool isOpen = false;
  std::shared_ptr<CorvelTween::TweenFloat> alphaTween;
  std::shared_ptr<CorvelTween::TweenScale> scaleTween;
  engine::Ref<engine::RectTransform> lastTargetRect;
  std::function<void()> onClose;
};

// One press on the display character: the latest drag samples (a frame's yaw change in degrees,
// previous minus new, and its duration), the ring's next slot, the yaw after the last sample, the
// rotation quaternion's y at the press, and whether the drag has turned it noticeably.
struct CharRotTracking {
  static constexpr int FRAMES = 24;
  std::array<std::array<float, 2>, FRAMES> frames{};
  int at = 0;
  float lastFrameRotation = 0.0f;
  float startRotValueY = 0.0f;
  bool isRotated = false;
};
