#include "engine/math/quaternion.h"

#include <numbers>

namespace engine {
namespace {

// The quaternion of a rotation matrix given by its columns (each a unit vector, mutually
// orthogonal). Picks the largest of w, x, y, z first so that the division stays well conditioned.
Quaternion fromBasis(const Vector3& c0, const Vector3& c1, const Vector3& c2) {
  float m00 = c0.x, m01 = c1.x, m02 = c2.x;
  float m10 = c0.y, m11 = c1.y, m12 = c2.y;
  float m20 = c0.z, m21 = c1.z, m22 = c2.z;
  float trace = m00 + m11 + m22;
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    return Quaternion((m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s);
  }
  if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    return Quaternion(0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s);
  }
  if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    return Quaternion((m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s);
  }
  float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
  return Quaternion((m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s);
}

// Radians to degrees in [0, 360).
float wrapDegrees(double radians) {
  double degrees = std::fmod(radians * (180.0 / std::numbers::pi), 360.0);
  if (degrees < 0.0) degrees += 360.0;
  float result = static_cast<float>(degrees);
  return result >= 360.0f || result == 0.0f ? 0.0f : result;
}

// The shortest rotation turning direction from into direction to.
Quaternion fromToRotation(const Vector3& from, const Vector3& to) {
  Vector3 a = from.normalized();
  Vector3 b = to.normalized();
  if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return Quaternion::identity;
  float d = Vector3::dot(a, b);
  if (d < -0.999999f) {
    // Opposite directions: half a turn about any axis perpendicular to from.
    Vector3 axis = Vector3::cross(Vector3::right, a);
    if (axis.sqrMagnitude() < 0.000001f) axis = Vector3::cross(Vector3::up, a);
    return Quaternion::angleAxis(180.0f, axis);
  }
  // The half-way quaternion: (a x b, 1 + a.b) normalised turns a onto b.
  Vector3 c = Vector3::cross(a, b);
  return Quaternion::normalize(Quaternion(c.x, c.y, c.z, 1.0f + d));
}

}  // namespace

Quaternion Quaternion::euler(float x, float y, float z) {
  float hx = x * Mathf::Deg2Rad * 0.5f;
  float hy = y * Mathf::Deg2Rad * 0.5f;
  float hz = z * Mathf::Deg2Rad * 0.5f;
  float sx = std::sin(hx), cx = std::cos(hx);
  float sy = std::sin(hy), cy = std::cos(hy);
  float sz = std::sin(hz), cz = std::cos(hz);
  // rotY * rotX * rotZ, multiplied out.
  return Quaternion(cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz,
                    cy * cx * sz - sy * sx * cz, cy * cx * cz + sy * sx * sz);
}

Vector3 Quaternion::eulerAngles() const {
  // Decomposed in double from the normalised quaternion, so the matrix below is an exact rotation
  // and the angles do not pick up float noise near the poles.
  double qx = x, qy = y, qz = z, qw = w;
  double length = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
  if (length == 0.0) return Vector3();
  qx /= length;
  qy /= length;
  qz /= length;
  qw /= length;
  // Elements of the rotation matrix rotY * rotX * rotZ.
  double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
  double m02 = 2.0 * (qx * qz + qw * qy);
  double m10 = 2.0 * (qx * qy + qw * qz);
  double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
  double m12 = 2.0 * (qy * qz - qw * qx);
  double m20 = 2.0 * (qx * qz - qw * qy);
  double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
  double sinX = -m12;
  double cosX = std::hypot(m10, m11);
  if (cosX < 1e-6) {
    // Looking straight up or down: Y and Z turn about the same axis, so Z is taken as 0.
    return Vector3(wrapDegrees(std::copysign(std::numbers::pi / 2.0, sinX)),
                   wrapDegrees(std::atan2(-m20, m00)), 0.0f);
  }
  return Vector3(wrapDegrees(std::atan2(sinX, cosX)), wrapDegrees(std::atan2(m02, m22)),
                 wrapDegrees(std::atan2(m10, m11)));
}

Quaternion Quaternion::angleAxis(float angle, const Vector3& axis) {
  Vector3 n = axis.normalized();
  if (n.sqrMagnitude() == 0.0f) return identity;
  float half = angle * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return Quaternion(n.x * s, n.y * s, n.z * s, std::cos(half));
}

Quaternion Quaternion::lookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return identity;
  Vector3 r = Vector3::cross(up, f).normalized();
  // An up along the view direction leaves the roll open: take the shortest turn there.
  if (r.sqrMagnitude() == 0.0f) return fromToRotation(Vector3::forward, f);
  return normalize(fromBasis(r, Vector3::cross(f, r), f));
}

float Quaternion::angle(const Quaternion& a, const Quaternion& b) {
  float d = std::fmin(std::fabs(dot(a, b)), 1.0f);
  return d > 1.0f - kEpsilon ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::slerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  float cosine = dot(a, b);
  Quaternion end = b;
  if (cosine < 0.0f) {
    cosine = -cosine;
    end = Quaternion(-b.x, -b.y, -b.z, -b.w);
  }
  float wa = 1.0f - t;
  float wb = t;
  // Nearly the same rotation: the sine below vanishes, a linear blend is as good.
  if (cosine < 0.9995f) {
    float theta = std::acos(cosine);
    float s = std::sin(theta);
    wa = std::sin((1.0f - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  return normalize(Quaternion(a.x * wa + end.x * wb, a.y * wa + end.y * wb, a.z * wa + end.z * wb,
                              a.w * wa + end.w * wb));
}

Quaternion Quaternion::lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Mathf::clamp01(t);
  float wb = dot(a, b) < 0.0f ? -t : t;
  float wa = 1.0f - t;
  return normalize(Quaternion(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                              a.w * wa + b.w * wb));
}

Quaternion Quaternion::normalize(const Quaternion& q) {
  float length = std::sqrt(dot(q, q));
  if (length < Mathf::Epsilon) return identity;
  return Quaternion(q.x / length, q.y / length, q.z / length, q.w / length);
}

}  // namespace engine
