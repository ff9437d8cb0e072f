// The frame's effects step (step 32): the duel and the opponent-won scene while their records
// exist, the screen shake and the message line (the debug text is room_debug.cpp's).
#include "match/room.h"

void Room::updateRoomEffects() {
  if (battleshipGame) updateBattleshipGame();
  if (opponentWon) updateOpponentWon();
  if (screenshake) updateScreenshake();
  messageUpdate();
}
