// The frame's effects step (step 32): the duel and the opponent-won scene while their records
// exist, the screen shake, the message line and the debug text.
#include "match/room.h"

void Room::updateRoomEffects() {
  if (battleshipGame) updateBattleshipGame();
  if (opponentWon) updateOpponentWon();
  if (screenshake) updateScreenshake();
  messageUpdate();
}

// Idle: waits for the room's debug aids.
void Room::updateDEBUGText() {}
