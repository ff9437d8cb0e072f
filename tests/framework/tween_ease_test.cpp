#include <gtest/gtest.h>

#include "framework/tween/ease_func.h"

using CorvelTween::EaseFunc;
using CorvelTween::EaseFunction;

namespace {

struct EaseCase {
  const char* name;
  EaseFunction f;
  float x;
  float expected;
};

}  // namespace

// Values worked out by hand from the closed forms (powers of two, sines of multiples of pi/6).
TEST(TweenEaseFunc, ValueTable) {
  const EaseCase cases[] = {
      {"InSine", EaseFunc::EaseInSine, 0.5f, 0.29289322f},
      {"OutSine", EaseFunc::EaseOutSine, 0.5f, 0.70710678f},
      {"InOutSine", EaseFunc::EaseInOutSine, 0.5f, 0.5f},
      {"InQuad", EaseFunc::EaseInQuad, 0.5f, 0.25f},
      {"OutQuad", EaseFunc::EaseOutQuad, 0.5f, 0.75f},
      {"InOutQuad", EaseFunc::EaseInOutQuad, 0.25f, 0.125f},
      {"InOutQuad", EaseFunc::EaseInOutQuad, 0.75f, 0.875f},
      {"InCubic", EaseFunc::EaseInCubic, 0.5f, 0.125f},
      {"OutCubic", EaseFunc::EaseOutCubic, 0.5f, 0.875f},
      {"InOutCubic", EaseFunc::EaseInOutCubic, 0.25f, 0.0625f},
      {"InOutCubic", EaseFunc::EaseInOutCubic, 0.75f, 0.9375f},
      {"InQuart", EaseFunc::EaseInQuart, 0.5f, 0.0625f},
      {"OutQuart", EaseFunc::EaseOutQuart, 0.5f, 0.9375f},
      {"InOutQuart", EaseFunc::EaseInOutQuart, 0.25f, 0.03125f},
      {"InOutQuart", EaseFunc::EaseInOutQuart, 0.75f, 0.96875f},
      {"InQuint", EaseFunc::EaseInQuint, 0.5f, 0.03125f},
      {"OutQuint", EaseFunc::EaseOutQuint, 0.5f, 0.96875f},
      {"InOutQuint", EaseFunc::EaseInOutQuint, 0.25f, 0.015625f},
      {"InOutQuint", EaseFunc::EaseInOutQuint, 0.75f, 0.984375f},
      {"InExpo", EaseFunc::EaseInExpo, 0.5f, 0.03125f},
      {"OutExpo", EaseFunc::EaseOutExpo, 0.5f, 0.96875f},
      {"InOutExpo", EaseFunc::EaseInOutExpo, 0.25f, 0.015625f},
      {"InOutExpo", EaseFunc::EaseInOutExpo, 0.75f, 0.984375f},
      {"InCirc", EaseFunc::EaseInCirc, 0.5f, 0.13397460f},
      {"OutCirc", EaseFunc::EaseOutCirc, 0.5f, 0.86602540f},
      {"InOutCirc", EaseFunc::EaseInOutCirc, 0.25f, 0.06698730f},
      {"InOutCirc", EaseFunc::EaseInOutCirc, 0.75f, 0.93301270f},
      {"InBack", EaseFunc::EaseInBack, 0.5f, -0.0876975f},
      {"OutBack", EaseFunc::EaseOutBack, 0.5f, 1.0876975f},
      {"InOutBack", EaseFunc::EaseInOutBack, 0.25f, -0.09968184f},
      {"InOutBack", EaseFunc::EaseInOutBack, 0.75f, 1.09968184f},
      {"InElastic", EaseFunc::EaseInElastic, 0.5f, -0.015625f},
      {"OutElastic", EaseFunc::EaseOutElastic, 0.5f, 1.015625f},
      {"InOutElastic", EaseFunc::EaseInOutElastic, 0.5f, 0.5f},
      {"InBounce", EaseFunc::EaseInBounce, 0.5f, 0.234375f},
      {"OutBounce", EaseFunc::EaseOutBounce, 0.5f, 0.765625f},
      {"OutBounce", EaseFunc::EaseOutBounce, 0.9f, 0.988125f},
      {"OutBounce", EaseFunc::EaseOutBounce, 1.0f, 1.0f},
      {"InOutBounce", EaseFunc::EaseInOutBounce, 0.25f, 0.1171875f},
      {"InOutBounce", EaseFunc::EaseInOutBounce, 0.75f, 0.8828125f},
      {"NotSet", EaseFunc::EaseNotSet, 0.7f, 0.0f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(c.f(c.x), c.expected, 1e-6f) << c.name << " at " << c.x;
  }
}

// Every function starts at 0 and ends at 1; the guarded ends of the exponential and elastic
// ones are exact, not merely close.
TEST(TweenEaseFunc, EndsAndGuardedBranches) {
  const EaseFunction all[] = {
      EaseFunc::EaseInSine,    EaseFunc::EaseOutSine,      EaseFunc::EaseInOutSine,
      EaseFunc::EaseInQuad,    EaseFunc::EaseOutQuad,      EaseFunc::EaseInOutQuad,
      EaseFunc::EaseInCubic,   EaseFunc::EaseOutCubic,     EaseFunc::EaseInOutCubic,
      EaseFunc::EaseInQuart,   EaseFunc::EaseOutQuart,     EaseFunc::EaseInOutQuart,
      EaseFunc::EaseInQuint,   EaseFunc::EaseOutQuint,     EaseFunc::EaseInOutQuint,
      EaseFunc::EaseInExpo,    EaseFunc::EaseOutExpo,      EaseFunc::EaseInOutExpo,
      EaseFunc::EaseInCirc,    EaseFunc::EaseOutCirc,      EaseFunc::EaseInOutCirc,
      EaseFunc::EaseInBack,    EaseFunc::EaseOutBack,      EaseFunc::EaseInOutBack,
      EaseFunc::EaseInElastic, EaseFunc::EaseOutElastic,   EaseFunc::EaseInOutElastic,
      EaseFunc::EaseInBounce,  EaseFunc::EaseOutBounce,    EaseFunc::EaseInOutBounce,
  };
  for (std::size_t i = 0; i < std::size(all); ++i) {
    EXPECT_NEAR(all[i](0.0f), 0.0f, 1e-6f) << "function " << i;
    EXPECT_NEAR(all[i](1.0f), 1.0f, 1e-6f) << "function " << i;
  }
  EXPECT_EQ(EaseFunc::EaseInExpo(0.0f), 0.0f);
  EXPECT_EQ(EaseFunc::EaseOutExpo(1.0f), 1.0f);
  EXPECT_EQ(EaseFunc::EaseInOutExpo(0.0f), 0.0f);
  EXPECT_EQ(EaseFunc::EaseInOutExpo(1.0f), 1.0f);
  EXPECT_EQ(EaseFunc::EaseInElastic(1.0f), 1.0f);
  EXPECT_EQ(EaseFunc::EaseOutElastic(1.0f), 1.0f);
  EXPECT_EQ(EaseFunc::EaseInOutElastic(0.0f), 0.0f);
  EXPECT_EQ(EaseFunc::EaseInOutBack(0.0f), 0.0f);
  EXPECT_EQ(EaseFunc::EaseInOutBack(1.0f), 1.0f);
  // The first bounce lands exactly at 1 / 2.75, where the second arc begins.
  EXPECT_NEAR(EaseFunc::EaseOutBounce(1.0f / 2.75f), 1.0f, 1e-6f);
}
