// The room's exchange with the match server, the connection status set by the test and the sends
// recorded: the game-loaded message once, PLAYER_DATA's pacing, the silence and reconnect blocks
// and a lost connection.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/time.h"
#include "tests/support/log_capture.h"
#include "tests/support/room_harness.h"
#include "ui/screens/top_ui.h"

namespace {

using testing_support::LogCapture;
using testing_support::RoomSceneTest;

// Steps a multiplayer room frame by frame against a connection whose status and incoming packets
// the tests write directly, and reads the outcome from the recorded sends, the input blocks and
// the exit process. SetUp has to choose multiplayer, the status and the time step before the room
// starts, and then clears what starting sent. Silence is measured from the last receive time, so a
// test that needs a talking opponent refreshes it.
class RoomNetwork : public RoomSceneTest {
 protected:
  void SetUp() override {
    MatchStart::isMultiplayer = true;
    // The match connection is still being made: a lost one would end the match in the first frame.
    NetClient::instance->status = NetStatus::Connecting;
    // Steps of 1/64 s keep every time exact.
    engine::Host::setFixedStep(1.0f / 64.0f);
    ASSERT_NE(start(), nullptr);
    sent.clear();
  }
  int playerData() const { return sentCount(NetMessage::PLAYER_DATA); }
  // Keeps the opponent from falling silent.
  void heard() { room->mp->lastReceiveTime = engine::Time::time(); }
};

TEST_F(RoomNetwork, NothingGoesOutUnlessConnectedAndGameLoadedGoesOnce) {
  for (NetStatus status : {NetStatus::Disconnected, NetStatus::Connecting}) {
    NetClient::instance->status = status;
    room->exitProcess = std::make_unique<ExitProcess>();  // a lost connection would end the match
    room->player.progress.points = 4;
    // Twenty frames are 0.31 s, past the sending interval, and the points have changed as well.
    // Both reasons to send are present, so the status alone holds the messages back.
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_TRUE(sent.empty());
    room->exitProcess.reset();
  }
  NetClient::instance->status = NetStatus::Connected;
  frame();
  frame();
  EXPECT_EQ(sentCount(NetMessage::CLIENT_GAME_LOADED), 1);
  EXPECT_EQ(sent.front().message, NetMessage::CLIENT_GAME_LOADED) << "first, before any PLAYER_DATA";
  EXPECT_TRUE(room->mp->sentGameReady);
  EXPECT_EQ(sent.front().data, nullptr);
}

TEST_F(RoomNetwork, PlayerDataGoesOutAfterMoreThanAFifthOfASecondOnAChangeAndOnS) {
  NetClient::instance->status = NetStatus::Connected;
  frame();  // the game-loaded frame
  sent.clear();
  // Starts the interval afresh, so the count below does not depend on when the last message went
  // out.
  room->mp->lastSendTime = engine::Time::time();
  // 0.2 s = 12.8 frames of 1/64 s: the 13th frame is the first past it.
  int frames = 0;
  // The limit of 40 frames stops the loop if nothing is ever sent.
  while (playerData() == 0 && frames < 40) {
    frame();
    ++frames;
  }
  EXPECT_EQ(frames, 13);
  EXPECT_EQ(room->mp->lastSendTime, engine::Time::time());

  sent.clear();
  room->player.progress.points += 4;
  frame();
  EXPECT_EQ(playerData(), 1) << "a change goes out in its own frame";
  EXPECT_EQ(room->lastSentProgressPoints, room->player.progress.points);
  auto* data = dynamic_cast<NetPlayer*>(sent.back().data.get());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->progress->points, room->player.progress.points);
  frame();
  EXPECT_EQ(playerData(), 1) << "no change, no time: nothing";

  engine::ScriptedInput::pressKey(engine::KeyCode::S);
  frame();
  engine::ScriptedInput::releaseKey(engine::KeyCode::S);
  // The record was last cleared before the points changed, so this is that message plus the one
  // for S. Only a few frames lie between them, too few for the interval to have caused the second.
  EXPECT_EQ(playerData(), 2) << "S sends at once";
}

// All four conditions get the same numbers, so each difference in the result comes from
// makePlayerData: Fire keeps everything, Daze only its timer, Freeze only its counts and Quest
// none of them.
TEST_F(RoomNetwork, PlayerDataCarriesEachConditionsOwnValues) {
  auto condition = [](const PID& id) {
    auto c = std::make_shared<Condition>();
    c->id = id;
    c->currentCount = 3;
    c->reqCount = 6;
    c->fireTimer = 4.5f;
    c->fireTime = 12.0f;
    return c;
  };
  room->player.conditions = {condition(ConditionIds::Fire), condition(ConditionIds::Daze),
                             condition(ConditionIds::Freeze), condition(ConditionIds::Quest)};
  room->player.progress = {12, 80};
  room->player.hasLastKey = true;
  const std::shared_ptr<NetPlayer> data = NetClient::makePlayerData(room->player);
  ASSERT_TRUE(data->conditions && data->conditions->size() == 4);
  const auto& list = *data->conditions;
  struct Expect {
    const char* id;
    int current, required;
    float timer, time;
  };
  const Expect expected[] = {{"Fire", 3, 6, 4.5f, 12.0f}, {"Daze", 0, 0, 4.5f, 0.0f}, {"Freeze", 3, 6, 0.0f, 0.0f},
                             {"Quest", 0, 0, 0.0f, 0.0f}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(expected[i].id);
    EXPECT_EQ(list[i]->id, expected[i].id);
    EXPECT_EQ(list[i]->currentCount, expected[i].current);
    EXPECT_EQ(list[i]->reqCount, expected[i].required);
    EXPECT_EQ(list[i]->fireTimer, expected[i].timer);
    EXPECT_EQ(list[i]->fireTime, expected[i].time);
  }
  EXPECT_EQ(data->progress->maxPoints, 80);
  EXPECT_TRUE(data->hasLastKey);
  ASSERT_TRUE(data->position);
  EXPECT_EQ(data->position->z, room->player.camera->transform()->position().z);
}

// The limit is strict: 192 frames of 1/64 s make exactly 3 s and do not count as silence, the
// 193rd does.
TEST_F(RoomNetwork, SilenceIsMoreThanThreeSeconds) {
  NetClient::instance->status = NetStatus::Connected;
  frame();
  room->mp->lastReceiveTime = engine::Time::time();
  for (int i = 0; i < 192; ++i) frame();  // exactly 3 s
  EXPECT_FALSE(room->opponentConnecting);
  EXPECT_FALSE(TopUI::ConnectionLost->gameObject()->activeSelf());
  frame();
  EXPECT_TRUE(room->opponentConnecting);
  EXPECT_TRUE(TopUI::ConnectionLost->gameObject()->activeSelf());
  EXPECT_TRUE(room->isInputBlocked(Room::BLOCK_ALL, "test"));
  EXPECT_EQ(blockSources().back(), "OpponentConnecting");

  // Even a packet without data counts as a sign of life and lifts the block in the frame that
  // reads it.
  NetClient::instance->packets.push_back(NetPacket{NetMessage::Ping, nullptr});
  LogCapture log;
  frame();
  EXPECT_TRUE(log.contains("readNetPackets: Ping"));
  EXPECT_FALSE(room->opponentConnecting);
  EXPECT_EQ(blockSources(), std::vector<std::string>{"RoomFadeIn"});

  // During the opponent-won scene silence is not judged.
  room->opponentWon = std::make_unique<OpponentWon>();
  // 200 frames are 3.125 s, which would have raised the block outside this scene.
  for (int i = 0; i < 200; ++i) frame();
  EXPECT_FALSE(room->opponentConnecting);
}

TEST_F(RoomNetwork, AReconnectingConnectionBlocksUntilItIsBack) {
  NetClient::instance->status = NetStatus::Connecting;
  frame();
  EXPECT_TRUE(room->connecting);
  EXPECT_TRUE(TopUI::ConnectionLost->gameObject()->activeSelf());
  // RoomFadeIn is still held from the room's start, so it stays in the list before and after; only
  // the Connecting block comes and goes.
  EXPECT_EQ(blockSources(), (std::vector<std::string>{"RoomFadeIn", "Connecting"}));
  EXPECT_FALSE(room->exitProcess);
  NetClient::instance->status = NetStatus::Connected;
  // Once connected, silence is judged again. A fresh receive time keeps that block from taking the
  // place of the one just lifted.
  heard();
  frame();
  EXPECT_FALSE(room->connecting);
  EXPECT_FALSE(TopUI::ConnectionLost->gameObject()->activeSelf());
  EXPECT_EQ(blockSources(), std::vector<std::string>{"RoomFadeIn"});
}

// Two passes over the same lost connection: first with an exit already running, which must stay
// the same object, then with none, where the room has to create one that loads the match end.
TEST_F(RoomNetwork, ALostConnectionStartsTheDisconnectPathOnlyWhileNoExitRuns) {
  NetClient::instance->status = NetStatus::Disconnected;
  room->exitProcess = std::make_unique<ExitProcess>();
  const ExitProcess* running = room->exitProcess.get();
  frame();
  // The running exit is not started again, but no winner can come now: it ends as a disconnection.
  EXPECT_EQ(room->exitProcess.get(), running);
  EXPECT_FALSE(room->exitProcess->matchEndLoading);
  EXPECT_TRUE(MatchEnd::matchEndParams.loserDisconnected);
  EXPECT_TRUE(room->matchEnded);
  // The parameters are static and still set from the first pass; clearing the flag makes the next
  // check prove that it is set anew.
  MatchEnd::matchEndParams.loserDisconnected = false;
  room->exitProcess.reset();
  frame();
  EXPECT_TRUE(MatchEnd::matchEndParams.loserDisconnected);
  ASSERT_TRUE(room->exitProcess);
  ASSERT_TRUE(room->exitProcess->matchEndLoading);
  // The match end scene is loading but may not take over yet.
  EXPECT_FALSE(room->exitProcess->matchEndLoading->allowSceneActivation());
}

}  // namespace
