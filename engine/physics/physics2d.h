#pragma once
// Flat colliders in the world's x-y plane and the point test that finds them: what a bench that
// reads the pointer as a point on the plane needs. Apart from the 3D colliders: no 3D query
// sees these, no 2D query sees those.
#include <vector>

#include "engine/math/vector2.h"
#include "engine/object/component.h"
#include "engine/object/component_type.h"

namespace engine {

// A box of `size` about `offset`, both in its object's local x-y plane, turned and scaled with
// its object.
class BoxCollider2D : public Component {
 public:
  BoxCollider2D();
  ~BoxCollider2D() override;

  Vector2 size = Vector2(1.0f, 1.0f);
  Vector2 offset;

  // The world point's x and y lie inside the box (its edges included), whatever the state.
  bool overlapPoint(const Vector2& point) const;

  // Every 2D collider that exists, in creation order.
  static const std::vector<BoxCollider2D*>& all();

  template <class V>
  void fields(V& v) {
    v("size", size);
    v("offset", offset);
  }
};

class Physics2D {
 public:
  // The first enabled 2D collider on an active object, in creation order, whose box holds the
  // point; null for none.
  static BoxCollider2D* overlapPoint(const Vector2& point);
};

ENGINE_DECLARE_COMPONENT(BoxCollider2D)

}  // namespace engine
