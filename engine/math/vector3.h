#pragma once
// A 3D vector in single precision. The world is left-handed with Y up and Z forward.
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/math/mathf.h"
#include "engine/math/vector2.h"

namespace engine {

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  // Squared distance below which two vectors count as equal, and length below which a vector
  // does not normalise.
  static constexpr float kEpsilon = 0.00001f;

  constexpr Vector3() = default;
  constexpr Vector3(float x, float y, float z) : x(x), y(y), z(z) {}
  constexpr Vector3(float x, float y) : x(x), y(y) {}
  // A 2D vector lies in the XY plane; the way back drops z.
  constexpr Vector3(const Vector2& v) : x(v.x), y(v.y) {}
  constexpr operator Vector2() const { return Vector2(x, y); }

  static const Vector3 zero;
  static const Vector3 one;
  static const Vector3 up;
  static const Vector3 down;
  static const Vector3 left;
  static const Vector3 right;
  static const Vector3 forward;
  static const Vector3 back;

  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // Unit length, or zero when the vector is too short to have a direction.
  Vector3 normalized() const {
    float length = magnitude();
    return length > kEpsilon ? Vector3(x / length, y / length, z / length) : Vector3();
  }
  void normalize() { *this = normalized(); }
  // Exact component-wise comparison; == compares approximately.
  bool equals(const Vector3& other) const {
    return x == other.x && y == other.y && z == other.z;
  }
  // The text form logs show: "(1.00, -2.50, 0.00)".
  std::string toString() const {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(x),
                  static_cast<double>(y), static_cast<double>(z));
    return text;
  }

  static float dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Left-handed: cross(right, up) == forward.
  static Vector3 cross(const Vector3& a, const Vector3& b) {
    return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
  }
  static float distance(const Vector3& a, const Vector3& b) {
    return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).magnitude();
  }
  static Vector3 lerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return Vector3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
  }
  static Vector3 lerp(const Vector3& a, const Vector3& b, float t) {
    return lerpUnclamped(a, b, Mathf::clamp01(t));
  }
  // Steps at most maxDistanceDelta towards target and returns target itself once within reach.
  static Vector3 moveTowards(const Vector3& current, const Vector3& target,
                             float maxDistanceDelta) {
    float dx = target.x - current.x;
    float dy = target.y - current.y;
    float dz = target.z - current.z;
    float sqrDistance = dx * dx + dy * dy + dz * dz;
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
      return target;
    }
    float distance = std::sqrt(sqrDistance);
    return Vector3(current.x + dx / distance * maxDistanceDelta,
                   current.y + dy / distance * maxDistanceDelta,
                   current.z + dz / distance * maxDistanceDelta);
  }
  static Vector3 scale(const Vector3& a, const Vector3& b) {
    return Vector3(a.x * b.x, a.y * b.y, a.z * b.z);
  }
  static Vector3 min(const Vector3& a, const Vector3& b) {
    return Vector3(std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z));
  }
  static Vector3 max(const Vector3& a, const Vector3& b) {
    return Vector3(std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z));
  }
  // Unsigned angle in degrees, 0 when either vector is (nearly) zero.
  static float angle(const Vector3& from, const Vector3& to) {
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    float cosine = Mathf::clamp(dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
  }
  // Angle in degrees, positive when the turn is a positive rotation about axis (about up, from
  // forward towards right).
  static float signedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return angle(from, to) * Mathf::sign(dot(axis, cross(from, to)));
  }
  // The part of vector along onNormal; zero for a zero normal.
  static Vector3 project(const Vector3& vector, const Vector3& onNormal) {
    float sqrLength = dot(onNormal, onNormal);
    if (sqrLength < Mathf::Epsilon) return Vector3();
    float d = dot(vector, onNormal);
    return Vector3(onNormal.x * d / sqrLength, onNormal.y * d / sqrLength,
                   onNormal.z * d / sqrLength);
  }
  static Vector3 projectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
    Vector3 along = project(vector, planeNormal);
    return Vector3(vector.x - along.x, vector.y - along.y, vector.z - along.z);
  }
};

inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};

inline Vector3 operator+(const Vector3& a, const Vector3& b) {
  return Vector3(a.x + b.x, a.y + b.y, a.z + b.z);
}
inline Vector3 operator-(const Vector3& a, const Vector3& b) {
  return Vector3(a.x - b.x, a.y - b.y, a.z - b.z);
}
inline Vector3 operator-(const Vector3& a) { return Vector3(-a.x, -a.y, -a.z); }
inline Vector3 operator*(const Vector3& a, float d) { return Vector3(a.x * d, a.y * d, a.z * d); }
inline Vector3 operator*(float d, const Vector3& a) { return Vector3(a.x * d, a.y * d, a.z * d); }
inline Vector3 operator/(const Vector3& a, float d) { return Vector3(a.x / d, a.y / d, a.z / d); }
// Without these, a product of two 3D vectors would silently become a 2D one through the
// conversion to Vector2; use Vector3::scale.
Vector3 operator*(const Vector3& a, const Vector3& b) = delete;
Vector3 operator/(const Vector3& a, const Vector3& b) = delete;
inline Vector3& operator+=(Vector3& a, const Vector3& b) { return a = a + b; }
inline Vector3& operator-=(Vector3& a, const Vector3& b) { return a = a - b; }
inline Vector3& operator*=(Vector3& a, float d) { return a = a * d; }
inline Vector3& operator/=(Vector3& a, float d) { return a = a / d; }
// Approximate: equal when the squared distance is below kEpsilon squared.
inline bool operator==(const Vector3& a, const Vector3& b) {
  float dx = a.x - b.x;
  float dy = a.y - b.y;
  float dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz < Vector3::kEpsilon * Vector3::kEpsilon;
}

}  // namespace engine
