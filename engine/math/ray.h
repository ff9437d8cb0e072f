#pragma once
// A half-line from an origin along a unit direction.
#include "engine/math/vector3.h"

namespace engine {

struct Ray {
  Vector3 origin;
  Vector3 direction;

  constexpr Ray() = default;
  // The direction is normalised (zero stays zero).
  Ray(const Vector3& origin, const Vector3& direction)
      : origin(origin), direction(direction.normalized()) {}

  Vector3 getPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
