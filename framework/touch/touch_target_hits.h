#pragma once
// The hit query under a finger: a ray or a sphere cast into a fixed buffer of 100 physics hits
// (hits beyond it are lost), each hit collider led back to its touch target through the
// TTCollider links on its object, and the targets sorted nearest first. The room keeps one
// instance, so the buffer, the result list and the comparer are reused by every query.
#include <array>
#include <vector>

#include "engine/math/ray.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "framework/touch/touch_records.h"

class TouchTargetHits {
 public:
  static constexpr int MAX_HITS = 100;

  // The ray from the camera through a screen point, its origin moved back by half a unit so
  // that colliders at or just before the camera are hit.
  static engine::Ray rayThrough(const engine::Camera& camera, const engine::Vector2& screenPos);

  // The layers of the mask (all by default) and trigger colliders too, of unlimited length. The
  // result is this object's own list: the next query overwrites it.
  const std::vector<TouchTargetHit>& query(const engine::Ray& ray, bool sphereCast, float radius, int layerMask = -1);
  const std::vector<TouchTargetHit>& hits() const { return hits_; }

 private:
  std::array<engine::RaycastHit, MAX_HITS> buffer_;
  std::vector<TouchTargetHit> hits_;
  TTHitComparer comparer_;
};
