#pragma once
// A plane: the points p with dot(normal, p) + distance == 0, normal of unit length.
#include "engine/math/ray.h"
#include "engine/math/vector3.h"

namespace engine {

struct Plane {
  Vector3 normal;
  float distance = 0.0f;

  constexpr Plane() = default;
  // The plane through inPoint facing inNormal (normalised here).
  Plane(const Vector3& inNormal, const Vector3& inPoint)
      : normal(inNormal.normalized()), distance(-Vector3::dot(normal, inPoint)) {}

  // Signed: positive on the side the normal points to.
  float getDistanceToPoint(const Vector3& point) const {
    return Vector3::dot(normal, point) + distance;
  }

  // True when the ray meets the plane ahead of its origin; enter is then the distance along the
  // ray. A ray parallel to the plane gives false and 0, one pointing away false and the negative
  // distance behind its origin.
  bool raycast(const Ray& ray, float& enter) const;
};

}  // namespace engine
