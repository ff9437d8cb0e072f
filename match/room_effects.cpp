// The frame's effects step (step 32): the duel and the opponent-won scene while their records
// exist, the screen shake, the message line and the debug text.
#include "match/room.h"

void Room::updateRoomEffects() {
  // The duel's turn waits for the duel, the opponent-won scene's for its cutscene.
  if (screenshake) updateScreenshake();
  messageUpdate();
}

// Idle: waits for the room's debug aids.
void Room::updateDEBUGText() {}
