// The end of a match: walking out through the door, giving up, losing the own connection and the
// server's result. Every way makes the exit record and loads "MatchEnd" held back; `endGame` then
// closes the match once the winner is known, and the exit step switches scenes.
#include <algorithm>
#include <cmath>
#include <string>

#include "backend/analytics.h"
#include "backend/net/net_client.h"
#include "backend/save/player_data.h"
#include "engine/log.h"
#include "engine/time.h"
#include "framework/audio/corvel_audio.h"
#include "framework/tween/tween_create.h"
#include "match/room.h"
#include "room/room_shared.h"
#include "versus/match_end.h"
#include "versus/match_start.h"

namespace {

// Gives null for a value outside the three cases, and `endGame` then logs the number instead of a
// name.
const char* endGameEventName(EndGameEvent endEvent) {
  switch (endEvent) {
    case EndGameEvent::PlayerWins: return "PlayerWins";
    case EndGameEvent::OpponentWins: return "OpponentWins";
    case EndGameEvent::Disconnected: return "Disconnected";
  }
  return nullptr;
}

// The two entries of the match connection's list, local first; null when there are not two.
struct Pair {
  const NetConnection* local = nullptr;
  const NetConnection* opponent = nullptr;
};

// Both pointers are set or both are null, so callers test `local` alone. Only the first entry's
// flag decides: when it is not local, the second entry is taken as the local one. The pointers
// lead into the client's own list, so they are fetched anew for one use and not stored.
Pair connectionPair() {
  Pair pair;
  const NetClient* client = NetClient::instance.get();
  if (!client || !client->connections || client->connections->size() != 2) return pair;
  const auto& list = *client->connections;
  if (!list[0] || !list[1]) return pair;
  const bool firstLocal = list[0]->isLocal;
  pair.local = &*list[firstLocal ? 0 : 1];
  pair.opponent = &*list[firstLocal ? 1 : 0];
  return pair;
}

}  // namespace

// A full 30 seconds costs one key, two at the most: 29 s gives 3, 30 s gives 2, 60 s and later
// give 1. A negative time (the scene was still playing) floors below 0 and is clamped, so it gives
// 3.
int Room::bonusKeysForLose(float secondsAfterCutscene) {
  const int slots = std::clamp(static_cast<int>(std::floor(secondsAfterCutscene / 30.0f)), 0, 2);
  return 3 - slots;
}

bool Room::isSinglePlayerRoom() const { return !MatchStart::isMultiplayer; }

// This replaces an existing record, so callers first check that there is none. It sets no
// `exitAnimation`, which leaves `exitStep` with only the fade to wait for.
void Room::makeExitProcess() {
  exitProcess = std::make_unique<ExitProcess>();
  exitProcess->startedAt = engine::Time::realtimeSinceStartup();
  asyncLoadMatchEndScene();
}

// The progress is raised to `EXIT_PROGRESS_POINTS` short of the maximum. `exitStep` looks for
// exactly that gap and adds the rest once the screen is black and the camera has arrived.
void Room::exitThroughDoor() {
  // 1.
  if (exitProcess) return;
  // 2.
  increaseProgressPoints(player.progress.maxPoints - player.progress.points - EXIT_PROGRESS_POINTS, false,
                         "exitThroughDoor");
  // 3.
  engine::log("exitThroughDoor");
  // 4.
  exitProcess = std::make_unique<ExitProcess>();
  // `checkExitWithoutWinner` measures `WINNER_TIMEOUT` from this moment, on the same real-time
  // clock.
  exitProcess->startedAt = engine::Time::realtimeSinceStartup();
  exitProcess->exitAnimation = std::make_unique<DoorExitAnimation>();
  engine::Transform* camera = player.camera ? player.camera->transform() : nullptr;
  // Without a camera or a target both tweens stay empty, and `exitStep` counts an empty tween as
  // finished.
  if (camera && exitCamTransform) {
    const engine::Transform* target = exitCamTransform->transform();
    exitProcess->exitAnimation->posTween = CorvelTween::tweenPos(camera, target->position(), CAMERA_EXIT_TIME);
    exitProcess->exitAnimation->rotTween = CorvelTween::tweenRot(camera, target->rotation(), CAMERA_EXIT_TIME);
  }
  // 5.
  if (shared && shared->audioLib) CorvelAudio::play2D(shared->audioLib->roomComplete, 0.0f);
  // 6.
  asyncLoadMatchEndScene();
  // A room without a match server hears no result: the walk out is the win.
  if (isSinglePlayerRoom()) endGame(EndGameEvent::PlayerWins);
}

void Room::forfeit() {
  // 1.
  if (exitProcess) return;
  // 2.
  engine::log("forfeit");
  // 3.
  makeExitProcess();
  // 5. (Set first, so that the result that ends a room without a server keeps it.)
  analyticData.exitCondition = "Forfeited";
  // 4.
  if (isSinglePlayerRoom()) {
    endGame(EndGameEvent::OpponentWins);
    return;
  }
  // With a server the match is not over yet. `serverGameFinished` ends it when the result arrives,
  // or `checkExitWithoutWinner` does once the wait is too long.
  NetClient::sendPacketToServer(NetMessage::CLIENT_LEFT_GAME, nullptr);
}

// An exit already under way keeps its record, so a walk through the door goes on with its camera
// flight. If the match has ended, `endGame` changes nothing.
void Room::disconnected() {
  engine::log("disconnected");
  if (!exitProcess) makeExitProcess();
  endGame(EndGameEvent::Disconnected);
}

void Room::serverGameFinished(const NetPacket& packet) {
  const NetGameFinished* finished = packet.payload<NetGameFinished>();
  if (!finished) {
    engine::logError("SERVER_GAME_FINISHED without its payload is ignored");
    return;
  }
  // This comes before the record is touched, so a late packet cannot replace the winner that
  // `endGame` has set.
  if (matchEnded) {
    engine::log("SERVER_GAME_FINISHED after the match has ended is ignored");
    return;
  }
  // 5.
  const Pair pair = connectionPair();
  if (!pair.local) {
    engine::logError("SERVER_GAME_FINISHED is ignored: the match connection does not list two players");
    return;
  }
  // An empty winner id matches neither player, even if a listed player had an empty id.
  const bool localWon = !finished->winnerId.empty() && finished->winnerId == pair.local->mmId;
  if (!localWon && (finished->winnerId.empty() || finished->winnerId != pair.opponent->mmId)) {
    engine::logError("SERVER_GAME_FINISHED is ignored: the winner \"" + finished->winnerId + "\" is neither player");
    return;
  }
  // 6. The cutscene starts once: a later result keeps the first start time.
  if (!localWon) {
    if (!exitProcess && !opponentWon) startOpponentWon();
    // An opponent's win without `exit` only starts the scene and leaves the match open. A later
    // result with `exit` set passes this line and ends it.
    if (!finished->exit) return;
  }
  // 7.
  if (!exitProcess) makeExitProcess();
  exitProcess->winnerId = finished->winnerId;
  // The flag is only ever raised here; a result without a forfeit leaves its earlier value.
  if (finished->loserForfeited) MatchEnd::matchEndParams.loserForfeited = true;
  endGame(localWon ? EndGameEvent::PlayerWins : EndGameEvent::OpponentWins);
}

// This covers an exit whose result never comes: `exitStep` does not switch scenes while `winnerId`
// is empty. It does nothing once a winner is named or the match has ended.
void Room::checkExitWithoutWinner() {
  if (!exitProcess || matchEnded || !exitProcess->winnerId.empty()) return;
  const NetClient* client = NetClient::instance.get();
  const bool lost = !client || client->status == NetStatus::Disconnected;
  const bool late = engine::Time::realtimeSinceStartup() - exitProcess->startedAt > WINNER_TIMEOUT;
  if (!lost && !late) return;
  engine::logError(lost ? "The connection was lost before the server named the winner"
                        : "The server named no winner in time");
  MatchEnd::matchEndParams.loserDisconnected = true;
  endGame(EndGameEvent::Disconnected);
}

void Room::endGame(EndGameEvent endEvent) {
  if (matchEnded) {
    engine::log("endGame: the match has already ended");
    return;
  }
  // Set before the other work, so that a further call returns above and the analytics are sent
  // once.
  matchEnded = true;
  if (!exitProcess) makeExitProcess();
  // 1.
  const char* name = endGameEventName(endEvent);
  engine::log(std::string("endGame ") + (name ? name : std::to_string(static_cast<int>(endEvent))));
  // 2.
  std::string localId = "Singleplayer";
  std::string opponentId;
  if (!isSinglePlayerRoom()) {
    const Pair pair = connectionPair();
    if (pair.local) {
      localId = pair.local->mmId;
      opponentId = pair.opponent->mmId;
    } else {
      engine::logError("endGame: the match connection does not list two players");
    }
  }
  // An opponent without an id still has to be named, or the scene switch would wait forever.
  if (opponentId.empty()) opponentId = "Opponent";
  // 3.
  switch (endEvent) {
    case EndGameEvent::PlayerWins: exitProcess->winnerId = localId; break;
    case EndGameEvent::OpponentWins:
    // Losing the own connection counts as a loss, so the opponent is named the winner.
    case EndGameEvent::Disconnected: exitProcess->winnerId = opponentId; break;
    default: engine::logError("Unhandled endEvent " + std::to_string(static_cast<int>(endEvent))); break;
  }
  // 4.
  if (soundtrack) CorvelAudio::stop(soundtrack);
  if (powerupSoundtrack) {
    CorvelAudio::stop(powerupSoundtrack);
    powerupSoundtrack = nullptr;
  }
  // 5.
  hideUIForExitAnimation();
  // 6.
  if (PlayerData::instance && PlayerData::instance->disk && PlayerData::instance->disk->analyticsData) {
    AnalyticsData& quit = *PlayerData::instance->disk->analyticsData;
    quit.playerQuitHash = -1;
    quit.playerQuitVersion.clear();
    quit.playerQuitTheme.clear();
    quit.playerQuitProgressPoints.clear();
  }
  // 7.
  analyticData.playTime = playTimer;
  analyticData.difficulty = roomParams.difficulty;
  analyticData.roomTheme = roomCollection.theme;
  // A disconnection replaces an earlier reason, while "Finished" only fills an empty one. A
  // forfeit thus stays "Forfeited" when the result arrives, but becomes "Disconnected" when the
  // server names no winner in time.
  if (endEvent == EndGameEvent::Disconnected) {
    analyticData.exitCondition = "Disconnected";
  } else if (analyticData.exitCondition.empty()) {
    analyticData.exitCondition = "Finished";
  }
  // 8.
  if (endEvent == EndGameEvent::OpponentWins && opponentWon) {
    // The time counts from the end of the cutscene: 45 s after it, 45 / 30 floors to 1 and 2 keys
    // are left. This has to be filled in before `sendMatch` below.
    analyticData.bonusKeysForLose = bonusKeysForLose(engine::Time::realtimeSinceStartup() - opponentWon->time -
                                                     OPPONENT_WON_CUTSCENE_DURATION);
  }
  // 9.
  Analytics::sendMatch(analyticData);
  // 10.
  if (roomParams.tutorial && endEvent == EndGameEvent::PlayerWins) Analytics::tutorialEnd();
  // 11.
  blockInput(BLOCK_ALL, "EndGame");
}
