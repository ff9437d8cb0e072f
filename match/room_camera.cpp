// The camera's zoom stack as the puzzles and the piece runtime need it: zooming into a camera
// area pushes a level and gives its puzzle the focus, zooming out pops one and hands the focus
// back; the area shown for a touched one is its first enabled link; the room model re-targets the
// current level after a piece finished. The moves between poses (durations, tweens, what follows
// a move) belong to the camera's own operations; until they come, a zoom puts the camera on its
// pose at once.
#include "match/room.h"

namespace {

SegScriptable* puzzleOf(SegCamArea* area) { return area ? Room::getScriptableInCamArea(*area) : nullptr; }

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
  auto linksTo = [&](const SegCamArea* other) {
    if (!other || other == &camArea) return false;
    for (const engine::Ref<SegCamArea>& link : other->links) {
      if (link.get() == &camArea) return true;
    }
    return false;
  };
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
  auto poseOf = [&](std::size_t i) {
    engine::Transform* camera = camArea.cameras[i]->transform();
    return CameraPose{camera->position(), camera->rotation()};
  };
  if (n % 2 == 1) return poseOf(n / 2);
  const CameraPose a = poseOf(n / 2);
  const CameraPose b = poseOf(n / 2 - 1);
  return CameraPose{engine::Vector3::lerp(a.position, b.position, 0.5f),
                    engine::Quaternion::lerp(a.rotation, b.rotation, 0.5f)};
}

void Room::zoomCameraTo(const engine::Vector3& position, const engine::Quaternion& rotation, SegCamArea* hitCamArea,
                        SegCamArea* zoomCamArea, float relDuration) {
  (void)relDuration;  // the move's duration is the camera's own
  CameraState& state = player.camState;
  if (!isCamZoomed()) {
    Segment* seg = zoomCamArea ? zoomCamArea->seg.get() : nullptr;
    while (seg && seg->mySlot && seg->mySlot->seg) seg = seg->mySlot->seg.get();
    state.zoomedRoomSeg = seg;
  } else if (SegScriptable* current = puzzleOf(getZoomedCamArea())) {
    current->inFocus = false;
  }
  engine::Transform* camera = player.camera->transform();
  state.stack.push_back(CameraSnapshot{camera->position(), camera->rotation(), hitCamArea, zoomCamArea});
  if (SegScriptable* puzzle = puzzleOf(zoomCamArea)) puzzle->inFocus = true;
  camera->setPosition(position);
  camera->setRotation(rotation);
}

void Room::zoomCameraOut(float relDuration) {
  (void)relDuration;
  // An open penalty puzzle closes unsolved and is kept for the next touch; the camera stays.
  if (modalScriptable) {
    unfinishedModalScriptable = modalScriptable->scriptable;
    hideModalScriptable();
    toggleBackButton(false);
    toggleResetButton(false, nullptr);
    toggleScoreUI(ToggleUI::SCORE_MINIMIZED, false);
    return;
  }
  if (!isCamZoomed()) return;
  CameraState& state = player.camState;
  const CameraSnapshot popped = state.stack.back();
  state.stack.pop_back();
  if (SegScriptable* left = puzzleOf(popped.zoomedCamArea.get())) left->inFocus = false;
  if (isCamZoomed()) {
    if (SegScriptable* back = puzzleOf(getZoomedCamArea())) back->inFocus = true;
  } else {
    state.zoomedRoomSeg = nullptr;
  }
  state.missingItemsTargetAlpha = 0.0f;
  engine::Transform* camera = player.camera->transform();
  camera->setPosition(popped.prevPos);
  camera->setRotation(popped.prevRot);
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
