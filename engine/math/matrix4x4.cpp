#include "engine/math/matrix4x4.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

Matrix4x4 Matrix4x4::trs(const Vector3& position, const Quaternion& rotation,
                         const Vector3& scale) {
  // The columns of the rotation are the rotated axes, each stretched by its scale.
  Vector3 right = rotation * Vector3::right;
  Vector3 up = rotation * Vector3::up;
  Vector3 forward = rotation * Vector3::forward;
  return Matrix4x4(Vector4(right.x * scale.x, right.y * scale.x, right.z * scale.x, 0.0f),
                   Vector4(up.x * scale.y, up.y * scale.y, up.z * scale.y, 0.0f),
                   Vector4(forward.x * scale.z, forward.y * scale.z, forward.z * scale.z, 0.0f),
                   Vector4(position.x, position.y, position.z, 1.0f));
}

Matrix4x4 Matrix4x4::perspective(float fieldOfView, float aspect, float zNear, float zFar) {
  float f = 1.0f / std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
  float depth = zNear - zFar;
  Matrix4x4 result;
  result.m(0, 0) = f / aspect;
  result.m(1, 1) = f;
  result.m(2, 2) = (zFar + zNear) / depth;
  result.m(2, 3) = 2.0f * zFar * zNear / depth;
  result.m(3, 2) = -1.0f;
  return result;
}

Matrix4x4 Matrix4x4::ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
  Matrix4x4 result;
  result.m(0, 0) = 2.0f / (right - left);
  result.m(1, 1) = 2.0f / (top - bottom);
  result.m(2, 2) = -2.0f / (zFar - zNear);
  result.m(0, 3) = -(right + left) / (right - left);
  result.m(1, 3) = -(top + bottom) / (top - bottom);
  result.m(2, 3) = -(zFar + zNear) / (zFar - zNear);
  result.m(3, 3) = 1.0f;
  return result;
}

namespace {

// The 2x2 minors of the lower two rows and of the upper two rows, shared by the determinant
// and the inverse (Laplace expansion by complementary minors).
struct Minors {
  float s0, s1, s2, s3, s4, s5;
  float c0, c1, c2, c3, c4, c5;
};

Minors minors(const Matrix4x4& a) {
  Minors n;
  n.s0 = a.m(0, 0) * a.m(1, 1) - a.m(1, 0) * a.m(0, 1);
  n.s1 = a.m(0, 0) * a.m(1, 2) - a.m(1, 0) * a.m(0, 2);
  n.s2 = a.m(0, 0) * a.m(1, 3) - a.m(1, 0) * a.m(0, 3);
  n.s3 = a.m(0, 1) * a.m(1, 2) - a.m(1, 1) * a.m(0, 2);
  n.s4 = a.m(0, 1) * a.m(1, 3) - a.m(1, 1) * a.m(0, 3);
  n.s5 = a.m(0, 2) * a.m(1, 3) - a.m(1, 2) * a.m(0, 3);
  n.c5 = a.m(2, 2) * a.m(3, 3) - a.m(3, 2) * a.m(2, 3);
  n.c4 = a.m(2, 1) * a.m(3, 3) - a.m(3, 1) * a.m(2, 3);
  n.c3 = a.m(2, 1) * a.m(3, 2) - a.m(3, 1) * a.m(2, 2);
  n.c2 = a.m(2, 0) * a.m(3, 3) - a.m(3, 0) * a.m(2, 3);
  n.c1 = a.m(2, 0) * a.m(3, 2) - a.m(3, 0) * a.m(2, 2);
  n.c0 = a.m(2, 0) * a.m(3, 1) - a.m(3, 0) * a.m(2, 1);
  return n;
}

float determinantOf(const Minors& n) {
  return n.s0 * n.c5 - n.s1 * n.c4 + n.s2 * n.c3 + n.s3 * n.c2 - n.s4 * n.c1 + n.s5 * n.c0;
}

}  // namespace

Matrix4x4 Matrix4x4::inverse() const {
  Minors n = minors(*this);
  float det = determinantOf(n);
  if (det == 0.0f) return zero;
  float k = 1.0f / det;
  const Matrix4x4& a = *this;
  Matrix4x4 r;
  r.m(0, 0) = (a.m(1, 1) * n.c5 - a.m(1, 2) * n.c4 + a.m(1, 3) * n.c3) * k;
  r.m(0, 1) = (-a.m(0, 1) * n.c5 + a.m(0, 2) * n.c4 - a.m(0, 3) * n.c3) * k;
  r.m(0, 2) = (a.m(3, 1) * n.s5 - a.m(3, 2) * n.s4 + a.m(3, 3) * n.s3) * k;
  r.m(0, 3) = (-a.m(2, 1) * n.s5 + a.m(2, 2) * n.s4 - a.m(2, 3) * n.s3) * k;
  r.m(1, 0) = (-a.m(1, 0) * n.c5 + a.m(1, 2) * n.c2 - a.m(1, 3) * n.c1) * k;
  r.m(1, 1) = (a.m(0, 0) * n.c5 - a.m(0, 2) * n.c2 + a.m(0, 3) * n.c1) * k;
  r.m(1, 2) = (-a.m(3, 0) * n.s5 + a.m(3, 2) * n.s2 - a.m(3, 3) * n.s1) * k;
  r.m(1, 3) = (a.m(2, 0) * n.s5 - a.m(2, 2) * n.s2 + a.m(2, 3) * n.s1) * k;
  r.m(2, 0) = (a.m(1, 0) * n.c4 - a.m(1, 1) * n.c2 + a.m(1, 3) * n.c0) * k;
  r.m(2, 1) = (-a.m(0, 0) * n.c4 + a.m(0, 1) * n.c2 - a.m(0, 3) * n.c0) * k;
  r.m(2, 2) = (a.m(3, 0) * n.s4 - a.m(3, 1) * n.s2 + a.m(3, 3) * n.s0) * k;
  r.m(2, 3) = (-a.m(2, 0) * n.s4 + a.m(2, 1) * n.s2 - a.m(2, 3) * n.s0) * k;
  r.m(3, 0) = (-a.m(1, 0) * n.c3 + a.m(1, 1) * n.c1 - a.m(1, 2) * n.c0) * k;
  r.m(3, 1) = (a.m(0, 0) * n.c3 - a.m(0, 1) * n.c1 + a.m(0, 2) * n.c0) * k;
  r.m(3, 2) = (-a.m(3, 0) * n.s3 + a.m(3, 1) * n.s1 - a.m(3, 2) * n.s0) * k;
  r.m(3, 3) = (a.m(2, 0) * n.s3 - a.m(2, 1) * n.s1 + a.m(2, 2) * n.s0) * k;
  return r;
}

Vector3 Matrix4x4::multiplyPoint(const Vector3& p) const {
  Vector3 v = multiplyPoint3x4(p);
  float w = m(3, 0) * p.x + m(3, 1) * p.y + m(3, 2) * p.z + m(3, 3);
  float k = 1.0f / w;
  return Vector3(v.x * k, v.y * k, v.z * k);
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 result;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      result.m(row, column) = a.m(row, 0) * b.m(0, column) + a.m(row, 1) * b.m(1, column) +
                              a.m(row, 2) * b.m(2, column) + a.m(row, 3) * b.m(3, column);
    }
  }
  return result;
}

Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
  return Vector4(a.m(0, 0) * v.x + a.m(0, 1) * v.y + a.m(0, 2) * v.z + a.m(0, 3) * v.w,
                 a.m(1, 0) * v.x + a.m(1, 1) * v.y + a.m(1, 2) * v.z + a.m(1, 3) * v.w,
                 a.m(2, 0) * v.x + a.m(2, 1) * v.y + a.m(2, 2) * v.z + a.m(2, 3) * v.w,
                 a.m(3, 0) * v.x + a.m(3, 1) * v.y + a.m(3, 2) * v.z + a.m(3, 3) * v.w);
}

}  // namespace engine
