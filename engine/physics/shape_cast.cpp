#include "engine/physics/shape_cast.h"

#include <cmath>
#include <utility>

namespace engine::shapecast {

namespace {

// Below this a direction component counts as parallel to a face or an axis.
constexpr float kParallel = 1e-8f;

// Smallest t >= 0 at which |m + t d| = r, for a start outside the sphere (|m| > r).
std::optional<float> enterSphere(const Vector3& m, const Vector3& d, float r) {
  float b = Vector3::dot(m, d);
  float c = Vector3::dot(m, m) - r * r;
  if (c <= 0.0f || b > 0.0f) return std::nullopt;
  float discriminant = b * b - c;
  if (discriminant < 0.0f) return std::nullopt;
  return -b - std::sqrt(discriminant);
}

// Where a sphere of radius r moving from o along d first touches the side of the cylinder
// around the segment a-b (its ends are left to the spheres at a and b).
std::optional<Contact> sweepCylinder(const Vector3& o, const Vector3& d, float r,
                                     const Vector3& a, const Vector3& b, float maxDistance) {
  Vector3 axis = b - a;
  float length = axis.magnitude();
  if (length <= 0.0f) return std::nullopt;
  Vector3 u = axis / length;
  Vector3 m = o - a;
  Vector3 dp = d - u * Vector3::dot(d, u);
  Vector3 mp = m - u * Vector3::dot(m, u);
  float qa = Vector3::dot(dp, dp);
  if (qa < kParallel) return std::nullopt;
  float qb = Vector3::dot(mp, dp);
  float qc = Vector3::dot(mp, mp) - r * r;
  if (qc <= 0.0f || qb > 0.0f) return std::nullopt;
  float discriminant = qb * qb - qa * qc;
  if (discriminant < 0.0f) return std::nullopt;
  float t = (-qb - std::sqrt(discriminant)) / qa;
  if (t > maxDistance) return std::nullopt;
  Vector3 center = o + d * t;
  float s = Vector3::dot(center - a, u);
  if (s < 0.0f || s > length) return std::nullopt;
  Vector3 onAxis = a + u * s;
  Vector3 normal = (center - onAxis).normalized();
  return Contact{t, onAxis, normal};
}

std::optional<Contact> sweepPointSphere(const Vector3& o, const Vector3& d, float r,
                                        const Vector3& corner, float maxDistance) {
  std::optional<float> t = enterSphere(o - corner, d, r);
  if (!t || *t > maxDistance) return std::nullopt;
  Vector3 normal = (o + d * *t - corner).normalized();
  return Contact{*t, corner, normal};
}

void keepNearest(std::optional<Contact>& best, const std::optional<Contact>& candidate) {
  if (candidate && (!best || candidate->distance < best->distance)) best = candidate;
}

// Barycentric weights (of b and c) of a point in the triangle's plane.
void barycentric(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c, float& u,
                 float& v) {
  Vector3 e0 = b - a;
  Vector3 e1 = c - a;
  Vector3 ep = p - a;
  float d00 = Vector3::dot(e0, e0);
  float d01 = Vector3::dot(e0, e1);
  float d11 = Vector3::dot(e1, e1);
  float d20 = Vector3::dot(ep, e0);
  float d21 = Vector3::dot(ep, e1);
  float denominator = d00 * d11 - d01 * d01;
  if (denominator == 0.0f) {
    u = v = 0.0f;
    return;
  }
  u = (d11 * d20 - d01 * d21) / denominator;
  v = (d00 * d21 - d01 * d20) / denominator;
}

// Whether the ray meets the box grown by `radius` on every side within [0, maxDistance]: the box
// rounded by the radius lies inside it, so a sphere whose centre misses it touches nothing. Most
// boxes of a query are missed, and this slab test spares them the faces, edges and corners. The
// grown box is a little larger still, so rounding never rejects a sweep the full test would find.
bool reachesGrownBox(const Vector3& origin, const Vector3& direction, float radius, const Vector3& halfExtents,
                     float maxDistance) {
  float enter = 0.0f;
  float exit = maxDistance;
  for (int i = 0; i < 3; ++i) {
    const float e = (halfExtents[i] + radius) * 1.0001f + 1e-5f;
    const float o = origin[i];
    if (direction[i] == 0.0f) {
      if (o < -e || o > e) return false;
      continue;
    }
    float t0 = (-e - o) / direction[i];
    float t1 = (e - o) / direction[i];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::fmax(enter, t0);
    exit = std::fmin(exit, t1);
    if (enter > exit) return false;
  }
  return true;
}

int largestAxis(const Vector3& v) {
  float ax = std::fabs(v.x);
  float ay = std::fabs(v.y);
  float az = std::fabs(v.z);
  if (ax >= ay && ax >= az) return 0;
  return ay >= az ? 1 : 2;
}

}  // namespace

std::optional<BoxContact> rayBox(const Vector3& origin, const Vector3& direction,
                                 const Vector3& halfExtents, float maxDistance) {
  float enter = -Mathf::Infinity;
  float exit = Mathf::Infinity;
  int enterAxis = -1;
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    float o = origin[i];
    float e = halfExtents[i];
    if (o < -e || o > e) inside = false;
    if (std::fabs(direction[i]) < kParallel) {
      if (o < -e || o > e) return std::nullopt;
      continue;
    }
    float t0 = (-e - o) / direction[i];
    float t1 = (e - o) / direction[i];
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) {
      enter = t0;
      enterAxis = i;
    }
    if (t1 < exit) exit = t1;
  }
  if (inside || enterAxis < 0 || enter > exit || enter < 0.0f || enter > maxDistance) {
    return std::nullopt;
  }
  BoxContact contact;
  contact.distance = enter;
  contact.point = origin + direction * enter;
  contact.faceAxis = enterAxis;
  contact.faceSide = direction[enterAxis] > 0.0f ? -1 : 1;
  contact.point[enterAxis] = halfExtents[enterAxis] * static_cast<float>(contact.faceSide);
  contact.normal[enterAxis] = static_cast<float>(contact.faceSide);
  return contact;
}

std::optional<Contact> raySphere(const Vector3& origin, const Vector3& direction,
                                 const Vector3& center, float radius, float maxDistance) {
  std::optional<float> t = enterSphere(origin - center, direction, radius);
  if (!t || *t > maxDistance) return std::nullopt;
  Vector3 point = origin + direction * *t;
  return Contact{*t, point, (point - center).normalized()};
}

std::optional<TriangleContact> rayTriangle(const Vector3& origin, const Vector3& direction,
                                           const Vector3& a, const Vector3& b, const Vector3& c,
                                           float maxDistance) {
  Vector3 e1 = b - a;
  Vector3 e2 = c - a;
  Vector3 p = Vector3::cross(direction, e2);
  float determinant = Vector3::dot(e1, p);
  if (std::fabs(determinant) < kParallel) return std::nullopt;
  float inverse = 1.0f / determinant;
  Vector3 s = origin - a;
  float u = Vector3::dot(s, p) * inverse;
  if (u < 0.0f || u > 1.0f) return std::nullopt;
  Vector3 q = Vector3::cross(s, e1);
  float v = Vector3::dot(direction, q) * inverse;
  if (v < 0.0f || u + v > 1.0f) return std::nullopt;
  float t = Vector3::dot(e2, q) * inverse;
  if (t < 0.0f || t > maxDistance) return std::nullopt;
  Vector3 normal = Vector3::cross(e1, e2).normalized();
  if (Vector3::dot(normal, direction) > 0.0f) normal = -normal;
  TriangleContact contact;
  contact.distance = t;
  contact.point = origin + direction * t;
  contact.normal = normal;
  contact.u = u;
  contact.v = v;
  return contact;
}

std::optional<BoxContact> sphereCastBox(const Vector3& origin, const Vector3& direction,
                                        float radius, const Vector3& halfExtents,
                                        float maxDistance) {
  Vector3 nearest = closestPointOnBox(origin, halfExtents);
  if ((nearest - origin).sqrMagnitude() <= radius * radius) {
    BoxContact contact;
    contact.point = nearest;
    contact.normal = -direction;
    contact.faceAxis = largestAxis(direction);
    contact.faceSide = direction[contact.faceAxis] > 0.0f ? -1 : 1;
    return contact;
  }
  if (!reachesGrownBox(origin, direction, radius, halfExtents, maxDistance)) return std::nullopt;
  std::optional<Contact> best;
  int bestAxis = -1;
  // Faces: the sphere's centre meets the face pushed out by the radius.
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(direction[i]) < kParallel) continue;
    float side = direction[i] > 0.0f ? -1.0f : 1.0f;
    float plane = side * (halfExtents[i] + radius);
    if (origin[i] * side <= halfExtents[i] + radius) continue;
    float t = (plane - origin[i]) / direction[i];
    if (t < 0.0f || t > maxDistance) continue;
    Vector3 center = origin + direction * t;
    int j = (i + 1) % 3;
    int k = (i + 2) % 3;
    if (std::fabs(center[j]) > halfExtents[j] || std::fabs(center[k]) > halfExtents[k]) continue;
    if (!best || t < best->distance) {
      Vector3 point = center;
      point[i] = side * halfExtents[i];
      Vector3 normal;
      normal[i] = side;
      best = Contact{t, point, normal};
      bestAxis = i;
    }
  }
  // Edges and corners: the rounded parts of the box grown by the radius. The grown box is convex
  // and a face is only met moving inwards, so a face contact is the first: the rounded parts can
  // only be met later, and a cast through many boxes (a finger over ink splats) skips them.
  const bool faceMet = best.has_value();
  for (int axis = 0; axis < 3 && !faceMet; ++axis) {
    int j = (axis + 1) % 3;
    int k = (axis + 2) % 3;
    for (int sj = -1; sj <= 1; sj += 2) {
      for (int sk = -1; sk <= 1; sk += 2) {
        Vector3 a;
        a[j] = halfExtents[j] * static_cast<float>(sj);
        a[k] = halfExtents[k] * static_cast<float>(sk);
        Vector3 b = a;
        a[axis] = -halfExtents[axis];
        b[axis] = halfExtents[axis];
        std::optional<Contact> edge = sweepCylinder(origin, direction, radius, a, b, maxDistance);
        if (edge && (!best || edge->distance < best->distance)) {
          best = edge;
          bestAxis = -1;
        }
      }
    }
  }
  for (int corner = 0; corner < 8 && !faceMet; ++corner) {
    Vector3 p((corner & 1) ? halfExtents.x : -halfExtents.x,
              (corner & 2) ? halfExtents.y : -halfExtents.y,
              (corner & 4) ? halfExtents.z : -halfExtents.z);
    std::optional<Contact> hit = sweepPointSphere(origin, direction, radius, p, maxDistance);
    if (hit && (!best || hit->distance < best->distance)) {
      best = hit;
      bestAxis = -1;
    }
  }
  if (!best) return std::nullopt;
  BoxContact contact;
  static_cast<Contact&>(contact) = *best;
  contact.faceAxis = bestAxis >= 0 ? bestAxis : largestAxis(best->normal);
  contact.faceSide = best->normal[contact.faceAxis] >= 0.0f ? 1 : -1;
  return contact;
}

std::optional<Contact> sphereCastSphere(const Vector3& origin, const Vector3& direction,
                                        float radius, const Vector3& center, float sphereRadius,
                                        float maxDistance) {
  Vector3 offset = origin - center;
  float reach = radius + sphereRadius;
  if (offset.sqrMagnitude() <= reach * reach) {
    float length = offset.magnitude();
    Vector3 point = length > 0.0f ? center + offset * (std::fmin(length, sphereRadius) / length)
                                  : center;
    return Contact{0.0f, point, -direction};
  }
  std::optional<float> t = enterSphere(offset, direction, reach);
  if (!t || *t > maxDistance) return std::nullopt;
  Vector3 normal = (origin + direction * *t - center).normalized();
  return Contact{*t, center + normal * sphereRadius, normal};
}

std::optional<TriangleContact> sphereCastTriangle(const Vector3& origin,
                                                  const Vector3& direction, float radius,
                                                  const Vector3& a, const Vector3& b,
                                                  const Vector3& c, float maxDistance) {
  std::optional<Contact> best;
  Vector3 nearest = closestPointOnTriangle(origin, a, b, c);
  if ((nearest - origin).sqrMagnitude() <= radius * radius) {
    best = Contact{0.0f, nearest, -direction};
  } else {
    Vector3 normal = Vector3::cross(b - a, c - a).normalized();
    float height = Vector3::dot(origin - a, normal);
    float approach = Vector3::dot(direction, normal);
    if (height < 0.0f) {
      normal = -normal;
      height = -height;
      approach = -approach;
    }
    // The face: the sphere's lowest point meets the plane inside the triangle.
    if (height > radius && approach < -kParallel) {
      float t = (height - radius) / -approach;
      if (t <= maxDistance) {
        Vector3 point = origin + direction * t - normal * radius;
        float u = 0.0f;
        float v = 0.0f;
        barycentric(point, a, b, c, u, v);
        if (u >= 0.0f && v >= 0.0f && u + v <= 1.0f) best = Contact{t, point, normal};
      }
    }
    if (!best) {
      keepNearest(best, sweepCylinder(origin, direction, radius, a, b, maxDistance));
      keepNearest(best, sweepCylinder(origin, direction, radius, b, c, maxDistance));
      keepNearest(best, sweepCylinder(origin, direction, radius, c, a, maxDistance));
      keepNearest(best, sweepPointSphere(origin, direction, radius, a, maxDistance));
      keepNearest(best, sweepPointSphere(origin, direction, radius, b, maxDistance));
      keepNearest(best, sweepPointSphere(origin, direction, radius, c, maxDistance));
    }
  }
  if (!best) return std::nullopt;
  TriangleContact contact;
  static_cast<Contact&>(contact) = *best;
  barycentric(contact.point, a, b, c, contact.u, contact.v);
  return contact;
}

Vector3 closestPointOnBox(const Vector3& p, const Vector3& halfExtents) {
  return Vector3(Mathf::clamp(p.x, -halfExtents.x, halfExtents.x),
                 Mathf::clamp(p.y, -halfExtents.y, halfExtents.y),
                 Mathf::clamp(p.z, -halfExtents.z, halfExtents.z));
}

// The region test of the standard closest-point-on-triangle walk: vertex, edge or face.
Vector3 closestPointOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b,
                               const Vector3& c) {
  Vector3 ab = b - a;
  Vector3 ac = c - a;
  Vector3 ap = p - a;
  float d1 = Vector3::dot(ab, ap);
  float d2 = Vector3::dot(ac, ap);
  if (d1 <= 0.0f && d2 <= 0.0f) return a;
  Vector3 bp = p - b;
  float d3 = Vector3::dot(ab, bp);
  float d4 = Vector3::dot(ac, bp);
  if (d3 >= 0.0f && d4 <= d3) return b;
  float vc = d1 * d4 - d3 * d2;
  if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
  Vector3 cp = p - c;
  float d5 = Vector3::dot(ab, cp);
  float d6 = Vector3::dot(ac, cp);
  if (d6 >= 0.0f && d5 <= d6) return c;
  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
  float va = d3 * d6 - d5 * d4;
  if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) {
    return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  }
  float denominator = 1.0f / (va + vb + vc);
  return a + ab * (vb * denominator) + ac * (vc * denominator);
}

Vector2 boxFaceCoordinate(const Vector3& point, const Vector3& halfExtents, int faceAxis) {
  auto along = [&](int axis) {
    float e = halfExtents[axis];
    return e > 0.0f ? Mathf::clamp01((point[axis] / e + 1.0f) * 0.5f) : 0.5f;
  };
  switch (faceAxis) {
    case 0:
      return Vector2(along(2), along(1));
    case 1:
      return Vector2(along(0), along(2));
    default:
      return Vector2(along(0), along(1));
  }
}

}  // namespace engine::shapecast
