#pragma once
// The vault's records: the scene component of one level element and the vault tab's state, with
// the reward kind of a level's reward.
#include <array>
#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/services/tables.h"
#include "cosmetics/vault_reward_kind.h"
#include "engine/object/component.h"
#include "engine/object/component_type.h"
#include "engine/object/object.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/tween/tween.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

// A chest reward names at least one chest kind; the first one is the one shown.
inline bool vaultRewardHasChests(const VaultRewardConfig& reward) {
  return reward.rewardLootboxes && !reward.rewardLootboxes->empty();
}
inline VaultRewardKind vaultRewardKind(const VaultRewardConfig& reward) {
  return vaultRewardKind(reward.gems, reward.gold, reward.futureKeys, vaultRewardHasChests(reward), reward.doubleDays);
}

// The cosmetic id of a reward's "ITM_<id>" code (the decimal after the first "_"); none when the
// reward has no code or its code does not end in a whole number.
inline std::optional<int32_t> vaultCosmeticId(const VaultRewardConfig& reward) {
  if (!reward.virtualGood) return std::nullopt;
  const std::string& code = *reward.virtualGood;
  const std::size_t cut = code.find('_');
  if (cut == std::string::npos || cut + 1 == code.size()) return std::nullopt;
  int32_t id = 0;
  const char* last = code.data() + code.size();
  const auto [end, error] = std::from_chars(code.data() + cut + 1, last, id);
  if (error != std::errc() || end != last) return std::nullopt;
  return id;
}

// One level of the vault: its basic reward above, its premium reward below, the key bar towards
// the next level. The rewards and the cosmetic's pictures by body (0 female, 1 male) are set at
// run time.
class VaultButton : public engine::Component {
 public:
  bool basicOpened = false;  // the track's reward of this level is claimed
  bool premiumOpened = false;
  std::array<std::shared_ptr<engine::Texture>, 2> itemTexturesByGender;
  engine::Ref<engine::RectTransform> root;
  engine::Ref<engine::Button> basicButton;
  engine::Ref<engine::Button> premiumButton;
  engine::Ref<engine::GameObject> basicCollect;  // claimable markers
  engine::Ref<engine::GameObject> premiumCollect;
  engine::Ref<engine::Image> basicImage;
  engine::Ref<engine::Image> premiumImage;
  engine::Ref<engine::GameObject> premiumCardGO;  // the card frame of a cosmetic
  engine::Ref<engine::RawImage> premiumRawImage;  // the cosmetic's render
  engine::Ref<engine::Image> fillBarVertical;
  engine::Ref<engine::Image> fillBarHorizontal;
  engine::Ref<engine::Image> keysFillBar;  // the keys towards the next level
  engine::Ref<engine::Image> badge;
  engine::Ref<engine::Text> vaultName;
  engine::Ref<engine::RectTransform> basicCollectedSymbol;
  engine::Ref<engine::RectTransform> premiumCollectedSymbol;
  std::optional<VaultRewardConfig> basicReward;  // none on a level without one
  std::optional<VaultRewardConfig> premiumReward;
  bool basicRewardIsEmpty = false;  // no basic picture: nothing to claim there
  engine::Ref<engine::RectTransform> hintPos;
  engine::Ref<engine::Text> keysStatus;
  engine::Ref<engine::GameObject> highlight;
  engine::Ref<engine::RectTransform> highlightShineBasic;
  engine::Ref<engine::RectTransform> highlightShinePremium;
  engine::Ref<engine::RectTransform> premiumLockBar;  // the premium track's lock, open to every player

  template <class V>
  void fields(V& v) {
    v("basicOpened", basicOpened);
    v("premiumOpened", premiumOpened);
    v("root", root);
    v("basicButton", basicButton);
    v("premiumButton", premiumButton);
    v("basicCollect", basicCollect);
    v("premiumCollect", premiumCollect);
    v("basicImage", basicImage);
    v("premiumImage", premiumImage);
    v("premiumCardGO", premiumCardGO);
    v("premiumRawImage", premiumRawImage);
    v("fillBarVertical", fillBarVertical);
    v("fillBarHorizontal", fillBarHorizontal);
    v("keysFillBar", keysFillBar);
    v("badge", badge);
    v("vaultName", vaultName);
    v("basicCollectedSymbol", basicCollectedSymbol);
    v("premiumCollectedSymbol", premiumCollectedSymbol);
    v("basicRewardIsEmpty", basicRewardIsEmpty);
    v("hintPos", hintPos);
    v("keysStatus", keysStatus);
    v("highlight", highlight);
    v("highlightShineBasic", highlightShineBasic);
    v("highlightShinePremium", highlightShinePremium);
    v("premiumLockBar", premiumLockBar);
  }
};
ENGINE_DECLARE_COMPONENT(VaultButton)

// The vault tab's state. Times are game time; -1 marks an idle counter.
struct VaultTab {
  std::shared_ptr<std::vector<engine::Ref<engine::RectTransform>>> toggleBars;
  // The reward of the open dialog.
  bool selectedLevelIsOpenabled = false;
  bool selectedLevelIsClaimed = false;
  int selectedLevelIndex = -1;
  bool selectedLevelItemIsPremium = false;
  int keysCount = 10;    // keys per vault level
  int levelReached = 0;  // levels shown as reached; grows while the scene lives
  int levelMax = -1;
  std::vector<engine::Ref<VaultButton>> levelElements;
  float levelUpDelayCount = 1.0f;  // the wait before the key bars fill
  float levelUpDelayCounter = -1.0f;
  float newWidth = 0.0f;  // the strip's content width
  float pulseTimerCounter = -1.0f;
  float itemShakeTimeCounter = -1.0f;
  // Per reached level the shake tweens of its reward's picture, or none.
  std::vector<std::vector<std::shared_ptr<CorvelTween::TweenRot>>> basicItemShakeRotTweens;
  std::vector<std::vector<std::shared_ptr<CorvelTween::TweenScale>>> basicItemShakeScaleTweens;
  std::vector<std::vector<std::shared_ptr<CorvelTween::TweenRot>>> premiumItemShakeRotTweens;
  std::vector<std::vector<std::shared_ptr<CorvelTween::TweenScale>>> premiumItemShakeScaleTweens;
  std::shared_ptr<CorvelTween::TweenFloat> scrollAreaCenteringTween;
  std::vector<std::shared_ptr<CorvelTween::TweenAnchorPos>> pulseBarsTween;
  // The key bars' fills still to run, first one first, each with its bar, and the counter's.
  std::vector<std::shared_ptr<CorvelTween::TweenFloat>> keysCounterTween;
  std::vector<std::shared_ptr<CorvelTween::TweenVec2>> keysBarTween;
  std::vector<engine::Ref<engine::RectTransform>> keysBarRectTransforms;
};
