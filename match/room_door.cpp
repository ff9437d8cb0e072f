// The door's locks: lit while their renderer is enabled. The room keeps no list of them; every
// operation collects the locks below the door segment's active objects, by number. A lit lock
// turns the door's touch behaviour from zooming to opening the penalty puzzle.
#include <algorithm>

#include "engine/log.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "framework/touch/touch_target.h"
#include "match/room.h"

namespace {

engine::Renderer* lockRenderer(DoorLock* lock) { return lock->gameObject()->getComponent<engine::Renderer>(); }

bool isLit(DoorLock* lock) {
  engine::Renderer* renderer = lockRenderer(lock);
  return renderer && renderer->enabled();
}

}  // namespace

std::vector<DoorLock*> Room::getDoorLocks() const {
  if (!doorSeg) return {};
  std::vector<DoorLock*> locks = doorSeg->getComponentsInChildren<DoorLock>();
  std::stable_sort(locks.begin(), locks.end(), [](DoorLock* a, DoorLock* b) { return a->number < b->number; });
  return locks;
}

void Room::removeDoorLock() {
  const std::vector<DoorLock*> locks = getDoorLocks();
  if (locks.empty()) {
    const engine::Scene* scene = engine::SceneManager::activeScene();
    engine::logError((scene ? scene->name() : std::string()) + " doesn't have door locks!");
    setDoorLockCollider(false);
    return;
  }
  for (std::size_t i = locks.size(); i-- > 0;) {
    if (!isLit(locks[i])) continue;
    lockRenderer(locks[i])->setEnabled(false);
    if (i == 0) setDoorLockCollider(false);
    return;
  }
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
