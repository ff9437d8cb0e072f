#pragma once
// A rotation as a unit quaternion in single precision. Euler angles are in degrees and apply
// about Z first, then X, then Y (roll, pitch, yaw). The world is left-handed with Y up: a positive
// angle turns clockwise as seen from the positive end of its axis (90 about Y turns forward into
// right).
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/vector3.h"

namespace engine {

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  // Dot products above 1 - kEpsilon count as the same rotation.
  static constexpr float kEpsilon = 0.000001f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

  static const Quaternion identity;

  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

  // The rotation about Z by z, then about X by x, then about Y by y.
  static Quaternion euler(float x, float y, float z);
  static Quaternion euler(const Vector3& angles) { return euler(angles.x, angles.y, angles.z); }
  // Angles (each in [0, 360)) that euler() turns back into this rotation.
  Vector3 eulerAngles() const;

  // A rotation of angle degrees about axis; identity for a zero axis.
  static Quaternion angleAxis(float angle, const Vector3& axis);
  // The rotation that turns forward to `forward` and keeps up as close to `up` as it can;
  // identity for a zero forward.
  static Quaternion lookRotation(const Vector3& forward, const Vector3& up = Vector3::up);

  static float dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static Quaternion inverse(const Quaternion& q) { return Quaternion(-q.x, -q.y, -q.z, q.w); }
  // Angle in degrees between two rotations.
  static float angle(const Quaternion& a, const Quaternion& b);

  static Quaternion slerp(const Quaternion& a, const Quaternion& b, float t) {
    return slerpUnclamped(a, b, Mathf::clamp01(t));
  }
  // Spherical interpolation along the shorter arc; t outside [0, 1] keeps turning past the ends.
  static Quaternion slerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  // Normalised linear interpolation along the shorter arc, t clamped to [0, 1].
  static Quaternion lerp(const Quaternion& a, const Quaternion& b, float t);

  // Unit length; identity when the quaternion has no length.
  static Quaternion normalize(const Quaternion& q);
  Quaternion normalized() const { return normalize(*this); }
  bool equals(const Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

// rotation a after rotation b.
inline Quaternion operator*(const Quaternion& a, const Quaternion& b) {
  return Quaternion(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                    a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                    a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
                    a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

// The point rotated by q.
inline Vector3 operator*(const Quaternion& q, const Vector3& p) {
  float x2 = q.x * 2.0f;
  float y2 = q.y * 2.0f;
  float z2 = q.z * 2.0f;
  float xx = q.x * x2;
  float yy = q.y * y2;
  float zz = q.z * z2;
  float xy = q.x * y2;
  float xz = q.x * z2;
  float yz = q.y * z2;
  float wx = q.w * x2;
  float wy = q.w * y2;
  float wz = q.w * z2;
  return Vector3((1.0f - (yy + zz)) * p.x + (xy - wz) * p.y + (xz + wy) * p.z,
                 (xy + wz) * p.x + (1.0f - (xx + zz)) * p.y + (yz - wx) * p.z,
                 (xz - wy) * p.x + (yz + wx) * p.y + (1.0f - (xx + yy)) * p.z);
}

// Approximate: equal when the dot product is close to 1 (q and -q, the same rotation, are not).
inline bool operator==(const Quaternion& a, const Quaternion& b) {
  return Quaternion::dot(a, b) > 1.0f - Quaternion::kEpsilon;
}

}  // namespace engine
