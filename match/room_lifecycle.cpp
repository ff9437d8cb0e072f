// The application's pause, focus and quit, the scene's unload and the debug reload.
#include <string>

#include "backend/globals.h"
#include "backend/save/player_data.h"
#include "engine/log.h"
#include "engine/random.h"
#include "match/room.h"
#include "versus/match_start.h"

// Stores progress as text, for example "12/40", whenever the application pauses, resumes or quits,
// and does nothing if the player data or its analytics part is absent. Pause and focus drive the
// global pause state, while reloadRoom only records a request for another room.
void Room::writeQuitProgress() const {
  if (!PlayerData::instance || !PlayerData::instance->disk || !PlayerData::instance->disk->analyticsData) return;
  PlayerData::instance->disk->analyticsData->playerQuitProgressPoints =
      std::to_string(player.progress.points) + "/" + std::to_string(player.progress.maxPoints);
}

// Only pausing acts on the global state here; the matching unpause comes from onApplicationFocus.
void Room::onApplicationPause(bool paused) {
  engine::log(std::string("onApplicationPause: ") + (paused ? "true" : "false"));
  writeQuitProgress();
  if (paused) Globals::pause();
}

void Room::onApplicationFocus(bool focused) {
  engine::log(std::string("onApplicationFocus: ") + (focused ? "true" : "false"));
  if (focused) {
    Globals::unpause();
  } else {
    Globals::pause();
  }
  // A touch in progress is dropped on losing and on regaining focus, as its release may never be
  // reported.
  interruptTouchAction();
}

void Room::onApplicationQuit() {
  // Written before Globals::destroy, while the player data is still there to take it.
  writeQuitProgress();
  Globals::destroy();
}

void Room::onDestroy() {
  if (questPoofTexture) questPoofTexture->release();
  questPoofTexture.reset();
}

// Does nothing in multiplayer. Otherwise it stores the parameters, raises reloadRoomScene and
// blocks all input; the scene is not loaded here.
void Room::reloadRoom(RoomGenProcedure procedure, const std::string& scriptableName, const std::string& segName,
                      int seed, bool randomTheme) {
  if (MatchStart::isMultiplayer) return;
  roomParams.roomGenProcedure = procedure;
  roomParams.scriptableName = scriptableName;
  roomParams.segName = segName;
  roomParams.seed = seed;
  roomParams.roomTree.reset();
  if (soundtrack) CorvelAudio::stop(soundtrack);
  reloadRoomScene = true;
  // The upper bound of an integer range is exclusive, so each theme index from 0 to size - 1 can
  // come up. Without randomTheme the current room's name is kept.
  reloadRoomSceneTheme =
      randomTheme ? std::string(RoomThemes::names[static_cast<std::size_t>(
                        engine::Random::range(0, static_cast<int>(RoomThemes::names.size())))])
                  : getRoomName();
  blockInput(BLOCK_ALL, "ReloadRoom");
}
