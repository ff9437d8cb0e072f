#pragma once
// Queries against every collider that takes part (enabled, on an object active in the
// hierarchy) and whose layer is in the mask. Results come nearest first; colliders hit at the
// same distance keep their creation order.
#include <span>
#include <vector>

#include "engine/math/mathf.h"
#include "engine/math/ray.h"
#include "engine/physics/collider.h"

namespace engine {

class Physics {
 public:
  static constexpr int AllLayers = -1;
  // Every layer but "Ignore Raycast".
  static constexpr int DefaultRaycastLayers = ~(1 << 2);

  // The nearest hit.
  static bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                      int layerMask = DefaultRaycastLayers);
  static std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                            int layerMask = DefaultRaycastLayers);
  // The nearest hits that fit into `results`; returns how many were written.
  static int raycastNonAlloc(const Ray& ray, std::span<RaycastHit> results,
                             float maxDistance = Mathf::Infinity,
                             int layerMask = DefaultRaycastLayers);

  // A sphere of `radius` swept along the ray; colliders it overlaps at the start are hit at
  // distance 0.
  static bool sphereCast(const Ray& ray, float radius, RaycastHit& hit,
                         float maxDistance = Mathf::Infinity,
                         int layerMask = DefaultRaycastLayers);
  static std::vector<RaycastHit> sphereCastAll(const Ray& ray, float radius,
                                               float maxDistance = Mathf::Infinity,
                                               int layerMask = DefaultRaycastLayers);
  static int sphereCastNonAlloc(const Ray& ray, float radius, std::span<RaycastHit> results,
                                float maxDistance = Mathf::Infinity,
                                int layerMask = DefaultRaycastLayers);

  // The point of the collider nearest to `point`.
  static Vector3 closestPoint(const Vector3& point, const Collider& collider) {
    return collider.closestPoint(point);
  }
};

}  // namespace engine
