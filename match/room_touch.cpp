// The gesture of the fingers in the room: the input step's touches become one gesture record whose
// first finger goes down on a puzzle, an animated part or the camera rail, moves (camera drags,
// puzzle drags, the animation drag, the hold-to-click) and lifts (run-outs and the release
// click); a second finger far from the first pinches the zoomed camera back. Also the hit query
// under a finger, the validity of a touch target's action, the interrupts and the conversions
// between pixel size, world diameter and distance.
//
// A puzzle gets a gesture only while the camera is zoomed or the penalty puzzle is open: the
// TouchDown goes to the nearest enabled puzzle hit through its Interaction targets, with that
// puzzle's hits alone; TouchMove every frame and TouchUp go to that puzzle with its hits, empty
// when the finger is off it; TouchInterrupt with none.
//
// A click may end the gesture (a block, the end of the match): after each call that can click or
// reach a puzzle the gesture is looked up again.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/device.h"
#include "engine/physics/layers.h"
#include "engine/time.h"
#include "match/room.h"

// Every touch-target collider lives outside these layers: item icon copies, the quest poof's
// render copies, the walkable floor and the sound volumes.
const int Room::TOUCH_LAYER_MASK = ~engine::LayerMask::getMask({"Item", "QuestRender", "Floor", "Volumes"});

namespace {

// Actions whose targets do not depend on their piece being enabled or on the camera's place.
bool hasSegAction(TTAction action) {
  switch (action) {
    case TTAction::Exit:
    case TTAction::ExtinguishFire:
    case TTAction::PowerupAim:
    case TTAction::RemoveInk:
    case TTAction::DoorLock:
    case TTAction::CamBlock: return false;
    default: return true;
  }
}

constexpr float HOLD_CLICK_TIME = 0.1f;
constexpr float CLICK_TRAVEL_SQR = 0.001f;
constexpr float SECOND_FINGER_DELTA = 0.2f;
constexpr float PINCH_MIN_DISTANCE = 0.3f;
constexpr float BACK_CLICK_GUARD = 0.2f;
constexpr float ZOOM_DRAG_POWER = 60.0f;
constexpr float RAIL_DRAG_POWER = 480.0f;

}  // namespace

void Room::handleTouches() {
  if (!touchInteraction) {
    std::vector<ExTouchRef> touches;
    TouchInput::query(touches);
    if (touches.empty()) return;
    touchInteraction = std::make_unique<TouchInteraction>();
    touchInteraction->valid = !touches.front()->isUI;
    touchInteraction->touches = std::move(touches);
  } else {
    TouchInput::query(touchInteraction->touches);
  }
  if (touchInteraction->valid) {
    // By index, reading the first finger afresh for each touch.
    for (std::size_t i = 0; touchInteraction && i < touchInteraction->touches.size(); ++i) {
      TouchInteraction& gesture = *touchInteraction;
      const ExTouchRef touch = gesture.touches[i];
      if (!touch->pressed || touch->isUI) continue;
      const bool asFirst = !gesture.firstTouch && !gesture.firstTouchUsed;
      const bool asSecond = gesture.firstTouch && !gesture.secondTouch && !gesture.secondTouchUsed &&
                            gesture.firstTouch->deltaRel.magnitude() < SECOND_FINGER_DELTA;
      if (asFirst || asSecond) touchDown(touch);
    }
    if (touchInteraction && (touchInteraction->firstTouch || touchInteraction->secondTouch)) touchMove();
  }
  // Valid or not, released fingers leave, last to first.
  for (std::size_t i = touchInteraction ? touchInteraction->touches.size() : 0; touchInteraction && i-- > 0;) {
    const ExTouchRef touch = touchInteraction->touches[i];
    if (!touch->released) continue;
    if (touch == touchInteraction->firstTouch) {
      touchUp(touch);
      if (!touchInteraction) return;
      touchInteraction->firstTouch = nullptr;
    } else if (touch == touchInteraction->secondTouch) {
      touchUp(touch);
      if (!touchInteraction) return;
      touchInteraction->secondTouch = nullptr;
    }
    touchInteraction->touches.erase(touchInteraction->touches.begin() + static_cast<long>(i));
  }
  if (touchInteraction && touchInteraction->touches.empty()) touchInteraction.reset();
}

bool Room::puzzleTouchesOpen() const { return isCamZoomed() || modalScriptable != nullptr; }

bool Room::inkCoversScreen() const { return squidPowerup && squidPowerup->activeInHierarchy(); }

void Room::touchDown(const ExTouchRef& touch) {
  TouchInteraction& gesture = *touchInteraction;
  clearingScreenFromSquid = inkCoversScreen();
  if (gesture.firstTouch) {
    // A later finger far enough from the first pinches the zoomed camera back, which ends the
    // first finger's drags; any other is ignored.
    const float relDistance = getPinchRelDistance(gesture.firstTouch->startPos, touch->startPos);
    if (gesture.secondTouch || modalScriptable || cameraMoveRunning() || relDistance <= PINCH_MIN_DISTANCE ||
        !isCamZoomed() || roomParams.tutorial || !player.camera) {
      return;
    }
    engine::Transform* cameraTransform = player.camera->transform();
    const CameraSnapshot& top = player.camState.stack.back();
    gesture.pinch = Pinch{relDistance, cameraTransform->position(), cameraTransform->rotation(), top.prevPos, top.prevRot, 0.0f};
    gesture.secondTouch = touch;
    gesture.secondTouchUsed = true;
    gesture.multitouch = true;
    interruptDragAction();
    return;
  }
  gesture.firstTouch = touch;
  gesture.firstTouchUsed = true;
  // A finger on the ink wipes it and does nothing else.
  if (clearingScreenFromSquid) return;
  CameraState& state = player.camState;
  if (!puzzleTouchesOpen()) {
    // The overview: the finger drags the room rail, taking the horizontal axis from a running move.
    CameraDrag drag;
    drag.direction = CamDragDirection::Horizontal;
    drag.cameras = moveCameras;
    drag.power = RAIL_DRAG_POWER;
    setCamDragIndices(drag);
    state.camDrag = std::move(drag);
    state.dragStop.reset();
    if (state.move) state.move->ignoreX = true;
    return;
  }
  const bool taken = scanTouchDown(*touch);
  if (taken || state.move || modalScriptable) return;
  const SegCamArea* area = getZoomedCamArea();
  if (!area || area->cameras.size() < 2) return;
  CameraDrag drag;
  drag.direction = area->dragDirection;
  drag.cameras = area->cameras;
  drag.power = ZOOM_DRAG_POWER;
  setCamDragIndices(drag);
  state.zoomCamDrag = std::move(drag);
  state.zoomDragStop.reset();
}

bool Room::scanTouchDown(const ExTouch& touch) {
  std::vector<engine::RaycastHit>& collected = puzzleHits_;
  for (int pass = 0; pass < 2; ++pass) {
    SegScriptable* owner = nullptr;
    collected.clear();
    for (const TouchTargetHit& hit : getTouchTargetHits(touch.pos, pass == 1, -1.0f)) {
      TouchTarget* tt = hit.tt.get();
      if (!tt) continue;
      if (isValidTTAction(tt, TTAction::Block, {})) return true;
      if (!isValidTTAction(tt, TTAction::Interaction, {})) continue;
      SegPiece* piece = tt->piece.get();
      if (auto* puzzle = dynamic_cast<SegScriptable*>(piece)) {
        // Every hit on the first puzzle met is gathered; other puzzles are passed over.
        if (puzzle->missingItems.empty() && (!owner || owner == puzzle) && (pass == 0 || puzzle->sphereCast)) {
          owner = puzzle;
          collected.push_back(hit.hit);
        }
        continue;
      }
      if (owner) continue;
      const bool animation = dynamic_cast<SegAnimation*>(piece) != nullptr;
      auto* item = dynamic_cast<SegItem*>(piece);
      if (animation || (item && item != insertingItem.get())) {
        // An animated part, or an item other than the one playing its insertion, takes the finger
        // for its drag.
        startSegAnimDrag(piece, hit.hit.point);
        return true;
      }
    }
    if (owner) {
      scriptableInteractedWith = owner;
      scriptableDispatchEvent(owner, ScriptableEvent::TouchDown, collected);
      return true;
    }
  }
  return false;
}

void Room::deliverHeldTouch(ScriptableEvent scriptableEvent) {
  SegScriptable* puzzle = scriptableInteractedWith.get();
  const ExTouchRef& touch = touchInteraction->firstTouch;
  std::vector<engine::RaycastHit>& kept = puzzleHits_;
  const int passes = puzzle->sphereCast ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    kept.clear();
    for (const TouchTargetHit& hit : getTouchTargetHits(touch->pos, pass == 1, -1.0f)) {
      TouchTarget* tt = hit.tt.get();
      if (!tt || tt->piece.get() != puzzle) continue;
      // A move leaves out the solve targets; a release only those that are valid now.
      const bool solveTarget = scriptableEvent == ScriptableEvent::TouchUp
                                   ? isValidTTAction(tt, TTAction::DEBUG_ScriptableSolve, {})
                                   : tt->action == TTAction::DEBUG_ScriptableSolve;
      if (!solveTarget) kept.push_back(hit.hit);
    }
    if (!kept.empty() || pass == passes - 1) {
      scriptableDispatchEvent(puzzle, scriptableEvent, kept);
      return;
    }
  }
}

void Room::touchMove() {
  TouchInteraction& gesture = *touchInteraction;
  if (!gesture.firstTouch || gesture.multitouch) {
    if (gesture.pinch && gesture.firstTouch && gesture.secondTouch && !roomParams.tutorial) {
      applyPinchPose(*gesture.pinch, getPinchRelDistance(gesture.firstTouch->pos, gesture.secondTouch->pos));
    }
    return;
  }
  // A finger on the ink wipes it and does nothing else.
  if (clearingScreenFromSquid) {
    wipeSquidInk(*gesture.firstTouch);
    return;
  }
  const ExTouchRef touch = gesture.firstTouch;
  CameraState& state = player.camState;
  if (!scriptableInteractedWith && !gesture.triedDownClick &&
      engine::Time::time() - touch->pressTimestamp > HOLD_CLICK_TIME) {
    gesture.triedDownClick = true;
    if (touch->traveledRel.sqrMagnitude() <= CLICK_TRAVEL_SQR) {
      // On the overview a hold leaves the zoom targets to the release.
      const bool acted = isCamZoomed() ? touchClick(*touch, {}) : touchClick(*touch, {TTAction::Zoom});
      if (!touchInteraction) return;
      if (acted) {
        if (state.camDrag) state.dragStop = createCameraDragStop(*state.camDrag, touch->frameDeltaRel);
        if (state.zoomCamDrag) state.zoomDragStop = createCameraDragStop(*state.zoomCamDrag, touch->frameDeltaRel);
        if (segAnimDrag) finishSegAnimDrag();
        state.camDrag.reset();
        state.zoomCamDrag.reset();
        segAnimDrag.reset();
        touchInteraction->downClickSuccess = true;
      }
    }
  }
  const float deltaTime = engine::Time::deltaTime();
  if (state.camDrag) dragCamera(*state.camDrag, touch->frameDeltaRel, deltaTime);
  if (state.zoomCamDrag) dragCamera(*state.zoomCamDrag, touch->frameDeltaRel, deltaTime);
  if (puzzleTouchesOpen() && scriptableInteractedWith) {
    deliverHeldTouch(ScriptableEvent::TouchMove);
    if (!touchInteraction) return;
  }
  moveSegAnimDrag(*touch);
}

void Room::touchUp(const ExTouchRef&) {
  TouchInteraction& gesture = *touchInteraction;
  if (gesture.multitouch) {
    // The first lift ends the pinch; the other finger does nothing until it lifts.
    if (std::optional<Pinch> pinch = std::exchange(gesture.pinch, std::nullopt)) continuePinchAction(*pinch);
    return;
  }
  if (gesture.downClickSuccess || !gesture.firstTouch) return;
  const ExTouchRef touch = gesture.firstTouch;
  const bool ink = std::exchange(clearingScreenFromSquid, false);
  if (ink) squidCleaningSoundStop();
  const bool puzzleHeld = scriptableInteractedWith != nullptr;
  if (!ink && puzzleHeld && puzzleTouchesOpen()) {
    deliverHeldTouch(ScriptableEvent::TouchUp);
    if (!touchInteraction) return;
  }
  CameraState& state = player.camState;
  if (state.camDrag) state.dragStop = createCameraDragStop(*state.camDrag, touch->frameDeltaRel);
  if (state.zoomCamDrag) {
    if (state.zoomCamDrag->direction == CamDragDirection::Horizontal) scrolledHorizontal = true;
    if (state.zoomCamDrag->direction == CamDragDirection::Vertical) scrolledVertical = true;
    hideCameraScrollHints();
    state.zoomDragStop = createCameraDragStop(*state.zoomCamDrag, touch->frameDeltaRel);
  }
  if (segAnimDrag) finishSegAnimDrag();
  const float travel = touch->traveledRel.sqrMagnitude();
  const bool dragged = state.camDrag || state.zoomCamDrag;
  const bool animMoved = segAnimDrag && segAnimDrag->valid;
  scriptableInteractedWith = nullptr;
  state.camDrag.reset();
  state.zoomCamDrag.reset();
  segAnimDrag.reset();
  // Without a camera drag (an area of one camera) a finger that travelled still clicks.
  if (!puzzleHeld && !(dragged && travel > CLICK_TRAVEL_SQR) && !animMoved &&
      engine::Time::time() - backButtonTimestamp > BACK_CLICK_GUARD && !ink) {
    touchClick(*touch, {});
  }
}

void Room::interruptDragAction() {
  static const std::vector<engine::RaycastHit> noHits;
  // The finger is let go in every case, so that no later gesture finds a puzzle holding it; the
  // puzzle hears of it only where it takes touches.
  if (SegScriptable* puzzle = std::exchange(scriptableInteractedWith, nullptr).get()) {
    if (!clearingScreenFromSquid && puzzleTouchesOpen()) {
      scriptableDispatchEvent(puzzle, ScriptableEvent::TouchInterrupt, noHits);
    }
  }
  CameraState& state = player.camState;
  if (state.camDrag) {
    state.camDrag.reset();
    state.dragStop.reset();
  }
  if (state.zoomCamDrag) {
    state.zoomCamDrag.reset();
    state.zoomDragStop.reset();
  }
  interruptSegAnimDrag();
}

void Room::interruptTouchAction() {
  if (!touchInteraction) return;
  // The pinch is taken out first: its zoom-out may interrupt again.
  if (std::optional<Pinch> pinch = std::exchange(touchInteraction->pinch, std::nullopt)) {
    continuePinchAction(*pinch);
  } else if (touchInteraction->firstTouch) {
    interruptDragAction();
  }
  touchInteraction.reset();
}

bool Room::isValidTouchInteractionActive() const { return touchInteraction && touchInteraction->valid; }

const std::vector<TouchTargetHit>& Room::getTouchTargetHits(const engine::Vector2& pos, bool sphereCast,
                                                            float sphereRadiusOverride) {
  engine::Camera* camera = player.camera.get();
  if (!camera) {
    static const std::vector<TouchTargetHit> none;
    return none;
  }
  float radius = 0.1f;
  if (sphereRadiusOverride > 0.0f) {
    radius = sphereRadiusOverride;
  } else if (sphereCast && isCamZoomed()) {
    const SegCamArea* area = getZoomedCamArea();
    if (area && !area->interactables.empty()) {
      float nearest = 100000.0f;
      const engine::Vector3 cameraPos = camera->transform()->position();
      for (const engine::Ref<SegPiece>& piece : area->interactables) {
        if (piece) nearest = std::min(nearest, engine::Vector3::distance(piece->transform()->position(), cameraPos));
      }
      const float shorter =
          static_cast<float>(std::min(engine::Device::screenWidth(), engine::Device::screenHeight()));
      radius = 0.5f * pixelSizeAndDistanceToDiameter(*camera, 0.1f * shorter, nearest);
    }
  }
  return touchTargetHits_.query(TouchTargetHits::rayThrough(*camera, pos), sphereCast, radius, TOUCH_LAYER_MASK);
}

bool Room::isValidTTAction(const TouchTarget* tt, TTAction action, std::initializer_list<TTAction> ignored) const {
  if (tt->action != action) return false;
  bool base = std::find(ignored.begin(), ignored.end(), action) == ignored.end();
  // A target without a piece (a bare blocker) has nothing that could disable it.
  if (base && hasSegAction(action) && tt->piece) base = isSegPieceEnabled(tt->piece.get());
  if (roomParams.tutorial && base && !tutorialTTActionIsValid(tt, action)) return false;
  if (!hasSegAction(action) || !base || !tt->seg) return base;
  if (modalScriptable) return tt->piece.get() == modalScriptable->scriptable.get();
  if (action == TTAction::Zoom) return true;
  // On the overview (no zoomed area) only pieces outside every camera area qualify.
  return (tt->piece ? tt->piece->inCamArea.get() : nullptr) == getZoomedCamArea();
}

float Room::getPinchRelDistance(const engine::Vector2& pos1, const engine::Vector2& pos2) {
  return std::max(std::fabs(pos1.x - pos2.x) / static_cast<float>(engine::Device::screenWidth()),
                  std::fabs(pos1.y - pos2.y) / static_cast<float>(engine::Device::screenHeight()));
}

// Small-angle conversions with the camera's vertical field of view, in degrees.
namespace {
constexpr float DEGREES_PER_RADIAN = 57.29578f;
float screenHeightF() { return static_cast<float>(engine::Device::screenHeight()); }
}  // namespace

float Room::pixelSizeAndDistanceToDiameter(const engine::Camera& camera, float pixelSize, float distance) {
  return pixelSize * distance * camera.fieldOfView / (screenHeightF() * DEGREES_PER_RADIAN);
}

float Room::distanceAndDiameterToPixelSize(const engine::Camera& camera, float distance, float diameter) {
  return diameter * DEGREES_PER_RADIAN * screenHeightF() / (camera.fieldOfView * distance);
}

float Room::pixelSizeAndDiameterToDistance(const engine::Camera& camera, float pixelSize, float diameter) {
  return diameter * DEGREES_PER_RADIAN * screenHeightF() / (camera.fieldOfView * pixelSize);
}
