// The frame's and the start-up's calls into steps that other parts of the room build: until they
// arrive each is idle here (records null, lists empty), so the spine runs whole. Each part that
// lands replaces its entries in this file.
#include "engine/log.h"
#include "engine/time.h"
#include "framework/tween/corvel_tween.h"
#include "match/room.h"
#include "ui/screens/message_ui.h"

// The build of the hand-over's room; a rejected tree builds nothing and gives false.
bool Room::runRoomBuild() { return genRoom(); }

// Frame steps of the piece, item and condition parts.
void Room::updateFramePoofs() { updatePoofs(engine::Time::deltaTime()); }
// Of the piece animations the playing ones and a put item's insertion run; hops, room autoplays
// and segment autoplays join with the build.
void Room::updatePieceAnimations() {
  updatePlayingSegAnims();
  updateInsertingItem();
}
// The opponent-won scene and the shake run while their records exist; then messages.
void Room::updateRoomEffects() {
  if (screenshake) updateScreenshake();
  messageUpdate();
}
void Room::updateDEBUGText() {}

// The earthquake's start once the camera is on the overview.
void Room::powerupEarthquakeStart() {}
