// The player's conditions: the frame's step that runs them, and the earthquake's start.
#include "match/room.h"

// Idle: waits for the conditions (the Shield is only held until a duel uses it).
void Room::updatePlayerConditions() {}

// Idle: waits for the earthquake.
void Room::powerupEarthquakeStart() {}
