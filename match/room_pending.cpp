// The frame's and the start-up's calls into steps that other parts of the room build: until they
// arrive each is idle here (records null, lists empty), so the spine runs whole. Each part that
// lands replaces its entries in this file.
#include "backend/net/net_client.h"
#include "engine/log.h"
#include "engine/time.h"
#include "framework/tween/corvel_tween.h"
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

// The in-match HUD's layout operations.
void Room::toggleGameUIForCountdown(bool) {}
void Room::setMissingItemAlphas(float) {}
void Room::toggleBackButton(bool) {}
void Room::toggleResetButton(bool, SegScriptable*) {}

// Giving up: the match ends, the server names the winner.
void Room::forfeit() {
  if (exitProcess) return;
  engine::log("forfeit");
  exitProcess = std::make_unique<ExitProcess>();
  asyncLoadMatchEndScene();
  NetClient::sendPacketToServer(NetMessage::CLIENT_LEFT_GAME, nullptr);
  analyticData.exitCondition = "Forfeited";
}

// Frame steps of the penalty puzzle, piece, item and condition parts.
void Room::updatePenaltyPuzzle() {}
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
void Room::updateRoomEffects() {
  if (screenshake) updateScreenshake();
}
void Room::updateDEBUGText() {}
void Room::updatePutItemHints() {}

// The penalty puzzle's close: it loses the focus and shrinks away with its back plane fading in
// 0.25 s; the penalty puzzle's frame step plays both and lets it go.
void Room::hideModalScriptable() {
  if (!modalScriptable || modalScriptable->scaleDown) return;
  SegScriptable* puzzle = modalScriptable->scriptable.get();
  if (puzzle) puzzle->inFocus = false;
  engine::Transform* shrinking = puzzle && puzzle->seg ? puzzle->seg->transform() : nullptr;
  if (shrinking) {
    modalScriptable->scaleDown = CorvelTween::tweenScale(shrinking, engine::Vector3::zero, 0.25f);
  } else {
    modalScriptable->scaleDown = CorvelTween::tweenFloat(1.0f, 0.0f, 0.25f);
  }
}

// The items' put-item hints and the flight of a held missing item into the zoomed puzzle.
void Room::showPutItemHints() {}
void Room::hidePutItemHints() {}
void Room::flyMissingItemToPuzzle(SegScriptable&) {}
// The tutorial: zooming out waits for its HighlightedBack step and then advances it; it may hold
// a camera drag back. Until it lands neither is held.
bool Room::tutorialLetsZoomOut() { return true; }
bool Room::tutorialCanDragCamera(const CameraDrag&, float) const { return true; }
// The earthquake's start once the camera is on the overview.
void Room::powerupEarthquakeStart() {}
