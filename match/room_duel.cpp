// The duel's buttons: the click handler that picks a position.
#include "match/room.h"

// Idle: waits for the duel.
void Room::battleshipButtonClick(engine::Button*) {}
