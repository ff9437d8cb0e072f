#include <gtest/gtest.h>

#include "engine/math/mathf.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

TEST(MathMathf, RoundHalfEven) {
  struct Case {
    float value;
    float expected;
  };
  const Case cases[] = {
      {0.5f, 0.0f},   {1.5f, 2.0f},   {2.5f, 2.0f},     {3.5f, 4.0f},    {-0.5f, 0.0f},
      {-1.5f, -2.0f}, {-2.5f, -2.0f}, {2.4999998f, 2.0f}, {2.5000002f, 3.0f}, {1.2f, 1.0f},
      {-1.7f, -2.0f}, {7.0f, 7.0f},   {8388609.0f, 8388609.0f}, {0.49999997f, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::roundHalfEven(c.value), c.expected) << c.value;
    EXPECT_EQ(Mathf::roundToInt(c.value), static_cast<int>(c.expected)) << c.value;
  }
}

TEST(MathMathf, MoveTowardsLandsExactlyOnTarget) {
  // A step that would land a hair away still ends on the target itself.
  float f = 0.0f;
  for (int i = 0; i < 10; ++i) f = Mathf::moveTowards(f, 1.0f, 0.1f);
  EXPECT_EQ(f, 1.0f);
  EXPECT_EQ(Mathf::moveTowards(5.0f, 3.0f, 0.5f), 4.5f);
  EXPECT_EQ(Mathf::moveTowards(5.0f, 3.0f, 100.0f), 3.0f);

  Vector3 v(0, 0, 0);
  const Vector3 target(0.3f, 0.7f, 0.1f);
  int steps = 0;
  while (!v.equals(target) && steps < 100) {
    v = Vector3::moveTowards(v, target, 0.07f);
    ++steps;
  }
  EXPECT_TRUE(v.equals(target));
  EXPECT_EQ(steps, 11);  // |target| = 0.768: ten full steps and a last short one
  Vector2 w = Vector2::moveTowards(Vector2(0, 0), Vector2(3, 4), 1.0f);
  EXPECT_FLOAT_EQ(w.x, 0.6f);
  EXPECT_FLOAT_EQ(w.y, 0.8f);
  EXPECT_TRUE(Vector2::moveTowards(w, Vector2(3, 4), 4.0f).equals(Vector2(3, 4)));
}

TEST(MathMathf, Angles) {
  struct Case {
    float current, target, delta;
  };
  const Case cases[] = {
      {10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, -180, 180}, {720, 45, 45}, {-90, 90, 180},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(Mathf::deltaAngle(c.current, c.target), c.delta)
        << c.current << " -> " << c.target;
  }
  // Turns the short way and lands on the target itself, not on an equivalent angle.
  EXPECT_FLOAT_EQ(Mathf::moveTowardsAngle(350, 20, 15), 365);
  EXPECT_EQ(Mathf::moveTowardsAngle(350, 10, 25), 10.0f);
  EXPECT_EQ(Mathf::moveTowardsAngle(10, 730, 5), 730.0f);
  EXPECT_FLOAT_EQ(Mathf::lerpAngle(350, 10, 0.5f), 360);

  EXPECT_FLOAT_EQ(Mathf::repeat(7.5f, 3), 1.5f);
  EXPECT_FLOAT_EQ(Mathf::repeat(-1, 3), 2);
  EXPECT_FLOAT_EQ(Mathf::pingPong(2.5f, 2), 1.5f);
  EXPECT_FLOAT_EQ(Mathf::pingPong(5, 2), 1);
  EXPECT_FLOAT_EQ(Vector2::signedAngle(Vector2::right, Vector2::up), 90);
  EXPECT_FLOAT_EQ(Vector2::signedAngle(Vector2::up, Vector2::right), -90);
  // About up, forward -> right is a positive turn (a positive yaw).
  EXPECT_FLOAT_EQ(Vector3::signedAngle(Vector3::forward, Vector3::right, Vector3::up), 90);
  EXPECT_FLOAT_EQ(Vector3::signedAngle(Vector3::forward, Vector3::left, Vector3::up), -90);
}

TEST(MathMathf, InterpolationHelpers) {
  EXPECT_EQ(Mathf::lerp(2, 4, 1.5f), 4.0f);
  EXPECT_EQ(Mathf::lerpUnclamped(2, 4, 1.5f), 5.0f);
  EXPECT_EQ(Mathf::inverseLerp(2, 4, 3), 0.5f);
  EXPECT_EQ(Mathf::inverseLerp(2, 4, 9), 1.0f);
  EXPECT_EQ(Mathf::inverseLerp(2, 2, 3), 0.0f);
  EXPECT_EQ(Mathf::smoothStep(10, 20, 0.5f), 15.0f);
  EXPECT_FLOAT_EQ(Mathf::smoothStep(10, 20, 0.25f), 10 + 10 * 0.15625f);
  EXPECT_EQ(Mathf::smoothStep(10, 20, 2), 20.0f);
  EXPECT_EQ(Mathf::clamp01(-3), 0.0f);
  EXPECT_EQ(Mathf::sign(0), 1.0f);
  EXPECT_TRUE(Mathf::approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::approximately(1.0f, 1.0001f));
  EXPECT_TRUE(Vector3(1e-6f, 0, 0).normalized().equals(Vector3::zero));
  EXPECT_TRUE(Vector3::cross(Vector3::right, Vector3::up).equals(Vector3::forward));
}

TEST(MathMathf, SmoothDampConvergesWithoutOvershoot) {
  const float dt = 1.0f / 60.0f;
  for (float smoothTime : {0.04f, 0.15f, 0.3f}) {
    SCOPED_TRACE(smoothTime);
    float value = 0.0f;
    float velocity = 0.0f;
    float previous = value;
    for (int frame = 0; frame < 600; ++frame) {
      value = Mathf::smoothDamp(value, 10.0f, velocity, smoothTime, Mathf::Infinity, dt);
      ASSERT_LE(value, 10.0f);
      ASSERT_GE(value, previous);
      previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 1e-4f);
    // The critically damped curve: after smoothTime, 1 - 3 / e^2 of the way.
    value = 0.0f;
    velocity = 0.0f;
    const float fineStep = 1.0f / 600.0f;
    int frames = static_cast<int>(std::lround(smoothTime / fineStep));
    for (int frame = 0; frame < frames; ++frame) {
      value = Mathf::smoothDamp(value, 10.0f, velocity, smoothTime, Mathf::Infinity, fineStep);
    }
    EXPECT_NEAR(value, 10.0f * (1.0f - 3.0f * std::exp(-2.0f)), 0.05f);
  }
  // A step large enough to pass the target lands on it and stops.
  float velocity = 50.0f;
  EXPECT_EQ(Mathf::smoothDamp(9.9f, 10.0f, velocity, 0.1f, Mathf::Infinity, 0.5f), 10.0f);
  EXPECT_EQ(velocity, 0.0f);
  // maxSpeed caps the speed.
  velocity = 0.0f;
  float capped = 0.0f;
  for (int frame = 0; frame < 60; ++frame) {
    capped = Mathf::smoothDamp(capped, 100.0f, velocity, 0.1f, 2.0f, dt);
  }
  EXPECT_LE(capped, 2.0f + 1e-3f);

  Vector3 v3;
  Vector3 vel3;
  const Vector3 target3(1, -2, 3);
  Vector2 v2;
  Vector2 vel2;
  const Vector2 target2(-4, 2);
  float previousDistance = Vector3::distance(v3, target3);
  for (int frame = 0; frame < 300; ++frame) {
    v3 = Mathf::smoothDamp(v3, target3, vel3, 0.3f, Mathf::Infinity, dt);
    v2 = Mathf::smoothDamp(v2, target2, vel2, 0.15f, Mathf::Infinity, dt);
    float distance = Vector3::distance(v3, target3);
    ASSERT_LE(distance, previousDistance);
    // Moves along the straight line from the start, never past the target.
    ASSERT_GE(Vector3::dot(target3 - v3, target3), -1e-5f);
    previousDistance = distance;
  }
  EXPECT_NEAR(Vector3::distance(v3, target3), 0.0f, 1e-4f);
  EXPECT_NEAR(Vector2::distance(v2, target2), 0.0f, 1e-4f);
}
