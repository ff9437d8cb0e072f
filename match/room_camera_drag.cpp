// The finger's ways of moving the camera besides zooms: a drag slides it along a rail of camera
// poses (the room rail on the overview, a scrollable area's rail while zoomed) and runs out over
// half a second once the finger lifts; a pinch pulls it back toward the previous level. The
// scroll hints show new players that an area scrolls; the screen shake displaces the camera or
// skews its picture by noise.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/noise.h"
#include "engine/time.h"
#include "framework/tween/corvel_tween.h"
#include "match/camera_util.h"
#include "match/room.h"

namespace {

// The factor of the drag, turned around and slowed while dazed.
struct DazeFactor {
  float sign = 1.0f;
  float power = 1.0f;
};

DazeFactor dazeFactor(const Player& player) {
  const Condition* daze = heldCondition(player, ConditionIds::Daze);
  return daze ? DazeFactor{-1.0f, daze->slowdownPercentage} : DazeFactor{};
}

// The finger motion along the drag's axis: right for horizontal, down for the others.
float alongDrag(const CameraDrag& drag, const engine::Vector2& frameDeltaRel) {
  return drag.direction == CamDragDirection::Horizontal ? frameDeltaRel.x : -frameDeltaRel.y;
}

// The arrows' fade over one cycle: in to full during the first 0.239, out again by the end.
const CorvelTween::EaseCurveRef& scrollHintFadeCurve() {
  static const CorvelTween::EaseCurveRef curve = std::make_shared<const engine::AnimationCurve>(
      std::vector<engine::Keyframe>{{0.0f, 1.0f, 0.0f, 0.0f}, {0.239f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
  return curve;
}

constexpr std::uint32_t SCROLL_HINT_TWEEN_TAG = 2;

std::array<engine::Image*, 4> scrollHintArrows() {
  return {GameplayUI::SafeArea_CameraScrollHint_ArrowRight.get(), GameplayUI::SafeArea_CameraScrollHint_ArrowLeft.get(),
          GameplayUI::SafeArea_CameraScrollHint_ArrowDown.get(), GameplayUI::SafeArea_CameraScrollHint_ArrowUp.get()};
}

}  // namespace

void Room::setCamDragIndices(CameraDrag& camDrag) const {
  int c = 0;
  const engine::Vector3 at = player.camera ? player.camera->transform()->position() : engine::Vector3::zero;
  for (int i = 1; i <= static_cast<int>(camDrag.cameras.size()) - 2; ++i) {
    const engine::Vector3 rail = railPosition(camDrag.cameras[i]);
    if (camDrag.direction == CamDragDirection::Horizontal && at.x >= rail.x) c = i;
    if (camDrag.direction == CamDragDirection::Vertical && at.y >= rail.y) c = i;
  }
  camDrag.minIndex = c;
  camDrag.maxIndex = c + 1;
}

// The drag's distance is the finger's frame motion times the frame time, so it depends on the
// frame rate.
void Room::dragCamera(CameraDrag& camDrag, const engine::Vector2& frameDeltaRel, float deltaTime) {
  const DazeFactor daze = dazeFactor(player);
  const float a = daze.sign * alongDrag(camDrag, frameDeltaRel);
  const float p = camDrag.power * daze.power;
  updateCameraDrag(camDrag, p * a * deltaTime);
}

void Room::updateCameraDrag(CameraDrag& camDrag, float speed) {
  const int count = static_cast<int>(camDrag.cameras.size());
  if (!player.camera || count < 2) return;
  if (roomParams.tutorial && !tutorialCanDragCamera(camDrag, speed)) return;
  camDrag.minIndex = std::clamp(camDrag.minIndex, 0, count - 2);
  camDrag.maxIndex = camDrag.minIndex + 1;
  engine::Transform* camera = player.camera->transform();
  const bool up = speed >= 0.0f;
  const engine::Vector3 p = camera->position();
  const engine::Vector3 e = railPosition(camDrag.cameras[up ? camDrag.maxIndex : camDrag.minIndex]);
  const engine::Vector3 q = p + (e - p).normalized() * std::fabs(speed);
  const float toQ = engine::Vector3::distance(p, q);
  const float toE = engine::Vector3::distance(p, e);
  engine::Vector3 to = q;
  if (toQ > toE) {
    // Past the segment's end: the rest of the step runs along the next segment, at most one; at
    // either end of the rail the camera stops on the end camera.
    to = e;
    bool moved = false;
    if (up && camDrag.maxIndex < count - 1) {
      ++camDrag.minIndex;
      ++camDrag.maxIndex;
      moved = true;
    } else if (!up && camDrag.minIndex >= 1) {
      --camDrag.minIndex;
      --camDrag.maxIndex;
      moved = true;
    }
    if (moved) {
      const engine::Vector3 next = railPosition(camDrag.cameras[up ? camDrag.maxIndex : camDrag.minIndex]);
      to = e + (next - e).normalized() * (toQ - toE);
    }
  }
  camera->setPosition(to);
  const engine::Ref<engine::GameObject>& a = camDrag.cameras[camDrag.minIndex];
  const engine::Ref<engine::GameObject>& b = camDrag.cameras[camDrag.maxIndex];
  // Two cameras on one spot make a segment of no length: its first camera's turn.
  const float length = engine::Vector3::distance(railPosition(a), railPosition(b));
  const float t = length > 0.0f ? engine::Vector3::distance(railPosition(a), to) / length : 0.0f;
  camera->setRotation(engine::Quaternion::lerp(railRotation(a), railRotation(b), engine::Mathf::clamp01(t)));
}

CameraDragStop Room::createCameraDragStop(const CameraDrag& camDrag, const engine::Vector2& frameDeltaRel) const {
  CameraDragStop stop;
  stop.direction = camDrag.direction;
  stop.cameras = camDrag.cameras;
  stop.minIndex = camDrag.minIndex;
  stop.maxIndex = camDrag.maxIndex;
  stop.power = camDrag.power;
  stop.startSpeed = alongDrag(camDrag, frameDeltaRel) * camDrag.power;
  stop.time = engine::Time::time();
  if (shared) stop.curve = shared->camDragStopCurve;
  return stop;
}

bool Room::stopCameraDrag(CameraDragStop& stop) {
  const float e = (engine::Time::time() - stop.time) * 2.0f;
  const DazeFactor daze = dazeFactor(player);
  const float speed = daze.sign * daze.power * stop.curve.evaluate(e) * stop.startSpeed * engine::Time::deltaTime();
  updateCameraDrag(stop, speed);
  return e >= 1.0f;
}

void Room::updateCameraDragStops() {
  CameraState& state = player.camState;
  if (state.dragStop && stopCameraDrag(*state.dragStop)) state.dragStop.reset();
  if (state.zoomDragStop && stopCameraDrag(*state.zoomDragStop)) state.zoomDragStop.reset();
}

void Room::applyPinchPose(Pinch& pinch, float currentRelDistance) {
  const float closed = pinch.startRelDistance > 0.0f ? currentRelDistance / pinch.startRelDistance : 1.0f;
  pinch.t = 1.0f - engine::Mathf::clamp01(closed);
  if (!player.camera) return;
  engine::Transform* camera = player.camera->transform();
  camera->setPosition(engine::Vector3::lerp(pinch.startPos, pinch.endPos, pinch.t));
  camera->setRotation(engine::Quaternion::lerp(pinch.startRot, pinch.endRot, pinch.t));
}

void Room::continuePinchAction(const Pinch& pinch) {
  if (pinch.t > 0.15f) {
    zoomCameraOut(1.0f - pinch.t);
  } else {
    moveCameraTo(pinch.startPos, pinch.startRot, true, pinch.t);
  }
}

void Room::showCameraScrollHints() {
  const SegCamArea* area = getZoomedCamArea();
  if (!area || area->cameras.size() < 2 || !twPlayer) return;
  std::array<std::size_t, 2> arrows{};
  if (area->dragDirection == CamDragDirection::Horizontal && !scrolledHorizontal) {
    arrows = {0, 1};
  } else if (area->dragDirection == CamDragDirection::Vertical && !scrolledVertical) {
    arrows = {2, 3};
  } else {
    return;
  }
  static const std::array<engine::Vector3, 4> outward{engine::Vector3(10, 0, 0), engine::Vector3(-10, 0, 0),
                                                      engine::Vector3(0, -10, 0), engine::Vector3(0, 10, 0)};
  const std::array<engine::Image*, 4> images = scrollHintArrows();
  CorvelTween::Extras slide;
  slide.loop = CorvelTween::Loop::Repeat;
  slide.tags = SCROLL_HINT_TWEEN_TAG;
  CorvelTween::Extras fade = slide;
  fade.easeCurve = scrollHintFadeCurve();
  for (std::size_t i : arrows) {
    engine::Image* image = images[i];
    if (!image) continue;
    const engine::Vector3 rest = cameraScrollHintsPositions[i];
    CorvelTween::tweenAnchorPos(image->rectTransform(), *twPlayer, rest, rest + outward[i], 1.5f, slide);
    CorvelTween::tweenCol(image, *twPlayer, engine::Color(1, 1, 1, 0.4f), engine::Color(1, 1, 1, 0), 1.5f, fade);
  }
}

void Room::hideCameraScrollHints() {
  if (twPlayer) CorvelTween::removeWithTag(*twPlayer, SCROLL_HINT_TWEEN_TAG);
  for (engine::Image* image : scrollHintArrows()) {
    if (image) image->color.a = 0.0f;
  }
}

void Room::startScreenshake(float duration, float speed, float magnitude, bool useTransform) {
  if (!player.camera) return;
  // A running shake is put back first, so that a shake started during another leaves no offset.
  if (screenshake) {
    if (screenshake->useTransform) {
      player.camera->transform()->setPosition(screenshake->startingPosition);
    } else {
      player.camera->resetProjectionMatrix();
    }
  }
  screenshake = Screenshake{engine::Time::time(), duration, speed, magnitude, useTransform,
                            player.camera->transform()->position()};
}

void Room::updateScreenshake() {
  if (!screenshake) return;
  if (!player.camera) {
    screenshake.reset();
    return;
  }
  engine::Camera& camera = *player.camera;
  const Screenshake& shake = *screenshake;
  const float t = shake.duration > 0.0f ? (engine::Time::time() - shake.timeStarted) / shake.duration : 1.0f;
  if (t >= 1.0f) {
    if (shake.useTransform) {
      camera.transform()->setPosition(shake.startingPosition);
    } else {
      camera.resetProjectionMatrix();
    }
    screenshake.reset();
    return;
  }
  const float x = t * shake.speed;
  const engine::Vector2 o =
      engine::Vector2(Noise::improved1D(x), Noise::improved1D(shake.speed - x + 3.11f)) * shake.magnitude;
  if (shake.useTransform) {
    engine::Transform* transform = camera.transform();
    transform->setPosition(shake.startingPosition + transform->right() * o.x + transform->up() * o.y);
    return;
  }
  // An off-axis shift of the picture: the camera stays where it is.
  const engine::Vector2 shift = o * 0.0001f;
  const float h = 2.0f * camera.nearClipPlane * std::tan(camera.fieldOfView * 0.017453292f * 0.5f);
  engine::Matrix4x4 projection = camera.projectionMatrix();
  projection.m(0, 2) = shift.x * 2.0f / (h * camera.aspect());
  projection.m(1, 2) = shift.y * 2.0f / h;
  camera.setProjectionMatrix(projection);
}
