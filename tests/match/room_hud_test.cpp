// The room's screens when it starts, in the theme scene: every screen bound, the spotlight's own
// material, the records made, the layout read from the HUD's markers and the score panel opened,
// then hidden at once.
#include <gtest/gtest.h>

#include "engine/render/asset.h"
#include "engine/scene/scene.h"
#include "match/room.h"
#include "ui/screens/countdown_ui.h"
#include "ui/screens/gameplay_ui.h"
#include "ui/screens/message_ui.h"
#include "ui/screens/top_ui.h"
#include "ui/screens/tutorial_ui.h"

namespace {

engine::Vector2 xy(const engine::Ref<engine::RectTransform>& marker) {
  return {marker->position().x, marker->position().y};
}

Room* themeRoom() {
  if (!engine::SceneManager::loadScene("DetectiveOffice")) return nullptr;
  return engine::findObjectOfType<Room>();
}

TEST(RoomHudTest, StartBindsTheScreensAndMakesTheRecords) {
  Room* room = themeRoom();
  ASSERT_NE(room, nullptr);
  room->message.texts = {"left over"};
  room->score.playerOnFirstPlace = false;
  room->startScreens(false);

  EXPECT_TRUE(MessageUI::Message);
  EXPECT_TRUE(TopUI::Overlay);
  EXPECT_TRUE(CountdownUI::Countdown_Start);
  EXPECT_FALSE(TutorialUI::root) << "only tutorial matches bind the tutorial screen";
  const auto shared = engine::AssetLibrary<engine::Material>::find("UI/Highlight");
  ASSERT_TRUE(shared);
  ASSERT_TRUE(GameplayUI::Highlight->material);
  EXPECT_NE(GameplayUI::Highlight->material, shared) << "the spotlight draws with its own copy";

  EXPECT_TRUE(room->message.texts.empty());
  EXPECT_EQ(room->message.timestamp, -1.0f);
  EXPECT_TRUE(room->score.playerOnFirstPlace);
  EXPECT_TRUE(room->score.changes.empty());
  ASSERT_TRUE(room->playerFrame);
  ASSERT_TRUE(room->enemyFrame);
  EXPECT_EQ(room->enemyFrame->Golden.get(), GameplayUI::SafeArea_Score_RootPoint_Elements_EnemyFrame_Golden.get());

  const ToggleUI& toggle = room->toggleUI;
  EXPECT_EQ(toggle.scoreState, ToggleUI::SCORE_NORMAL);
  EXPECT_EQ(toggle.scoreTargetPos, xy(GameplayUI::SafeArea_Score_RootPoint_OpenedPos));
  EXPECT_EQ(toggle.backButtonPos[0], xy(GameplayUI::SafeArea_Back_ClosedPos));
  EXPECT_EQ(toggle.backButtonPos[1], xy(GameplayUI::SafeArea_Back_OpenedPos));
  EXPECT_NE(toggle.backButtonPos[0], toggle.backButtonPos[1]);
  EXPECT_EQ(toggle.opponentWonSlots[0], xy(GameplayUI::SafeArea_OpponentWon_Elements_SlotsOpenPos)) << "open first";
  EXPECT_EQ(toggle.inventoryItemsSlotsPos.size(), 6u);
  EXPECT_EQ(toggle.inventoryPowerupsSlotsPos.size(), 4u);
  EXPECT_NE(toggle.inventoryItemsSlotsPos[0][0], toggle.inventoryItemsSlotsPos[0][1]);
}

TEST(RoomHudTest, TheScorePanelHidesAtOnceAndComesBackMinimised) {
  Room* room = themeRoom();
  ASSERT_NE(room, nullptr);
  room->startScreens(true);
  EXPECT_TRUE(TutorialUI::root) << "a tutorial match binds the tutorial screen";

  engine::RectTransform* panel = GameplayUI::SafeArea_Score_RootPoint_Elements.get();
  room->toggleScoreUI(ToggleUI::SCORE_MINIMIZED, true);
  const engine::Vector3 before = panel->position();
  EXPECT_EQ(room->toggleUI.scoreTargetPos, xy(GameplayUI::SafeArea_Score_RootPoint_MinimizedPos));
  room->toggleScoreUI(ToggleUI::SCORE_HIDDEN, true);
  EXPECT_EQ(engine::Vector2(panel->position().x, panel->position().y), xy(GameplayUI::ScoreClosedPos));
  EXPECT_NE(panel->position(), before);
  room->toggleScoreUI(ToggleUI::SCORE_HIDDEN, false);
  EXPECT_EQ(engine::Vector2(panel->position().x, panel->position().y),
            xy(GameplayUI::SafeArea_Score_RootPoint_MinimizedPos));
}

TEST(RoomHudTest, AMessageOnDisplayIsNotQueuedAgain) {
  Room* room = themeRoom();
  ASSERT_NE(room, nullptr);
  room->startScreens(false);
  MessageUI::Message->text = "finishBattleshipFirst";
  room->messageDisplay("finishBattleshipFirst");
  EXPECT_TRUE(room->message.texts.empty());
  room->messageDisplay("other");
  EXPECT_EQ(room->message.texts.size(), 1u);
}

}  // namespace
