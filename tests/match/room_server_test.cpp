// A room against the local match server on loopback: it waits black for the server's start, plays
// once both players are in, blocks when the opponent falls quiet and ends the match when the
// server goes away.
#include <gtest/gtest.h>

#include "backend/globals.h"
#include "tests/support/room_harness.h"
#include "ui/screens/gameplay_ui.h"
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

// The end of the match over the server: walking out, a forfeit on either side, the opponent's
// win and then the own exit. This connection's tests run last: a closed real connection keeps
// reporting itself lost.
bool matchEndActive() {
  const engine::Scene* scene = engine::SceneManager::activeScene();
  return scene && scene->name() == "MatchEnd";
}

std::string localMmId() {
  for (const auto& c : *NetClient::instance->connections) {
    if (c && c->isLocal) return c->mmId;
  }
  return {};
}

std::string opponentMmId() {
  for (const auto& c : *NetClient::instance->connections) {
    if (c && !c->isLocal) return c->mmId;
  }
  return {};
}

class RoomEndServer : public testing_support::RoomSceneTest {
 protected:
  // The real match connection is closed to the end, so that it reports nothing into a later test.
  ~RoomEndServer() override {
    NetClient::disconnect();
    auto pump = [] { Globals::update(true); };
    LoopbackMatch::until(pump, [] { return NetClient::instance->status == NetStatus::Disconnected; });
    for (int i = 0; i < 5; ++i) pump();
  }
  // Handed over, both players loaded, the room faded in and playing.
  bool playing() {
    if (!match.handOver()) return false;
    room = engine::findObjectOfType<Room>();
    if (!room) return false;
    if (!LoopbackMatch::until(step, [&] { return room->mp && room->mp->sentGameReady; })) return false;
    match.opponent->send(NetMessage::CLIENT_GAME_LOADED);
    match.opponent->expect(NetMessage::SERVER_GAME_START);
    return LoopbackMatch::until(step, [&] { return room->roomFadeIn; }) &&
           LoopbackMatch::until(step, [&] { return !room->roomFadeIn; });
  }
  // The opponent's next SERVER_GAME_FINISHED, skipping the relayed PLAYER_DATA.
  NetGameFinished opponentHearsFinished() {
    for (int i = 0; i < 200; ++i) {
      std::optional<NetPacket> packet = match.opponent->next();
      if (!packet) break;
      if (packet->message != NetMessage::SERVER_GAME_FINISHED) continue;
      if (auto* finished = packet->payload<NetGameFinished>()) return *finished;
    }
    ADD_FAILURE() << "the opponent heard no result";
    return {};
  }
  static void step() { engine::Host::step(1); }
  // The room as it stood in its last frame before the switch to "MatchEnd".
  struct Last {
    int points = 0;
    bool ended = false;
    std::string winnerId;
    std::string exitCondition;
    int bonusKeys = 0;
    float opponentWonTime = -1.0f;
    std::vector<std::string> blocks;
  };
  bool untilMatchEnd(Last& last) {
    return LoopbackMatch::until(
        [&] {
          last.points = room->player.progress.points;
          last.ended = room->matchEnded;
          last.winnerId = room->exitProcess ? room->exitProcess->winnerId : "";
          last.exitCondition = room->analyticData.exitCondition;
          last.bonusKeys = room->analyticData.bonusKeysForLose;
          last.opponentWonTime = room->opponentWon ? room->opponentWon->time : -1.0f;
          last.blocks = blockSources();
          step();
        },
        matchEndActive);
  }

  LoopbackMatch match;
};

TEST_F(RoomEndServer, WalkingOutWinsOnceBlackAndLandedAndSwitchesToMatchEnd) {
  ASSERT_TRUE(playing());
  const int max = room->player.progress.maxPoints;
  ASSERT_GT(max, 10);
  room->player.progress.points = max - 10;
  room->exitThroughDoor();
  EXPECT_EQ(room->player.progress.points, max - 2);
  ASSERT_TRUE(room->exitProcess);
  EXPECT_TRUE(room->exitProcess->exitAnimation);
  ASSERT_TRUE(room->exitProcess->matchEndLoading);
  room->exitThroughDoor();  // a second exit changes nothing
  EXPECT_EQ(room->player.progress.points, max - 2);

  ASSERT_TRUE(LoopbackMatch::until(step, [&] { return room->player.progress.points == max; }));
  EXPECT_EQ(TopUI::Overlay->color.a, 1.0f) << "the last points come on a black screen";
  const std::string me = localMmId();
  Last last;
  ASSERT_TRUE(untilMatchEnd(last));
  EXPECT_TRUE(last.ended);
  EXPECT_EQ(last.winnerId, me);
  EXPECT_EQ(last.exitCondition, "Finished");
  EXPECT_EQ(last.blocks.back(), "EndGame");
  EXPECT_EQ(opponentHearsFinished().winnerId, me);
  EXPECT_EQ(MatchEnd::matchEndParams.winnerId, me);
  EXPECT_FALSE(MatchEnd::matchEndParams.loserForfeited);
  EXPECT_FALSE(MatchEnd::matchEndParams.loserDisconnected);
}

TEST_F(RoomEndServer, AForfeitOnEitherSideNamesTheOtherAsWinner) {
  for (bool ownForfeit : {true, false}) {
    SCOPED_TRACE(ownForfeit ? "own forfeit" : "the opponent's");
    LoopbackMatch fresh;
    std::swap(match.server, fresh.server);
    ASSERT_TRUE(playing());
    const std::string winner = ownForfeit ? opponentMmId() : localMmId();
    if (ownForfeit) {
      room->forfeit();
      room->forfeit();
      EXPECT_EQ(room->analyticData.exitCondition, "Forfeited");
    } else {
      match.opponent->send(NetMessage::CLIENT_LEFT_GAME);
    }
    Last last;
    ASSERT_TRUE(untilMatchEnd(last));
    EXPECT_EQ(last.winnerId, winner);
    EXPECT_TRUE(MatchEnd::matchEndParams.loserForfeited);
    EXPECT_EQ(last.exitCondition, ownForfeit ? "Forfeited" : "Finished");
    EXPECT_EQ(opponentHearsFinished().winnerId, winner);
    EXPECT_EQ(MatchEnd::matchEndParams.winnerId, winner);
    NetClient::disconnect();
    std::swap(match.server, fresh.server);
    MatchEnd::matchEndParams = MatchEndParams();
  }
}

TEST_F(RoomEndServer, TheOpponentsWinStartsTheCutsceneOnceAndTheOwnExitEndsTheMatchLost) {
  ASSERT_TRUE(playing());
  const int max = room->player.progress.maxPoints;
  match.opponent->points(max, max);
  ASSERT_TRUE(LoopbackMatch::until(step, [&] { return room->opponentWon != nullptr; }));
  const float startedAt = room->opponentWon->time;
  EXPECT_FALSE(room->exitProcess) << "the loser plays on";
  EXPECT_FALSE(room->matchEnded);

  room->player.progress.points = max - 6;
  room->exitThroughDoor();
  Last last;
  ASSERT_TRUE(untilMatchEnd(last));
  EXPECT_TRUE(last.ended);
  EXPECT_EQ(last.winnerId, opponentMmId());
  EXPECT_EQ(last.opponentWonTime, startedAt);
  EXPECT_EQ(last.bonusKeys, 3);
  EXPECT_EQ(MatchEnd::matchEndParams.winnerId, opponentMmId());
}

// Two taps on a powerup slot before the server's relay reach the opponent as one cast.
TEST_F(RoomEndServer, APowerupTappedTwiceBeforeItsRelayIsCastOnce) {
  ASSERT_TRUE(playing());
  ASSERT_TRUE(room->enemyPlayer);
  room->addItem(PowerupIds::Fire);
  engine::Button* slot = GameplayUI::SafeArea_InventoryPowerups_Slots_Slot_List[0].get();
  room->gameButtonClick(slot);
  room->gameButtonClick(slot);
  for (int i = 0; i < 10; ++i) step();
  int casts = 0;
  while (std::optional<NetPacket> packet = match.opponent->next(std::chrono::milliseconds(300))) {
    if (packet->message != NetMessage::CLIENT_CAST_POWERUP) continue;
    ++casts;
    const auto* powerup = packet->payload<NetPowerup>();
    ASSERT_NE(powerup, nullptr);
    EXPECT_EQ(powerup->id, "Fire");
    EXPECT_FALSE(powerup->owner) << "only the thrower's copy is marked as its own";
  }
  EXPECT_EQ(casts, 1);
}

}  // namespace
