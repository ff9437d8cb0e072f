#pragma once
// A 4D vector in single precision (homogeneous points, matrix rows and columns, shader values).
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  static constexpr float kEpsilon = 0.00001f;

  constexpr Vector4() = default;
  constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
  constexpr Vector4(float x, float y, float z) : x(x), y(y), z(z) {}
  // Smaller vectors get zeros for the missing components; the way back drops them.
  constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z) {}
  constexpr Vector4(const Vector2& v) : x(v.x), y(v.y) {}
  constexpr operator Vector3() const { return Vector3(x, y, z); }
  constexpr operator Vector2() const { return Vector2(x, y); }

  static const Vector4 zero;
  static const Vector4 one;

  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

  float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector4 normalized() const {
    float length = magnitude();
    return length > kEpsilon ? Vector4(x / length, y / length, z / length, w / length) : Vector4();
  }
  void normalize() { *this = normalized(); }
  bool equals(const Vector4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }

  static float dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static float distance(const Vector4& a, const Vector4& b) {
    return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w).magnitude();
  }
  static Vector4 lerpUnclamped(const Vector4& a, const Vector4& b, float t) {
    return Vector4(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                   a.w + (b.w - a.w) * t);
  }
  static Vector4 lerp(const Vector4& a, const Vector4& b, float t) {
    return lerpUnclamped(a, b, Mathf::clamp01(t));
  }
  static Vector4 moveTowards(const Vector4& current, const Vector4& target,
                             float maxDistanceDelta) {
    Vector4 to(target.x - current.x, target.y - current.y, target.z - current.z,
               target.w - current.w);
    float sqrDistance = to.sqrMagnitude();
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
      return target;
    }
    float distance = std::sqrt(sqrDistance);
    return Vector4(current.x + to.x / distance * maxDistanceDelta,
                   current.y + to.y / distance * maxDistanceDelta,
                   current.z + to.z / distance * maxDistanceDelta,
                   current.w + to.w / distance * maxDistanceDelta);
  }
};

inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};

inline Vector4 operator+(const Vector4& a, const Vector4& b) {
  return Vector4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
}
inline Vector4 operator-(const Vector4& a, const Vector4& b) {
  return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
}
inline Vector4 operator-(const Vector4& a) { return Vector4(-a.x, -a.y, -a.z, -a.w); }
inline Vector4 operator*(const Vector4& a, float d) {
  return Vector4(a.x * d, a.y * d, a.z * d, a.w * d);
}
inline Vector4 operator*(float d, const Vector4& a) {
  return Vector4(a.x * d, a.y * d, a.z * d, a.w * d);
}
inline Vector4 operator/(const Vector4& a, float d) {
  return Vector4(a.x / d, a.y / d, a.z / d, a.w / d);
}
// See Vector3: keeps a product of two 4D vectors from silently becoming a 2D one.
Vector4 operator*(const Vector4& a, const Vector4& b) = delete;
Vector4 operator/(const Vector4& a, const Vector4& b) = delete;
inline Vector4& operator+=(Vector4& a, const Vector4& b) { return a = a + b; }
inline Vector4& operator-=(Vector4& a, const Vector4& b) { return a = a - b; }
inline Vector4& operator*=(Vector4& a, float d) { return a = a * d; }
inline Vector4& operator/=(Vector4& a, float d) { return a = a / d; }
inline bool operator==(const Vector4& a, const Vector4& b) {
  return (a - b).sqrMagnitude() < Vector4::kEpsilon * Vector4::kEpsilon;
}

}  // namespace engine
