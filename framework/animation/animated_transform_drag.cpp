// Finger drags of keyframed animations: rotation drags turn the progress with the finger's
// screen motion (calibrated once per touch), move drags slide the object along the straight line
// between its first and last keyframe.
#include <cmath>

#include "engine/device.h"
#include "engine/log.h"
#include "engine/math/mathf.h"
#include "engine/math/plane.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "framework/animation/animated_transform.h"

using engine::Vector2;
using engine::Vector3;

namespace {

Vector2 dragScreenPoint(const engine::Camera& camera, const Vector3& world) {
  const Vector3 screen = camera.worldToScreenPoint(world);
  return Vector2(screen.x, screen.y);
}

// A keyframe position in world space through the object's parent (the world for a root object).
Vector3 throughParent(const engine::Transform* parent, const Vector3& local) {
  // Without a parent, a local position already is a world position.
  if (!parent) return local;
  return parent->position() + parent->rotation() * Vector3::scale(local, parent->lossyScale());
}

}  // namespace

void AnimatedTransform::drag(AnimatedTransform& anim, const ExTouch& touch, const engine::Camera& mainCamera) {
  // The set-up below runs once per touch, on the first frame that brings a new id; later frames of
  // the same touch reuse what it stored.
  if (touch.id != anim.lastTouchId) {
    anim.lastTouchId = touch.id;
    switch (anim.dragType) {
      case DragType::RotateHorizontal:
      case DragType::RotateVertical:
        calibrate(anim, mainCamera);
        break;
      case DragType::RotateCircular:
        // The dead zone is 3% of the shorter screen side: on a 1920 by 1080 screen, 1080 * 0.03 =
        // 32.4 pixels around the projected pivot.
        anim.deadZoneRadius = static_cast<float>(std::min(engine::Device::screenWidth(), engine::Device::screenHeight())) * 0.03f;
        break;
      case DragType::Movement:
        // Zero marks the offset as not yet measured; moveDrag fills it in at its first hit on the
        // plane.
        anim.startOffset = Vector3::zero;
        break;
      default:
        break;
    }
  }
  if (anim.dragType == DragType::Movement) {
    moveDrag(anim, touch, mainCamera);
  } else {
    // Types without a finger motion, such as None and Click, also come here and fall through to
    // rotateDrag's default, which changes nothing.
    rotateDrag(anim, touch, mainCamera);
  }
}

void AnimatedTransform::calibrate(AnimatedTransform& anim, const engine::Camera& mainCamera) {
  anim.screenRelToCurrentRatio = calibratedRatio(anim, anim.impactPoint, mainCamera);
}

// Measures by experiment: it poses the real object at progress 0, steps it forward and adds up how
// far the probed point travels on screen along the drag's axis. The object must therefore be put
// back before returning.
float AnimatedTransform::calibratedRatio(AnimatedTransform& anim, const Vector3& impactPoint,
                                         const engine::Camera& mainCamera) {
  engine::Transform* transform = anim.transform();
  const bool horizontal = anim.dragType == DragType::RotateHorizontal;
  // The probed point, in the space of the object that carries it through the motion.
  Vector3 point = transform->inverseTransformPoint(impactPoint);
  if (DEBUG_TOGGLE) {
    if (const auto* collider = anim.gameObject()->getComponent<engine::Collider>()) {
      const Vector3 nearest = collider->closestPoint(mainCamera.transform()->position());
      engine::Transform* parent = transform->parent();
      point = parent ? parent->inverseTransformPoint(nearest) : nearest;
    }
  }
  const float remembered = anim.current;
  // The point has to be in local space before this call, since impactPoint belongs to the pose the
  // object had when it was touched.
  setCurrent(anim, 0.0f, FLAG_ALL);
  Vector2 previous = dragScreenPoint(mainCamera, transform->transformPoint(point));
  float sum = 0.0f;
  int counted = 0;
  float lastSign = 1.0f;
  // Nine steps of 0.1 take progress from 0 to about 0.9, short of the end, where looping progress
  // may wrap.
  for (int step = 0; step < 9; ++step) {
    offsetCurrent(anim, 0.1f, FLAG_ALL);
    const Vector2 next = dragScreenPoint(mainCamera, transform->transformPoint(point));
    const float w = horizontal ? next.x - previous.x : next.y - previous.y;
    const float sign = engine::Mathf::sign(w);
    // The motion turned back: the probe has passed the point's extreme on screen.
    if (step > 0 && sign != lastSign) break;
    // Only the distance counts here, so the ratio is never negative; which way the finger must
    // move comes from dragRotDirection. The step that turned back is left out of the sum.
    sum += std::fabs(w);
    lastSign = sign;
    ++counted;
    previous = next;
  }
  const float screenSize = static_cast<float>(horizontal ? engine::Device::screenWidth() : engine::Device::screenHeight());
  // Nine steps of 20 pixels on a 1000 pixel wide screen give 180 / 10 / 1000 * 10 = 0.18. A
  // frameDeltaRel.x of 0.018 then changes progress by 0.018 / 0.18 = 0.1.
  const float ratio = sum / static_cast<float>(counted + 1) / screenSize * 10.0f;
  setCurrent(anim, remembered, FLAG_ALL);
  return ratio;
}

void AnimatedTransform::rotateDrag(AnimatedTransform& anim, const ExTouch& touch, const engine::Camera& mainCamera) {
  const float direction = static_cast<float>(anim.dragRotDirection);
  switch (anim.dragType) {
    case DragType::RotateHorizontal:
    case DragType::RotateVertical: {
      // A calibration that saw no motion gives no progress (never an infinite or NaN one).
      const float ratio = anim.screenRelToCurrentRatio;
      if (ratio == 0.0f || !std::isfinite(ratio)) return;
      const float rel = anim.dragType == DragType::RotateHorizontal ? touch.frameDeltaRel.x : touch.frameDeltaRel.y;
      offsetCurrent(anim, rel / ratio * direction, FLAG_ALL);
      break;
    }
    case DragType::RotateCircular: {
      // Zero degrees would make the division below meaningless, so such an object does not turn.
      if (anim.dragRotDegrees == 0) return;
      const Vector2 centre = dragScreenPoint(mainCamera, anim.transform()->position());
      // Close to the centre a tiny finger motion sweeps a huge angle, so frames inside the dead
      // zone are dropped.
      if (Vector2::distance(centre, touch.pos) < anim.deadZoneRadius) return;
      const Vector2 v = touch.pos - centre;
      // Taking this frame's motion away from v gives the finger's previous place relative to the
      // centre; the angle from u to v is what it circled this frame.
      const Vector2 u = v - touch.frameDelta;
      const float angle = Vector2::signedAngle(u, v);
      // With dragRotDegrees 360 and direction 1, circling by 90 degrees adds 90 / 360 = 0.25 to
      // progress.
      offsetCurrent(anim, angle * direction / static_cast<float>(anim.dragRotDegrees), FLAG_ALL);
      break;
    }
    default:
      break;
  }
}

void AnimatedTransform::moveDrag(AnimatedTransform& anim, const ExTouch& touch, const engine::Camera& mainCamera) {
  // The first and last keyframes define the path, so there must be at least one.
  if (!anim.timeline || anim.timeline->frames.empty()) return;
  engine::Transform* transform = anim.transform();
  const engine::Transform* parent = transform->parent();
  // Both ends are worked out anew each frame, so the path follows a parent that moves during the
  // drag.
  const Vector3 start = throughParent(parent, anim.timeline->frames.front().position);
  const Vector3 end = throughParent(parent, anim.timeline->frames.back().position);
  const Vector3 path = end - start;
  const float length = path.magnitude();
  // A line of no length has no progress along it.
  if (length == 0.0f || !std::isfinite(length)) return;
  const Vector3 direction = path.normalized();

  const engine::Ray ray = mainCamera.screenPointToRay(Vector3(touch.pos.x, touch.pos.y, 0.0f));
  const Vector3 forward = mainCamera.transform()->forward();
  // Removing the part of the view direction that lies along the path leaves a normal perpendicular
  // to the path. The plane thus contains the path's direction while facing the camera as far as
  // that allows.
  const Vector3 normal = (forward - Vector3::project(forward, direction)).normalized();
  const engine::Plane plane(normal, transform->position());
  float enter = 0.0f;
  if (!plane.raycast(ray, enter)) {
    engine::log("dragMove - raycast missed plane!");
    return;
  }
  const Vector3 hit = ray.getPoint(enter);
  // Remembers where on the object the finger took hold, so that the object does not jump to put
  // its pivot under the finger. An offset shorter than 0.00001 counts as unset and is measured
  // again next frame.
  if (anim.startOffset.sqrMagnitude() < 1e-10f) anim.startOffset = hit - transform->position();
  // On a path 4 units long, a hit 3 units from the start with an offset of 1 along the path gives
  // (3 - 1) / 4 = 0.5. Dragging past either end holds progress at 0 or 1.
  const float progress = engine::Mathf::clamp01(Vector3::dot((hit - start) - anim.startOffset, direction) / length);
  setCurrent(anim, progress, FLAG_ALL);
}
