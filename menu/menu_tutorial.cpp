// The menu's tutorial: the two facts its hints read from the player's data (the tutorial chest
// still owned, the first vault level's basic reward opened), and the pointing hand that leads a
// new player to the tutorial chest, the first upgrade, the Play button and the first vault
// reward, with the two once-only bubbles (the name change, then the customisation). The hand's
// target is decided afresh each frame by the first rule that holds; only its alpha, the vault
// list's scroll lock and the bubble flags carry over.
#include <algorithm>

#include "engine/math/math.h"
#include "engine/object/game_object.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "framework/localization/localization.h"
#include "menu/menu.h"
#include "menu/popup.h"
#include "ui/screens/battle_menu_ui.h"
#include "ui/screens/battle_tab_loot_box_button_prefab_ui.h"
#include "ui/screens/dialogs_ui.h"
#include "ui/screens/front_ui.h"
#include "ui/screens/loot_box_back_ui.h"
#include "ui/screens/main_menu_ui.h"
#include "ui/screens/powerup_puzzle_prefab_ui.h"
#include "ui/screens/progress_ui.h"
#include "ui/screens/vault_ui.h"

namespace {

constexpr int64_t kChestEndedTicks = 10'000'000;  // one second after the timer's end
constexpr int32_t kFirstUpgradeGold = 5;

struct HandTarget {
  engine::RectTransform* rect = nullptr;
  bool overBlur = false;
};

// Shown on the screen: the reveal's backdrop stands on a canvas of its own, hidden between reveals.
bool partShown(const engine::Component* part) { return part && part->gameObject()->activeInHierarchy(); }

engine::RectTransform* rectOf(engine::Component* part) {
  return part ? part->gameObject()->getComponent<engine::RectTransform>() : nullptr;
}

int32_t squidLevel(const PlayerData& player) {
  if (!player.powerupsLevel) return 0;
  for (const auto& [key, level] : *player.powerupsLevel) {
    if (key == "squidpowerup") return level;
  }
  return 0;
}

// Rule A. With no slot bound to the tutorial chest (the slots wait for the player's chests) there
// is nothing to point at.
HandTarget chestTarget(const Menu& m) {
  if (m.activeTab.value != MenuTab::Battle) return {MainMenuUI::SafeArea_Navigation_Bar_Buttons_Battle_HintPos.get()};
  if (partShown(DialogsUI::SafeArea_LootBoxDialog.get())) {
    return {DialogsUI::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton_HintPos.get(), true};
  }
  for (const LootBoxChestUI& slot : m.battleTab.lootBoxes) {
    if (!slot.data.tutorialBox) continue;
    const int64_t ends = slot.data.timeTicks;
    const bool open = ends == -1 || Menu::ticksUntilServerMoment(ends) < -kChestEndedTicks;
    if (!open || !slot.elementsUI) return {};
    return {slot.elementsUI->HintPos.get()};
  }
  return {};
}

// Rule B, on the Progress tab: the first purple powerup's upgrade button while it is in view,
// else the Powerups category button when Rooms is selected.
HandTarget upgradeTarget(const Menu& m) {
  if (m.activeTab.value != MenuTab::Progress) return {MainMenuUI::SafeArea_Navigation_Bar_Buttons_Progress_HintPos.get()};
  if (partShown(DialogsUI::SafeArea_InfoDialog.get())) {
    return {DialogsUI::SafeArea_InfoDialog_Layout_ActionButton_HintPos.get(), true};
  }
  const auto& rows = m.progressTab.powerupPuzzles;
  engine::RectTransform* hint = !rows.empty() && !rows[0].empty() && rows[0][0].ui ? rows[0][0].ui->LevelupButton_HintPos.get() : nullptr;
  engine::RectTransform* viewport = rectOf(ProgressUI::TogglePoint_ScrollArea_Viewport.get());
  if (hint && viewport) {
    const engine::Vector3 local = viewport->inverseTransformPoint(hint->position());
    if (viewport->rect().contains(engine::Vector2(local.x, local.y))) return {hint};
  }
  if (m.progressTab.selectedCategoryIndex != 0) return {rectOf(ProgressUI::TogglePoint_BottomRight_Category0_Powerups_Icon.get())};
  return {};
}

void openBubble(Menu& m, engine::Component* anchor, const char* header, const char* text) {
  Popup::open(m.popupWindow, rectOf(anchor), m.mainCamera.get(), m.audioLib.get(), Localization::lookupInDictionary(header),
              Localization::lookupInDictionary(text), nullptr, nullptr);
}

// Rule C. Each bubble's flag is set before it opens, so each opens once; the name-change bubble
// comes first and the customisation bubble in a later frame, once the first has closed.
HandTarget playTarget(Menu& m, PlayerData& player) {
  if (!player.firstPlay || player.matchesWon < 2) {
    return {m.activeTab.value == MenuTab::Battle ? BattleMenuUI::TogglePoint_Battle_Elements_PlayButton_HintPos.get()
                                                 : MainMenuUI::SafeArea_Navigation_Bar_Buttons_Battle_HintPos.get()};
  }
  const bool dialogsShown = partShown(DialogsUI::root.get());
  if (player.sawNameChangeTutorialPopup || m.popupWindow.isOpen || m.popupWindow.scaleTween || dialogsShown) {
    if (!player.sawCCTutorialPopup && !m.popupWindow.isOpen && !m.popupWindow.scaleTween && !dialogsShown) {
      player.sawCCTutorialPopup = true;
      openBubble(m, MainMenuUI::SafeArea_Navigation_Bar_Buttons_CC.get(), "ccTutorialPopupHeader", "ccTutorialPopupText");
    }
    return {};
  }
  if (m.activeTab.value != MenuTab::Battle) return {MainMenuUI::SafeArea_Navigation_Bar_Buttons_Battle_HintPos.get()};
  player.sawNameChangeTutorialPopup = true;
  openBubble(m, BattleMenuUI::TogglePoint_BottomMiddle_UserInfo_NameButton.get(), "nameChangeTutorialPopupHeader",
             "nameChangeTutorialPopupText");
  return {};
}

engine::RectTransform* firstVaultHint(const Menu& m) {
  const auto& levels = m.vaultTab.levelElements;
  return !levels.empty() && levels[0] ? levels[0]->hintPos.get() : nullptr;
}

// Rule D: the list stands still at its start while the hand points at the first level.
HandTarget vaultTarget(const Menu& m) {
  if (m.activeTab.value != MenuTab::Vault) return {MainMenuUI::SafeArea_Navigation_Bar_Buttons_Vault_HintPos.get()};
  if (engine::ScrollRect* scroll = VaultUI::TogglePoint_ScrollArea.get()) {
    scroll->setEnabled(false);
    scroll->setNormalizedPosition(engine::Vector2(0.0f, 0.0f));
  }
  return {firstVaultHint(m)};
}

HandTarget chooseTarget(Menu& m, PlayerData& player) {
  if (m.hasTutorialLootbox) {
    m.tutorialRule = 'A';
    return chestTarget(m);
  }
  if (squidLevel(player) == 0 && player.gold >= kFirstUpgradeGold) {
    m.tutorialRule = 'B';
    return upgradeTarget(m);
  }
  if (m.openedFirstVaultLevel || player.matchesWon == 0) {
    m.tutorialRule = 'C';
    return playTarget(m, player);
  }
  m.tutorialRule = 'D';
  return vaultTarget(m);
}

}  // namespace

void Menu::refreshTutorialFlags() {
  const PlayerData& player = *PlayerData::instance;
  hasTutorialLootbox = std::any_of(player.lootboxes.begin(), player.lootboxes.end(),
                                   [](const PlayerDataLootbox& chest) { return chest.tutorialBox; });
  openedFirstVaultLevel = player.openedVaultLevels.contains({0, false});
}

void Menu::updateTutorial() {
  if (!PlayerData::instance) return;
  // 1.
  const HandTarget target = chooseTarget(*this, *PlayerData::instance);
  tutorialTarget = target.rect;
  // 2.
  if (activeTab.value == MenuTab::Vault) {
    engine::ScrollRect* scroll = VaultUI::TogglePoint_ScrollArea.get();
    if (scroll && !scroll->enabled() && (!target.rect || target.rect != firstVaultHint(*this))) scroll->setEnabled(true);
  }
  // 3.
  const bool visible = target.rect && (target.overBlur || !partShown(DialogsUI::Blur.get())) && !popupWindow.isOpen &&
                       !partShown(LootBoxBackUI::Background.get()) && !mainMenu.windowScaleTween;
  // 4.
  engine::Image* hand = FrontUI::Arrow_Holder_Hand.get();
  engine::RectTransform* arrow = FrontUI::Arrow.get();
  if (!hand || !arrow) return;
  const float step = RENDER_ITEM_ALPHA_CHANGE_SPEED * engine::Time::deltaTime();
  const float alpha = engine::Mathf::moveTowards(hand->color.a, visible ? 1.0f : 0.0f, step);
  hand->color = engine::Color(1.0f, 1.0f, 1.0f, alpha);
  arrow->gameObject()->setActive(alpha > 0.0f);
  // 5. Through the screen onto the hand's canvas plane.
  if (!visible) return;
  if (FrontUI::root) FrontUI::root->gameObject()->setActive(true);
  if (!mainCamera) return;
  const engine::Vector3 screen = mainCamera->worldToScreenPoint(target.rect->position());
  const float depth = FrontUI::root ? FrontUI::root->planeDistance : 0.0f;
  arrow->setPosition(mainCamera->screenToWorldPoint(engine::Vector3(screen.x, screen.y, depth)));
}
