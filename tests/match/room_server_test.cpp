// A room against the local match server on loopback: it waits black for the server's start, plays
// once both players are in, blocks when the opponent falls quiet and ends the match when the
// server goes away.
#include <gtest/gtest.h>

#include "tests/support/room_harness.h"
#include "ui/screens/top_ui.h"

namespace {

using testing_support::LoopbackMatch;
using RoomServer = testing_support::RoomSceneTest;

TEST_F(RoomServer, FromTheHandOverToPlayAndToALostServer) {
  LoopbackMatch match;
  ASSERT_TRUE(match.handOver());
  room = engine::findObjectOfType<Room>();
  ASSERT_NE(room, nullptr);
  auto step = [] { engine::Host::step(1); };

  // Waiting: black, every input blocked, the game-loaded message out.
  step();
  ASSERT_TRUE(room->mp);
  EXPECT_FALSE(room->roomFadeIn);
  EXPECT_EQ(TopUI::Overlay->color.a, 1.0f);
  ASSERT_TRUE(LoopbackMatch::until(step, [&] { return room->mp->sentGameReady; }));
  EXPECT_TRUE(match.opponent->quiet()) << "the server waits for both players";

  // Both in: the server starts the match and the room fades in to play.
  match.opponent->send(NetMessage::CLIENT_GAME_LOADED);
  match.opponent->expect(NetMessage::SERVER_GAME_START);
  ASSERT_TRUE(LoopbackMatch::until(step, [&] { return room->roomFadeIn; }));
  ASSERT_TRUE(LoopbackMatch::until(step, [&] { return !room->roomFadeIn; }));
  // A match room has its door: the countdown holds the scene's input until play begins.
  EXPECT_TRUE(room->isInputBlocked(Room::BLOCK_SCENE, "test"));
  match.opponent->points(0);  // heard within the countdown, which is shorter than the silence limit
  ASSERT_TRUE(LoopbackMatch::until(step, [&] { return !room->countdown; }));
  EXPECT_FALSE(room->isInputBlocked(Room::BLOCK_SCENE, "test"));

  // A quiet opponent: over 3 s of game time without a packet blocks everything.
  match.opponent->points(0);
  ASSERT_TRUE(LoopbackMatch::until(step, [&] { return room->opponentConnecting; }));
  EXPECT_TRUE(room->isInputBlocked(Room::BLOCK_ALL, "test"));
  EXPECT_EQ(blockSources(), std::vector<std::string>{"OpponentConnecting"});
  EXPECT_FALSE(room->exitProcess);

  // The server goes away: the match ends as lost by disconnection.
  match.server->stop();
  ASSERT_TRUE(LoopbackMatch::until(step, [&] { return room->exitProcess != nullptr; }));
  EXPECT_TRUE(MatchEnd::matchEndParams.loserDisconnected);
  EXPECT_EQ(NetClient::instance->status, NetStatus::Disconnected);
}

}  // namespace
