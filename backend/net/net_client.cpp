/*
 * Turns the game's match requests into packets for the send operation bound to the current
 * connection. Each send helper fills a payload, pairs it with its code and ends in
 * sendPacketToServer, while connecting and disconnecting go straight to SocketClient. Call init
 * before connect, because SocketClient writes into the instance.
 */
#include "backend/net/net_client.h"

#include "backend/net/socket_client.h"
#include "engine/log.h"
#include "match/inventory.h"

std::unique_ptr<NetClient> NetClient::instance;

void NetClient::init() {
  if (!instance) instance = std::make_unique<NetClient>();
}

bool NetClient::isMultiplayer() {
  return instance && instance->connections && instance->connections->size() == 2;
}

void NetClient::connect(const std::string& host, const std::string& port) {
  SocketClient::connect(host, port);
}

void NetClient::disconnect() {
  engine::log("Manual disconnect");
  SocketClient::disconnect();
}

void NetClient::joinLobby(const std::string& lobbyId, const std::string& backendUserId,
                          const std::string& token) {
  if (!instance) {
    engine::logError("joinLobby before NetClient.init");
    return;
  }
  // An empty list, not none: its size is 0, so isMultiplayer is false from here even if two
  // players of an earlier match were still listed.
  instance->connections.emplace();
  auto data = std::make_shared<NetRequestMatchData>();
  data->lobbyId = lobbyId;
  data->backendUserId = backendUserId;
  data->token = token;
  sendPacketToServer(NetMessage::CLIENT_REQUEST_MATCH, std::move(data));
}

void NetClient::stopLobby(const std::string& lobbyId) {
  auto data = std::make_shared<NetStopRequestMatchData>();
  data->lobbyId = lobbyId;
  sendPacketToServer(NetMessage::CLIENT_STOP_REQUEST_MATCH, std::move(data));
}

void NetClient::sendBattleshipMove(int fieldId) {
  auto data = std::make_shared<NetBattleshipMove>();
  data->owner = false;
  data->fieldId = fieldId;
  data->shieldPositions = 0;
  sendPacketToServer(NetMessage::CLIENT_BATTLESHIP_MOVE, std::move(data));
}

void NetClient::sendPlayerCastPowerup(const Powerup& powerup) {
  auto data = std::make_shared<NetPowerup>();
  data->owner = false;
  data->id = powerup.id.value();
  sendPacketToServer(NetMessage::CLIENT_CAST_POWERUP, std::move(data));
}

void NetClient::sendPacketToServer(NetMessage message, std::shared_ptr<NetPacketData> data) {
  // After a disconnect the operation stays bound, so a packet sent then is queued on the ended
  // connection and not written.
  if (!instance || !instance->sendPacket) return;
  instance->sendPacket(static_cast<std::uint8_t>(message), std::move(data));
}
