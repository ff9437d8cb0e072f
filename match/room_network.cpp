// The room's exchange with the match server: pacing of CLIENT_GAME_LOADED and PLAYER_DATA, the
// packet reader, the blocks of a silent opponent and of an own connection that is reconnecting,
// and the end of the match when the connection is lost.
#include "backend/net/net_client.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/scene/scene.h"
#include "engine/time.h"
#include "framework/localization/localization.h"
#include "match/room.h"
#include "ui/screens/countdown_ui.h"
#include "ui/screens/top_ui.h"
#include "versus/match_end.h"

namespace {

// In seconds: player data goes out about five times a second while nothing changes.
constexpr float kSendInterval = 0.2f;
// Seconds without any packet before the opponent counts as silent.
constexpr float kSilence = 3.0f;

// Used for both a silent opponent and a lost own connection, so they show the same text. The
// countdown image is made transparent, not deactivated.
void showConnectionNotice() {
  if (TopUI::ConnectionLost_Text) TopUI::ConnectionLost_Text->text = Localization::lookupInDictionary("connecting");
  if (CountdownUI::Countdown) {
    if (engine::Image* image = CountdownUI::Countdown->getComponent<engine::Image>()) image->color.a = 0.0f;
  }
}

}  // namespace

// One frame of the exchange: send, read, then derive the notice and the input blocks from the
// result. Reading comes before the silence test, so a packet that arrived in this frame already
// counts.
void Room::networkStep() {
  NetClient* client = NetClient::instance.get();
  if (!client) return;
  const float now = engine::Time::time();
  // 1.
  if (client->status == NetStatus::Connected) {
    // The flag makes this a single message per match state; a reconnect does not send it again.
    if (!mp->sentGameReady) {
      NetClient::sendPacketToServer(NetMessage::CLIENT_GAME_LOADED, nullptr);
      mp->sentGameReady = true;
    }
    // A change of points is sent at once instead of waiting for the interval, and any send
    // restarts the 0.2 s.
    if (now - mp->lastSendTime > kSendInterval || player.progress.points != lastSentProgressPoints ||
        engine::Input::getKeyDown(engine::KeyCode::S)) {
      mp->lastSendTime = now;
      lastSentProgressPoints = player.progress.points;
      NetClient::sendPlayerData(player);
    }
  }
  // 2.-3.
  readNetPackets();
  const NetStatus status = client->status;
  // Any packet refreshes lastReceiveTime, also one from the server itself. Once the opponent has
  // won, silence is expected and no longer counts.
  const bool silent = engine::Time::time() - mp->lastReceiveTime > kSilence && !opponentWon;
  // 4.
  if (TopUI::ConnectionLost) {
    const bool shown = status == NetStatus::Connecting || silent;
    if (TopUI::ConnectionLost->gameObject()->activeSelf() != shown) TopUI::ConnectionLost->gameObject()->setActive(shown);
  }
  // 5.
  if (silent != opponentConnecting) {
    if (silent) {
      showConnectionNotice();
      blockInput(BLOCK_ALL, "OpponentConnecting");
    } else {
      unblockInput(BLOCK_ALL, "OpponentConnecting");
    }
  }
  opponentConnecting = silent;
  // 6.
  const bool nowConnecting = status == NetStatus::Connecting;
  if (nowConnecting != connecting) {
    if (nowConnecting) {
      showConnectionNotice();
      blockInput(BLOCK_ALL, "Connecting");
    } else {
      unblockInput(BLOCK_ALL, "Connecting");
    }
  }
  connecting = nowConnecting;
  // 7.
  if (status == NetStatus::Disconnected && !exitProcess) {
    MatchEnd::matchEndParams.loserDisconnected = true;
    disconnected();
  }
  checkExitWithoutWinner();
}

// Empties the queue in order of arrival within one frame. Each packet is moved out and popped
// before it is handled, so a handler never sees it in the queue.
void Room::readNetPackets() {
  NetClient* client = NetClient::instance.get();
  if (!client || !mp) return;
  while (!client->packets.empty()) {
    mp->lastReceiveTime = engine::Time::time();
    const NetPacket packet = std::move(client->packets.front());
    client->packets.pop_front();
    // PLAYER_DATA arrives several times a second and would flood the log.
    if (packet.message != NetMessage::PLAYER_DATA) engine::log("readNetPackets: " + netMessageName(packet.message));
    switch (packet.message) {
      case NetMessage::SERVER_GAME_START:
        roomFadeIn = true;
        break;
      case NetMessage::PLAYER_DATA:
        readPlayerData(packet);
        break;
      case NetMessage::CLIENT_CAST_POWERUP:
        readCastPowerup(packet);
        break;
      case NetMessage::CLIENT_BATTLESHIP_MOVE:
        readBattleshipMove(packet);
        break;
      case NetMessage::SERVER_GAME_FINISHED:
        serverGameFinished(packet);
        break;
      default:
        break;
    }
  }
}

// Loads the end scene in the background but holds back its activation, so the room stays on screen
// until exitProcess's load is allowed to switch.
void Room::asyncLoadMatchEndScene() {
  if (!exitProcess) return;
  exitProcess->matchEndLoading = engine::SceneManager::loadSceneAsync("MatchEnd");
  if (exitProcess->matchEndLoading) exitProcess->matchEndLoading->setAllowSceneActivation(false);
}
