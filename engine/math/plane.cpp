#include "engine/math/plane.h"

#include "engine/math/mathf.h"

namespace engine {

bool Plane::raycast(const Ray& ray, float& enter) const {
  float along = Vector3::dot(ray.direction, normal);
  float toPlane = -Vector3::dot(ray.origin, normal) - distance;
  if (Mathf::approximately(along, 0.0f)) {
    enter = 0.0f;
    return false;
  }
  enter = toPlane / along;
  return enter > 0.0f;
}

}  // namespace engine
