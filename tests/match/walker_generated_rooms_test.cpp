// The walker in what generated rooms hold: each room segment of the office built as its test
// room (every slot below it filled) and played by touches until nothing is left to open, take,
// poof or solve. The generated trees themselves are walked to the door by generated_room_walk_test.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/scene/scene.h"
#include "framework/touch/touch_target.h"
#include "match/room.h"
#include "match/room_walker.h"
#include "match/test_room_run.h"
#include "tests/support/log_capture.h"
#include "tests/support/room_harness.h"

namespace {

std::vector<std::string> loggedErrors(const testing_support::LogCapture& log) {
  std::vector<std::string> errors;
  for (const auto& entry : log.entries()) {
    if (entry.level >= engine::LogLevel::Error) errors.push_back(entry.message);
  }
  return errors;
}

// Frames with nothing left to act on after which a room without a door is done.
constexpr int kQuietFrames = 120;

struct RoomPlay {
  std::string error;
  std::vector<std::string> lines;
};

// Walks the room until the walker has had nothing left to act on for a while.
RoomPlay playUntilNothingLeft(Room& room, int frameLimit) {
  RoomPlay play;
  RoomWalker walker(room);
  int quiet = 0;
  for (int frame = 0; quiet < kQuietFrames; ++frame) {
    if (frame >= frameLimit) {
      const std::vector<std::string> left = walker.targetsLeft();
      play.error = "frame limit reached; left:";
      for (const std::string& label : left) play.error += " " + label;
      break;
    }
    if (!walker.step()) {
      play.error = walker.error();
      break;
    }
    engine::Host::step(1);
    if (!walker.advance()) {
      play.error = walker.error();
      break;
    }
    quiet = walker.targetsLeft().empty() ? quiet + 1 : 0;
  }
  play.lines = walker.lines();
  return play;
}

// What the room still offers a finger: pieces enabled and not finished that a touch would act on
// (an item with no room for it in the inventory aside), and initialised puzzles not finished.
std::vector<std::string> leftInRoom(const Room& room) {
  std::vector<std::string> left;
  for (const engine::Ref<Segment>& seg : room.segList) {
    if (!seg || !seg->gameObject()->activeInHierarchy()) continue;
    // A puzzle the build could not set up (its hint found no place) offers nothing.
    const SegScriptable* puzzle = seg->scriptable.get();
    if (puzzle && puzzle->isPuzzle && !puzzle->initialized) continue;
    for (TouchTarget* tt : seg->gameObject()->getComponentsInChildren<TouchTarget>()) {
      SegPiece* piece = tt->piece.get();
      if (tt->seg.get() != seg.get() || !piece || !room.isSegPieceEnabled(piece)) continue;
      const engine::Collider* col = tt->ttCollider ? tt->ttCollider->col.get() : nullptr;
      if (!tt->isActiveAndEnabled() || !col || !col->isActiveAndEnabled()) continue;
      const auto* item = dynamic_cast<const SegItem*>(piece);
      const bool hint = item && (item->type == ItemType::PickupHint || item->type == ItemType::StaticHint);
      if (tt->action == TTAction::Pickup && item && !hint && room.doesInventoryHasSpaceFor(item->id)) {
        left.push_back("pickup " + piece->pname.value + "@" + seg->pname.value);
      } else if (tt->action == TTAction::Poof) {
        left.push_back("poof " + piece->pname.value + "@" + seg->pname.value);
      } else if (tt->action == TTAction::Interaction && !piece->finished) {
        left.push_back("anim " + piece->pname.value + "@" + seg->pname.value);
      }
    }
    if (puzzle && puzzle->isPuzzle && !puzzle->finished) left.push_back("puzzle " + puzzle->id.value());
  }
  return left;
}

struct SegmentCase {
  std::string pname;
  int seed;
};

void PrintTo(const SegmentCase& c, std::ostream* out) { *out << c.pname << " seed " << c.seed; }

// The office's room segments that hold something to open, take or solve, each with seeds whose
// fill below it the walker can finish (a puzzle on a wall's shelf is out of every view, and a test
// room hands no ring piece to a ring puzzle, so such fills are left out).
std::vector<SegmentCase> segmentCases() {
  const std::vector<std::pair<const char*, std::vector<int>>> seeds{
      {"Desk", {1, 3}},     {"Cabinet", {1, 2}},  {"Sideboard", {1, 2}}, {"Study", {1, 2}},
      {"Bureau", {1, 6}},   {"Bookcase", {1, 6}}, {"Chest", {1, 3}},     {"Crate", {1, 6}},
      {"Stool", {1, 2}},    {"Basket", {1, 6}},   {"PowerupBox", {1, 2}},
  };
  std::vector<SegmentCase> cases;
  for (const auto& [pname, list] : seeds) {
    for (const int seed : list) cases.push_back(SegmentCase{pname, seed});
  }
  return cases;
}

std::string segmentCaseName(const testing::TestParamInfo<SegmentCase>& info) {
  return info.param.pname + "_seed" + std::to_string(info.param.seed);
}

class RoomSegmentWalk : public testing_support::RoomSceneTest, public testing::WithParamInterface<SegmentCase> {};

}  // namespace

// The segment's test room played by touches alone: every drawer, tray, box and lid opened, every
// item taken, every poof poofed and every puzzle solved, nothing logged as an error.
TEST_P(RoomSegmentWalk, EverythingTheSegmentHoldsIsOpenedTakenAndSolved) {
  TestRoomCase c;
  c.scene = "DetectiveOffice";
  c.procedure = RoomGenProcedure::SegTesting;
  c.name = GetParam().pname;
  c.seed = GetParam().seed;
  TestRoomResult built;
  Room* room = buildTestRoom(c, built);
  ASSERT_NE(room, nullptr) << built.error;
  ASSERT_TRUE(built.ok) << built.error;
  testing_support::LogCapture log;
  const RoomPlay play = playUntilNothingLeft(*room, 20000);
  EXPECT_EQ(play.error, "") << testing::PrintToString(play.lines);
  EXPECT_EQ(leftInRoom(*room), std::vector<std::string>{}) << testing::PrintToString(built.segments);
  const bool missed = std::any_of(play.lines.begin(), play.lines.end(),
                                  [](const std::string& line) { return line.find(", meant ") != std::string::npos; });
  EXPECT_FALSE(missed) << testing::PrintToString(play.lines);
  EXPECT_EQ(loggedErrors(log), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Office, RoomSegmentWalk, testing::ValuesIn(segmentCases()), segmentCaseName);

namespace {

// A step whose line holds the text.
bool lineWith(const std::vector<std::string>& lines, const std::string& what) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(what) != std::string::npos; });
}

using SegmentRoomWalk = testing_support::RoomSceneTest;

Room* segmentRoom(const std::string& pname, int seed, TestRoomResult& built) {
  TestRoomCase c;
  c.scene = "DetectiveOffice";
  c.procedure = RoomGenProcedure::SegTesting;
  c.name = pname;
  c.seed = seed;
  return buildTestRoom(c, built);
}

}  // namespace

// The powerup box's lid is opened and the powerup inside goes to the powerup slots, not the items.
TEST_F(SegmentRoomWalk, APowerupInThePowerupBoxIsTakenIntoThePowerupSlots) {
  TestRoomResult built;
  Room* room = segmentRoom("PowerupBox", 1, built);
  ASSERT_NE(room, nullptr) << built.error;
  ASSERT_TRUE(built.ok) << built.error;
  const RoomPlay play = playUntilNothingLeft(*room, 20000);
  ASSERT_EQ(play.error, "") << testing::PrintToString(play.lines);
  EXPECT_TRUE(lineWith(play.lines, " Anim Lid@DreamCase")) << testing::PrintToString(play.lines);
  EXPECT_TRUE(lineWith(play.lines, " Pickup Dream@DreamCase")) << testing::PrintToString(play.lines);
  const auto& powerups = room->player.inventory.powerups;
  EXPECT_TRUE(std::any_of(powerups.begin(), powerups.end(), [](const auto& p) { return p && p->id == PID("Dream"); }));
  const auto& items = room->player.inventory.items;
  EXPECT_FALSE(std::any_of(items.begin(), items.end(), [](const auto& i) { return i && i->id == PID("Dream"); }));
}

// The fingerprints a Quest asks for stand on the room segments themselves: each is poofed where it
// stands, on the overview for the decorations, in the segment's own view for furniture.
TEST_F(SegmentRoomWalk, TheQuestsFingerprintsOnRoomSegmentsArePoofed) {
  for (const auto& [pname, seed] : std::vector<std::pair<const char*, int>>{{"Bureau", 1}, {"Picture", 1}, {"Stool", 1}}) {
    SCOPED_TRACE(pname);
    TestRoomResult built;
    Room* room = segmentRoom(pname, seed, built);
    ASSERT_NE(room, nullptr) << built.error;
    ASSERT_TRUE(built.ok) << built.error;
    const RoomPlay play = playUntilNothingLeft(*room, 20000);
    ASSERT_EQ(play.error, "") << testing::PrintToString(play.lines);
    for (const char* print : {" Poof Print1@", " Poof Print2@"}) {
      EXPECT_TRUE(lineWith(play.lines, std::string(print) + pname)) << testing::PrintToString(play.lines);
    }
  }
}
