// Two game clients, each with its own NetClient, play a match through the local match server
// from the request to the winner. The network client is a singleton, as the game has one, so the
// second player runs in a child process forked before any thread exists.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "backend/net/net_client.h"
#include "backend/net/socket_client.h"
#include "tests/servers/match_test_support.h"

using namespace match_testing;

namespace {

// Steps frames until a packet of this kind arrives; relayed player data in between is skipped
// unless it is what is waited for.
std::optional<NetPacket> waitFor(NetMessage message) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    SocketClient::update();
    auto& packets = NetClient::instance->packets;
    while (!packets.empty()) {
      NetPacket packet = std::move(packets.front());
      packets.pop_front();
      if (packet.message == message) return packet;
      if (packet.message != NetMessage::PLAYER_DATA) {
        ADD_FAILURE() << "message " << static_cast<int>(packet.message) << " while waiting for "
                      << static_cast<int>(message);
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ADD_FAILURE() << "no message " << static_cast<int>(message);
  return std::nullopt;
}

void sendPoints(int points, int maxPoints) {
  auto data = std::make_shared<NetPlayer>();
  data->position = NetVector3{0, 1.6f, -4};
  data->items.emplace();
  data->powerups.emplace();
  data->conditions.emplace();
  data->progress = NetRoomProgress{points, maxPoints};
  NetClient::sendPacketToServer(NetMessage::PLAYER_DATA, data);
}

// One player's whole match, as the game's scenes drive the network client.
void playMatch(int port, const std::string& user) {
  NetClient::init();
  NetClient::connect("127.0.0.1", std::to_string(port));
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (NetClient::instance->status != NetStatus::Connected &&
         std::chrono::steady_clock::now() < end) {
    SocketClient::update();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(NetClient::instance->status, NetStatus::Connected);
  NetClient::joinLobby("", user, tokenFor(user));
  EXPECT_FALSE(NetClient::isMultiplayer());

  std::optional<NetPacket> found = waitFor(NetMessage::SERVER_MATCH_FOUND);
  ASSERT_TRUE(found);
  auto* match = found->payload<NetMatchFoundData>();
  ASSERT_TRUE(match && match->connections && match->roomTree);
  NetClient::instance->connections = match->connections;
  ASSERT_TRUE(NetClient::isMultiplayer());
  const auto& players = *NetClient::instance->connections;
  ASSERT_TRUE(players[0] && players[1]);
  const std::size_t self = players[0]->isLocal ? 0 : 1;
  EXPECT_TRUE(players[self]->isLocal);
  EXPECT_FALSE(players[1 - self]->isLocal);
  EXPECT_EQ(players[self]->authenticatedName, "Name of " + user);
  const std::string ownId = players[self]->mmId;
  const std::string otherId = players[1 - self]->mmId;
  const int maxPoints = match->roomTree->maxPoints;

  NetClient::sendPacketToServer(NetMessage::CLIENT_GAME_LOADED, nullptr);
  ASSERT_TRUE(waitFor(NetMessage::SERVER_GAME_START));

  sendPoints(4, maxPoints);
  std::optional<NetPacket> other = waitFor(NetMessage::PLAYER_DATA);
  ASSERT_TRUE(other && other->payload<NetPlayer>());
  EXPECT_EQ(other->payload<NetPlayer>()->progress->points, 4);

  // The first player throws a Freeze; the duel's moves come back to both.
  if (self == 0) {
    auto powerup = std::make_shared<NetPowerup>();
    powerup->id = "Freeze";
    NetClient::sendPacketToServer(NetMessage::CLIENT_CAST_POWERUP, powerup);
  }
  std::optional<NetPacket> cast = waitFor(NetMessage::CLIENT_CAST_POWERUP);
  ASSERT_TRUE(cast);
  EXPECT_EQ(cast->payload<NetPowerup>()->owner, self == 0);
  const int ownField = static_cast<int>(self) + 1;
  NetClient::sendBattleshipMove(ownField);
  std::set<int> fields;
  for (int i = 0; i < 2; ++i) {
    std::optional<NetPacket> move = waitFor(NetMessage::CLIENT_BATTLESHIP_MOVE);
    ASSERT_TRUE(move);
    auto* relayed = move->payload<NetBattleshipMove>();
    fields.insert(relayed->fieldId);
    EXPECT_EQ(relayed->owner, relayed->fieldId == ownField);
    // Only the defender's move (the second player's) carries shields.
    EXPECT_EQ(relayed->shieldPositions != 0, relayed->fieldId == 2);
  }
  EXPECT_EQ(fields, (std::set<int>{1, 2}));

  // The first player reaches the door and wins; the second follows in its bonus time.
  if (self == 0) {
    sendPoints(maxPoints, maxPoints);
    std::optional<NetPacket> finished = waitFor(NetMessage::SERVER_GAME_FINISHED);
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->payload<NetGameFinished>()->winnerId, ownId);
    EXPECT_TRUE(finished->payload<NetGameFinished>()->exit);
  } else {
    std::optional<NetPacket> lost = waitFor(NetMessage::SERVER_GAME_FINISHED);
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->payload<NetGameFinished>()->winnerId, otherId);
    EXPECT_FALSE(lost->payload<NetGameFinished>()->exit);
    sendPoints(maxPoints, maxPoints);
    std::optional<NetPacket> out = waitFor(NetMessage::SERVER_GAME_FINISHED);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->payload<NetGameFinished>()->winnerId, otherId);
    EXPECT_TRUE(out->payload<NetGameFinished>()->exit);
    EXPECT_FALSE(out->payload<NetGameFinished>()->loserForfeited);
  }
  auto connection = SocketClient::current();
  NetClient::disconnect();
  EXPECT_EQ(NetClient::instance->status, NetStatus::Disconnected);
  EXPECT_TRUE(connection->waitForThreads(std::chrono::seconds(5)));
}

TEST(MatchGame, TwoNetClientsPlayAMatchToTheWinnerThroughTheServer) {
  int portPipe[2];
  ASSERT_EQ(::pipe(portPipe), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(portPipe[1]);
    int port = 0;
    bool gotPort = ::read(portPipe[0], &port, sizeof(port)) == sizeof(port);
    if (gotPort) playMatch(port, "bob");
    ::_exit(gotPort && !::testing::Test::HasFailure() ? 0 : 1);
  }
  ::close(portPipe[0]);
  auto server = startServer(testSettings(7));
  int port = server->port();
  ASSERT_EQ(::write(portPipe[1], &port, sizeof(port)), static_cast<ssize_t>(sizeof(port)));
  ::close(portPipe[1]);
  playMatch(port, "ann");
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the second player's process failed; its output is above";
}

}  // namespace
