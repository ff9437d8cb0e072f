// The walker's answers to the conditions, on a built office room of a two-player match: each
// condition put on the player is finished by the walker's own clicks, taps and rubs before any
// time-out locks the door, and a condition that asks nothing lets the walk go on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "engine/input/input.h"
#include "engine/random.h"
#include "match/powerup_records.h"
#include "match/room_walker.h"
#include "match/walker_tasks.h"
#include "tests/support/room_harness.h"
#include "ui/screens/gameplay_ui.h"
#include "versus/match_start.h"

namespace {

class WalkerTasks : public testing_support::MatchRoomTest {
 protected:
  void SetUp() override {
    engine::Input::install();
    ASSERT_NE(startMatch(), nullptr);
    playPastTheCountdown();
  }
  // The office of the tree at the seed, as the match's hand-over gives it (startMatch's, at
  // another seed).
  Room* startOffice(const std::string& tree, int seed) {
    Room::roomParams = RoomParams();
    Room::roomParams.seed = seed;
    Room::roomParams.difficulty = std::stoi(std::filesystem::path(tree).parent_path().filename().string());
    handOverTree(tree);
    MatchStart::isMultiplayer = true;
    NetClient::instance->status = NetStatus::Connecting;
    NetClient::instance->connections.emplace();
    NetClient::instance->connections->push_back(connection(true, "Me", {1}, {1}));
    NetClient::instance->connections->push_back(connection(false, "Rival", {101, 102}, {3, 1}));
    return start();
  }
  // The server's start, then frames until the fade-in and the countdown are over.
  void playPastTheCountdown() {
    NetClient::instance->status = NetStatus::Connected;
    NetClient::instance->packets.push_back(NetPacket{NetMessage::SERVER_GAME_START, nullptr});
    for (int i = 0; i < 600 && !room->inputBlocks.empty(); ++i) talkingFrame();
    ASSERT_TRUE(room->inputBlocks.empty()) << "the fade-in and the countdown are over";
  }
  void TearDown() override { engine::ScriptedInput::reset(); }

  // A frame with the opponent's packets coming in, so that the room never waits for it.
  void talkingFrame() {
    if (room->mp) room->mp->lastReceiveTime = engine::Time::time();
    frame();
  }
  // The office names its quest group, the prints on its clues, which the Quest asks for.
  bool hasQuestGroup() const { return !room->questPoofs.empty() && !room->questPoofs.front().empty(); }
  // Walker steps and host frames while `going` holds, at most `limit`; the frames walked.
  int walkWhile(RoomWalker& walker, int limit, const std::function<bool()>& going) {
    int frames = 0;
    for (; frames < limit && going(); ++frames) {
      if (!walker.step()) break;
      if (room->mp) room->mp->lastReceiveTime = engine::Time::time();
      engine::Host::step(1);
      if (!walker.advance()) break;
    }
    return frames;
  }
  static std::string tail(const RoomWalker& walker) {
    std::string text = walker.error() + "\n";
    const std::vector<std::string>& lines = walker.lines();
    for (std::size_t i = lines.size() > 12 ? lines.size() - 12 : 0; i < lines.size(); ++i) text += lines[i] + "\n";
    return text;
  }
  static bool told(const std::vector<std::string>& events, const std::string& prefix) {
    return std::any_of(events.begin(), events.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
  }
  bool locked() const {
    const std::vector<DoorLock*> locks = room->getDoorLocks();
    return std::any_of(locks.begin(), locks.end(), [](DoorLock* lock) {
      const engine::Renderer* renderer = lock->getComponent<engine::Renderer>();
      return renderer && renderer->enabled();
    });
  }
};

// Each kind, put on the player and walked until it ends: within its own time (Quest's 25 s) and
// without a lock.
TEST_F(WalkerTasks, EachConditionIsFinishedByTheWalkersAnswers) {
  struct Case {
    PID id;
    int frameLimit;
  };
  const Case cases[] = {
      {PowerupIds::Freeze, 600}, {PowerupIds::Dream, 1200}, {PowerupIds::Squid, 1200}, {PowerupIds::Quest, 1400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id.value());
    if (c.id == PowerupIds::Quest) {
      ASSERT_TRUE(hasQuestGroup());
    }
    room->addConditionToPlayer(Powerup{c.id});
    ASSERT_TRUE(held(c.id));
    RoomWalker walker(*room);
    walker.playVersus();
    std::vector<std::string> events;
    walker.onEvent = [&events](const std::string& line) { events.push_back(line); };
    int frames = 0;
    for (; frames < c.frameLimit && held(c.id); ++frames) {
      if (!walker.step()) break;
      if (room->mp) room->mp->lastReceiveTime = engine::Time::time();
      engine::Host::step(1);
      if (!walker.advance()) break;
    }
    EXPECT_FALSE(held(c.id)) << "after " << frames << " frames; " << walker.error() << "\n" << [&] {
      std::string tail;
      const std::vector<std::string>& lines = walker.lines();
      for (std::size_t i = lines.size() > 12 ? lines.size() - 12 : 0; i < lines.size(); ++i) tail += lines[i] + "\n";
      return tail;
    }();
    // Its end is told in the next step; a rub cut short by the end lifts its finger.
    walker.step();
    engine::ScriptedInput::release(0);
    EXPECT_TRUE(walker.error().empty()) << walker.error();
    EXPECT_FALSE(locked());
    EXPECT_NE(std::find(events.begin(), events.end(), "condition received: " + c.id.value()), events.end());
    const bool ended = std::any_of(events.begin(), events.end(), [&](const std::string& e) {
      return e.rfind("condition ended: " + c.id.value() + " after ", 0) == 0;
    });
    EXPECT_TRUE(ended);
    for (int i = 0; i < 30; ++i) talkingFrame();  // the finger lifted, the HUD back
  }
}

// Bugs: the walk goes on among the butterflies, and each that comes on the screen is swatted
// until it is beaten: three hits, spaced by the pulse each hit sets off (a tap during it would be
// lost), none of them missed.
TEST_F(WalkerTasks, ButterfliesAreSwattedThreeTimesEachAsTheyShow) {
  room->addConditionToPlayer(Powerup{PowerupIds::Bugs});
  const std::vector<std::shared_ptr<ItemButterfly>> bugs = room->itemButterflies;
  ASSERT_GE(bugs.size(), 2u);
  RoomWalker walker(*room);
  walker.playVersus();
  auto beaten = [&] {
    return std::count_if(bugs.begin(), bugs.end(), [](const auto& bug) { return bug->healthPoints == 0; });
  };
  const int frames = walkWhile(walker, 3000, [&] { return beaten() < 2; });
  ASSERT_EQ(beaten(), 2) << "after " << frames << " frames\n" << tail(walker);
  EXPECT_TRUE(walker.error().empty()) << tail(walker);
  // Per butterfly (named by its piece), the frames of its swats.
  std::map<std::string, std::vector<int>> swats;
  for (const std::string& line : walker.lines()) {
    const std::size_t on = line.find(" the butterfly on ");
    const std::size_t against = line.find(" against the Bugs");
    if (on == std::string::npos || against == std::string::npos) continue;
    swats[line.substr(on + 18, against - on - 18)].push_back(std::stoi(line.substr(6)));
  }
  int hits = 0;
  for (const std::shared_ptr<ItemButterfly>& bug : bugs) hits += 3 - bug->healthPoints;
  int made = 0;
  for (const auto& [piece, at] : swats) {
    SCOPED_TRACE(piece);
    made += static_cast<int>(at.size());
    for (std::size_t i = 1; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], 12) << "0.2 s apart";
  }
  EXPECT_GE(made, 3);
  // A tap the walk makes on a piece carrying a live butterfly swats it too.
  EXPECT_LE(made, hits) << "every swat a hit\n" << tail(walker);
}

// A lit lock on the office's door: the walker goes to the overview, taps the door, solves each
// penalty puzzle it puts up, and both locks go out.
TEST_F(WalkerTasks, EachLitLockIsPutOutThroughItsPenaltyPuzzle) {
  room->addDoorLock();
  room->addDoorLock();
  ASSERT_TRUE(locked());
  RoomWalker walker(*room);
  walker.playVersus();
  std::vector<std::string> events;
  walker.onEvent = [&events](const std::string& line) { events.push_back(line); };
  const int frames = walkWhile(walker, 3000, [&] { return locked() || room->modalScriptable; });
  EXPECT_FALSE(locked()) << "after " << frames << " frames\n" << tail(walker);
  EXPECT_FALSE(room->modalScriptable);
  EXPECT_TRUE(walker.error().empty()) << tail(walker);
  EXPECT_TRUE(told(events, "the door is locked"));
  EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.rfind("penalty puzzle: ", 0) == 0; }), 2)
      << tail(walker);
  EXPECT_TRUE(told(events, "the door lock is off"));
}

// Fire, in every office at a run of seeds: the fires burn on the floor before the room's slots,
// where the smallest room's overview shows only the tops of their flames; the walker pans to each
// in turn and puts out all six before the 12 s lock the door. The fires' draws are the engine's
// global random, seeded here so that a run can be repeated.
struct OfficeSeed {
  const char* tree;
  int seed;
};
void PrintTo(const OfficeSeed& c, std::ostream* out) { *out << c.tree << " seed " << c.seed; }

class WalkerFire : public WalkerTasks, public testing::WithParamInterface<OfficeSeed> {
 protected:
  void SetUp() override {
    engine::Input::install();
    ASSERT_NE(startOffice(GetParam().tree, GetParam().seed), nullptr);
    playPastTheCountdown();
  }
};

TEST_P(WalkerFire, PutsOutEveryFireBeforeTheLock) {
  engine::Random::initState(static_cast<std::uint32_t>(GetParam().seed));
  room->addConditionToPlayer(Powerup{PowerupIds::Fire});
  const std::shared_ptr<Condition> fire = held(PowerupIds::Fire);
  ASSERT_TRUE(fire);
  RoomWalker walker(*room);
  walker.playVersus();
  std::vector<std::string> events;
  walker.onEvent = [&events](const std::string& line) { events.push_back(line); };
  const int frames = walkWhile(walker, 900, [&] { return static_cast<bool>(held(PowerupIds::Fire)); });
  EXPECT_EQ(fire->currentCount, fire->reqCount) << "after " << frames << " frames\n" << tail(walker);
  EXPECT_FALSE(locked());
  EXPECT_TRUE(walker.error().empty()) << tail(walker);
}

INSTANTIATE_TEST_SUITE_P(
    Offices, WalkerFire,
    testing::Values(OfficeSeed{"DetectiveOffice/2/office.tree", 11}, OfficeSeed{"DetectiveOffice/2/office.tree", 1},
                    OfficeSeed{"DetectiveOffice/2/office.tree", 2}, OfficeSeed{"DetectiveOffice/2/office.tree", 3},
                    OfficeSeed{"DetectiveOffice/2/study.tree", 11}, OfficeSeed{"DetectiveOffice/2/study.tree", 4},
                    OfficeSeed{"DetectiveOffice/5/office.tree", 11}, OfficeSeed{"DetectiveOffice/5/office.tree", 5},
                    OfficeSeed{"DetectiveOffice/5/office.tree", 6}, OfficeSeed{"DetectiveOffice/8/office.tree", 11},
                    OfficeSeed{"DetectiveOffice/8/office.tree", 7}, OfficeSeed{"DetectiveOffice/8/office.tree", 8}),
    [](const testing::TestParamInfo<OfficeSeed>& info) {
      std::string name = std::filesystem::path(info.param.tree).parent_path().filename().string() + "_" +
                         std::filesystem::path(info.param.tree).stem().string() + "_seed" + std::to_string(info.param.seed);
      return name;
    });

// The Daze and the Earthquake ask nothing: the walker answers them with nothing and plays on.
TEST_F(WalkerTasks, DazeAndEarthquakeAskNothing) {
  for (const PID& id : {PowerupIds::Daze, PowerupIds::Earthquake}) {
    SCOPED_TRACE(id.value());
    Condition condition;
    condition.id = id;
    EXPECT_FALSE(taskMove(*room, condition));
  }
}

// The Dream's circle is clicked only while the shrinking ring is near its size: not above the
// click point, nor below the window's lower bound.
TEST_F(WalkerTasks, TheDreamsCircleIsClickedOnlyWhileTheRingFits) {
  room->addConditionToPlayer(Powerup{PowerupIds::Dream});
  const std::shared_ptr<Condition> dream = held(PowerupIds::Dream);
  ASSERT_TRUE(dream);
  const float d = dream->reqCircleSize.x;
  struct Case {
    float share;
    bool clicks;
  };
  for (const Case& c : {Case{2.0f, false}, Case{DREAM_CLICK_AT + 0.01f, false}, Case{DREAM_CLICK_AT, true},
                        Case{1.0f, true}, Case{0.86f, true}, Case{0.84f, false}}) {
    SCOPED_TRACE(c.share);
    GameplayUI::Powerups_Dream_CircleClick_CircleShrinking->rectTransform()->setSizeDelta({c.share * d, c.share * d});
    const std::optional<TaskMove> move = taskMove(*room, *dream);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->button != nullptr, c.clicks);
  }
}

// A room that stands still for 600 frames for no wait of the match (here the pause menu's block)
// ends the walk naming the room's state; the match's own waits (a silent opponent) do not.
TEST_F(WalkerTasks, AStallNamesTheRoomsStateButTheMatchsWaitsAreNone) {
  RoomWalker walker(*room);
  walker.playVersus();
  room->blockInput(Room::BLOCK_ALL, "OpponentConnecting");
  for (int i = 0; i < RoomWalker::STALL_FRAMES + 60; ++i) {
    ASSERT_TRUE(walker.step()) << walker.error();
    engine::Host::step(1);
    ASSERT_TRUE(walker.advance()) << walker.error();
  }
  room->unblockInput(Room::BLOCK_ALL, "OpponentConnecting");
  room->blockInput(Room::BLOCK_SCENE, "Menu");
  bool going = true;
  for (int i = 0; going && i < RoomWalker::STALL_FRAMES + 60; ++i) {
    if (room->mp) room->mp->lastReceiveTime = engine::Time::time();
    going = walker.step();
    if (!going) break;
    engine::Host::step(1);
    going = walker.advance();
  }
  EXPECT_FALSE(going);
  EXPECT_NE(walker.error().find("stalled for 600 frames"), std::string::npos) << walker.error();
  EXPECT_NE(walker.error().find("room: blocks [Menu]"), std::string::npos) << walker.error();
}

}  // namespace
