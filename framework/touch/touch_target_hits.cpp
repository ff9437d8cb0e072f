// The hit query under a finger.
#include "framework/touch/touch_target_hits.h"

#include "engine/math/mathf.h"
#include "engine/object/game_object.h"
#include "engine/physics/physics.h"

engine::Ray TouchTargetHits::rayThrough(const engine::Camera& camera, const engine::Vector2& screenPos) {
  engine::Ray ray = camera.screenPointToRay(engine::Vector3(screenPos.x, screenPos.y, 0.0f));
  ray.origin = ray.origin - ray.direction * 0.5f;
  return ray;
}

const std::vector<TouchTargetHit>& TouchTargetHits::query(const engine::Ray& ray, bool sphereCast, float radius,
                                                          int layerMask) {
  const float length = engine::Mathf::Infinity;
  const int count = sphereCast ? engine::Physics::sphereCastNonAlloc(ray, radius, buffer_, length, layerMask)
                               : engine::Physics::raycastNonAlloc(ray, buffer_, length, layerMask);
  hits_.clear();
  for (int i = 0; i < count; ++i) {
    const engine::RaycastHit& hit = buffer_[static_cast<std::size_t>(i)];
    if (!hit.collider) continue;
    for (TTCollider* link : hit.collider->gameObject()->getComponents<TTCollider>()) {
      if (link->col.get() == hit.collider) {
        hits_.push_back(TouchTargetHit{link->tt, hit, hit.distance});
        break;
      }
    }
  }
  comparer_.sort(hits_);
  return hits_;
}
