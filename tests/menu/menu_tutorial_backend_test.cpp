// The tutorial's two once-only bubbles against the local backend on loopback: each sets its flag
// on the player as it opens, the next sync carries the flag to the backend, which keeps it, and
// the sync's answer brings it back set, so neither bubble opens again.
#include <gtest/gtest.h>

#include "menu/popup.h"
#include "tests/support/menu_on_backend.h"
#include "ui/screens/battle_menu_ui.h"
#include "ui/screens/front_ui.h"

namespace {

class MenuTutorialBackendTest : public testing_support::MenuOnBackendTest {
 protected:
  MenuTutorialBackendTest() {
    BattleMenuUI::init();
    FrontUI::init();
  }
  // A frame of the hand on the Battle tab for a player past the tutorial chest, without the gold
  // for the first upgrade and with the first vault reward opened: the play rule decides.
  void tutorialFrame() {
    player().gold = 0;
    menu->hasTutorialLootbox = false;
    menu->openedFirstVaultLevel = true;
    menu->activeTab.value = MenuTab::Battle;
    Popup::update(menu->popupWindow);
    menu->updateTutorial();
  }
  bool stored(const char* flag) { return playerData().value(flag, false); }
  // Closes the bubble and runs frames until its closing animation has ended.
  void closeBubble() {
    Popup::close(menu->popupWindow, nullptr);
    ASSERT_TRUE(harness_.stepUntil([&] {
      Popup::update(menu->popupWindow);
      return !menu->popupWindow.isOpen && !menu->popupWindow.scaleTween;
    }));
  }
};

TEST_F(MenuTutorialBackendTest, EachBubblesFlagReachesTheBackendWithTheNextSync) {
  ASSERT_TRUE(pull());
  nlohmann::json data = playerData();
  data["firstPlay"] = true;
  data["stats"]["matchesWon"] = 2;
  setPlayerData(data);
  ASSERT_TRUE(sync());
  ASSERT_EQ(player().matchesWon, 2);
  ASSERT_FALSE(player().sawNameChangeTutorialPopup);

  tutorialFrame();
  ASSERT_TRUE(player().sawNameChangeTutorialPopup);
  EXPECT_TRUE(menu->popupWindow.isOpen);
  EXPECT_FALSE(stored("sawNameChangeTutorialPopup")) << "on the device until the next sync";
  ASSERT_TRUE(sync());
  EXPECT_TRUE(stored("sawNameChangeTutorialPopup"));
  EXPECT_TRUE(player().sawNameChangeTutorialPopup) << "the answer brings it back set";
  EXPECT_FALSE(player().sawCCTutorialPopup);

  closeBubble();
  tutorialFrame();
  ASSERT_TRUE(player().sawCCTutorialPopup);
  EXPECT_EQ(menu->popupWindow.lastTargetRect.get(),
            MainMenuUI::SafeArea_Navigation_Bar_Buttons_CC->gameObject()->getComponent<engine::RectTransform>());
  EXPECT_FALSE(stored("sawCCTutorialPopup"));
  ASSERT_TRUE(sync());
  EXPECT_TRUE(stored("sawCCTutorialPopup"));
  EXPECT_TRUE(stored("sawNameChangeTutorialPopup"));

  // Both flags came back set: no bubble opens again.
  closeBubble();
  ASSERT_TRUE(player().sawNameChangeTutorialPopup && player().sawCCTutorialPopup);
  for (int frame = 0; frame < 3; ++frame) tutorialFrame();
  EXPECT_FALSE(menu->popupWindow.isOpen);
}

}  // namespace
