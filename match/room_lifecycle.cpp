// Input blocks (each block ends the running gesture; the UI events stop while any block holds the
// UI bit), the application's pause, focus and quit, the scene's unload and the debug reload.
#include <string>

#include "backend/globals.h"
#include "backend/save/player_data.h"
#include "engine/log.h"
#include "engine/random.h"
#include "match/room.h"
#include "ui/corvel_ui.h"
#include "versus/match_start.h"

void Room::blockInput(std::uint32_t block, const std::string& source) {
  engine::log("blockInput '" + source + "'");
  CorvelUtils::InputBlock::blockInput(inputBlocks, block, source);
  interruptTouchAction();
  CorvelUI::disabled = isInputBlocked(BLOCK_ALL, "From3") || isInputBlocked(BLOCK_UI, "From3");
  printBlockState();
}

void Room::unblockInput(std::uint32_t block, const std::string& source) {
  engine::log("unblockInput '" + source + "'");
  CorvelUtils::InputBlock::unblockInput(inputBlocks, block, source);
  CorvelUI::disabled = isInputBlocked(BLOCK_ALL, "From4") || isInputBlocked(BLOCK_UI, "From4");
  printBlockState();
}

bool Room::isInputBlocked(std::uint32_t block, const std::string& debugFrom) const {
  (void)debugFrom;  // names the caller in a debugger only
  return CorvelUtils::InputBlock::isInputBlocked(inputBlocks, block);
}

void Room::printBlockState() const {
  std::string state = "Block state: [";
  for (std::size_t i = 0; i < inputBlocks.size(); ++i) {
    if (i > 0) state += ", ";
    state += inputBlocks[i].source;
  }
  engine::log(state + "]");
}

void Room::writeQuitProgress() const {
  if (!PlayerData::instance || !PlayerData::instance->disk || !PlayerData::instance->disk->analyticsData) return;
  PlayerData::instance->disk->analyticsData->playerQuitProgressPoints =
      std::to_string(player.progress.points) + "/" + std::to_string(player.progress.maxPoints);
}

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
  interruptTouchAction();
}

void Room::onApplicationQuit() {
  writeQuitProgress();
  Globals::destroy();
}

void Room::onDestroy() {
  if (questPoofTexture) questPoofTexture->release();
  questPoofTexture.reset();
}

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
  reloadRoomSceneTheme =
      randomTheme ? std::string(RoomThemes::names[static_cast<std::size_t>(
                        engine::Random::range(0, static_cast<int>(RoomThemes::names.size())))])
                  : getRoomName();
  blockInput(BLOCK_ALL, "ReloadRoom");
}
