#pragma once
// The geometry under the physics queries: where a ray or a swept sphere first touches a box, a
// sphere or a triangle. Every cast runs along a unit direction, so distances are world units.
// A ray that starts inside a shape does not hit it (a ray from inside a wall sees the room); a
// sphere that already overlaps a shape when its sweep starts touches it at distance 0.
#include <optional>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine::shapecast {

struct Contact {
  float distance = 0.0f;
  // The touched point on the shape's surface and the surface normal there, facing the cast.
  Vector3 point;
  Vector3 normal;
};

// A box centred on the origin with its faces along the axes.
struct BoxContact : Contact {
  // The face that was touched: its axis (0 = x, 1 = y, 2 = z) and side (+1 or -1).
  int faceAxis = 0;
  int faceSide = 1;
};

struct TriangleContact : Contact {
  // Barycentric weights of the touched point for the triangle's second and third corners.
  float u = 0.0f;
  float v = 0.0f;
};

std::optional<BoxContact> rayBox(const Vector3& origin, const Vector3& direction,
                                 const Vector3& halfExtents, float maxDistance);
std::optional<Contact> raySphere(const Vector3& origin, const Vector3& direction,
                                 const Vector3& center, float radius, float maxDistance);
// Both sides of the triangle are hit.
std::optional<TriangleContact> rayTriangle(const Vector3& origin, const Vector3& direction,
                                           const Vector3& a, const Vector3& b, const Vector3& c,
                                           float maxDistance);

std::optional<BoxContact> sphereCastBox(const Vector3& origin, const Vector3& direction,
                                        float radius, const Vector3& halfExtents,
                                        float maxDistance);
std::optional<Contact> sphereCastSphere(const Vector3& origin, const Vector3& direction,
                                        float radius, const Vector3& center, float sphereRadius,
                                        float maxDistance);
std::optional<TriangleContact> sphereCastTriangle(const Vector3& origin,
                                                  const Vector3& direction, float radius,
                                                  const Vector3& a, const Vector3& b,
                                                  const Vector3& c, float maxDistance);

// The point of the box (centred on the origin) nearest to p; p itself when inside.
Vector3 closestPointOnBox(const Vector3& p, const Vector3& halfExtents);
Vector3 closestPointOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b,
                               const Vector3& c);

// Where a point on a face of a box lies on that face, (0, 0) to (1, 1): faces across x use
// (z, y), faces across y use (x, z), faces across z use (x, y), each running from the negative
// to the positive end of its axis.
Vector2 boxFaceCoordinate(const Vector3& point, const Vector3& halfExtents, int faceAxis);

}  // namespace engine::shapecast
