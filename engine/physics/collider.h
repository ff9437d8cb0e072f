#pragma once
// Colliders: the shapes the physics queries see. A collider takes part while it is enabled and
// its object is active in the hierarchy; its object's layer decides which masks see it. The
// trigger flag is kept as scene data; the game's casts see trigger colliders too.
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/ray.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/object/component.h"
#include "engine/object/component_type.h"
#include "engine/render/mesh.h"

namespace engine {

class Collider;

struct RaycastHit {
  // Where the cast touched the collider's surface and the surface's normal there.
  Vector3 point;
  Vector3 normal;
  // Along the cast from its origin (for a sphere cast: how far its centre travelled).
  float distance = 0.0f;
  // On a box: where on the touched face, (0, 0) to (1, 1); on a mesh with texture coordinates:
  // the mesh's coordinate at the point; else (0, 0).
  Vector2 textureCoord;
  // On a mesh: the touched triangle's number; else -1.
  int triangleIndex = -1;
  Collider* collider = nullptr;

  Transform* transform() const;
};

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger = false;

  // The box around the collider's shape, in world space.
  virtual Bounds bounds() const = 0;
  // The point of the collider's shape nearest to `position` (the position itself when inside).
  virtual Vector3 closestPoint(const Vector3& position) const = 0;

  // The first touch of a ray (radius 0) or a swept sphere with this collider alone, whatever
  // its layer or state.
  virtual std::optional<RaycastHit> cast(const Ray& ray, float radius,
                                         float maxDistance) const = 0;
  bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

  // Every collider that exists, in creation order.
  static const std::vector<Collider*>& all();

  template <class V>
  void fields(V& v) {
    v("isTrigger", isTrigger);
  }
};

namespace detail {
// A value a scene or code may leave out, so that the component chooses it when it wakes.
template <class T>
struct GivenValue {
  std::optional<T> value;
};
}  // namespace detail

template <class T>
struct FieldTraits<detail::GivenValue<T>> {
  static void write(nlohmann::json& out, detail::GivenValue<T>& given,
                    FieldWriteContext& context) {
    if (given.value) {
      FieldTraits<T>::write(out, *given.value, context);
    } else {
      out = nullptr;
    }
  }
  static void read(const nlohmann::json& in, detail::GivenValue<T>& given,
                   FieldReadContext& context) {
    given.value.reset();
    if (in.is_null()) return;
    T value{};
    FieldTraits<T>::read(in, value, context);
    given.value = value;
  }
  static void remap(detail::GivenValue<T>&, const ObjectRemap&) {}
};

// A box around `center` (object space) of `size`, turned and scaled with its object. A box
// whose size is not given fits itself, when it wakes, to the box of the renderer on its object
// (a unit box without one).
class BoxCollider : public Collider {
 public:
  Vector3 center;

  Vector3 size() const { return size_.value.value_or(Vector3::one); }
  void setSize(const Vector3& size) { size_.value = size; }

  Bounds bounds() const override;
  Vector3 closestPoint(const Vector3& position) const override;
  std::optional<RaycastHit> cast(const Ray& ray, float radius, float maxDistance) const override;

  template <class V>
  void fields(V& v) {
    Collider::fields(v);
    v("center", center);
    v("size", size_);
  }

 protected:
  void awake() override;

 private:
  detail::GivenValue<Vector3> size_;
};

// A sphere around `center` (object space); its radius grows with the largest scale axis.
class SphereCollider : public Collider {
 public:
  Vector3 center;
  float radius = 0.5f;

  Bounds bounds() const override;
  Vector3 closestPoint(const Vector3& position) const override;
  std::optional<RaycastHit> cast(const Ray& ray, float radius, float maxDistance) const override;

  template <class V>
  void fields(V& v) {
    Collider::fields(v);
    v("center", center);
    v("radius", radius);
  }

 private:
  Vector3 worldCenter() const;
  float worldRadius() const;
};

// The triangles of a mesh (the MeshFilter's mesh when none is given); a mesh without triangles
// collides as its box. The nearest point is taken on the box.
class MeshCollider : public Collider {
 public:
  std::shared_ptr<Mesh> sharedMesh;

  Bounds bounds() const override;
  Vector3 closestPoint(const Vector3& position) const override;
  std::optional<RaycastHit> cast(const Ray& ray, float radius, float maxDistance) const override;

  template <class V>
  void fields(V& v) {
    Collider::fields(v);
    v("sharedMesh", sharedMesh);
  }

 protected:
  void awake() override;
};

ENGINE_DECLARE_COMPONENT(BoxCollider)
ENGINE_DECLARE_COMPONENT(SphereCollider)
ENGINE_DECLARE_COMPONENT(MeshCollider)

}  // namespace engine
