// The frame's and the start-up's calls into steps that other parts of the room build: until they
// arrive each is idle here (records null, lists empty), so the spine runs whole. Each part that
// lands replaces its entries in this file.
#include "engine/log.h"
#include "engine/time.h"
#include "match/room.h"
#include "ui/screens/message_ui.h"

// The build of the hand-over's room; a rejected tree builds nothing and gives false.
bool Room::runRoomBuild() { return genRoom(); }

// The HUD buttons' handlers.
void Room::gameButtonDown(engine::Button*) {}
void Room::gameButtonClick(engine::Button*) {}
void Room::battleshipButtonClick(engine::Button*) {}

// The tutorial: until it lands, a tutorial match plays as a regular one.
void Room::tutorialButtonClick(engine::Button*) {}
void Room::tutorialInit() { engine::log("tutorialInit: the tutorial plays as a regular match"); }
void Room::tutorialUpdate() {}

// Frame steps of the animation, camera, piece, item and condition parts.
void Room::updateDragStops() {}
void Room::updateCameraMove() {}
bool Room::cameraMoveRunning() const { return false; }
void Room::updateFramePoofs() { updatePoofs(engine::Time::deltaTime()); }
// Of the piece animations the playing ones run; hops, room autoplays, segment autoplays and the
// put animation join with the build and the items.
void Room::updatePieceAnimations() { updatePlayingSegAnims(); }
void Room::updateHintZoom() {}
void Room::updateInventory() {}
void Room::updateInventoryDestroyAnims() {}
void Room::updateInventoryFalseAnims() {}
void Room::updateSlotTint() {}
void Room::updatePlayerConditions() {}
// The duel, the opponent-won scene and the shake run while their records exist; then messages.
void Room::updateRoomEffects() {}
void Room::updateDEBUGText() {}
void Room::updatePutItemHints() {}
