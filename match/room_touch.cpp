// Touch delivery to puzzles: the input step's touch part (TouchInput.query, the first finger
// routed to touchDown, touchMove and touchUp, a second finger interrupting), the hit query under
// a finger and the validity of a touch target's action.
//
// A puzzle gets a gesture only while the camera is zoomed or the penalty puzzle is open: the
// TouchDown goes to the nearest enabled puzzle hit through its Interaction targets (a Block
// target ends the walk, a puzzle waiting for items is passed over, a sphere cast is tried once for
// puzzles that accept it), with that puzzle's hits alone; TouchMove and TouchUp go to that puzzle
// with its hits, empty when the finger is off it; TouchInterrupt with none.
#include <algorithm>
#include <cmath>

#include "engine/device.h"
#include "engine/math/mathf.h"
#include "match/room.h"

namespace {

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
  TouchInteraction& gesture = *touchInteraction;
  if (gesture.valid) {
    // By index: touchDown may interrupt and end the gesture.
    for (std::size_t i = 0; touchInteraction && i < gesture.touches.size(); ++i) {
      const ExTouchRef touch = gesture.touches[i];
      if (!touch->pressed || touch->isUI) continue;
      const bool asFirst = !gesture.firstTouch && !gesture.firstTouchUsed;
      const bool asSecond = gesture.firstTouch && !gesture.secondTouch && !gesture.secondTouchUsed &&
                            gesture.firstTouch->deltaRel.magnitude() < 0.2f;
      if (asFirst || asSecond) touchDown(touch);
    }
    if (touchInteraction && (gesture.firstTouch || gesture.secondTouch)) touchMove();
  }
  if (!touchInteraction) return;
  for (std::size_t i = gesture.touches.size(); i-- > 0;) {
    const ExTouchRef touch = gesture.touches[i];
    if (!touch->released) continue;
    if (touch == gesture.firstTouch) {
      touchUp(touch);
      gesture.firstTouch = nullptr;
    } else if (touch == gesture.secondTouch) {
      touchUp(touch);
      gesture.secondTouch = nullptr;
    }
    gesture.touches.erase(gesture.touches.begin() + static_cast<long>(i));
  }
  if (gesture.touches.empty()) touchInteraction.reset();
}

bool Room::puzzleTouchesOpen() const { return isCamZoomed() || modalScriptable != nullptr; }

void Room::touchDown(const ExTouchRef& touch) {
  TouchInteraction& gesture = *touchInteraction;
  if (gesture.firstTouch) {
    // A second finger far enough from the first starts a pinch of the zoomed camera, which ends
    // the first finger's puzzle gesture; any other is ignored.
    const float relDistance = getPinchRelDistance(gesture.firstTouch->startPos, touch->startPos);
    if (gesture.secondTouch || modalScriptable || relDistance <= 0.3f || !isCamZoomed() || roomParams.tutorial) return;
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
  if (!puzzleTouchesOpen()) return;

  std::vector<engine::RaycastHit>& collected = puzzleHits_;
  for (int pass = 0; pass < 2; ++pass) {
    SegScriptable* owner = nullptr;
    collected.clear();
    bool taken = false;
    for (const TouchTargetHit& hit : getTouchTargetHits(touch->pos, pass == 1, -1.0f)) {
      TouchTarget* tt = hit.tt.get();
      if (!tt) continue;
      if (isValidTTAction(tt, TTAction::Block, {})) {
        taken = true;
        break;
      }
      if (!isValidTTAction(tt, TTAction::Interaction, {})) continue;
      if (auto* puzzle = dynamic_cast<SegScriptable*>(tt->piece.get())) {
        if (puzzle->missingItems.empty() && (!owner || owner == puzzle) && (pass == 0 || puzzle->sphereCast)) {
          owner = puzzle;
          collected.push_back(hit.hit);
        }
        continue;
      }
      if (!owner && (dynamic_cast<SegAnimation*>(tt->piece.get()) || dynamic_cast<SegItem*>(tt->piece.get()))) {
        // An animated part or an item takes the finger for its drag.
        taken = true;
        break;
      }
    }
    if (owner) {
      scriptableDispatchEvent(owner, ScriptableEvent::TouchDown, collected);
      scriptableInteractedWith = owner;
      return;
    }
    if (taken) return;
  }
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
  if (!gesture.firstTouch || gesture.multitouch) return;
  if (puzzleTouchesOpen() && scriptableInteractedWith) deliverHeldTouch(ScriptableEvent::TouchMove);
}

void Room::touchUp(const ExTouchRef&) {
  TouchInteraction& gesture = *touchInteraction;
  if (gesture.multitouch || gesture.downClickSuccess) return;
  if (scriptableInteractedWith && puzzleTouchesOpen() && gesture.firstTouch) {
    deliverHeldTouch(ScriptableEvent::TouchUp);
  }
  scriptableInteractedWith = nullptr;
}

void Room::interruptDragAction() {
  static const std::vector<engine::RaycastHit> noHits;
  if (scriptableInteractedWith && puzzleTouchesOpen()) {
    scriptableDispatchEvent(scriptableInteractedWith.get(), ScriptableEvent::TouchInterrupt, noHits);
    scriptableInteractedWith = nullptr;
  }
}

void Room::interruptTouchAction() {
  if (!touchInteraction) return;
  if (touchInteraction->firstTouch) interruptDragAction();
  touchInteraction.reset();
}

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
  return touchTargetHits_.query(TouchTargetHits::rayThrough(*camera, pos), sphereCast, radius);
}

float Room::getPinchRelDistance(const engine::Vector2& pos1, const engine::Vector2& pos2) {
  return std::max(std::fabs(pos1.x - pos2.x) / static_cast<float>(engine::Device::screenWidth()),
                  std::fabs(pos1.y - pos2.y) / static_cast<float>(engine::Device::screenHeight()));
}

float Room::pixelSizeAndDistanceToDiameter(const engine::Camera& camera, float pixelSize, float distance) {
  return pixelSize * distance * camera.fieldOfView /
         (static_cast<float>(engine::Device::screenHeight()) * 57.29578f);
}

bool Room::isValidTTAction(const TouchTarget* tt, TTAction action, std::initializer_list<TTAction> ignored) const {
  if (tt->action != action) return false;
  bool base = std::find(ignored.begin(), ignored.end(), action) == ignored.end();
  // A target without a piece (a bare blocker) has nothing that could disable it.
  if (base && hasSegAction(action) && tt->piece) base = isSegPieceEnabled(tt->piece.get());
  if (base && roomParams.tutorial && !tutorialTTActionIsValid(tt, action)) return false;
  if (!hasSegAction(action) || !base || !tt->seg) return base;
  if (modalScriptable) return tt->piece.get() == modalScriptable->scriptable.get();
  if (action == TTAction::Zoom) return true;
  return (tt->piece ? tt->piece->inCamArea.get() : nullptr) == getZoomedCamArea();
}
