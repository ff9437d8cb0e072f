// Input blocks and the input step. Any part of the room switches scene touches, UI buttons or
// debug input off under a source name and on again under the same name; every block ends the
// running gesture, and the UI takes no new events while some block holds the UI bit. The input
// step reads the touches unless scene touches are blocked, then dispatches the queued UI events
// (those are dispatched even while blocked) and plays one of the sounds their handlers chose.
#include <string>

#include "engine/log.h"
#include "framework/audio/corvel_audio.h"
#include "match/room.h"
#include "ui/corvel_ui.h"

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
  // Newest first.
  std::string state = "Block state: [";
  for (auto block = inputBlocks.rbegin(); block != inputBlocks.rend(); ++block) {
    if (block != inputBlocks.rbegin()) state += ", ";
    state += block->source;
  }
  engine::log(state + "]");
}

void Room::handleInput() {
  if (!isInputBlocked(BLOCK_ALL, "From1") && !isInputBlocked(BLOCK_SCENE, "From1")) handleTouches();
  // Debug input has no source in this build, so its gate leads nowhere.
  buttonSounds.clear();
  CorvelUI::update();
  if (!buttonSounds.empty()) CorvelAudio::playRandom2D(buttonSounds, 0.0f);
}
