#pragma once
// The records the room's gesture handling fills: the current interaction with its touches, the
// two-finger pinch, one ray hit on a touch target, and the order of hits (nearest first).
#include <optional>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/collider.h"
#include "framework/touch/ex_touch.h"
#include "framework/touch/touch_target.h"

// A two-finger zoom-out of the room camera, from the pose it began at back to the previous
// zoom level's pose.
struct Pinch {
  float startRelDistance = 0.0f;
  engine::Vector3 startPos;
  engine::Quaternion startRot;
  engine::Vector3 endPos;
  engine::Quaternion endRot;
  // 0 to 1: how far the camera has moved from start to end.
  float t = 0.0f;
};

// The room's state of the current gesture, from its first finger down until its last record
// is gone.
struct TouchInteraction {
  // The gesture's first touch did not begin over UI; an invalid gesture is tracked, not acted on.
  bool valid = false;
  // The list TouchInput::query updates.
  std::vector<ExTouchRef> touches;
  ExTouchRef firstTouch;
  ExTouchRef secondTouch;
  // Taken during this gesture, so no later touch takes their place.
  bool firstTouchUsed = false;
  bool secondTouchUsed = false;
  bool multitouch = false;
  std::optional<Pinch> pinch;  // the running pinch
  bool triedDownClick = false;
  bool downClickSuccess = false;
};

struct TouchTargetHit {
  engine::Ref<TouchTarget> tt;
  engine::RaycastHit hit;
  // From the ray's origin: the sort key.
  float distance = 0.0f;
};

class TTHitComparer {
 public:
  // Negative when `a` is nearer, 0 when equally far, positive when farther.
  int compare(const TouchTargetHit& a, const TouchTargetHit& b) const {
    if (a.distance < b.distance) return -1;
    if (a.distance > b.distance) return 1;
    return 0;
  }
  // Nearest first; hits at equal distance keep the order the physics query gave them, so every
  // device orders them alike.
  void sort(std::vector<TouchTargetHit>& hits) const;
};
