#include "engine/math/bounds.h"

#include <cmath>
#include <utility>

#include "engine/math/mathf.h"

namespace engine {

bool Bounds::contains(const Vector3& point) const {
  Vector3 lo = min();
  Vector3 hi = max();
  return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y &&
         point.z >= lo.z && point.z <= hi.z;
}

Vector3 Bounds::closestPoint(const Vector3& point) const {
  Vector3 lo = min();
  Vector3 hi = max();
  return Vector3(Mathf::clamp(point.x, lo.x, hi.x), Mathf::clamp(point.y, lo.y, hi.y),
                 Mathf::clamp(point.z, lo.z, hi.z));
}

bool Bounds::intersectRay(const Ray& ray, float& distance) const {
  // Slabs: the ray is inside the box between the largest entry and the smallest exit of the
  // three pairs of parallel faces.
  Vector3 lo = min();
  Vector3 hi = max();
  float enter = -Mathf::Infinity;
  float exit = Mathf::Infinity;
  for (int axis = 0; axis < 3; ++axis) {
    float origin = ray.origin[axis];
    float direction = ray.direction[axis];
    if (direction == 0.0f) {
      if (origin < lo[axis] || origin > hi[axis]) return false;
      continue;
    }
    float t0 = (lo[axis] - origin) / direction;
    float t1 = (hi[axis] - origin) / direction;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::fmax(enter, t0);
    exit = std::fmin(exit, t1);
  }
  if (exit < enter || exit < 0.0f) return false;
  distance = std::fmax(enter, 0.0f);
  return true;
}

Bounds Bounds::transformed(const Matrix4x4& m) const {
  // The new half size along each world axis is the sum of the absolute contributions of the
  // three local half axes.
  Vector3 c = m.multiplyPoint3x4(center);
  Vector3 e;
  for (int row = 0; row < 3; ++row) {
    e[row] = std::fabs(m.m(row, 0)) * extents.x + std::fabs(m.m(row, 1)) * extents.y +
             std::fabs(m.m(row, 2)) * extents.z;
  }
  Bounds result;
  result.center = c;
  result.extents = e;
  return result;
}

}  // namespace engine
