// The camera's zoom stack and its moves. Zooming into a camera area pushes a level with the pose
// to return to and moves the camera there; zooming out pops one and moves back. A touched zoom
// target becomes a plan: the areas to zoom through from the current view or from the overview,
// each shown through its first enabled link. The pose inside a scrollable area faces the touched
// point on the area's rail.
#include <algorithm>
#include <string>
#include <vector>

#include "backend/save/player_data.h"
#include "engine/log.h"
#include "engine/math/mathf.h"
#include "engine/math/plane.h"
#include "engine/math/ray.h"
#include "engine/time.h"
#include "framework/tween/corvel_tween.h"
#include "match/camera_util.h"
#include "match/room.h"

namespace {

SegScriptable* puzzleOf(const SegCamArea* area) { return area ? Room::getScriptableInCamArea(*area) : nullptr; }

// Every puzzle of the area, not only its first: a desk's drawers share the desk's area, and a
// puzzle out of focus could never be played.
void focusPuzzlesOf(const SegCamArea* area, bool focused) {
  if (!area) return;
  for (const engine::Ref<SegPiece>& piece : area->interactables) {
    if (auto* puzzle = dynamic_cast<SegScriptable*>(piece.get())) puzzle->inFocus = focused;
  }
}

template <class T, class U>
bool holds(const std::vector<engine::Ref<T>>& list, const U* piece) {
  return std::any_of(list.begin(), list.end(), [&](const engine::Ref<T>& entry) { return entry.get() == piece; });
}

// The number of parts collected: the first part not yet collected, or all of them.
int partsCollected(const Item& item) {
  for (std::size_t i = 0; i < item.partsIds.size(); ++i) {
    if (PID::isNone(item.partsIds[i])) return static_cast<int>(i);
  }
  return static_cast<int>(item.partsIds.size());
}

CameraPose railPose(const SegCamArea& area, std::size_t i) {
  return CameraPose{railPosition(area.cameras[i]), railRotation(area.cameras[i])};
}

}  // namespace

bool Room::isCamZoomed() const { return !player.camState.stack.empty(); }

SegCamArea* Room::getZoomedCamArea() const {
  return isCamZoomed() ? player.camState.stack.back().zoomedCamArea.get() : nullptr;
}

SegScriptable* Room::getScriptableInCamArea(const SegCamArea& camArea) {
  for (const engine::Ref<SegPiece>& piece : camArea.interactables) {
    if (auto* puzzle = dynamic_cast<SegScriptable*>(piece.get())) return puzzle;
  }
  return nullptr;
}

SegCamArea* Room::getFirstCameraLink(const SegCamArea& camArea) const {
  for (const engine::Ref<SegCamArea>& link : camArea.links) {
    if (link && isSegPieceEnabled(link.get())) return link.get();
  }
  return nullptr;
}

SegCamArea* Room::getCamAreaThatLinksTo(const SegCamArea& camArea) const {
  auto linksTo = [&](const SegCamArea* other) { return other && other != &camArea && holds(other->links, &camArea); };
  Segment* seg = camArea.seg.get();
  if (!seg) return nullptr;
  for (const engine::Ref<SegPiece>& piece : seg->pieces) {
    auto* area = dynamic_cast<SegCamArea*>(piece.get());
    if (linksTo(area)) return area;
  }
  if (SegSlot* slot = seg->mySlot.get()) {
    auto* area = slot->gameObject()->getComponent<SegCamArea>();
    if (linksTo(area)) return area;
  }
  return nullptr;
}

CameraPose Room::getScrollableCamMidPosRot(const SegCamArea& camArea) {
  const std::size_t n = camArea.cameras.size();
  if (n == 0) return CameraPose{};
  if (n % 2 == 1) return railPose(camArea, n / 2);
  const CameraPose a = railPose(camArea, n / 2);
  const CameraPose b = railPose(camArea, n / 2 - 1);
  return CameraPose{engine::Vector3::lerp(a.position, b.position, 0.5f),
                    engine::Quaternion::lerp(a.rotation, b.rotation, 0.5f)};
}

float Room::calcCameraMoveTime(const engine::Vector3& toPosition, float relDuration) const {
  const engine::Vector3 from = player.camera ? player.camera->transform()->position() : toPosition;
  float time = std::clamp(engine::Vector3::distance(from, toPosition) * CAMERA_SEC_PER_UNIT, 0.3f, 0.5f) * relDuration;
  if (const Condition* daze = heldCondition(player, ConditionIds::Daze)) time *= 1.0f + daze->slowdownPercentage;
  return time;
}

void Room::moveCameraTo(const engine::Vector3& position, const engine::Quaternion& rotation, bool zoomingIn,
                        float relDuration) {
  if (!player.camera) return;
  CameraState& state = player.camState;
  const float duration = calcCameraMoveTime(position, relDuration);
  hidePutItemHints();
  hideCameraScrollHints();
  engine::Transform* camera = player.camera->transform();
  // A jump replaces a running move too: left running, it would pull the camera off the pose.
  state.move.reset();
  if (duration <= 0.01f) {
    camera->setPosition(position);
    camera->setRotation(rotation);
    cameraFinishedMoving(false);
    return;
  }
  CameraMove move;
  move.posTween = CorvelTween::tweenPos(camera, position, duration);
  move.rotTween = CorvelTween::tweenRot(camera, rotation, duration);
  move.zoomingIn = zoomingIn;
  state.move = std::move(move);
}

void Room::stepCameraMove() {
  CameraState& state = player.camState;
  if (!state.move || !player.camera) return;
  engine::Transform* camera = player.camera->transform();
  const float deltaTime = engine::Time::deltaTime();
  const std::shared_ptr<CorvelTween::TweenPos> posTween = state.move->posTween;
  const float x = camera->position().x;
  const bool posEnded = CorvelTween::eval(*posTween, deltaTime);
  if (state.move->ignoreX) {
    engine::Vector3 at = camera->position();
    at.x = x;
    camera->setPosition(at);
  }
  const bool rotEnded = CorvelTween::eval(*state.move->rotTween, deltaTime);
  if (!posEnded || !rotEnded) return;
  cameraFinishedMoving(false);
  // What follows a move may start the next one; that one stays.
  if (state.move && state.move->posTween == posTween) state.move.reset();
}

bool Room::cameraMoveRunning() const { return player.camState.move.has_value(); }

void Room::cameraFinishedMoving(bool) {
  if (isCamZoomed()) {
    // 1. A held missing item flies into the puzzle.
    SegScriptable* puzzle = puzzleOf(getZoomedCamArea());
    if (puzzle && !puzzle->missingItems.empty()) flyMissingItemToPuzzle(*puzzle);
    // 2. New players are shown what they can do here.
    const bool newPlayer = !PlayerData::instance || PlayerData::instance->matchesWon <= 2;
    if (roomParams.tutorial || newPlayer) {
      showPutItemHints();
      showCameraScrollHints();
    }
  } else if (heldCondition(player, ConditionIds::Earthquake)) {
    // 3. An earthquake thrown while zoomed starts once the camera is back on the overview.
    powerupEarthquakeStart();
  }
}

void Room::cameraStartedMoving(bool) {
  hidePutItemHints();
  hideCameraScrollHints();
}

void Room::zoomCameraTo(const engine::Vector3& position, const engine::Quaternion& rotation, SegCamArea* hitCamArea,
                        SegCamArea* zoomCamArea, float relDuration) {
  CameraState& state = player.camState;
  // 1.-2.
  if (!isCamZoomed()) {
    Segment* seg = zoomCamArea ? zoomCamArea->seg.get() : nullptr;
    while (seg && seg->mySlot && seg->mySlot->seg) seg = seg->mySlot->seg.get();
    state.zoomedRoomSeg = seg;
  } else {
    focusPuzzlesOf(getZoomedCamArea(), false);
  }
  // 3.
  state.dragStop.reset();
  state.zoomDragStop.reset();
  // 4. Zooms issued in a row record the poses they will reach, not those the camera passes.
  engine::Vector3 prevPos;
  engine::Quaternion prevRot;
  if (player.camera) {
    engine::Transform* camera = player.camera->transform();
    prevPos = camera->position();
    prevRot = camera->rotation();
    if (state.move) {
      const float x = prevPos.x;
      prevPos = state.move->posTween->end;
      if (state.move->ignoreX) prevPos.x = x;
      prevRot = state.move->rotTween->end;
      state.move.reset();
    }
  }
  // 5.
  state.stack.push_back(CameraSnapshot{prevPos, prevRot, hitCamArea, zoomCamArea});
  // 6.
  SegScriptable* puzzle = puzzleOf(zoomCamArea);
  bool resetWanted = false;
  if (puzzle) {
    resetWanted = puzzle->canBeReset && puzzle->missingItems.empty();
    if (!puzzle->missingItems.empty()) {
      const SegItem* missing = puzzle->missingItems.front().get();
      const PID h = missing ? getItemHeapId(missing->id) : PID();
      if (engine::RawImage* picture = GameplayUI::SafeArea_MissingItems_Item.get()) {
        if (SnapshotItem* snapshot = getSnapshotItem(h); snapshot && snapshot->itemGO) {
          picture->texture = renderTextureForItem(snapshot->itemGO.get(), 1024, 1024, 0.0f, 0.13f);
        }
      }
      int n = 0;
      for (const std::shared_ptr<Item>& item : player.inventory.items) {
        if (item && item->id == h) n = partsCollected(*item);
      }
      const auto count = player.inventory.itemHeapCounts.find(h.value());
      const int total = count != player.inventory.itemHeapCounts.end() ? count->second : 0;
      if (engine::Text* counter = GameplayUI::SafeArea_MissingItems_Counter.get()) {
        counter->gameObject()->setActive(true);
        counter->text = std::to_string(n) + "/" + std::to_string(total);
      }
      state.missingItemsTargetAlpha = 1.0f;
      resetWanted = puzzle->canBeReset && n == total;
    }
    focusPuzzlesOf(zoomCamArea, true);
  }
  // 7.
  toggleBackButton(true);
  toggleResetButton(resetWanted, puzzle);
  toggleScoreUI(ToggleUI::SCORE_MINIMIZED, true);
  // 8.
  moveCameraTo(position, rotation, true, relDuration);
}

void Room::zoomCameraOut(float relDuration) {
  CameraState& state = player.camState;
  // 1. An open penalty puzzle closes alone; one already closing counts as closed.
  if (modalScriptable && !modalScriptable->scaleDown) {
    unfinishedModalScriptable = modalScriptable->scriptable;
    hideModalScriptable();
    toggleBackButton(false);
    toggleResetButton(false, nullptr);
    toggleScoreUI(ToggleUI::SCORE_MINIMIZED, false);
    return;
  }
  // 2.-3.
  if (!isCamZoomed()) return;
  if (roomParams.tutorial && !canTutorialCameraZoomOut()) return;
  // 4.
  const CameraSnapshot popped = state.stack.back();
  state.stack.pop_back();
  focusPuzzlesOf(popped.zoomedCamArea.get(), false);
  if (isCamZoomed()) {
    focusPuzzlesOf(getZoomedCamArea(), true);
  } else {
    state.zoomedRoomSeg = nullptr;
  }
  // 5.
  const bool zoomed = isCamZoomed();
  toggleBackButton(zoomed);
  toggleResetButton(false, nullptr);
  toggleScoreUI(ToggleUI::SCORE_MINIMIZED, zoomed);
  state.missingItemsTargetAlpha = 0.0f;
  // 6.
  state.zoomDragStop.reset();
  moveCameraTo(popped.prevPos, popped.prevRot, false, relDuration);
}

void Room::zoomOutEntirely() {
  auto modalOpen = [&] { return modalScriptable && !modalScriptable->scaleDown; };
  while (isCamZoomed() || modalOpen()) {
    const std::size_t depth = player.camState.stack.size();
    const bool wasOpen = modalOpen();
    zoomCameraOut(1.0f);
    // A zoom-out that changed nothing (the tutorial holding it back) would repeat forever.
    if (player.camState.stack.size() == depth && modalOpen() == wasOpen) break;
  }
}

void Room::syncZoomedCamera() {
  if (!isCamZoomed()) return;
  const CameraSnapshot top = player.camState.stack.back();
  SegCamArea* hit = top.hitCamArea.get();
  SegCamArea* target = hit ? getFirstCameraLink(*hit) : nullptr;
  if (!target && hit && isSegPieceEnabled(hit)) target = hit;
  if (target == top.zoomedCamArea.get()) return;
  zoomCameraOut(1.0f);
  if (target) {
    const CameraPose pose = getScrollableCamMidPosRot(*target);
    zoomCameraTo(pose.position, pose.rotation, hit, target, 1.0f);
  }
}

Room::CamMoveAction Room::getCameraMoveAction(SegCamArea* targetCamArea, bool camSwitchRayDisabled) const {
  CamMoveAction plan;
  plan.camAreas.emplace_back(targetCamArea);
  if (!targetCamArea) return plan;
  SegCamArea* parent = targetCamArea->inCamArea.get();
  SegCamArea* current = getZoomedCamArea();
  // Same depth: the target lies in the current view (or both are on the overview).
  if (parent == current) {
    plan.valid = !current || holds(current->interactables, targetCamArea);
    return plan;
  }
  if ((current && puzzleOf(current)) || camSwitchRayDisabled) return plan;
  plan.type = CamMoveActionType::ChangeDepthLevel;
  // The current view and the areas around it are reached with the back button.
  for (const SegCamArea* above = current; above; above = above->inCamArea.get()) {
    if (above == targetCamArea) return plan;
  }
  // Climb to the overview: each area listed by its parent, or its parent the enabled first link
  // of a linking area. Whether the areas on the chain are enabled is not asked.
  plan.valid = true;
  SegCamArea* target = targetCamArea;
  while (SegCamArea* up = target->inCamArea.get()) {
    SegCamArea* next = up;
    if (SegCamArea* linking = getCamAreaThatLinksTo(*up)) {
      plan.valid = getFirstCameraLink(*linking) == up;
      next = linking;
    } else {
      plan.valid = holds(up->interactables, target);
    }
    plan.camAreas.emplace(plan.camAreas.begin(), next);
    target = next;
    if (!plan.valid) break;
  }
  return plan;
}

void Room::applyCameraMoveAction(const CamMoveAction& camAction, const TouchTargetHit& ttHit, const TouchTarget* tt) {
  if (!camAction.valid || camAction.camAreas.empty()) return;
  auto shownFor = [&](SegCamArea* area) {
    SegCamArea* link = getFirstCameraLink(*area);
    return link ? link : area;
  };
  if (camAction.type == CamMoveActionType::NextDepthLevel) {
    SegCamArea* area = camAction.camAreas.front().get();
    if (!area) return;
    SegCamArea* shown = shownFor(area);
    const CameraPose pose = getZoomPosRot(*shown, ttHit, tt);
    zoomCameraTo(pose.position, pose.rotation, area, shown, 1.0f);
    return;
  }
  const Segment* roomSegBefore = player.camState.zoomedRoomSeg.get();
  zoomOutEntirely();
  for (std::size_t i = 0; i < camAction.camAreas.size(); ++i) {
    SegCamArea* area = camAction.camAreas[i].get();
    if (!area) continue;
    SegCamArea* shown = shownFor(area);
    const bool last = i + 1 == camAction.camAreas.size();
    const CameraPose pose = last ? getZoomPosRot(*shown, ttHit, tt) : getScrollableCamMidPosRot(*shown);
    zoomCameraTo(pose.position, pose.rotation, area, shown, 1.0f);
  }
  // Into another room segment: zooming all the way out lands in front of it.
  Segment* roomSeg = player.camState.zoomedRoomSeg.get();
  if (roomSeg == roomSegBefore || !roomSeg || player.camState.stack.empty()) return;
  if (roomDataIndex < 0 || static_cast<std::size_t>(roomDataIndex) >= roomCollection.rooms.size()) return;
  const engine::GameObject* startCam = roomCollection.rooms[roomDataIndex].startCam.get();
  if (!startCam) return;
  CameraSnapshot& first = player.camState.stack.front();
  const engine::Vector3 start = startCam->transform()->position();
  first.prevPos = engine::Vector3(roomSeg->transform()->position().x, start.y, start.z);
  first.prevRot = startCam->transform()->rotation();
}

CameraPose Room::getZoomPosRot(const SegCamArea& camArea, const TouchTargetHit& ttHit, const TouchTarget* tt) const {
  const std::size_t n = camArea.cameras.size();
  if (n == 0) {
    engine::Transform* camera = player.camera ? player.camera->transform() : nullptr;
    return camera ? CameraPose{camera->position(), camera->rotation()} : CameraPose{};
  }
  const CameraPose first = railPose(camArea, 0);
  if (n == 1) return first;
  // Rays from each rail camera, backed off by the touched collider's largest size so that a
  // camera standing in front of the touched point still meets the plane through it.
  const engine::Collider* collider = tt && tt->ttCollider ? tt->ttCollider->col.get() : ttHit.hit.collider;
  const engine::Vector3 size = collider ? collider->bounds().size() : engine::Vector3::zero;
  const float backOff = std::max({size.x, size.y, size.z});
  const engine::Vector3 hit = ttHit.hit.point;
  const engine::Plane plane(engine::Vector3(0.0f, 0.0f, 1.0f), hit);
  std::vector<engine::Vector3> points;
  for (const engine::Ref<engine::GameObject>& camera : camArea.cameras) {
    if (!camera) continue;
    const engine::Vector3 forward = camera->transform()->forward();
    const engine::Ray ray(camera->transform()->position() - forward * backOff, forward);
    float enter = 0.0f;
    if (plane.raycast(ray, enter)) points.push_back(ray.getPoint(enter));
  }
  if (points.size() < n) {
    engine::log("Raycast miss!");
    return first;
  }
  const bool horizontal = camArea.dragDirection == CamDragDirection::Horizontal;
  auto along = [&](const engine::Vector3& p) { return horizontal ? p.x : p.y; };
  const float at = along(hit);
  int lower = 0;
  int upper = static_cast<int>(n) - 1;
  if (camArea.dragDirection != CamDragDirection::None) {
    for (int i = 1; i <= static_cast<int>(n) - 2; ++i) {
      if (along(points[i]) <= at) lower = i;
    }
    for (int i = static_cast<int>(n) - 2; i >= 1; --i) {
      if (along(points[i]) >= at) upper = i;
    }
  }
  const float low = along(points[lower]);
  const float high = along(points[upper]);
  // The branch order never divides by zero; the clamp keeps a rail whose points are out of order
  // from reaching past its cameras.
  float t = 0.0f;
  if (high < at) {
    t = 1.0f;
  } else if (low < at) {
    t = (at - low) / (high - low);
  }
  t = engine::Mathf::clamp01(t);
  const CameraPose a = railPose(camArea, lower);
  const CameraPose b = railPose(camArea, upper);
  return CameraPose{engine::Vector3::lerp(a.position, b.position, t), engine::Quaternion::lerp(a.rotation, b.rotation, t)};
}
