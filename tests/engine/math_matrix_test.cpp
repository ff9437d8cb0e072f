#include <gtest/gtest.h>

#include "engine/math/matrix4x4.h"
#include "tests/support/expect_near.h"

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;

namespace {

using testing_support::expectNear;

void expectNear(const Matrix4x4& actual, const Matrix4x4& expected, float tolerance = 1e-5f) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
}

}  // namespace

TEST(MathMatrix, TrsScalesThenRotatesThenMoves) {
  Vector3 position(1, 2, 3);
  Quaternion rotation = Quaternion::euler(0, 90, 0);
  Vector3 scale(2, 3, 4);
  Matrix4x4 m = Matrix4x4::trs(position, rotation, scale);
  // (1, 0, 0) -> scaled (2, 0, 0) -> turned to (0, 0, -2) -> moved.
  expectNear(m.multiplyPoint3x4(Vector3(1, 0, 0)), Vector3(1, 2, 1));
  expectNear(m.multiplyPoint(Vector3(0, 1, 1)), Vector3(5, 5, 3));
  expectNear(m.multiplyVector(Vector3(0, 0, 1)), Vector3(4, 0, 0));
  EXPECT_EQ(m.m(0, 3), 1.0f);
  EXPECT_EQ(m.m(3, 3), 1.0f);
}

TEST(MathMatrix, InverseUndoesAndProductsCompose) {
  Matrix4x4 a = Matrix4x4::trs(Vector3(1, -2, 3), Quaternion::euler(10, 20, 30), Vector3(2, 2, 2));
  Matrix4x4 b = Matrix4x4::trs(Vector3(0, 5, 0), Quaternion::euler(0, 90, 0), Vector3(1, 0.5f, 3));
  expectNear(a * a.inverse(), Matrix4x4::identity);
  expectNear(a.inverse() * a, Matrix4x4::identity);
  Vector3 p(0.5f, 1.5f, -2);
  expectNear(a.inverse().multiplyPoint(a.multiplyPoint(p)), p);
  expectNear((a * b).multiplyPoint(p), a.multiplyPoint(b.multiplyPoint(p)));
  Vector4 h = (a * b) * Vector4(p.x, p.y, p.z, 1);
  expectNear(Vector3(h.x, h.y, h.z), (a * b).multiplyPoint3x4(p));
  // A flattening scale has no inverse.
  EXPECT_EQ(Matrix4x4::trs(Vector3::zero, Quaternion::identity, Vector3(1, 0, 1)).inverse(),
            Matrix4x4::zero);
}

TEST(MathMatrix, Projections) {
  // View space looks along -z; depth near..far maps to -1..1 and the frustum edges to +-1.
  Matrix4x4 p = Matrix4x4::perspective(90, 2, 1, 101);
  expectNear(p.multiplyPoint(Vector3(0, 0, -1)), Vector3(0, 0, -1));
  expectNear(p.multiplyPoint(Vector3(0, 0, -101)), Vector3(0, 0, 1));
  expectNear(p.multiplyPoint(Vector3(2, 1, -1)), Vector3(1, 1, -1));
  expectNear(p.multiplyPoint(Vector3(-20, -10, -10)), Vector3(-1, -1, p.multiplyPoint(Vector3(0, 0, -10)).z));

  Matrix4x4 o = Matrix4x4::ortho(-4, 4, -2, 2, 0.5f, 10.5f);
  expectNear(o.multiplyPoint(Vector3(4, 2, -0.5f)), Vector3(1, 1, -1));
  expectNear(o.multiplyPoint(Vector3(-4, -2, -10.5f)), Vector3(-1, -1, 1));
  expectNear(o.multiplyPoint(Vector3(0, 0, -5.5f)), Vector3(0, 0, 0));
}
