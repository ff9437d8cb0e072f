#include <gtest/gtest.h>

#include "engine/math/quaternion.h"
#include "tests/support/expect_near.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

using testing_support::expectNear;

// The same rotation: q and -q both count.
void expectSameRotation(const Quaternion& a, const Quaternion& b) {
  EXPECT_GT(std::fabs(Quaternion::dot(a, b)), 1.0f - 1e-5f)
      << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs (" << b.x << ", " << b.y
      << ", " << b.z << ", " << b.w << ")";
}

}  // namespace

TEST(MathQuaternion, EulerRotatesZThenXThenY) {
  struct Case {
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
  };
  const Case cases[] = {
      // Left-handed, Y up: a positive yaw turns forward into right, a positive pitch tips
      // forward down, a positive roll turns right into up.
      {{0, 90, 0}, Vector3::forward, Vector3::right},
      {{90, 0, 0}, Vector3::forward, Vector3::down},
      {{0, 0, 90}, Vector3::right, Vector3::up},
      {{0, 180, 0}, Vector3::right, Vector3::left},
      {{0, -90, 0}, Vector3::forward, Vector3::left},
      // Order: roll first, then pitch, then yaw.
      {{90, 0, 90}, Vector3::right, Vector3::forward},
      {{0, 90, 90}, Vector3::right, Vector3::up},
      {{90, 90, 0}, Vector3::forward, Vector3::down},
      {{90, 90, 0}, Vector3::up, Vector3::right},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << ", " << c.euler.y << ", "
                                    << c.euler.z);
    expectNear(Quaternion::euler(c.euler) * c.input, c.expected);
  }
}

TEST(MathQuaternion, EulerAnglesRoundTrip) {
  struct Case {
    Vector3 euler;
    Vector3 expected;
  };
  const Case cases[] = {
      {{10, 20, 30}, {10, 20, 30}},
      {{0, 0, 0}, {0, 0, 0}},
      {{-10, 370, -30}, {350, 10, 330}},
      {{45, 270, 180}, {45, 270, 180}},
      // A pitch past the vertical comes back as the same rotation the other way round.
      {{100, 0, 0}, {80, 180, 180}},
      // Straight down or up: yaw and roll share an axis, roll is reported as 0.
      {{90, 30, 0}, {90, 30, 0}},
      {{90, 30, 20}, {90, 10, 0}},
      {{-90, 30, 20}, {270, 50, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << ", " << c.euler.y << ", "
                                    << c.euler.z);
    expectNear(Quaternion::euler(c.euler).eulerAngles(), c.expected, 2e-3f);
  }
  // Every angle triple comes back as the same rotation, each angle in [0, 360).
  for (float x = -180; x <= 180; x += 22.5f) {
    for (float y = -360; y <= 360; y += 40) {
      for (float z = -180; z <= 180; z += 30) {
        Quaternion q = Quaternion::euler(x, y, z);
        Vector3 angles = q.eulerAngles();
        for (float a : {angles.x, angles.y, angles.z}) {
          EXPECT_GE(a, 0.0f);
          EXPECT_LT(a, 360.0f);
        }
        expectSameRotation(Quaternion::euler(angles), q);
      }
    }
  }
}

TEST(MathQuaternion, MultiplyComposesRightToLeft) {
  Quaternion yaw = Quaternion::euler(0, 90, 0);
  Quaternion pitch = Quaternion::euler(90, 0, 0);
  // yaw * pitch: pitch first (forward -> down), then yaw keeps down.
  expectNear((yaw * pitch) * Vector3::forward, Vector3::down);
  // pitch * yaw: yaw first (forward -> right), then pitch keeps right.
  expectNear((pitch * yaw) * Vector3::forward, Vector3::right);
  Vector3 p(1, 2, 3);
  expectNear((yaw * pitch) * p, yaw * (pitch * p));
  expectSameRotation(Quaternion::euler(30, 40, 50) * Quaternion::identity,
                     Quaternion::euler(30, 40, 50));
}

TEST(MathQuaternion, AngleAxisInverseAndAngle) {
  expectSameRotation(Quaternion::angleAxis(90, Vector3(0, 0, 1)), Quaternion::euler(0, 0, 90));
  expectSameRotation(Quaternion::angleAxis(30, Vector3(0, 5, 0)), Quaternion::euler(0, 30, 0));
  EXPECT_TRUE(Quaternion::angleAxis(45, Vector3::zero).equals(Quaternion::identity));

  Quaternion q = Quaternion::euler(12, 34, 56);
  expectSameRotation(q * Quaternion::inverse(q), Quaternion::identity);
  expectNear(Quaternion::inverse(q) * (q * Vector3(1, 2, 3)), Vector3(1, 2, 3));

  EXPECT_NEAR(Quaternion::angle(Quaternion::identity, Quaternion::euler(0, 90, 0)), 90.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::angle(Quaternion::euler(0, 10, 0), Quaternion::euler(0, 350, 0)), 20.0f,
              1e-3f);
  EXPECT_EQ(Quaternion::angle(q, q), 0.0f);
}

TEST(MathQuaternion, Interpolation) {
  Quaternion a = Quaternion::identity;
  Quaternion b = Quaternion::euler(0, 90, 0);
  expectSameRotation(Quaternion::slerp(a, b, 0.5f), Quaternion::euler(0, 45, 0));
  expectSameRotation(Quaternion::slerp(a, b, 0.25f), Quaternion::euler(0, 22.5f, 0));
  expectSameRotation(Quaternion::slerp(a, b, 1.5f), b);
  expectSameRotation(Quaternion::slerp(a, b, -1.0f), a);
  // Unclamped: keeps turning past either end.
  expectSameRotation(Quaternion::slerpUnclamped(a, b, 1.5f), Quaternion::euler(0, 135, 0));
  expectSameRotation(Quaternion::slerpUnclamped(a, b, -0.5f), Quaternion::euler(0, -45, 0));
  // Normalised lerp: exact at the middle, unit length, clamped.
  Quaternion n = Quaternion::lerp(a, b, 0.5f);
  expectSameRotation(n, Quaternion::euler(0, 45, 0));
  EXPECT_NEAR(Quaternion::dot(n, n), 1.0f, 1e-6f);
  expectSameRotation(Quaternion::lerp(a, b, 2.0f), b);
  // Both take the shorter way even when the end is given as its negative.
  Quaternion negB(-b.x, -b.y, -b.z, -b.w);
  expectSameRotation(Quaternion::slerp(a, negB, 0.5f), Quaternion::euler(0, 45, 0));
  expectSameRotation(Quaternion::lerp(a, negB, 0.5f), Quaternion::euler(0, 45, 0));
  // 350 -> 10 degrees passes through 0, not 180.
  expectSameRotation(
      Quaternion::slerp(Quaternion::euler(0, 350, 0), Quaternion::euler(0, 10, 0), 0.5f),
      Quaternion::identity);
}

TEST(MathQuaternion, LookRotation) {
  expectSameRotation(Quaternion::lookRotation(Vector3::forward), Quaternion::identity);
  expectSameRotation(Quaternion::lookRotation(Vector3(3, 0, 0)), Quaternion::euler(0, 90, 0));
  expectSameRotation(Quaternion::lookRotation(Vector3::down), Quaternion::euler(90, 0, 0));
  // The up hint sets the roll.
  expectSameRotation(Quaternion::lookRotation(Vector3::forward, Vector3::right),
                     Quaternion::euler(0, 0, -90));
  Quaternion q = Quaternion::lookRotation(Vector3(1, 1, 1), Vector3::up);
  expectNear(q * Vector3::forward, Vector3(1, 1, 1).normalized());
  EXPECT_GT((q * Vector3::up).y, 0.0f);
  EXPECT_NEAR((q * Vector3::right).y, 0.0f, 1e-6f);
  EXPECT_TRUE(Quaternion::lookRotation(Vector3::zero).equals(Quaternion::identity));
  // An up along the view direction still looks the right way.
  expectNear(Quaternion::lookRotation(Vector3::up, Vector3::up) * Vector3::forward, Vector3::up);
}
