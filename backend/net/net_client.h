#pragma once
// The game's side of the match connection: the status, the received packets that the scene
// controllers drain, the send operation bound to the current connection and the players of the
// current match. Everything here runs on the main thread.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/net/messages.h"

enum class NetStatus { Disconnected = 0, Connecting = 1, Connected = 2 };

struct Player;
struct Powerup;

using NetSendPacketDelegate = std::function<void(std::uint8_t message,
                                                 std::shared_ptr<NetPacketData> data)>;

class NetClient {
 public:
  // Seconds; the connection's send time-out.
  static constexpr float SERVER_TIMEOUT = 20;

  static std::unique_ptr<NetClient> instance;

  // Bound by `connect` to the current connection; unset before the first connect.
  NetSendPacketDelegate sendPacket;
  NetStatus status = NetStatus::Disconnected;
  std::deque<NetPacket> packets;
  // Empty from a match request on, the found match's players (as SERVER_MATCH_FOUND lists them)
  // once the match starts; none before and after a match.
  List<std::optional<NetConnection>> connections;

  // Makes the instance on the first call; later calls do nothing.
  static void init();
  static bool isMultiplayer();
  // Opens a new connection to the match server, ending any earlier one first. Host and port are
  // those of the last match-token answer.
  static void connect(const std::string& host, const std::string& port);
  static void disconnect();
  static void joinLobby(const std::string& lobbyId, const std::string& backendUserId,
                        const std::string& token);
  static void stopLobby(const std::string& lobbyId);
  static void sendBattleshipMove(int fieldId);
  // CLIENT_CAST_POWERUP: the local player throws the powerup at the opponent.
  static void sendPlayerCastPowerup(const Powerup& powerup);
  // PLAYER_DATA from the local player: camera position, items, powerups, zoom state, conditions
  // (each with the values of its kind), progress and the last-key flag (net_player_data.cpp).
  static void sendPlayerData(const Player& player);
  static std::shared_ptr<NetPlayer> makePlayerData(const Player& player);
  // Queues the message on the current connection; dropped when no connection was ever made.
  static void sendPacketToServer(NetMessage message, std::shared_ptr<NetPacketData> data);
};
