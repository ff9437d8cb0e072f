#include <gtest/gtest.h>

#include <algorithm>

#include "framework/tween/ease_curve.h"

using CorvelTween::EaseCurve;

TEST(TweenEaseCurve, KeyValuesAndSmoothSteps) {
  // 3t^2 - 2t^3 at 0.25 is exact in binary.
  EXPECT_EQ(EaseCurve::EaseInOut()->evaluate(0.25f), 0.15625f);
  EXPECT_EQ(EaseCurve::EaseInOut()->evaluate(0.5f), 0.5f);
  EXPECT_EQ(EaseCurve::Physical()->evaluate(0.239f), 1.165f);
  EXPECT_EQ(EaseCurve::Physical()->evaluate(0.506f), 0.953f);
  EXPECT_EQ(EaseCurve::Physical()->evaluate(1.0f), 1.0f);
  EXPECT_EQ(ZarvoEaseCurve::DialogClosing()->evaluate(0.17f), -0.28f);
  EXPECT_EQ(ZarvoEaseCurve::FadeClosing()->evaluate(0.75f), 0.2f);
  for (float t : {0.0f, 0.1f, 0.3f, 0.6f, 0.9f, 1.0f}) {
    EXPECT_NEAR(EaseCurve::EaseLinear()->evaluate(t), t, 1e-6f) << t;
  }
}

TEST(TweenEaseCurve, ShapesBetweenKeys) {
  float highest = 0.0f;
  float lowestAfterPeak = 2.0f;
  for (int i = 0; i <= 1000; ++i) {
    float t = static_cast<float>(i) / 1000.0f;
    float v = EaseCurve::Physical()->evaluate(t);
    highest = std::max(highest, v);
    if (t > 0.239f) lowestAfterPeak = std::min(lowestAfterPeak, v);
    if (t <= 0.5f) {
      EXPECT_EQ(ZarvoEaseCurve::FadeClosing()->evaluate(t), 0.0f) << t;
    }
  }
  EXPECT_EQ(highest, 1.165f);
  EXPECT_EQ(lowestAfterPeak, 0.953f);
}

TEST(TweenEaseCurve, BuiltOnceAndShared) {
  EXPECT_EQ(EaseCurve::EaseInOut().get(), EaseCurve::EaseInOut().get());
  EXPECT_NE(EaseCurve::EaseInOut().get(), EaseCurve::EaseLinear().get());
}
