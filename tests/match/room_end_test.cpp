// The end of a match with scripted packets (what the server would never send: bad winners,
// repeats, silence), the single-player room, the bonus keys and the analytics record. The ends
// over the real match server are with the room's other server tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "backend/analytics.h"
#include "backend/save/player_data.h"
#include "engine/time.h"
#include "tests/support/analytics_lines.h"
#include "tests/support/log_capture.h"
#include "tests/support/room_harness.h"
#include "ui/screens/top_ui.h"

namespace {

using testing_support::LogCapture;
using testing_support::RoomSceneTest;

// Lets a held "MatchEnd" load finish, so that it holds back no later test's loads.
void releaseMatchEndLoad(Room* room) {
  if (!room || !room->exitProcess || !room->exitProcess->matchEndLoading) return;
  // The copied pointer keeps the operation alive by itself, so the loop below reads nothing
  // through the room once activation may have replaced the scene.
  std::shared_ptr<engine::AsyncOperation> load = room->exitProcess->matchEndLoading;
  load->setAllowSceneActivation(true);
  // At most 120 steps, so a load that never finishes cannot hang the teardown.
  for (int i = 0; i < 120 && !load->isDone(); ++i) engine::Host::step(1);
}

// Scripted: the connection is the test's, two players listed, the packets pushed by the test.
class RoomEnd : public RoomSceneTest {
 protected:
  void SetUp() override {
    // The mode and the connection status are set before start(), so the room starts as a match
    // with a live connection.
    MatchStart::isMultiplayer = true;
    NetClient::instance->status = NetStatus::Connected;
    ASSERT_NE(start(), nullptr);
    NetConnection me;
    me.isLocal = true;
    me.mmId = "me";
    NetConnection them;
    them.mmId = "them";
    // The opponent stands first in the list, so a room that took the first entry for the local
    // player, and did not look at isLocal, would name the wrong winner.
    NetClient::instance->connections = std::vector<std::optional<NetConnection>>{them, me};
    // Whatever the start sent is dropped, so later counts cover only the messages of the test
    // itself.
    sent.clear();
  }
  void TearDown() override { releaseMatchEndLoad(room); }

 public:
  // A forfeit the server never answers: it ends as a disconnection once `lost` or late.
  void forfeitWithoutAnswer(bool lost) {
    room->forfeit();
    EXPECT_EQ(sentCount(NetMessage::CLIENT_LEFT_GAME), 1);
    sent.clear();
    room->forfeit();
    EXPECT_EQ(sentCount(NetMessage::CLIENT_LEFT_GAME), 0) << "a second forfeit is ignored";
    // With the last receive time set to now, silence cannot end the match in this frame, and only
    // the wait for the winner is measured.
    heard();
    frame();
    EXPECT_FALSE(room->matchEnded) << "waiting for the server";
    if (lost) {
      NetClient::instance->status = NetStatus::Disconnected;
    } else {
      // Moving the start of the exit back past WINNER_TIMEOUT makes the wait run out in the next
      // frame, without stepping through it.
      room->exitProcess->startedAt -= Room::WINNER_TIMEOUT + 0.1f;
    }
    // Refreshed again, so the end comes from the lost connection or the winner's time-out and not
    // from a quiet server.
    heard();
    frame();
    ASSERT_TRUE(room->matchEnded);
    EXPECT_TRUE(MatchEnd::matchEndParams.loserDisconnected);
    EXPECT_EQ(room->exitProcess->winnerId, "them");
    EXPECT_EQ(room->analyticData.exitCondition, "Disconnected");
  }
  void heard() { room->mp->lastReceiveTime = engine::Time::time(); }
  // Only queues the result; a later frame() reads it. With exit false, a win of "them" is noted in
  // opponentWon and the match goes on; with exit true the match ends.
  void finished(const std::string& winner, bool exit, bool forfeited = false) {
    auto data = std::make_shared<NetGameFinished>();
    data->winnerId = winner;
    data->exit = exit;
    data->loserForfeited = forfeited;
    NetClient::instance->packets.push_back(NetPacket{NetMessage::SERVER_GAME_FINISHED, std::move(data)});
  }
};

TEST_F(RoomEnd, ResultsThatNameNoPlayerOrComeWithoutPayloadOrListAreIgnored) {
  struct Case {
    const char* name;
    std::function<void(RoomEnd&)> push;
    const char* error;
  };
  const Case cases[] = {
      {"empty winner", [](RoomEnd& t) { t.finished("", true); }, "is neither player"},
      {"a stranger", [](RoomEnd& t) { t.finished("stranger", true); }, "is neither player"},
      {"no payload",
       [](RoomEnd&) { NetClient::instance->packets.push_back(NetPacket{NetMessage::SERVER_GAME_FINISHED, nullptr}); },
       "without its payload"},
      {"one player listed",
       [](RoomEnd& t) {
         // Takes "me" off the end of the list and is not undone, so this case has to stay last:
         // any case after it would meet the short list as well.
         NetClient::instance->connections->pop_back();
         t.finished("them", true);
       },
       "does not list two players"},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case, so an error logged by an earlier case cannot satisfy this
    // one.
    LogCapture log;
    c.push(*this);
    heard();
    frame();
    EXPECT_TRUE(log.contains(c.error, engine::LogLevel::Error)) << c.name;
    EXPECT_FALSE(room->exitProcess) << c.name;
    EXPECT_FALSE(room->opponentWon) << c.name;
  }
}

TEST_F(RoomEnd, TheFirstOpponentWinKeepsItsStartAndASecondResultIsIgnored) {
  finished("them", false);
  heard();
  frame();
  ASSERT_TRUE(room->opponentWon);
  EXPECT_FALSE(room->exitProcess);
  // Moves the win 55 s into the past. The 45 s that count fall into the second 30-second slot,
  // which gives the 2 bonus keys expected below.
  room->opponentWon->time -= 55.0f;  // 45 s after the cutscene
  const float startedAt = room->opponentWon->time;
  // Three results wait for the same frame: the repeat must not restart the opponent's time, the
  // second ends the match for "them", and the third must not change that winner.
  finished("them", false);
  finished("them", true);
  finished("me", true);  // after the end: ignored
  heard();
  frame();
  EXPECT_EQ(room->opponentWon->time, startedAt);
  ASSERT_TRUE(room->matchEnded);
  EXPECT_EQ(room->exitProcess->winnerId, "them");
  EXPECT_EQ(room->analyticData.bonusKeysForLose, 2);
  const std::vector<std::string> blocks = blockSources();
  // A second run of the end would add a second "EndGame" block.
  EXPECT_EQ(std::count(blocks.begin(), blocks.end(), "EndGame"), 1);
}

TEST_F(RoomEnd, AWinDuringTheExitAnimationEndsItWithoutASecondExit) {
  room->exitThroughDoor();
  // Kept to compare addresses: the result has to complete the exit the door began, not replace it
  // and lose its animation.
  ExitProcess* exit = room->exitProcess.get();
  finished("me", true);
  heard();
  frame();
  EXPECT_EQ(room->exitProcess.get(), exit);
  EXPECT_TRUE(room->exitProcess->exitAnimation);
  EXPECT_EQ(room->exitProcess->winnerId, "me");
  EXPECT_TRUE(room->matchEnded);
}

// The opponent leaves as the match starts: the win by its forfeit comes while the room still
// fades in from black, and the room fades back to black and lets the match end load.
TEST_F(RoomEnd, AResultDuringTheFadeInEndsInTheMatchEnd) {
  ASSERT_FALSE(room->roomFadeIn) << "black until the server starts the match";
  NetClient::instance->packets.push_back(NetPacket{NetMessage::SERVER_GAME_START, nullptr});
  // Two frames read the start packet and begin the fade, so the overlay is already below full
  // black when the result arrives.
  frame();
  frame();
  ASSERT_TRUE(room->roomFadeIn);
  ASSERT_LT(TopUI::Overlay->color.a, 1.0f);
  finished("me", true, true);
  frame();
  ASSERT_TRUE(room->exitProcess);
  ASSERT_TRUE(room->exitProcess->matchEndLoading);
  // Stops as soon as activation is allowed, while the room is still there to be checked; the limit
  // of 600 keeps a stuck fade from looping forever.
  for (int i = 0; i < 600 && !room->exitProcess->matchEndLoading->allowSceneActivation(); ++i) frame();
  EXPECT_EQ(TopUI::Overlay->color.a, 1.0f);
  EXPECT_TRUE(room->exitProcess->matchEndLoading->allowSceneActivation());
  EXPECT_EQ(MatchEnd::matchEndParams.winnerId, "me");
}

TEST_F(RoomEnd, AForfeitNoWinnerAnswersEndsAsADisconnectionAfterTheTimeOut) { forfeitWithoutAnswer(false); }

TEST_F(RoomEnd, AForfeitNoWinnerAnswersEndsAsADisconnectionWhenTheConnectionGoes) { forfeitWithoutAnswer(true); }

TEST_F(RoomEnd, TheOwnDisconnectionEndsTheMatchForTheOpponent) {
  // No forfeit and no result packet here: the lost status alone has to end the match, within one
  // frame.
  NetClient::instance->status = NetStatus::Disconnected;
  frame();
  ASSERT_TRUE(room->matchEnded);
  EXPECT_TRUE(MatchEnd::matchEndParams.loserDisconnected);
  EXPECT_EQ(room->exitProcess->winnerId, "them");
  EXPECT_EQ(room->analyticData.exitCondition, "Disconnected");
}

TEST_F(RoomEnd, EndGameRunsOnceClearsTheQuitRecordAndSendsTheMatch) {
  ASSERT_TRUE(PlayerData::instance && PlayerData::instance->disk && PlayerData::instance->disk->analyticsData);
  AnalyticsData& quit = *PlayerData::instance->disk->analyticsData;
  // Filled in first, so the check for an empty string below proves that endGame cleared it.
  quit.playerQuitProgressPoints = "12";
  room->playTimer = 42.5f;
  room->exitProcess = std::make_unique<ExitProcess>();
  LogCapture log;
  // An event that no case handles is logged and names no winner, yet the rest of the end still
  // runs: the quit record is cleared and the play time is stored.
  room->endGame(static_cast<EndGameEvent>(7));
  EXPECT_TRUE(log.contains("Unhandled endEvent 7", engine::LogLevel::Error));
  EXPECT_TRUE(room->exitProcess->winnerId.empty());
  EXPECT_EQ(quit.playerQuitHash, -1);
  EXPECT_EQ(quit.playerQuitTheme, "");
  EXPECT_EQ(quit.playerQuitVersion, "");
  EXPECT_EQ(quit.playerQuitProgressPoints, "");
  EXPECT_EQ(room->analyticData.playTime, 42.5f);
  EXPECT_EQ(room->analyticData.exitCondition, "Finished");
  // A valid event after the end must change nothing: the winner stays empty and no second
  // "MatchData" is sent.
  room->endGame(EndGameEvent::PlayerWins);
  EXPECT_TRUE(log.contains("endGame: the match has already ended"));
  EXPECT_TRUE(room->exitProcess->winnerId.empty());
  const std::vector<std::string> names = testing_support::analyticsNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "MatchData"), 1);
  for (const nlohmann::json& line : testing_support::analyticsLines()) {
    if (line["name"] == "MatchData") {
      EXPECT_NE(line.dump().find("Finished"), std::string::npos) << line.dump();
    }
  }
}

TEST(RoomEndRules, BonusKeysForLoseCountTheThirtySecondSlots) {
  // Three keys, less one for each full 30 s, never below one: 45 s is one full slot and gives 2,
  // 75 s is two and gives 1, 300 s stays at 1. A negative time counts as the first slot.
  const std::pair<float, int> cases[] = {{-5.0f, 3}, {20.0f, 3}, {45.0f, 2}, {75.0f, 1}, {300.0f, 1}};
  for (const auto& [seconds, keys] : cases) EXPECT_EQ(Room::bonusKeysForLose(seconds), keys) << seconds;
}

// A room without a match server.
using RoomEndAlone = RoomSceneTest;

TEST_F(RoomEndAlone, TheDoorWinsAndAForfeitLosesAtOnceAndTheTutorialEndsOnlyOnAWin) {
  struct Case {
    bool tutorial;
    bool door;
    const char* winner;
    const char* condition;
    bool tutorialEnd;
  };
  const Case cases[] = {
      {false, true, "Singleplayer", "Finished", false},
      {false, false, "Opponent", "Forfeited", false},
      {true, true, "Singleplayer", "Finished", true},
      {true, false, "Opponent", "Forfeited", false},
  };
  for (const Case& c : cases) {
    Room::roomParams.tutorial = c.tutorial;
    ASSERT_NE(start(), nullptr);
    Analytics::init();
    room->roomParams.tutorial = c.tutorial;
    if (c.door) {
      room->exitThroughDoor();
    } else {
      room->forfeit();
    }
    // No frame is run before this check: without a server to wait for, the door or the forfeit
    // ends the match within the call.
    ASSERT_TRUE(room->matchEnded) << c.winner;
    EXPECT_EQ(room->exitProcess->winnerId, c.winner);
    EXPECT_EQ(room->analyticData.exitCondition, c.condition);
    const std::vector<std::string> names = testing_support::analyticsNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "TutorialComplete") > 0, c.tutorialEnd) << c.winner;
    EXPECT_TRUE(sent.empty()) << "no server to tell";
    releaseMatchEndLoad(room);
    // Leaves the ended room's scene before the next case starts a room of its own.
    engine::SceneManager::loadScene("Init");
    // The analytics file would otherwise carry over: the third case writes "TutorialComplete", and
    // the fourth expects none.
    std::remove((engine::Storage::dataDirectory() / engine::AnalyticsService::FILE_NAME).c_str());
  }
  // The parameters are static and outlive the fixture's room, so the tutorial flag is taken back
  // for later tests.
  Room::roomParams.tutorial = false;
}

}  // namespace
