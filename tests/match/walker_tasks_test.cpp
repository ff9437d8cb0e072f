// The walker's answers to the conditions, on a built office room of a two-player match: each
// condition put on the player is finished by the walker's own clicks, taps and rubs before any
// time-out locks the door, and a condition that asks nothing lets the walk go on.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/input.h"
#include "match/room_walker.h"
#include "match/walker_tasks.h"
#include "tests/support/room_harness.h"
#include "ui/screens/gameplay_ui.h"

namespace {

class WalkerTasks : public testing_support::MatchRoomTest {
 protected:
  void SetUp() override {
    engine::Input::install();
    ASSERT_NE(startMatch(), nullptr);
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
