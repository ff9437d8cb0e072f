// The room's debug aids in the theme scene: the debug text's pop-in, hold and fade at 60 frames
// a second (hidden from the first frame without a message), the block-state log newest first,
// and the puzzle selector drawn by the room's interface pass, whose click reloads the room with
// that puzzle and closes the selector.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/debug_gui/debug_gui.h"
#include "engine/time.h"
#include "tests/support/log_capture.h"
#include "tests/support/room_harness.h"
#include "ui/screens/gameplay_ui.h"

namespace {

using testing_support::LogCapture;
using RoomDebug = testing_support::RoomSceneTest;

TEST_F(RoomDebug, TheDebugTextPopsInHoldsAndFadesOut) {
  ASSERT_NE(start(), nullptr);
  engine::Text* text = GameplayUI::SafeArea_DEBUGText.get();
  ASSERT_NE(text, nullptr);
  EXPECT_FALSE(text->gameObject()->activeSelf()) << "no message: hidden from the first frame";
  EXPECT_EQ(room->DEBUG_msgTimestamp, -1.0f);

  room->DEBUG_displayMsg("Seed 7");
  const float shownAt = engine::Time::time();
  EXPECT_EQ(text->text, "Seed 7");
  EXPECT_EQ(room->DEBUG_msgTimestamp, shownAt);
  for (int n = 1; n <= 90; ++n) {
    frame();
    const float t = engine::Time::time() - shownAt;
    SCOPED_TRACE("t = " + std::to_string(t));
    const float scale = text->transform()->localScale().x;
    if (t >= 1.4f) {
      EXPECT_FALSE(text->gameObject()->activeSelf());
      EXPECT_EQ(room->DEBUG_msgTimestamp, -1.0f);
      continue;
    }
    ASSERT_TRUE(text->gameObject()->activeSelf());
    EXPECT_EQ(text->transform()->localScale(), engine::Vector3(scale, scale, scale));
    if (t < 0.2f) {
      EXPECT_NEAR(scale, 0.5f + 0.5f * t / 0.2f, 1e-4f);
      EXPECT_NEAR(text->color.a, t / 0.2f, 1e-4f);
    } else if (t < 1.2f) {
      EXPECT_EQ(scale, 1.0f);
      EXPECT_EQ(text->color.a, 1.0f);
    } else {
      EXPECT_NEAR(scale, 1.0f - 0.2f * (t - 1.2f) / 0.2f, 1e-4f);
      EXPECT_NEAR(text->color.a, 1.0f - (t - 1.2f) / 0.2f, 1e-4f);
    }
  }
  EXPECT_FALSE(text->gameObject()->activeSelf());
}

TEST_F(RoomDebug, TheBlockStateListsTheNewestBlockFirst) {
  ASSERT_NE(start(), nullptr);
  room->inputBlocks.clear();
  LogCapture log;
  for (const char* source : {"A", "B", "C"}) room->blockInput(Room::BLOCK_SCENE, source);
  EXPECT_TRUE(log.contains("Block state: [C, B, A]"));
  room->unblockInput(Room::BLOCK_SCENE, "B");
  EXPECT_TRUE(log.contains("Block state: [C, A]"));
}

// The selector lists the collection's puzzles in a centred box; a click reloads the room with
// that puzzle alone and closes the selector. Nothing shows while its flag is off.
TEST_F(RoomDebug, ThePuzzleSelectorReloadsTheRoomWithThePuzzleClicked) {
  ASSERT_NE(start(), nullptr);
  room->roomCollection.puzzlesIds.all = {PID("Maze"), PID("Dial"), PID("TileSwap")};
  frame();
  EXPECT_EQ(engine::DebugGui::find(engine::GuiElementKind::Button, "Dial"), nullptr);
  room->DEBUG_puzzleSelector = true;
  frame();
  ASSERT_NE(engine::DebugGui::find(engine::GuiElementKind::Button, "TileSwap"), nullptr);
  ASSERT_TRUE(engine::DebugGui::pressButton("Dial"));
  frame();
  EXPECT_FALSE(room->DEBUG_puzzleSelector);
  EXPECT_TRUE(room->reloadRoomScene);
  EXPECT_EQ(Room::roomParams.roomGenProcedure, RoomGenProcedure::ScriptableTesting);
  EXPECT_EQ(Room::roomParams.scriptableName, "Dial");
  EXPECT_EQ(Room::roomParams.segName, "");
  EXPECT_EQ(Room::roomParams.seed, -1);
  frame();
  EXPECT_EQ(engine::DebugGui::find(engine::GuiElementKind::Button, "Dial"), nullptr) << "closed";
}

}  // namespace
