#pragma once
// A 4x4 matrix in single precision that transforms column vectors (matrix * vector), stored by
// columns. Projection matrices follow the usual clip-space convention: the camera looks along
// -Z in view space and depth maps to [-1, 1].
#include <array>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace engine {

class Matrix4x4 {
 public:
  // The zero matrix.
  constexpr Matrix4x4() = default;
  constexpr Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
      : e_{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w,
           c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

  static const Matrix4x4 identity;
  static const Matrix4x4 zero;

  float& m(int row, int column) { return e_[column * 4 + row]; }
  float m(int row, int column) const { return e_[column * 4 + row]; }
  // Elements by index in column order (index = column * 4 + row).
  float& operator[](int index) { return e_[index]; }
  float operator[](int index) const { return e_[index]; }

  Vector4 getColumn(int i) const { return Vector4(e_[i * 4], e_[i * 4 + 1], e_[i * 4 + 2], e_[i * 4 + 3]); }
  Vector4 getRow(int i) const { return Vector4(e_[i], e_[4 + i], e_[8 + i], e_[12 + i]); }

  // Scales, then rotates, then moves a point: T * R * S.
  static Matrix4x4 trs(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
  // Vertical field of view in degrees; maps view-space depth near..far to -1..1.
  static Matrix4x4 perspective(float fieldOfView, float aspect, float zNear, float zFar);
  static Matrix4x4 ortho(float left, float right, float bottom, float top, float zNear,
                         float zFar);

  // The zero matrix when this one cannot be inverted.
  Matrix4x4 inverse() const;

  // The point transformed with the projective divide by w.
  Vector3 multiplyPoint(const Vector3& p) const;
  // The point transformed by an affine matrix (the last row is ignored).
  Vector3 multiplyPoint3x4(const Vector3& p) const {
    return Vector3(m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3),
                   m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3),
                   m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3));
  }
  // A direction transformed without the translation.
  Vector3 multiplyVector(const Vector3& v) const {
    return Vector3(m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z,
                   m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
                   m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z);
  }

  bool operator==(const Matrix4x4& other) const { return e_ == other.e_; }

 private:
  std::array<float, 16> e_{};
};

inline constexpr Matrix4x4 Matrix4x4::identity{Vector4(1.0f, 0.0f, 0.0f, 0.0f),
                                               Vector4(0.0f, 1.0f, 0.0f, 0.0f),
                                               Vector4(0.0f, 0.0f, 1.0f, 0.0f),
                                               Vector4(0.0f, 0.0f, 0.0f, 1.0f)};
inline constexpr Matrix4x4 Matrix4x4::zero{};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, const Vector4& v);

}  // namespace engine
