#pragma once
// A local match server on a loopback port for one test, and a bare protocol client that plays a
// player's messages against it and reads the answers one by one.
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "backend/net/messages.h"
#include "backend/net/tcp_socket.h"
#include "platform/match_token.h"
#include "servers/match/match_server.h"

namespace match_testing {

inline const std::string SECRET = "match-test-secret";

inline std::int64_t nowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// A player as a new account with a name shows.
inline MatchPlayerDescription describedAs(const std::string& name) {
  MatchPlayerDescription player;
  player.displayName = name;
  player.itemsEquiped = {101, 102};
  player.colorIds = {3, 1};
  player.keys = 25;
  player.powerups.fill(1);
  return player;
}

inline std::string tokenFor(const std::string& user, MatchType type = MatchType::Regular,
                            std::int64_t validSeconds = 3600) {
  MatchTokenClaims claims;
  claims.userId = user;
  claims.expiryEpochSeconds = nowSeconds() + validSeconds;
  claims.matchType = type;
  claims.player = describedAs("Name of " + user);
  return signMatchToken(claims, SECRET);
}

// A token whose player holds these twelve powerup levels (in the order a description lists them).
inline std::string tokenWith(const std::string& user, const std::array<std::int32_t, 12>& levels,
                             MatchType type = MatchType::Regular) {
  MatchTokenClaims claims;
  claims.userId = user;
  claims.expiryEpochSeconds = nowSeconds() + 3600;
  claims.matchType = type;
  claims.player = describedAs("Name of " + user);
  claims.player.powerups = levels;
  return signMatchToken(claims, SECRET);
}

inline MatchServerSettings testSettings(std::uint64_t seed = 1,
                                        std::chrono::milliseconds bonus = std::chrono::seconds(70)) {
  MatchServerSettings settings;
  settings.seed = seed;
  settings.roomsFolder = std::filesystem::path(QUORVIA_DATA_ROOT) / "rooms";
  settings.rules.tokenSecret = SECRET;
  settings.rules.bonusTime = bonus;
  // No bot comes to a lone player unless a test asks for one.
  settings.rules.botWait = std::chrono::minutes(10);
  return settings;
}

inline std::unique_ptr<MatchServer> startServer(MatchServerSettings settings) {
  auto server = std::make_unique<MatchServer>(std::move(settings));
  EXPECT_TRUE(server->start()) << server->error();
  return server;
}

class ProtocolPlayer {
 public:
  explicit ProtocolPlayer(int port) {
    std::atomic<bool> never{false};
    socket_ = tcp::openClient("127.0.0.1", port, never).socket;
    EXPECT_GE(socket_, 0);
  }
  ~ProtocolPlayer() { tcp::closeSocket(socket_); }
  ProtocolPlayer(const ProtocolPlayer&) = delete;
  ProtocolPlayer& operator=(const ProtocolPlayer&) = delete;

  void send(NetMessage message, std::shared_ptr<NetPacketData> data = nullptr) {
    std::vector<std::uint8_t> bytes = encodeMessage(NetPacket{message, std::move(data)});
    tcp::writeAll(socket_, bytes.data(), bytes.size());
  }
  void sendBytes(const std::vector<std::uint8_t>& bytes) {
    tcp::writeAll(socket_, bytes.data(), bytes.size());
  }
  // A match request with a token of the type the lobby takes, unless another is given.
  void request(const std::string& lobby, const std::string& user,
               std::optional<MatchType> type = std::nullopt) {
    requestWith(lobby, user,
                tokenFor(user, type.value_or(lobby.empty() ? MatchType::Regular : MatchType::Friendly)));
  }
  void requestWith(const std::string& lobby, const std::string& user, const std::string& token) {
    auto data = std::make_shared<NetRequestMatchData>();
    data->lobbyId = lobby;
    data->backendUserId = user;
    data->token = token;
    send(NetMessage::CLIENT_REQUEST_MATCH, std::move(data));
  }
  void points(int points, int maxPoints = 0) {
    auto data = std::make_shared<NetPlayer>();
    data->progress = NetRoomProgress{points, maxPoints};
    send(NetMessage::PLAYER_DATA, std::move(data));
  }
  void leave() { tcp::shutdownBoth(socket_); }

  // The next message from the server; none when nothing came in time or the server closed.
  std::optional<NetPacket> next(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (true) {
      MessageDecoder::Result result = decoder_.next();
      if (result.status == MessageDecoder::Status::Message) return std::move(result.packet);
      if (result.status != MessageDecoder::Status::NeedMore || closed_) return std::nullopt;
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return std::nullopt;
      pollfd waiting{socket_, POLLIN, 0};
      if (::poll(&waiting, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
      std::uint8_t chunk[4096];
      long count = tcp::readSome(socket_, chunk, sizeof(chunk));
      if (count <= 0) {
        closed_ = true;
        continue;
      }
      decoder_.push(std::span<const std::uint8_t>(chunk, static_cast<std::size_t>(count)));
    }
  }
  // The next message, which must have this code.
  NetPacket expect(NetMessage message) {
    std::optional<NetPacket> packet = next();
    EXPECT_TRUE(packet) << "nothing came instead of message " << static_cast<int>(message);
    if (!packet) return {};
    EXPECT_EQ(packet->message, message);
    return *packet;
  }
  // The next `count` bytes as they come, read past the decoder (so only where it holds no
  // bytes); fewer when the time runs out or the server closes.
  std::vector<std::uint8_t> rawBytes(std::size_t count,
                                     std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    std::vector<std::uint8_t> bytes(count);
    std::size_t got = 0;
    auto end = std::chrono::steady_clock::now() + timeout;
    while (got < count) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      pollfd waiting{socket_, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&waiting, 1, static_cast<int>(left.count())) <= 0) break;
      long read = tcp::readSome(socket_, bytes.data() + got, count - got);
      if (read <= 0) break;
      got += static_cast<std::size_t>(read);
    }
    bytes.resize(got);
    return bytes;
  }
  // True when nothing arrives for a while.
  bool quiet(std::chrono::milliseconds wait = std::chrono::milliseconds(150)) {
    return !next(wait);
  }
  // True when the server closes the connection in time (any messages before that are skipped).
  bool closedByServer(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (!closed_ && std::chrono::steady_clock::now() < end) next(std::chrono::milliseconds(50));
    return closed_;
  }

 private:
  int socket_ = -1;
  MessageDecoder decoder_{NetSide::Client};
  bool closed_ = false;
};

}  // namespace match_testing
