// The tutorial hand in the menu scene, as scenarios: the tutorial chest's rule on another tab,
// with the chest dialog up and by its timer; the two once-only bubbles of the play rule; the
// first vault level's scroll lock on a strip the test builds; what hides the hand; the fade at
// 7 per second both ways; and no slot bound to the tutorial chest.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "backend/save/player_data.h"
#include "backend/services/services.h"
#include "engine/host.h"
#include "engine/object/game_object.h"
#include "engine/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "menu/popup.h"
#include "tests/support/menu_harness.h"
#include "tests/support/ui_builder.h"
#include "ui/screens/battle_menu_ui.h"
#include "ui/screens/battle_tab_loot_box_button_prefab_ui.h"
#include "ui/screens/dialogs_ui.h"
#include "ui/screens/front_ui.h"
#include "ui/screens/main_menu_ui.h"
#include "ui/screens/powerup_puzzle_prefab_ui.h"
#include "ui/screens/progress_ui.h"
#include "ui/screens/vault_ui.h"

namespace {

constexpr int64_t HAND_SECOND = engine::Time::kTicksPerSecond;

float handAlpha() { return FrontUI::Arrow_Holder_Hand->color.a; }

class MenuTutorialTest : public testing_support::MenuSceneTest {
 protected:
  Menu* begin(bool tutorialChest) {
    if (tutorialChest) {
      PlayerDataLootbox chest;
      chest.tutorialBox = true;
      PlayerData::instance->lootboxes = {chest};
    }
    Menu* m = start();
    endFade();
    Services::serverTimeDelta = 0;
    engine::Time::setUtcNowTicks(engine::Time::kUnixEpochTicks + 1'800'000'000LL * HAND_SECOND);
    return m;
  }
  // Whether the hand stands at (and shows) that hint point after the fade has run in.
  static bool pointsAt(const Menu& m, const engine::RectTransform* hint) {
    engine::Host::step(10);
    if (!hint || handAlpha() != 1.0f || !FrontUI::Arrow->gameObject()->activeSelf()) return false;
    const engine::Vector3 screen = m.mainCamera->worldToScreenPoint(hint->position());
    const engine::Vector3 expected =
        m.mainCamera->screenToWorldPoint(engine::Vector3(screen.x, screen.y, FrontUI::root->planeDistance));
    return (FrontUI::Arrow->position() - expected).magnitude() < 0.01f;
  }
  static bool hidden() {
    engine::Host::step(10);
    return handAlpha() == 0.0f && !FrontUI::Arrow->gameObject()->activeSelf();
  }
};

TEST_F(MenuTutorialTest, TheTutorialChestRuleFollowsTheTabTheDialogAndTheTimer) {
  Menu* m = begin(true);
  ASSERT_TRUE(m->hasTutorialLootbox);
  ASSERT_FALSE(m->battleTab.lootBoxes.empty());
  ASSERT_TRUE(m->battleTab.lootBoxes[0].data.tutorialBox);
  const engine::RectTransform* slotHint = m->battleTab.lootBoxes[0].elementsUI->HintPos.get();
  struct Case {
    const char* name;
    std::optional<int64_t> endedAgo;  // none: no timer runs
    bool points;
  };
  const int64_t now = engine::Time::utcNowTicks();
  const Case cases[] = {{"no timer", std::nullopt, true},
                        {"running", -60 * HAND_SECOND, false},
                        {"ended 0.5 s ago", HAND_SECOND / 2, false},
                        {"ended 1.5 s ago", 3 * HAND_SECOND / 2, true}};
  for (const Case& c : cases) {
    m->battleTab.lootBoxes[0].data.timeTicks = c.endedAgo ? now - *c.endedAgo : -1;
    if (c.points) {
      EXPECT_TRUE(pointsAt(*m, slotHint)) << c.name;
    } else {
      EXPECT_TRUE(hidden()) << c.name;
    }
  }
  // The chest dialog: its action button, over the dialogs' backdrop.
  m->battleTab.lootBoxes[0].data.timeTicks = -1;
  m->showLootBoxDialog(m->battleTab.lootBoxes[0].data, DialogAction::UnlockInTime, -1, false);
  engine::Host::step(30);
  EXPECT_TRUE(pointsAt(*m, DialogsUI::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton_HintPos.get()));
  m->closeLootBoxDialog(false, false);
  // Another tab: the Battle button.
  m->gotoShopTab(ItemCategoryId::Chests);
  for (int i = 0; i < 240 && m->mainMenu.isDirty > 0; ++i) engine::Host::step();
  EXPECT_TRUE(pointsAt(*m, MainMenuUI::SafeArea_Navigation_Bar_Buttons_Battle_HintPos.get()));
}

TEST_F(MenuTutorialTest, NoSlotBoundToTheTutorialChestGivesNoHand) {
  Menu* m = begin(false);
  m->hasTutorialLootbox = true;
  EXPECT_TRUE(hidden());
}

// The first-upgrade rule (Squid still locked, gold for it): the Progress button off its tab; on
// it the first purple powerup's upgrade button while it is in the list's view, else the Powerups
// category button once Rooms is selected, else nothing; the info dialog's action over its backdrop.
TEST_F(MenuTutorialTest, TheFirstUpgradeRuleFollowsTheTabTheListsViewAndTheDialog) {
  Menu* m = begin(false);
  PlayerData& player = *PlayerData::instance;
  player.gold = 5;
  player.powerupsLevel = PowerupMap{{"squidpowerup", 0}};
  EXPECT_TRUE(pointsAt(*m, MainMenuUI::SafeArea_Navigation_Bar_Buttons_Progress_HintPos.get()));
  EXPECT_EQ(m->tutorialRule, 'B');
  m->gotoProgressTab();
  for (int i = 0; i < 240 && m->mainMenu.isDirty > 0; ++i) engine::Host::step();
  ASSERT_FALSE(m->progressTab.powerupPuzzles.empty());
  ASSERT_FALSE(m->progressTab.powerupPuzzles[0].empty());
  const engine::RectTransform* upgrade = m->progressTab.powerupPuzzles[0][0].ui->LevelupButton_HintPos.get();
  // In view: the list's viewport sized to hold the first row's button; out of view: a viewport
  // the size of its button, away from it.
  auto* viewport = ProgressUI::TogglePoint_ScrollArea_Viewport->gameObject()->getComponent<engine::RectTransform>();
  const engine::Vector3 local = viewport->inverseTransformPoint(upgrade->position());
  ASSERT_GT(std::abs(local.x) + std::abs(local.y), 200.0f);
  viewport->setSizeDelta(engine::Vector2(2.0f * std::abs(local.x) + 100.0f, 2.0f * std::abs(local.y) + 100.0f));
  EXPECT_TRUE(pointsAt(*m, upgrade)) << "in view";
  viewport->setSizeDelta(engine::Vector2(100.0f, 100.0f));
  ASSERT_EQ(m->progressTab.selectedCategoryIndex, 0);
  EXPECT_TRUE(hidden()) << "out of view with Powerups selected";
  m->progressTab.selectedCategoryIndex = 1;
  EXPECT_TRUE(pointsAt(*m, ProgressUI::TogglePoint_BottomRight_Category0_Powerups_Icon->gameObject()
                               ->getComponent<engine::RectTransform>()))
      << "out of view with Rooms selected";

  m->showInfoDialog("squidpowerup");
  engine::Host::step(30);
  EXPECT_TRUE(pointsAt(*m, DialogsUI::SafeArea_InfoDialog_Layout_ActionButton_HintPos.get()));
  m->closeInfoDialog();

  struct Case {
    const char* name;
    int32_t gold;
    int32_t squid;
  };
  for (const Case& c : {Case{"gold short of the upgrade", 4, 0}, Case{"Squid unlocked", 500, 1}}) {
    player.gold = c.gold;
    player.powerupsLevel = PowerupMap{{"squidpowerup", c.squid}};
    engine::Host::step();
    EXPECT_NE(m->tutorialRule, 'B') << c.name;
  }
}

// The play rule: the Play button for the first matches; after two wins with the flag the
// name-change bubble opens once, and the customisation bubble once in a later frame after it.
TEST_F(MenuTutorialTest, ThePlayRuleLeadsToPlayThenOpensEachBubbleOnce) {
  Menu* m = begin(false);
  PlayerData& player = *PlayerData::instance;
  player.gold = 0;
  EXPECT_TRUE(pointsAt(*m, BattleMenuUI::TogglePoint_Battle_Elements_PlayButton_HintPos.get()));
  player.matchesWon = 2;
  player.firstPlay = true;
  m->openedFirstVaultLevel = true;
  engine::Host::step();
  EXPECT_TRUE(player.sawNameChangeTutorialPopup);
  EXPECT_FALSE(player.sawCCTutorialPopup) << "not while the first bubble is up";
  EXPECT_EQ(m->popupWindow.lastTargetRect.get(),
            BattleMenuUI::TogglePoint_BottomMiddle_UserInfo_NameButton->gameObject()->getComponent<engine::RectTransform>());
  engine::Host::step(60);
  EXPECT_FALSE(player.sawCCTutorialPopup);
  Popup::close(m->popupWindow, m->audioLib.get());
  for (int i = 0; i < 60 && !player.sawCCTutorialPopup; ++i) engine::Host::step();
  ASSERT_TRUE(player.sawCCTutorialPopup);
  EXPECT_EQ(m->popupWindow.lastTargetRect.get(),
            MainMenuUI::SafeArea_Navigation_Bar_Buttons_CC->gameObject()->getComponent<engine::RectTransform>());
  EXPECT_TRUE(hidden());
}

// The vault rule on a strip of one level the test builds: the list is locked at its start while
// the hand points there, and free again once the hand points elsewhere.
TEST_F(MenuTutorialTest, TheFirstVaultLevelLocksTheVaultListWhileTheHandPointsAtIt) {
  Menu* m = begin(false);
  PlayerData& player = *PlayerData::instance;
  player.gold = 0;
  player.matchesWon = 1;
  engine::RectTransform* level = testing_support::makeRect("VaultButton1", VaultUI::TogglePoint_ScrollArea->transform(), {});
  auto* button = level->gameObject()->addComponent<VaultButton>();
  button->hintPos = testing_support::makeRect("HintPos", level, {.anchoredPosition = {40.0f, 60.0f}});
  m->vaultTab.levelElements = {button};
  EXPECT_TRUE(pointsAt(*m, MainMenuUI::SafeArea_Navigation_Bar_Buttons_Vault_HintPos.get()));
  m->gotoVaultTab();
  for (int i = 0; i < 240 && m->mainMenu.isDirty > 0; ++i) engine::Host::step();
  EXPECT_TRUE(pointsAt(*m, button->hintPos.get()));
  EXPECT_FALSE(VaultUI::TogglePoint_ScrollArea->enabled());
  EXPECT_EQ(VaultUI::TogglePoint_ScrollArea->normalizedPosition(), engine::Vector2(0, 0));
  m->openedFirstVaultLevel = true;  // the play rule takes over
  engine::Host::step();
  EXPECT_TRUE(VaultUI::TogglePoint_ScrollArea->enabled());
}

// The hand fades at 7 per second; the dialogs' backdrop, the bubble and a window animation hide
// it when its rule does not show over the backdrop.
TEST_F(MenuTutorialTest, TheHandFadesAtSevenPerSecondAndHidesBehindTheBackdropAndTheBubble) {
  Menu* m = begin(false);
  PlayerData::instance->gold = 0;
  engine::Host::step(20);
  ASSERT_EQ(handAlpha(), 1.0f);
  DialogsUI::root->gameObject()->setActive(true);
  DialogsUI::Blur->gameObject()->setActive(true);
  engine::Host::step();
  EXPECT_NEAR(handAlpha(), 1.0f - 7.0f / 60.0f, 1e-4f);
  EXPECT_TRUE(hidden());
  DialogsUI::Blur->gameObject()->setActive(false);
  DialogsUI::root->gameObject()->setActive(false);
  engine::Host::step();
  EXPECT_NEAR(handAlpha(), 7.0f / 60.0f, 1e-4f);
  engine::Host::step(9);
  EXPECT_EQ(handAlpha(), 1.0f);
  Popup::open(m->popupWindow, BattleMenuUI::TogglePoint_BottomMiddle_UserInfo_NameButton->gameObject()->getComponent<engine::RectTransform>(),
              m->mainCamera.get(), nullptr, "a", "b", nullptr, nullptr);
  EXPECT_TRUE(hidden());
  Popup::close(m->popupWindow, nullptr);
  engine::Host::step(30);
  auto window = std::make_shared<CorvelTween::TweenScale>();
  window->duration = 100.0f;
  window->transform = DialogsUI::SafeArea_InfoDialog->transform();
  m->mainMenu.windowScaleTween = window;
  EXPECT_TRUE(hidden());
}

}  // namespace
