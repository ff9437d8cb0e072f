// Input blocks of the room: what a list of blocks lets through, what an unblock removes, the UI's
// disabled flag and the log, and the input step's UI dispatch under scene and UI blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "tests/support/log_capture.h"
#include "tests/support/touch_room.h"
#include "tests/support/ui_builder.h"

namespace {

using RoomInput = testing_support::TouchRoom;

// One step of a case; the ops run in order, and that order matters because an unblock looks for
// the newest match.
struct BlockOp {
  bool block;  // else an unblock
  std::uint32_t mask;
  const char* source;
};

// A list of steps with the state expected once all of them have run.
struct BlockCase {
  const char* name;
  std::vector<BlockOp> ops;
  std::vector<std::string> sources;  // the list after the ops, oldest first
  bool sceneBlocked;
  // True only when a single entry carries all the bits; bits spread over several entries do not
  // add up.
  bool allBlocked;
  bool uiDisabled;
};

constexpr std::uint32_t SCENE = Room::BLOCK_SCENE;
constexpr std::uint32_t UI = Room::BLOCK_UI;
constexpr std::uint32_t ALL = Room::BLOCK_ALL;

// An unblock removes at most one entry: the newest with the same source whose mask holds all the
// bits asked for. So SCENE removes an ALL block, but ALL does not remove a SCENE block. In the
// fourth case the newer ALL entry goes; had the older one gone, the UI would still be disabled.
const std::vector<BlockCase> blockCases = {
    {"two blocks of one source need two unblocks",
     {{true, SCENE, "Powerup"}, {true, SCENE, "Powerup"}, {false, SCENE, "Powerup"}},
     {"Powerup"},
     true,
     false,
     false},
    {"an unblock of the scene bit removes a block of all bits",
     {{true, ALL, "Menu"}, {false, SCENE, "Menu"}},
     {},
     false,
     false,
     false},
    {"an unblock of all bits leaves a block of the scene bit",
     {{true, SCENE, "Menu"}, {false, ALL, "Menu"}},
     {"Menu"},
     true,
     false,
     false},
    {"the newest matching entry goes",
     {{true, SCENE, "Menu"}, {true, ALL, "Menu"}, {false, SCENE, "Menu"}},
     {"Menu"},
     true,
     false,
     false},
    {"sources compare exactly", {{true, SCENE, "Menu"}, {false, SCENE, "menu"}}, {"Menu"}, true, false, false},
    {"the fade-in blocks scene touches and the UI", {{true, ALL, "RoomFadeIn"}}, {"RoomFadeIn"}, true, true, true},
    {"the countdown blocks scene touches only", {{true, SCENE, "Countdown"}}, {"Countdown"}, true, false, false},
    {"a UI block alone disables the UI", {{true, UI, "Menu"}}, {"Menu"}, false, false, true},
    {"scene and UI bits of two entries are not all bits",
     {{true, SCENE, "Countdown"}, {true, UI, "Menu"}},
     {"Countdown", "Menu"},
     true,
     false,
     true},
    {"an unblock that matches nothing changes nothing", {{false, ALL, "EndGame"}}, {}, false, false, false},
};

// Keeps the order of the list, oldest first, so a comparison also checks which of two entries was
// removed.
std::vector<std::string> sourcesOf(const Room& room) {
  std::vector<std::string> sources;
  for (const CorvelUtils::InputBlock& block : room.inputBlocks) sources.push_back(block.source);
  return sources;
}

}  // namespace

TEST_F(RoomInput, BlockTable) {
  for (const BlockCase& c : blockCases) {
    SCOPED_TRACE(c.name);
    // All cases share the fixture's room, and the disabled flag is static, so both are reset
    // before each case.
    room->inputBlocks.clear();
    CorvelUI::disabled = false;
    for (const BlockOp& op : c.ops) {
      if (op.block) {
        room->blockInput(op.mask, op.source);
      } else {
        room->unblockInput(op.mask, op.source);
      }
    }
    EXPECT_EQ(sourcesOf(*room), c.sources);
    EXPECT_EQ(room->isInputBlocked(SCENE, "test"), c.sceneBlocked);
    EXPECT_EQ(room->isInputBlocked(ALL, "test"), c.allBlocked);
    EXPECT_EQ(CorvelUI::disabled, c.uiDisabled);
  }
}

TEST_F(RoomInput, EachChangeLogsItsSourceThenTheBlockState) {
  testing_support::LogCapture log;
  room->blockInput(SCENE, "Countdown");
  room->blockInput(ALL, "OpponentConnecting");
  room->unblockInput(ALL, "OpponentConnecting");
  std::vector<std::string> lines;
  for (const auto& entry : log.entries()) lines.push_back(entry.message);
  // Each change logs two lines, and the state lists the newest block first, the reverse of the
  // order in inputBlocks. Comparing the whole list also catches an unexpected extra line.
  EXPECT_EQ(lines, (std::vector<std::string>{"blockInput 'Countdown'", "Block state: [Countdown]",
                                             "blockInput 'OpponentConnecting'",
                                             "Block state: [OpponentConnecting, Countdown]",
                                             "unblockInput 'OpponentConnecting'", "Block state: [Countdown]"}));
}

TEST_F(RoomInput, UiEventsAreDispatchedUnderSceneBlocksAndNotQueuedUnderUiBlocks) {
  CorvelUI::init();
  engine::Canvas* canvas = testing_support::makeCanvas("Canvas", Vector2(1920, 1080));
  engine::RectTransform* rect = testing_support::makeRect("Button", canvas->rectTransform(), {});
  rect->gameObject()->addComponent<engine::Image>();
  auto* button = rect->gameObject()->addComponent<engine::Button>();
  CorvelUI::addButtonListeners(button);
  int clicks = 0;
  // The delegate holds references to locals of this test, so it must not be called after the test
  // returns.
  CorvelUI::addButtonClickDelegate([&](engine::Button* clicked) { clicks += clicked == button ? 1 : 0; });
  const Vector2 at = testing_support::screenCenter(*rect);
  // Press and release fall in separate frames so that the input step sees both. The extra frame at
  // the end lets a queued click reach the delegate.
  auto tapButton = [&] {
    pressScreen(0, at);
    frame();
    release(0);
    frame();
    frame();
  };
  room->blockInput(SCENE, "Countdown");
  tapButton();
  EXPECT_EQ(clicks, 1) << "a scene block leaves the buttons working";
  // The scene block is still in place; the new entry adds the UI bit, and that bit is what stops
  // the clicks. The count is a running total, so it has to stay at 1.
  room->blockInput(ALL, "RoomFadeIn");
  tapButton();
  EXPECT_EQ(clicks, 1) << "under the UI bit no click is queued";
  CorvelUI::destroy();
}
