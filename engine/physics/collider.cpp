#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/math/quaternion.h"
#include "engine/object/game_object.h"
#include "engine/physics/shape_cast.h"
#include "engine/render/renderer.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(BoxCollider)
ENGINE_DEFINE_COMPONENT(SphereCollider)
ENGINE_DEFINE_COMPONENT(MeshCollider)

namespace {

std::vector<Collider*>& colliders() {
  // Never destroyed: objects may outlive static destruction.
  static auto* colliders = new std::vector<Collider*>();
  return *colliders;
}

Vector3 absolute(const Vector3& v) {
  return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z));
}

// A box turned by `rotation` around `center`.
struct OrientedBox {
  Vector3 center;
  Quaternion rotation;
  Vector3 halfExtents;
};

// The world box of an object-space box on a transform (turned and scaled, never sheared).
OrientedBox orientedBoxOf(const Transform& transform, const Bounds& local) {
  return OrientedBox{transform.transformPoint(local.center), transform.rotation(),
                     absolute(Vector3::scale(local.extents, transform.lossyScale()))};
}

// A cast against the box, done in the box's own axes.
std::optional<RaycastHit> castOrientedBox(const Ray& ray, float radius, const OrientedBox& box,
                                          float maxDistance) {
  Quaternion toBox = Quaternion::inverse(box.rotation);
  Vector3 origin = toBox * (ray.origin - box.center);
  Vector3 direction = toBox * ray.direction;
  std::optional<shapecast::BoxContact> contact =
      radius > 0.0f
          ? shapecast::sphereCastBox(origin, direction, radius, box.halfExtents, maxDistance)
          : shapecast::rayBox(origin, direction, box.halfExtents, maxDistance);
  if (!contact) return std::nullopt;
  RaycastHit hit;
  hit.distance = contact->distance;
  hit.point = box.center + box.rotation * contact->point;
  hit.normal = box.rotation * contact->normal;
  hit.textureCoord =
      shapecast::boxFaceCoordinate(contact->point, box.halfExtents, contact->faceAxis);
  return hit;
}

Vector3 closestOnOrientedBox(const Vector3& position, const OrientedBox& box) {
  Vector3 local = Quaternion::inverse(box.rotation) * (position - box.center);
  return box.center + box.rotation * shapecast::closestPointOnBox(local, box.halfExtents);
}

}  // namespace

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

Collider::Collider() { colliders().push_back(this); }

Collider::~Collider() { std::erase(colliders(), this); }

const std::vector<Collider*>& Collider::all() { return colliders(); }

bool Collider::raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  std::optional<RaycastHit> found = cast(ray, 0.0f, maxDistance);
  if (!found) return false;
  hit = *found;
  return true;
}

void BoxCollider::awake() {
  if (size_.value) return;
  const Renderer* renderer = getComponent<Renderer>();
  Bounds fitted = renderer ? renderer->localBounds() : Bounds(Vector3::zero, Vector3::one);
  center = fitted.center;
  size_.value = fitted.size();
}

Bounds BoxCollider::bounds() const {
  return Bounds(center, size()).transformed(transform()->localToWorldMatrix());
}

Vector3 BoxCollider::closestPoint(const Vector3& position) const {
  return closestOnOrientedBox(position, orientedBoxOf(*transform(), Bounds(center, size())));
}

std::optional<RaycastHit> BoxCollider::cast(const Ray& ray, float radius,
                                            float maxDistance) const {
  std::optional<RaycastHit> hit = castOrientedBox(
      ray, radius, orientedBoxOf(*transform(), Bounds(center, size())), maxDistance);
  if (hit) hit->collider = const_cast<BoxCollider*>(this);
  return hit;
}

Vector3 SphereCollider::worldCenter() const { return transform()->transformPoint(center); }

float SphereCollider::worldRadius() const {
  Vector3 scale = absolute(transform()->lossyScale());
  return radius * std::fmax(scale.x, std::fmax(scale.y, scale.z));
}

Bounds SphereCollider::bounds() const {
  float r = worldRadius();
  return Bounds(worldCenter(), Vector3(r, r, r) * 2.0f);
}

Vector3 SphereCollider::closestPoint(const Vector3& position) const {
  Vector3 c = worldCenter();
  float r = worldRadius();
  Vector3 offset = position - c;
  float distance = offset.magnitude();
  return distance <= r ? position : c + offset * (r / distance);
}

std::optional<RaycastHit> SphereCollider::cast(const Ray& ray, float castRadius,
                                               float maxDistance) const {
  Vector3 c = worldCenter();
  float r = worldRadius();
  std::optional<shapecast::Contact> contact =
      castRadius > 0.0f
          ? shapecast::sphereCastSphere(ray.origin, ray.direction, castRadius, c, r, maxDistance)
          : shapecast::raySphere(ray.origin, ray.direction, c, r, maxDistance);
  if (!contact) return std::nullopt;
  RaycastHit hit;
  hit.distance = contact->distance;
  hit.point = contact->point;
  hit.normal = contact->normal;
  hit.collider = const_cast<SphereCollider*>(this);
  return hit;
}

void MeshCollider::awake() {
  if (sharedMesh) return;
  if (const MeshFilter* filter = getComponent<MeshFilter>()) sharedMesh = filter->sharedMesh;
}

Bounds MeshCollider::bounds() const {
  Bounds local = sharedMesh ? sharedMesh->bounds() : Bounds();
  return local.transformed(transform()->localToWorldMatrix());
}

Vector3 MeshCollider::closestPoint(const Vector3& position) const {
  return closestOnOrientedBox(
      position, orientedBoxOf(*transform(), sharedMesh ? sharedMesh->bounds() : Bounds()));
}

std::optional<RaycastHit> MeshCollider::cast(const Ray& ray, float radius,
                                             float maxDistance) const {
  if (!sharedMesh) return std::nullopt;
  std::vector<int> triangles = sharedMesh->triangles();
  const std::vector<Vector3>& vertices = sharedMesh->vertices;
  std::optional<RaycastHit> best;
  if (triangles.empty()) {
    best = castOrientedBox(ray, radius, orientedBoxOf(*transform(), sharedMesh->bounds()),
                           maxDistance);
  } else {
    Matrix4x4 toWorld = transform()->localToWorldMatrix();
    const std::vector<Vector2>& uv = sharedMesh->uv;
    float reach = maxDistance;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
      int ia = triangles[t];
      int ib = triangles[t + 1];
      int ic = triangles[t + 2];
      int count = static_cast<int>(vertices.size());
      if (ia < 0 || ib < 0 || ic < 0 || ia >= count || ib >= count || ic >= count) continue;
      Vector3 a = toWorld.multiplyPoint3x4(vertices[static_cast<size_t>(ia)]);
      Vector3 b = toWorld.multiplyPoint3x4(vertices[static_cast<size_t>(ib)]);
      Vector3 c = toWorld.multiplyPoint3x4(vertices[static_cast<size_t>(ic)]);
      std::optional<shapecast::TriangleContact> contact =
          radius > 0.0f
              ? shapecast::sphereCastTriangle(ray.origin, ray.direction, radius, a, b, c, reach)
              : shapecast::rayTriangle(ray.origin, ray.direction, a, b, c, reach);
      if (!contact || (best && contact->distance >= best->distance)) continue;
      RaycastHit hit;
      hit.distance = contact->distance;
      hit.point = contact->point;
      hit.normal = contact->normal;
      hit.triangleIndex = static_cast<int>(t / 3);
      if (uv.size() == vertices.size()) {
        float w = 1.0f - contact->u - contact->v;
        hit.textureCoord = uv[static_cast<size_t>(ia)] * w +
                           uv[static_cast<size_t>(ib)] * contact->u +
                           uv[static_cast<size_t>(ic)] * contact->v;
      }
      best = hit;
      reach = hit.distance;
    }
  }
  if (best) best->collider = const_cast<MeshCollider*>(this);
  return best;
}

}  // namespace engine
