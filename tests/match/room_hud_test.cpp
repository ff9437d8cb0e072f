// The room's screens when it starts, in the theme scene: every screen bound, the spotlight's own
// material, the records made, the layout read from the HUD's markers and the score panel opened,
// then hidden at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/asset.h"
#include "framework/localization/localization.h"
#include "framework/tween/autoplayer.h"
#include "tests/support/log_capture.h"
#include "tests/support/probe_puzzle.h"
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

namespace {

// The theme's room with its screens, an opponent and its own tween player; nothing started.
Room* hudRoom() {
  Room* room = themeRoom();
  if (!room) return nullptr;
  room->startScreens(false);
  room->twPlayer = std::make_unique<CorvelTween::Autoplayer>();
  room->enemyPlayer = std::make_unique<EnemyPlayer>();
  return room;
}

}  // namespace

TEST(RoomHudTest, TheLeadGoesToWhoGainedToTheTieAndStaysWithWhoDidNotLose) {
  enum class Op { Own, Enemy };
  struct Case {
    const char* name;
    int own, enemy;
    bool leadsBefore;
    std::vector<std::pair<Op, int>> changes;
    bool leadsAfter;
    std::size_t swaps;
  };
  const Case cases[] = {
      {"the opponent gains to the tie", 10, 8, true, {{Op::Enemy, 2}}, false, 1},
      {"and loses it again", 10, 8, true, {{Op::Enemy, 2}, {Op::Enemy, -2}}, true, 2},
      {"a loss that leaves the opponent ahead", 4, 20, false, {{Op::Enemy, -4}}, false, 0},
      {"the player gains to the tie", 8, 10, false, {{Op::Own, 2}}, true, 1},
      {"the player loses to the tie", 10, 10, true, {{Op::Own, -2}}, false, 1},
      {"a gain while leading", 10, 2, true, {{Op::Own, 4}}, true, 0},
  };
  for (const Case& c : cases) {
    Room* room = hudRoom();
    ASSERT_NE(room, nullptr);
    room->player.progress = {c.own, 40};
    room->enemyPlayer->progress = {c.enemy, 40};
    room->score.playerOnFirstPlace = c.leadsBefore;
    for (const auto& [op, amount] : c.changes) {
      if (op == Op::Own) {
        amount > 0 ? room->increaseProgressPoints(amount, false, "") : room->decreaseProgressPoints(-amount, false, "");
      } else {
        amount > 0 ? room->increaseEnemyProgressPoints(amount, false) : room->decreaseEnemyProgressPoints(-amount, false);
      }
    }
    EXPECT_EQ(room->score.playerOnFirstPlace, c.leadsAfter) << c.name;
    EXPECT_EQ(room->score.changes.size(), c.swaps) << c.name;
  }
}

TEST(RoomHudTest, QueuedSwapsRunOneAfterTheOtherAndEndOnTheLastLead) {
  Room* room = hudRoom();
  ASSERT_NE(room, nullptr);
  room->player.progress = {10, 40};
  room->enemyPlayer->progress = {8, 40};
  room->increaseEnemyProgressPoints(2, false);
  room->decreaseEnemyProgressPoints(2, false);
  room->increaseEnemyProgressPoints(2, false);
  ASSERT_EQ(room->score.changes, (std::vector<bool>{false, true, false}));
  constexpr float dt = 1.0f / 60.0f;
  int frames = 0;
  while (!room->score.changes.empty() && frames < 600) {
    CorvelTween::autoplay(*room->twPlayer, dt);
    ++frames;
  }
  // Three swaps of a 0.35 s move followed by the 0.35 s badge.
  EXPECT_NEAR(frames * dt, 2.1f, 0.1f);
  auto anchored = [](engine::Component* c) { return c->gameObject()->getComponent<engine::RectTransform>()->anchoredPosition(); };
  EXPECT_EQ(anchored(room->enemyFrame.get()), GameplayUI::SafeArea_Score_RootPoint_Elements_FirstPos->anchoredPosition());
  EXPECT_EQ(anchored(room->playerFrame.get()), GameplayUI::SafeArea_Score_RootPoint_Elements_SecondPos->anchoredPosition());
  EXPECT_EQ(room->enemyFrame->FirstPlace->transform()->localScale(), engine::Vector3::one);
  EXPECT_EQ(room->playerFrame->FirstPlace->transform()->localScale(), engine::Vector3::zero);
  EXPECT_EQ(room->enemyFrame->Golden->color.a, 1.0f);
  EXPECT_EQ(room->enemyFrame->Silver->color.a, 0.0f);
  EXPECT_EQ(room->playerFrame->Golden->color.a, 0.0f);
}

TEST(RoomHudTest, TheResetButtonSaysUndoForDotsAndTheMainGroupsLogTheirSwitches) {
  Room* room = hudRoom();
  ASSERT_NE(room, nullptr);
  for (const char* id : {"Dots", "TileSwap"}) {
    ProbePuzzle* puzzle = buildProbePuzzle(id, 1);
    puzzle->id = PID(id);
    room->toggleResetButton(true, puzzle);
    EXPECT_EQ(GameplayUI::SafeArea_Reset_Button_Text->text,
              Localization::lookupInDictionary(std::string(id) == "Dots" ? "undo" : "reset"));
    EXPECT_EQ(xy(GameplayUI::SafeArea_Reset_OpenedPos).x, GameplayUI::SafeArea_Reset_Button->transform()->position().x);
    room->toggleResetButton(false, nullptr);
    EXPECT_EQ(xy(GameplayUI::SafeArea_Reset_ClosedPos).x, GameplayUI::SafeArea_Reset_Button->transform()->position().x);
    engine::destroyImmediate(puzzle->gameObject());
  }
  testing_support::LogCapture log;
  room->toggleMainGameplayUI(true, false, true, true);
  EXPECT_TRUE(log.contains("toggleMainGameplayUI: True False True True"));
  EXPECT_EQ(room->toggleUI.scoreState & ToggleUI::SCORE_HIDDEN, ToggleUI::SCORE_HIDDEN);
}
