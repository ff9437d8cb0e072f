// The progress tab on the menu scene: a powerup's bar, locks and level-up button by its pieces
// and level, the level-up noticed once, room buttons by their whole names, the badges, and the
// category the scroll position selects.
#include <gtest/gtest.h>

#include "backend/save/save_data.h"
#include "engine/ui/scroll_rect.h"
#include "framework/localization/localization.h"
#include "tests/cosmetics/progress_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/sound_capture.h"
#include "ui/screens/main_menu_ui.h"
#include "ui/screens/progress_ui.h"

namespace {

// Drives the progress tab through the menu object and reads the results back from the widgets.
// Each test puts pieces, levels, gold or seen lists into the player first, then builds the tab,
// and later changes reach the screen when a refresh or update call is made. The fixture's element
// and room helpers fetch the powerup and room entries that the build made. The save's
// lastRoomPuzzles list is shared between the badges, which count what it lacks, and the scroll
// update, which fills it when the rooms come into view.
class ProgressTabTest : public testing_support::ProgressFixture {};

TEST_F(ProgressTabTest, APowerupShowsItsPiecesLocksAndNextStep) {
  // Built once for all the rows below, so each row also shows that a refresh takes back what the
  // row before it had put on the screen.
  menu->buildProgressTab();
  struct Case {
    int32_t pieces;
    int32_t level;
    std::vector<float> fillAlphas;  // of the shown fills
    std::vector<bool> locks;
    const char* buttonKey;  // null: no level-up button
    const char* price;
  };
  // Fills stand for owned pieces and turn from 0.9 to 1.0 as levels are taken. With 2 pieces at
  // level 1 the first fill is 1.0, the second is 0.9 and its lock stays on, and the button offers
  // the step to level 2 for 200. At level 3 there is nothing left to offer.
  const Case cases[] = {
      {0, 0, {}, {false, false, false}, nullptr, ""},
      {2, 0, {0.9f, 0.9f}, {true, true, false}, "powerupUnlock", "100"},
      {2, 1, {1.0f, 0.9f}, {false, true, false}, "powerupLevelUp", "200"},
      {3, 3, {1.0f, 1.0f, 1.0f}, {false, false, false}, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pieces) + " pieces at level " + std::to_string(c.level));
    setPowerup("freezepowerup", c.pieces, c.level);
    menu->refreshProgressUI();
    menu->updateProgressScrollArea();
    PowerupElement& e = element("freezepowerup");
    const PowerupPuzzlePrefabUI& ui = *e.ui;
    EXPECT_EQ(shown(ui.Image.get()), c.pieces > 0);
    EXPECT_EQ(shown(ui.NotOwnedImage.get()), c.pieces == 0);
    EXPECT_EQ(ui.Status_Bar_Shield_Level->text, std::to_string(c.level));
    for (std::size_t i = 0; i < 3; ++i) {
      // The length of fillAlphas doubles as the number of fills shown.
      const bool filled = i < c.fillAlphas.size();
      EXPECT_EQ(shown(ui.Status_Bar_Fill_List[i].get()), filled) << i;
      if (filled) {
        EXPECT_FLOAT_EQ(ui.Status_Bar_Fill_List[i]->color.a, c.fillAlphas[i]) << i;
      }
      EXPECT_EQ(shown(ui.Status_Bar_Lock_List[i].get()), c.locks[i]) << i;
    }
    EXPECT_EQ(e.canLevelUp, c.buttonKey != nullptr);
    EXPECT_EQ(shown(ui.LevelupButton.get()), c.buttonKey != nullptr);
    // The remaining checks look up the button's key, which is null in this row, so the row ends
    // here.
    if (!c.buttonKey) {
      EXPECT_TRUE(e.blinkingIndicators.empty());
      continue;
    }
    EXPECT_EQ(ui.LevelupButton_Text->text, text(c.buttonKey));
    ASSERT_EQ(e.blinkingIndicators.size(), 1u);
    // The level is the index of the next lock: at level 1 the second lock blinks.
    EXPECT_EQ(e.blinkingIndicators[0].get(), ui.Status_Bar_Lock_List[static_cast<std::size_t>(c.level)].get());
    ASSERT_NE(e.levelUpShopItem, nullptr);
    EXPECT_EQ(ui.LevelupButton_ImageBack_Price->text, c.price);
  }
}

TEST_F(ProgressTabTest, ALevelUpIsNoticedOnceAndNeverAtTheMenuStart) {
  testing_support::SoundCapture sounds;
  menu->audioLib->powerUpLevel = testing_support::testClip("powerUpLevel");
  // The level is set before the build, so the tab first sees the powerup at level 1 and has no
  // step to announce.
  setPowerup("freezepowerup", 2, 1);
  menu->buildProgressTab();
  EXPECT_TRUE(sounds.played().empty());
  setPowerup("freezepowerup", 2, 2);  // the second combine went through
  // The first refresh meets the new level and plays the sound; the second meets the same level and
  // must stay silent, hence a single clip in the list.
  menu->refreshProgressUI();
  menu->refreshProgressUI();
  EXPECT_EQ(sounds.played(), std::vector<std::string>{"powerUpLevel"});
}

TEST_F(ProgressTabTest, RoomsCountOnlyTheirOwnPiecesByWholeName) {
  // All seven names begin with "room1", so matching by the start of the name would give room1
  // seven pieces instead of three.
  player().unlockedPuzzles = {"room1_1", "room1_2", "room1_3", "room10_1", "room10_2", "room10_3", "room10_4"};
  // One coin short of the 900 that room10 costs: the combine button shows, but in grey.
  player().gold = 899;
  menu->buildProgressTab();
  PuzzleButton& first = room("room1");
  PuzzleButton& tenth = room("room10");
  EXPECT_EQ(first.combinePrice, 100);
  EXPECT_EQ(tenth.combinePrice, 900);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(first.puzzlePieces[i]->color == engine::Color::white, i < 3) << i;
  EXPECT_FALSE(shown(first.combineRoot.get()));
  ASSERT_TRUE(shown(tenth.combineRoot.get()));
  EXPECT_EQ(tenth.combineFront->material->getFloat("_Desaturation"), 1.0f);
  player().gold = 900;
  menu->refreshProgressUI();
  EXPECT_EQ(tenth.combineFront->material->getFloat("_Desaturation"), 0.0f);
  EXPECT_EQ(tenth.combineBack->material->getFloat("_Desaturation"), 0.0f);
  // Owning all four pieces is not enough for the full picture; it turns white when the combine
  // entry is in the list.
  EXPECT_NE(tenth.fullImage->color, engine::Color::white);
  // Combined: the button goes and the picture is complete.
  player().unlockedPuzzles.push_back("Room10_combine");
  menu->refreshProgressUI();
  EXPECT_FALSE(shown(tenth.combineRoot.get()));
  EXPECT_EQ(tenth.fullImage->color, engine::Color::white);
}

TEST_F(ProgressTabTest, BadgesCountSparePiecesAndUnseenRoomPiecesUpTo99) {
  // Three pieces at level 1 leave two unspent, which is the "2" on the powerups' badge.
  setPowerup("freezepowerup", 3, 1);
  player().unlockedPuzzles = {"room1_1", "room1_2", "room1_3", "room1_4", "room2_1"};
  player().disk->lastRoomPuzzles = std::vector<std::string>{"room1_1", "room1_2", "room1_3", "room1_4", "room1_21"};
  menu->buildProgressTab();
  menu->refreshNotificationsProgress();
  const auto& categories = menu->progressTab.categories;
  EXPECT_EQ(categories[0].uiElement->Button_NotificationIconPrefab_Text->text, "2");
  // room1: all four seen and not combined: 1; room2: its piece 1 unseen, though "room1_21" holds a 1.
  EXPECT_EQ(categories[1].uiElement->Button_NotificationIconPrefab_Text->text, "2");
  EXPECT_TRUE(room("room1").notificationGO->activeSelf());
  EXPECT_FALSE(room("room3").notificationGO->activeSelf());
  engine::Image* badge = MainMenuUI::SafeArea_Navigation_Bar_Buttons_Progress_Notification.get();
  EXPECT_TRUE(badge->gameObject()->activeSelf());
  // The navigation button adds up both categories: 2 spare pieces and 2 for the rooms.
  EXPECT_EQ(MainMenuUI::SafeArea_Navigation_Bar_Buttons_Progress_Notification_Text->text, "4");

  // Adds 195 unseen pieces. The rooms' badge stops at 99, and the sum with the powerups' 2 is
  // capped again instead of reading 101.
  for (int i = 5; i < 200; ++i) player().unlockedPuzzles.push_back("room3_" + std::to_string(i));
  menu->refreshNotificationsProgress();
  EXPECT_EQ(categories[1].uiElement->Button_NotificationIconPrefab_Text->text, "99");
  EXPECT_EQ(MainMenuUI::SafeArea_Navigation_Bar_Buttons_Progress_Notification_Text->text, "99");
}

TEST_F(ProgressTabTest, TheNearestRowSelectsItsCategoryWhileTheListMoves) {
  player().unlockedPuzzles = {"room1_1"};
  menu->buildProgressTab();
  engine::ScrollRect* list = ProgressUI::TogglePoint_ScrollArea.get();
  // A view 1000 wide over 5000 of content leaves 4000 to scroll. Position 0.5 puts the left edge
  // at 2000 and the centre at 2500, and position 0 puts the centre at 500, where the powerups
  // stand.
  dynamic_cast<engine::RectTransform*>(list->transform())->setSizeDelta({1000.0f, 400.0f});
  list->content->setSizeDelta({5000.0f, 400.0f});
  ProgressUI::TogglePoint_ScrollArea_Viewport_Area_Powerups->setAnchoredPosition({500.0f, 0.0f});
  ProgressUI::TogglePoint_ScrollArea_Viewport_Area_PowerupCategoryBorder->setAnchoredPosition({1500.0f, 0.0f});
  float x = 2000.0f;
  for (const auto& button : menu->progressTab.roomPuzzles) {
    dynamic_cast<engine::RectTransform*>(button->transform())->setAnchoredPosition({x, 0.0f});
    x += 400.0f;
  }
  // At rest nothing changes, wherever the list stands.
  list->setHorizontalNormalizedPosition(0.5f);
  menu->updateProgressScrollArea();
  EXPECT_EQ(menu->progressTab.selectedCategoryIndex, 0);
  // The seen list may be absent or empty here; both mean that no room piece was marked seen.
  EXPECT_FALSE(player().disk->lastRoomPuzzles && !player().disk->lastRoomPuzzles->empty());
  // Moving, the view's centre at 2500 is nearest a room: Rooms, and its pieces are seen.
  list->setVelocity({-10.0f, 0.0f});
  menu->updateProgressScrollArea();
  EXPECT_EQ(menu->progressTab.selectedCategoryIndex, 1);
  EXPECT_EQ(*player().disk->lastRoomPuzzles, std::vector<std::string>{"room1_1"});
  // Back at the start the powerups are nearest.
  list->setHorizontalNormalizedPosition(0.0f);
  list->setVelocity({-10.0f, 0.0f});
  menu->updateProgressScrollArea();
  EXPECT_EQ(menu->progressTab.selectedCategoryIndex, 0);
}

TEST_F(ProgressTabTest, APowerupWithoutItsNextOfferShowsNoLevelUpButton) {
  testing_support::LogCapture log;
  // One piece at level 0 allows the step to level 1, but no offer for it is on sale. The flag
  // canLevelUp therefore stays true while the item is null, and the button follows the item.
  setPowerup("dazepowerup", 1, 0);
  menu->buildProgressTab();
  PowerupElement& daze = element("dazepowerup");
  EXPECT_TRUE(daze.canLevelUp);
  EXPECT_EQ(daze.levelUpShopItem, nullptr);
  EXPECT_FALSE(shown(daze.ui->LevelupButton.get()));
  EXPECT_TRUE(log.contains("combine_dazepowerup_1", engine::LogLevel::Warning));
}

}  // namespace
