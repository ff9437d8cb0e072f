#include <gtest/gtest.h>

#include "engine/math/animation_curve.h"

using engine::AnimationCurve;
using engine::Keyframe;

TEST(MathCurve, HermiteAtAndBetweenKeys) {
  const AnimationCurve linear({Keyframe(0, 0, 1, 1), Keyframe(1, 1, 1, 1)});
  const AnimationCurve inOut({Keyframe(0, 0), Keyframe(1, 1)});
  const AnimationCurve overshoot({Keyframe(0, 0), Keyframe(0.239f, 1.165f), Keyframe(0.506f, 0.953f),
                                  Keyframe(1, 1)});
  // Slopes scale with the span: 2 per unit over a span of 2 is a tangent of 4.
  const AnimationCurve sloped({Keyframe(1, 3, 0, 2), Keyframe(3, 5, -1, 0)});
  struct Case {
    const AnimationCurve* curve;
    float time;
    float expected;
  };
  const Case cases[] = {
      {&linear, 0.0f, 0.0f},
      {&linear, 0.3f, 0.3f},
      {&linear, 0.75f, 0.75f},
      {&inOut, 0.25f, 0.15625f},  // 3t^2 - 2t^3
      {&inOut, 0.5f, 0.5f},
      {&overshoot, 0.239f, 1.165f},
      {&overshoot, 0.506f, 0.953f},
      {&overshoot, 0.3725f, 1.059f},  // half way: the middle of the smooth step
      {&overshoot, 0.753f, 0.9765f},
      {&overshoot, 1.0f, 1.0f},
      // s = 0.5: 0.5 * 3 + 0.125 * 4 + 0.5 * 5 - 0.125 * (-2) = 4.75
      {&sloped, 2.0f, 4.75f},
      // s = 0.25: 0.84375 * 3 + 0.140625 * 4 + 0.15625 * 5 - 0.046875 * (-2) = 3.96875
      {&sloped, 1.5f, 3.96875f},
      // Clamped outside the keys.
      {&sloped, -10.0f, 3.0f},
      {&sloped, 0.999f, 3.0f},
      {&sloped, 3.5f, 5.0f},
      {&overshoot, -1.0f, 0.0f},
      {&overshoot, 7.0f, 1.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.curve->evaluate(c.time), c.expected, 1e-5f) << "t = " << c.time;
  }
  EXPECT_EQ(AnimationCurve().evaluate(0.5f), 0.0f);
  EXPECT_EQ(AnimationCurve({Keyframe(2, 7)}).evaluate(0.5f), 7.0f);
  // Two keys at the same time: a jump, never a division by zero.
  const AnimationCurve step({Keyframe(0, 0), Keyframe(1, 0), Keyframe(1, 1), Keyframe(2, 1)});
  EXPECT_EQ(step.evaluate(0.5f), 0.0f);
  EXPECT_EQ(step.evaluate(1.5f), 1.0f);
}
