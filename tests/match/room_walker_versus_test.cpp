// The walker against an opponent over the local match server on loopback: the first match's
// tutorial walked step by step past its Dream's throw and duel to FindAll, then to the door,
// against the server's bot.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "backend/globals.h"
#include "engine/input/input.h"
#include "match/room_walker.h"
#include "tests/support/room_harness.h"

namespace {

using testing_support::LoopbackMatch;

class RoomWalkerVersus : public testing_support::RoomSceneTest {
 protected:
  // The real match connection is closed to the end, so that it reports nothing into a later test.
  ~RoomWalkerVersus() override {
    engine::ScriptedInput::reset();
    NetClient::disconnect();
    auto pump = [] { Globals::update(true); };
    LoopbackMatch::until(pump, [] { return NetClient::instance->status == NetStatus::Disconnected; });
    for (int i = 0; i < 5; ++i) pump();
  }
};

TEST_F(RoomWalkerVersus, TheTutorialIsWalkedPastItsThrowToTheDoorAgainstTheServersBot) {
  engine::Input::install();
  MatchServerSettings settings = match_testing::testSettings();
  settings.rules.bot.longestMove = std::chrono::milliseconds(200);
  // The bot takes its time: the player is out first.
  settings.rules.bot.timePerDifficulty = std::chrono::minutes(10);
  LoopbackMatch match(settings);
  ASSERT_TRUE(match.handOverTutorial());
  room = engine::findObjectOfType<Room>();
  ASSERT_NE(room, nullptr);
  RoomWalker walker(*room);
  walker.playVersus();
  std::vector<std::string> events;
  walker.onEvent = [&events](const std::string& line) { events.push_back(line); };
  bool findAll = false;
  for (int frame = 0; frame < 6000 && walker.step(); ++frame) {
    engine::Host::step(1);
    std::this_thread::sleep_for(std::chrono::microseconds(500));
    if (!walker.advance()) break;
    if (room && room->tutorialState == TutorialStep::FindAll) findAll = true;
  }
  ASSERT_TRUE(walker.done()) << walker.error();
  EXPECT_TRUE(walker.error().empty()) << walker.error();
  EXPECT_FALSE(walker.endedByServer());
  EXPECT_TRUE(findAll);
  auto told = [&](const std::string& prefix) {
    return std::any_of(events.begin(), events.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
  };
  EXPECT_TRUE(told("throw Dream for the tutorial"));
  EXPECT_TRUE(told("duel: attacking with Dream, 3 frames"));
  EXPECT_TRUE(told("duel picks: attacker frame "));
  EXPECT_TRUE(told("out through the door with "));
}

}  // namespace
