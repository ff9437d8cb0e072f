// The door's locks and the penalty puzzle a locked door puts up. A lock is lit while its renderer
// is enabled; the room keeps no list of them: every operation collects the locks below the door
// segment's active objects, by number. A lit lock turns the door's touch behaviour from zooming
// to opening the penalty puzzle: a small tile puzzle in front of the modal camera over a darkened
// back plane. Solving it puts out a lock (room_piece_runtime.cpp); zooming out keeps it unsolved
// for the next touch on the door.
#include <algorithm>
#include <memory>

#include "engine/log.h"
#include "engine/object/instantiate.h"
#include "engine/random.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/time.h"
#include "framework/localization/localization.h"
#include "framework/touch/touch_target.h"
#include "framework/tween/tween_create.h"
#include "match/room.h"
#include "room/room_shared.h"
#include "room/utility.h"

namespace {

constexpr float kModalTweenTime = 0.25f;
constexpr float kModalDistance = 0.65f;
constexpr float kBackPlaneAlpha = 0.75f;

engine::Renderer* doorLockRenderer(DoorLock* lock) { return lock->gameObject()->getComponent<engine::Renderer>(); }

bool isLockLit(DoorLock* lock) {
  engine::Renderer* renderer = doorLockRenderer(lock);
  return renderer && renderer->enabled();
}

void setLit(DoorLock* lock, bool lit) {
  if (engine::Renderer* renderer = doorLockRenderer(lock)) renderer->setEnabled(lit);
}

std::shared_ptr<engine::Material> planeMaterial(engine::GameObject* plane) {
  engine::Renderer* renderer = plane ? plane->getComponent<engine::Renderer>() : nullptr;
  return renderer ? renderer->material() : nullptr;
}

// The object that is scaled, moved, switched and destroyed for a puzzle: its segment's, or its own
// when it has no segment. All steps have to go through here to act on the same object.
engine::GameObject* segObjectOf(SegScriptable* puzzle) {
  Segment* seg = puzzle->seg.get();
  return seg ? seg->gameObject() : puzzle->gameObject();
}

// Steps a tween kept as a base reference; true in the frame it ends (or when it is of no kind
// the penalty puzzle uses).
bool stepModalTween(const CorvelTween::TweenRef& tween, float deltaTime) {
  // The casts are unchecked and rest on kind(). A tween of a further kind needs its own case, or
  // it counts as ended on its first step.
  switch (tween->kind()) {
    case CorvelTween::TweenKind::Scale:
      return CorvelTween::eval(static_cast<CorvelTween::TweenScale&>(*tween), deltaTime);
    case CorvelTween::TweenKind::MatCol:
      return CorvelTween::eval(static_cast<CorvelTween::TweenMatCol&>(*tween), deltaTime);
    default:
      return true;
  }
}

}  // namespace

std::vector<DoorLock*> Room::getDoorLocks() const {
  if (!doorSeg) return {};
  std::vector<DoorLock*> locks = doorSeg->getComponentsInChildren<DoorLock>();
  // Stable, so locks with equal numbers keep the order they were found in; the callers light from
  // the front and removeDoorLock puts out from the back.
  std::stable_sort(locks.begin(), locks.end(), [](DoorLock* a, DoorLock* b) { return a->number < b->number; });
  return locks;
}

void Room::setDoorLockCollider(bool enabled) {
  if (!doorSeg) return;
  for (TouchTarget* tt : doorSeg->getComponentsInChildren<TouchTarget>()) {
    engine::Collider* collider = tt->ttCollider ? tt->ttCollider->col.get() : nullptr;
    if (!collider) continue;
    if (tt->action == TTAction::DoorLock) collider->setEnabled(enabled);
    if (tt->action == TTAction::Zoom) collider->setEnabled(!enabled);
  }
}

// Lights the lowest unlit lock. When all are lit no lock changes, but the collider and the message
// still follow.
void Room::addDoorLock() {
  for (DoorLock* lock : getDoorLocks()) {
    if (isLockLit(lock)) continue;
    setLit(lock, true);
    break;
  }
  setDoorLockCollider(true);
  messageDisplay(Localization::lookupInDictionary("penaltyPuzzle"));
}

void Room::removeDoorLock() {
  const std::vector<DoorLock*> locks = getDoorLocks();
  if (locks.empty()) {
    const engine::Scene* scene = engine::SceneManager::activeScene();
    engine::logError((scene ? scene->name() : std::string()) + " doesn't have door locks!");
    setDoorLockCollider(false);
    return;
  }
  // Goes from the highest lock down, the reverse of addDoorLock, so the lit ones stay a run from
  // the front. With locks 1 and 2 of 3 lit, this call puts out 2 and the door stays locked; the
  // next puts out 1, at index 0, and zooming returns.
  for (std::size_t i = locks.size(); i-- > 0;) {
    if (!isLockLit(locks[i])) continue;
    setLit(locks[i], false);
    if (i == 0) setDoorLockCollider(false);
    return;
  }
}

// Puts out every lit lock and remembers how many, leaving the colliders as they are. A second call
// before tempAddDoorLocks would count 0 and forget the first number.
void Room::tempRemoveDoorLocks() {
  tempDoorLocks = 0;
  for (DoorLock* lock : getDoorLocks()) {
    if (!isLockLit(lock)) continue;
    setLit(lock, false);
    ++tempDoorLocks;
  }
}

// Relights by count, not by identity: if 2 were put out and lock 1 has been lit since, locks 2 and
// 3 come on.
void Room::tempAddDoorLocks() {
  if (tempDoorLocks == 0) return;
  for (DoorLock* lock : getDoorLocks()) {
    if (tempDoorLocks == 0) break;
    if (isLockLit(lock)) continue;
    setLit(lock, true);
    --tempDoorLocks;
  }
}

bool Room::isModalScriptableActive() const { return modalScriptable && !modalScriptable->scaleDown; }

// Starts the opening that updatePenaltyPuzzle then carries on. Both error returns come before the
// new ModalScriptable is made, so a failed call leaves the room without a modal puzzle.
void Room::spawnModalScriptable() {
  // A puzzle still closing is put away at once, so that no puzzle object is left or shown twice.
  if (modalScriptable) endModalClosing();
  SegScriptable* puzzle = nullptr;
  // 2.
  if (SegScriptable* kept = unfinishedModalScriptable.get()) {
    puzzle = kept;
    segObjectOf(kept)->setActive(true);
    // Cleared only now: endModalClosing above compares against it and would otherwise destroy the
    // puzzle. From here on closing destroys the puzzle unless it is stored again.
    unfinishedModalScriptable = nullptr;
  } else {
    // 3.
    if (penaltyPuzzleSegProps.empty()) {
      const engine::Scene* scene = engine::SceneManager::activeScene();
      engine::logError((scene ? scene->name() : std::string()) + " has no penalty puzzles; the door stays locked");
      return;
    }
    const int index = engine::Random::range(0, static_cast<int>(penaltyPuzzleSegProps.size()));
    Segment* segTemplate = penaltyPuzzleSegProps[static_cast<std::size_t>(index)].get();
    if (!segTemplate || !segTemplate->scriptable) {
      engine::logError("spawnModalScriptable: the penalty puzzle template " + std::to_string(index) + " holds no puzzle");
      return;
    }
    engine::GameObject* templateGO = segTemplate->gameObject();
    // Active only while it is copied, and switched back at once so the template itself does not
    // show.
    templateGO->setActive(true);
    engine::Transform* container = shared && shared->modalContainer ? shared->modalContainer->transform() : nullptr;
    Segment* copy = engine::instantiate(segTemplate, container);
    templateGO->setActive(false);
    initSegShared(copy);
    Utility::applyZarvoLayerToGO(*copy->gameObject(), ZarvoLayer::ModalCam);
    puzzle = copy->scriptable.get();
    const PuzzleDifficulties d = getPuzzleDifficulties(*puzzle, -1);
    initScriptable(puzzle, d.difficulty, d.min, d.max, nullptr);
    // After initScriptable, so nothing it or the template put in the list remains.
    puzzle->missingItems.clear();
  }
  // 1.
  modalScriptable = std::make_shared<ModalScriptable>();
  modalScriptable->scriptable = puzzle;
  // 4.
  puzzle->inFocus = true;
  toggleResetButton(puzzle->canBeReset, puzzle);
  toggleBackButton(true);
  // 5.
  engine::Transform* segTransform = segObjectOf(puzzle)->transform();
  // A kept puzzle may have been stopped halfway through shrinking, so the scale is set to start
  // from zero.
  segTransform->setLocalScale(engine::Vector3::zero);
  modalScriptable->scaleUp = CorvelTween::tweenScale(segTransform, engine::Vector3::one, kModalTweenTime);
  // 6.
  if (shared && shared->modalBackPlane) {
    modalScriptable->backPlane = shared->modalBackPlane;
    modalScriptable->backPlane->setActive(true);
    if (std::shared_ptr<engine::Material> material = planeMaterial(modalScriptable->backPlane.get())) {
      material->setColor(engine::Color(0, 0, 0, 0));
      modalScriptable->fadeIn =
          CorvelTween::tweenCol(material, engine::Color(0, 0, 0, kBackPlaneAlpha), kModalTweenTime);
    }
  }
  // 7.
  if (player.modalCamera) player.modalCamera->setEnabled(true);
}

void Room::hideModalScriptable() {
  // scaleDown doubles as the mark of closing: a second call does nothing, and the object goes away
  // only when updatePenaltyPuzzle has finished this tween.
  if (!modalScriptable || modalScriptable->scaleDown) return;
  SegScriptable* puzzle = modalScriptable->scriptable.get();
  if (puzzle) {
    puzzle->inFocus = false;
    modalScriptable->scaleDown =
        CorvelTween::tweenScale(segObjectOf(puzzle)->transform(), engine::Vector3::zero, kModalTweenTime);
  }
  if (std::shared_ptr<engine::Material> material = planeMaterial(modalScriptable->backPlane.get())) {
    modalScriptable->fadeOut = CorvelTween::tweenCol(material, engine::Color(0, 0, 0, 0), kModalTweenTime);
  }
}

// One frame's step of the open puzzle. The caller must make sure that modalScriptable is set, as
// it is dereferenced untested.
void Room::updatePenaltyPuzzle() {
  ModalScriptable& modal = *modalScriptable;
  SegScriptable* puzzle = modal.scriptable.get();
  const float dt = engine::Time::deltaTime();
  // 1.
  if (puzzle && player.modalCamera) {
    // Ahead of the returns below, so the puzzle is placed in front of the camera while opening and
    // closing too.
    engine::Transform* cam = player.modalCamera->transform();
    engine::Transform* segTransform = segObjectOf(puzzle)->transform();
    segTransform->setLocalPosition(cam->position() + cam->forward() * kModalDistance);
    segTransform->lookAt(cam->position());
  }
  // 2.
  if (modal.fadeIn && stepModalTween(modal.fadeIn, dt)) modal.fadeIn = nullptr;
  if (modal.fadeOut && stepModalTween(modal.fadeOut, dt)) modal.fadeOut = nullptr;
  // 3. Still opening after the fades' step: a fade that ended this frame no longer holds it.
  if (modal.scaleUp || modal.fadeIn) {
    if (modal.scaleUp && stepModalTween(modal.scaleUp, dt)) modal.scaleUp = nullptr;
    // Also taken in the frame the growing ends, so the first Update event comes a frame later.
    // Shrinking requested during the opening waits here until the opening is over.
    return;
  }
  // 4.
  if (!modal.scaleDown) {
    if (!puzzle) return;
    if (puzzle->finished || puzzle->doesNotFinish) {
      hideModalScriptable();
      toggleBackButton(false);
      toggleResetButton(false, nullptr);
    } else {
      scriptableDispatchEvent(puzzle, ScriptableEvent::Update, {});
    }
    return;
  }
  // 5.
  if (stepModalTween(modal.scaleDown, dt)) endModalClosing();
}

void Room::endModalClosing() {
  // Moved out first, so the room already has no modal puzzle while objects are switched off or
  // destroyed; `closing` keeps the data alive until the end.
  std::shared_ptr<ModalScriptable> closing = std::move(modalScriptable);
  modalScriptable = nullptr;
  if (SegScriptable* puzzle = closing->scriptable.get()) {
    engine::GameObject* go = segObjectOf(puzzle);
    // A puzzle to be taken up again is only hidden, so spawnModalScriptable can show the same
    // object later.
    if (unfinishedModalScriptable.get() == puzzle) {
      go->setActive(false);
    } else {
      engine::destroy(go);
    }
  }
  if (closing->backPlane) closing->backPlane->setActive(false);
  if (player.modalCamera) player.modalCamera->setEnabled(false);
}
