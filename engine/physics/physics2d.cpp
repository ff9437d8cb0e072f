#include "engine/physics/physics2d.h"

#include <algorithm>
#include <cmath>

#include "engine/object/game_object.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(BoxCollider2D)

namespace {

std::vector<BoxCollider2D*>& colliders2D() {
  // Never destroyed: objects may outlive static destruction.
  static auto* list = new std::vector<BoxCollider2D*>();
  return *list;
}

}  // namespace

BoxCollider2D::BoxCollider2D() { colliders2D().push_back(this); }

BoxCollider2D::~BoxCollider2D() { std::erase(colliders2D(), this); }

const std::vector<BoxCollider2D*>& BoxCollider2D::all() { return colliders2D(); }

bool BoxCollider2D::overlapPoint(const Vector2& point) const {
  // The point on the object's own plane, so depth never decides.
  const Vector3 local = transform()->inverseTransformPoint(Vector3(point.x, point.y, transform()->position().z));
  return std::fabs(local.x - offset.x) <= size.x / 2.0f && std::fabs(local.y - offset.y) <= size.y / 2.0f;
}

BoxCollider2D* Physics2D::overlapPoint(const Vector2& point) {
  for (BoxCollider2D* collider : BoxCollider2D::all()) {
    if (collider->isActiveAndEnabled() && collider->overlapPoint(point)) return collider;
  }
  return nullptr;
}

}  // namespace engine
