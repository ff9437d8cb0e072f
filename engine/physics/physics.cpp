#include "engine/physics/physics.h"

#include <algorithm>

#include "engine/object/game_object.h"

namespace engine {

namespace {

// The layer first: it is one look-up, the activation a walk up the hierarchy.
bool takesPart(const Collider& collider, int layerMask) {
  int layer = collider.gameObject()->layer();
  if (layer < 0 || layer >= 32 || (static_cast<unsigned>(layerMask) >> layer & 1u) == 0) return false;
  return collider.isActiveAndEnabled();
}

std::vector<RaycastHit> castAll(const Ray& ray, float radius, float maxDistance, int layerMask) {
  std::vector<RaycastHit> hits;
  if (ray.direction.sqrMagnitude() == 0.0f || maxDistance < 0.0f) return hits;
  for (Collider* collider : Collider::all()) {
    if (!takesPart(*collider, layerMask)) continue;
    if (auto hit = collider->cast(ray, radius, maxDistance)) hits.push_back(*hit);
  }
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance < b.distance;
  });
  return hits;
}

int copyNearest(const std::vector<RaycastHit>& hits, std::span<RaycastHit> results) {
  size_t count = std::min(hits.size(), results.size());
  std::copy_n(hits.begin(), count, results.begin());
  return static_cast<int>(count);
}

bool nearest(const std::vector<RaycastHit>& hits, RaycastHit& hit) {
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

}  // namespace

bool Physics::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  return nearest(castAll(ray, 0.0f, maxDistance, layerMask), hit);
}

std::vector<RaycastHit> Physics::raycastAll(const Ray& ray, float maxDistance, int layerMask) {
  return castAll(ray, 0.0f, maxDistance, layerMask);
}

int Physics::raycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance,
                             int layerMask) {
  return copyNearest(castAll(ray, 0.0f, maxDistance, layerMask), results);
}

bool Physics::sphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance,
                         int layerMask) {
  return nearest(castAll(ray, radius, maxDistance, layerMask), hit);
}

std::vector<RaycastHit> Physics::sphereCastAll(const Ray& ray, float radius, float maxDistance,
                                               int layerMask) {
  return castAll(ray, radius, maxDistance, layerMask);
}

int Physics::sphereCastNonAlloc(const Ray& ray, float radius, std::span<RaycastHit> results,
                                float maxDistance, int layerMask) {
  return copyNearest(castAll(ray, radius, maxDistance, layerMask), results);
}

}  // namespace engine
