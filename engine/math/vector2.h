#pragma once
// A 2D vector in single precision (screen positions, UI sizes, 2D directions).
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  // Squared distance below which two vectors count as equal, and length below which a vector
  // does not normalise.
  static constexpr float kEpsilon = 0.00001f;

  constexpr Vector2() = default;
  constexpr Vector2(float x, float y) : x(x), y(y) {}

  static const Vector2 zero;
  static const Vector2 one;
  static const Vector2 up;
  static const Vector2 down;
  static const Vector2 left;
  static const Vector2 right;

  float& operator[](int i) { return i == 0 ? x : y; }
  float operator[](int i) const { return i == 0 ? x : y; }

  float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // Unit length, or zero when the vector is too short to have a direction.
  Vector2 normalized() const {
    float length = magnitude();
    return length > kEpsilon ? Vector2(x / length, y / length) : Vector2();
  }
  void normalize() { *this = normalized(); }
  // Exact component-wise comparison; == compares approximately.
  bool equals(const Vector2& other) const { return x == other.x && y == other.y; }

  static float dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
  static float distance(const Vector2& a, const Vector2& b) {
    return Vector2(a.x - b.x, a.y - b.y).magnitude();
  }
  static Vector2 lerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    return Vector2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
  }
  static Vector2 lerp(const Vector2& a, const Vector2& b, float t) {
    return lerpUnclamped(a, b, Mathf::clamp01(t));
  }
  // Steps at most maxDistanceDelta towards target and returns target itself once within reach.
  static Vector2 moveTowards(const Vector2& current, const Vector2& target,
                             float maxDistanceDelta) {
    float dx = target.x - current.x;
    float dy = target.y - current.y;
    float sqrDistance = dx * dx + dy * dy;
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
      return target;
    }
    float distance = std::sqrt(sqrDistance);
    return Vector2(current.x + dx / distance * maxDistanceDelta,
                   current.y + dy / distance * maxDistanceDelta);
  }
  static Vector2 scale(const Vector2& a, const Vector2& b) { return Vector2(a.x * b.x, a.y * b.y); }
  static Vector2 min(const Vector2& a, const Vector2& b) {
    return Vector2(std::fmin(a.x, b.x), std::fmin(a.y, b.y));
  }
  static Vector2 max(const Vector2& a, const Vector2& b) {
    return Vector2(std::fmax(a.x, b.x), std::fmax(a.y, b.y));
  }
  // Unsigned angle in degrees, 0 when either vector is (nearly) zero.
  static float angle(const Vector2& from, const Vector2& to) {
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    float cosine = Mathf::clamp(dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
  }
  // Angle in degrees, positive when turning counter-clockwise from `from` to `to`.
  static float signedAngle(const Vector2& from, const Vector2& to) {
    return angle(from, to) * Mathf::sign(from.x * to.y - from.y * to.x);
  }
};

inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

inline Vector2 operator+(const Vector2& a, const Vector2& b) { return Vector2(a.x + b.x, a.y + b.y); }
inline Vector2 operator-(const Vector2& a, const Vector2& b) { return Vector2(a.x - b.x, a.y - b.y); }
inline Vector2 operator-(const Vector2& a) { return Vector2(-a.x, -a.y); }
inline Vector2 operator*(const Vector2& a, const Vector2& b) { return Vector2(a.x * b.x, a.y * b.y); }
inline Vector2 operator/(const Vector2& a, const Vector2& b) { return Vector2(a.x / b.x, a.y / b.y); }
inline Vector2 operator*(const Vector2& a, float d) { return Vector2(a.x * d, a.y * d); }
inline Vector2 operator*(float d, const Vector2& a) { return Vector2(a.x * d, a.y * d); }
inline Vector2 operator/(const Vector2& a, float d) { return Vector2(a.x / d, a.y / d); }
inline Vector2& operator+=(Vector2& a, const Vector2& b) { return a = a + b; }
inline Vector2& operator-=(Vector2& a, const Vector2& b) { return a = a - b; }
inline Vector2& operator*=(Vector2& a, float d) { return a = a * d; }
inline Vector2& operator/=(Vector2& a, float d) { return a = a / d; }
// Approximate: equal when the squared distance is below kEpsilon squared.
inline bool operator==(const Vector2& a, const Vector2& b) {
  float dx = a.x - b.x;
  float dy = a.y - b.y;
  return dx * dx + dy * dy < Vector2::kEpsilon * Vector2::kEpsilon;
}

}  // namespace engine
