// The progress tab's dialogs on the menu scene: the level icons a level-up dialog and a bubble
// draw, the dialog texts by the offer's good, the room bubbles' texts and set picture, the
// purchase short of gold, and the offers that cannot be found, which open nothing and buy nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "framework/localization/localization.h"
#include "tests/cosmetics/progress_fixture.h"
#include "tests/support/log_capture.h"
#include "ui/screens/dialogs_ui.h"
#include "ui/screens/error_ui.h"
#include "ui/screens/main_menu_ui.h"

namespace {

using D = DialogsUI;
using M = MainMenuUI;

// Extends the base fixture's offers with the second and third green shield level-ups, so that both
// powerups can be taken through several levels, and starts the shield with no pieces at level 0.
class ProgressDialogsTest : public testing_support::ProgressFixture {
 protected:
  ProgressDialogsTest() {
    D::init();
    ErrorUI::init();
    // sellCombine appends to shopItems, so the renaming through back() has to follow this call
    // directly, before the next offer is added.
    sellCombine("COMBINE_GreenShield_2", 300);
    // The good's name may spell the shield in any case.
    Services::instance->shopItems.back().name = "GREENSHIELD_2";
    sellCombine("COMBINE_GreenShield_3", 400);
    setPowerup("greenshield", 0, 0);
  }

  static bool dialogOpen() { return shown(D::SafeArea_InfoDialog.get()); }
  static std::string bubbleText() { return M::SafeArea_Popup_Window_Content->text; }

  // The shown icons' alphas, and how many of them pulse on the element.
  struct Icons {
    std::vector<float> alphas;
    int pulsing = 0;
  };
  // Hidden icons are skipped, so the alphas keep the list's order and their number is the number
  // of icons shown. An icon counts as pulsing when the element lists it among its
  // blinkingIndicators.
  template <std::size_t N>
  static Icons iconsOf(const std::array<engine::Ref<engine::Image>, N>& icons, const PowerupElement& e) {
    Icons seen;
    for (const engine::Ref<engine::Image>& icon : icons) {
      if (!shown(icon.get())) continue;
      seen.alphas.push_back(icon->color.a);
      if (std::find(e.blinkingIndicators.begin(), e.blinkingIndicators.end(), icon) != e.blinkingIndicators.end()) ++seen.pulsing;
    }
    return seen;
  }
};

// Full icons stand for the level reached, half-transparent ones for what the next level adds. The
// freeze powerup has three icons at level 1, a fourth at level 2 and six at level 3; the shield
// gains one per level. With 2 pieces at level 1 the freeze dialog therefore expects 1, 1, 1, 0.5,
// while its bubble leaves out the fourth.
TEST_F(ProgressDialogsTest, TheLevelIconsShowTheLevelAndWhatTheNextAdds) {
  menu->buildProgressTab();
  struct Case {
    const char* id;
    int32_t pieces;
    int32_t level;
    bool blinking;  // the dialog's icons; else the bubble's
    std::vector<float> alphas;
    int pulsing;
  };
  const Case cases[] = {
      {"freezepowerup", 2, 1, true, {1, 1, 1, 0.5f}, 1},
      {"freezepowerup", 2, 1, false, {1, 1, 1}, 0},
      {"freezepowerup", 1, 0, true, {0.5f, 0.5f, 0.5f}, 3},
      {"freezepowerup", 0, 0, true, {}, 0},
      {"freezepowerup", 3, 3, true, {1, 1, 1, 1, 1, 1}, 0},
      {"greenshield", 3, 3, true, {1, 1, 1}, 0},
      {"greenshield", 2, 1, true, {1, 0.5f}, 1},
  };
  // All cases draw into the same dialog icons, so leftovers would show: the shield's three icons
  // come right after a case that drew six.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.pieces) + " pieces at level " + std::to_string(c.level) +
                 (c.blinking ? " (dialog)" : " (bubble)"));
    setPowerup(c.id, c.pieces, c.level);
    menu->refreshProgressUI();
    PowerupElement& e = element(c.id);
    // The element may already have pulsing icons of its own after the refresh, so the growth of
    // the list is compared further down, not its size.
    const std::size_t before = e.blinkingIndicators.size();
    const auto& icons = D::SafeArea_InfoDialog_Elements_PowerupLevelupAnim_Icons_Image_List;
    const auto& locks = D::SafeArea_InfoDialog_Elements_PowerupLevelupAnim_Locks_Image_List;
    // The result tells whether there was anything to draw; it is false for no pieces at level 0.
    EXPECT_EQ(menu->showPowerupLevelupAnimation(e, icons, locks, c.blinking), !c.alphas.empty());
    const Icons seen = iconsOf(icons, e);
    EXPECT_EQ(seen.alphas, c.alphas);
    EXPECT_EQ(seen.pulsing, c.pulsing);
    EXPECT_EQ(e.blinkingIndicators.size() - before, static_cast<std::size_t>(c.pulsing));
    const auto& sprite = std::string(c.id) == "greenshield" ? menu->graphicsLib->powerupShieldIcon : menu->graphicsLib->powerupSwordIcon;
    for (std::size_t i = 0; i < icons.size(); ++i) {
      EXPECT_FALSE(shown(locks[i].get())) << i;
      // Beyond the expected icons only the lock's hidden state is checked.
      if (i >= c.alphas.size()) continue;
      EXPECT_EQ(icons[i]->sprite, sprite) << i;
      // The lock is scaled to 0 on a full icon and to 1 on a half-transparent one, even though its
      // object is not shown in either case.
      EXPECT_EQ(locks[i]->transform()->localScale().x, c.alphas[i] == 1.0f ? 0.0f : 1.0f) << i;
    }
  }
}

// The offer's number is the level plus one, so level 2 opens COMBINE_FreezePowerup_3. Level 0
// takes the unlock text and higher levels the level-up text. The last case also finds its good by
// the upper-case name set in the constructor.
TEST_F(ProgressDialogsTest, ALevelUpOpensItsOfferWithTheTextOfItsStep) {
  menu->buildProgressTab();
  struct Case {
    const char* id;
    int32_t pieces;
    int32_t level;
    const char* offer;
    const char* key;
  };
  const Case cases[] = {
      {"freezepowerup", 1, 0, "COMBINE_FreezePowerup_1", "puzzlefreezeUnlockDesc"},
      {"freezepowerup", 3, 2, "COMBINE_FreezePowerup_3", "puzzlefreezeLevelupDesc"},
      {"greenshield", 1, 0, "COMBINE_GreenShield_1", "puzzleshieldUnlockDesc"},
      {"greenshield", 2, 1, "COMBINE_GreenShield_2", "puzzleshieldLevelupDesc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offer);
    setPowerup(c.id, c.pieces, c.level);
    menu->refreshProgressUI();
    PowerupElement& e = element(c.id);
    menu->progressTabClick(e.ui->LevelupButton.get());
    ASSERT_TRUE(dialogOpen());
    const int selected = menu->progressTab.selectedCombinationIndex;
    // Stops here when nothing is selected: -1 cast to std::size_t would index far outside
    // combinationItems.
    ASSERT_GE(selected, 0);
    const MenuUIItem& offer = menu->progressTab.combinationItems[static_cast<std::size_t>(selected)];
    EXPECT_EQ(offer.id, c.offer);
    // If the lookup gave "%%" for this key, the dialog could hold the same text and the
    // comparisons below would pass without proving anything.
    EXPECT_NE(text(c.key), "%%");
    EXPECT_EQ(offer.description, text(c.key));
    EXPECT_EQ(D::SafeArea_InfoDialog_Elements_InfoText->text, text(c.key));
    EXPECT_TRUE(shown(D::SafeArea_InfoDialog_Elements_PowerupLevelupAnim.get()));
    // The close button: nothing stays selected, and the dialog's icons stop pulsing.
    menu->progressTabClick(D::SafeArea_InfoDialog_CloseButton.get());
    EXPECT_EQ(menu->progressTab.selectedCombinationIndex, -1);
    EXPECT_FALSE(shown(D::SafeArea_InfoDialog_Elements_PowerupLevelupAnim.get()));
    EXPECT_EQ(iconsOf(D::SafeArea_InfoDialog_Elements_PowerupLevelupAnim_Icons_Image_List, e).pulsing, 0);
  }
}

// Two pieces at level 1 leave a next level to show, but the bubble draws just the three full icons
// and adds nothing to the pulsing ones.
TEST_F(ProgressDialogsTest, ThePowerupBubbleShowsItsLevelOnlyOnceUnlocked) {
  menu->buildProgressTab();
  for (const int32_t level : {0, 1}) {
    SCOPED_TRACE(level);
    setPowerup("freezepowerup", 2, level);
    menu->refreshProgressUI();
    PowerupElement& e = element("freezepowerup");
    const std::size_t pulsing = e.blinkingIndicators.size();
    menu->progressTabClick(e.ui->InfoButton.get());
    EXPECT_EQ(M::SafeArea_Popup_Window_Header->text, e.displayName);
    EXPECT_EQ(bubbleText(), e.description);
    EXPECT_EQ(shown(M::SafeArea_Popup_Window_PowerupLevelupAnim.get()), level > 0);
    if (level > 0) {
      const Icons seen = iconsOf(M::SafeArea_Popup_Window_PowerupLevelupAnim_Icons_Image_List, e);
      EXPECT_EQ(seen.alphas, (std::vector<float>{1, 1, 1}));
      EXPECT_EQ(seen.pulsing, 0);
    }
    EXPECT_EQ(e.blinkingIndicators.size(), pulsing);
    menu->progressTabClick(e.ui->InfoButton.get());  // the same button closes it
    // Starts the next round from a fresh popup state, so its click opens the bubble again.
    menu->popupWindow = PopupWindow();
  }
}

// The first two positions share one text, whether combined or not. Position 3 gets the bonus text
// although its entry is spelled "Room4_combine", so case does not matter. Position 4 keeps the
// plain text despite "room50_combine", so an entry that merely begins like the room's does not
// count, and neither does the single piece "room3_1" for position 2.
TEST_F(ProgressDialogsTest, RoomBubblesTellTheFirstTwoRoomsFromCombinedOnes) {
  player().unlockedPuzzles = {"room1_combine", "room3_1", "Room4_combine", "room50_combine"};
  menu->buildProgressTab();
  struct Case {
    std::size_t position;
    const char* key;
  };
  const Case cases[] = {{0, "roomPuzzleUnlocked"}, {1, "roomPuzzleUnlocked"}, {2, "roomPuzzle"}, {3, "roomPuzzleUnlockedBonus"}, {4, "roomPuzzle"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    // at() throws if the tab built fewer rooms than the cases need.
    const PuzzleButton& room = *menu->progressTab.roomPuzzles.at(c.position);
    menu->progressTabClick(room.infoButton.get());
    EXPECT_NE(text(c.key), "%%");
    EXPECT_EQ(bubbleText(), text(c.key));
    EXPECT_EQ(M::SafeArea_Popup_Window_Header->text, room.puzzleName);
    ASSERT_TRUE(shown(M::SafeArea_Popup_Window_RoomCCSet.get()));
    EXPECT_NE(M::SafeArea_Popup_Window_RoomCCSet_Image->sprite, nullptr);
    // The set's text is looked up by the room's keyword plus "CCSet", for example "room1CCSet".
    EXPECT_EQ(M::SafeArea_Popup_Window_RoomCCSet_Description->text, text(room.roomNameIdKeyword + "CCSet"));
    menu->popupWindow = PopupWindow();
  }
}

TEST_F(ProgressDialogsTest, ARoomCombineOpensItsOwnOfferAndShortOfGoldGoesToTheCoinPacks) {
  player().unlockedPuzzles = {"room1_1", "room1_2", "room1_3", "room1_4"};
  // One short of the 100 that the base fixture asks for COMBINE_Room1.
  player().gold = 99;
  menu->activeTab.value = MenuTab::Progress;
  menu->buildProgressTab();
  menu->progressTabClick(room("room1").combineButton.get());
  ASSERT_TRUE(dialogOpen());
  const int selected = menu->progressTab.selectedCombinationIndex;
  ASSERT_GE(selected, 0);
  // COMBINE_Room10 is on sale too, at 900, so a match by prefix could pick the wrong offer; the id
  // and the price tell them apart.
  EXPECT_EQ(menu->progressTab.combinationItems[static_cast<std::size_t>(selected)].id, "COMBINE_Room1");
  EXPECT_EQ(menu->progressTab.combinationItems[static_cast<std::size_t>(selected)].priceAmount, 100);
  menu->progressTabClick(D::SafeArea_InfoDialog_Layout_ActionButton.get());
  // Being short of gold starts no request; the click switches the tab instead.
  EXPECT_EQ(Services::instance->request, nullptr);
  EXPECT_EQ(menu->activeTab.value, MenuTab::Shop);
}

TEST_F(ProgressDialogsTest, AnOfferThatIsNotThereOpensNothingAndBuysNothing) {
  // Declared first so that it is already capturing when the clicks below log their warnings.
  testing_support::LogCapture log;
  player().unlockedPuzzles = {"room2_1", "room2_2", "room2_3", "room2_4"};
  // More than enough gold, so the purchase cannot stop for lack of it and staying on the progress
  // tab comes from the missing selection.
  player().gold = 10'000;
  menu->activeTab.value = MenuTab::Progress;
  menu->buildProgressTab();
  // room2 has no combine good on sale; "COMBINE_Room1" is not its own.
  menu->progressTabClick(room("room2").combineButton.get());
  EXPECT_FALSE(dialogOpen());
  EXPECT_EQ(menu->progressTab.selectedCombinationIndex, -1);
  EXPECT_TRUE(log.contains("no combine offer for room2", engine::LogLevel::Warning));
  // Whatever reaches the action button with nothing selected buys nothing.
  menu->progressTabClick(D::SafeArea_InfoDialog_Layout_ActionButton.get());
  EXPECT_EQ(Services::instance->request, nullptr);
  EXPECT_EQ(menu->activeTab.value, MenuTab::Progress);
  EXPECT_TRUE(log.contains("no combine offer selected"));
}

}  // namespace
