#pragma once
// An axis-aligned box by its centre and half size (renderer and collider bounds).
#include "engine/math/matrix4x4.h"
#include "engine/math/ray.h"
#include "engine/math/vector3.h"

namespace engine {

struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  constexpr Bounds(const Vector3& center, const Vector3& size)
      : center(center), extents(size.x * 0.5f, size.y * 0.5f, size.z * 0.5f) {}

  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  void setMinMax(const Vector3& min, const Vector3& max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
  }

  // Grows the box just enough to hold the point or the other box.
  void encapsulate(const Vector3& point) {
    setMinMax(Vector3::min(min(), point), Vector3::max(max(), point));
  }
  void encapsulate(const Bounds& other) {
    encapsulate(other.center - other.extents);
    encapsulate(other.center + other.extents);
  }

  // The faces belong to the box.
  bool contains(const Vector3& point) const;
  // The point itself when inside, else the nearest point of the box's surface.
  Vector3 closestPoint(const Vector3& point) const;
  // True when the ray meets the box; distance is then how far along the ray it enters (0 when
  // the origin is inside).
  bool intersectRay(const Ray& ray, float& distance) const;
  bool intersectRay(const Ray& ray) const {
    float distance = 0.0f;
    return intersectRay(ray, distance);
  }

  // The axis-aligned box around this one after the transform (a local box taken to world space).
  Bounds transformed(const Matrix4x4& m) const;
};

// Exact comparison of centre and extents.
inline bool operator==(const Bounds& a, const Bounds& b) {
  return a.center.equals(b.center) && a.extents.equals(b.extents);
}

}  // namespace engine
