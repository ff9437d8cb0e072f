#include <gtest/gtest.h>

#include <cmath>

#include "engine/object/game_object.h"
#include "engine/time.h"
#include "framework/tween/corvel_tween.h"

using namespace CorvelTween;
using engine::Color;
using engine::Quaternion;
using engine::Vector3;

namespace {

Extras withLoop(Loop loop, EaseCurveRef curve = EaseCurve::EaseLinear()) {
  Extras extras;
  extras.loop = loop;
  extras.easeCurve = std::move(curve);
  return extras;
}

Extras withOffset(float offset) {
  Extras extras;
  extras.offset = offset;
  return extras;
}

}  // namespace

TEST(TweenModel, DelayWaitsAtTheStartThenStarts) {
  auto tween = tweenFloat(0.0f, 10.0f, 1.0f, withOffset(-0.5f));
  bool started = true;
  bool ended = true;
  EXPECT_EQ(eval(*tween, started, ended, 0.3f), 0.0f);
  EXPECT_FALSE(started);
  EXPECT_FALSE(ended);
  float value = eval(*tween, started, ended, 0.3f);
  EXPECT_TRUE(started);
  EXPECT_FALSE(ended);
  // Progress at 0.1 s of 1 s through 3t^2 - 2t^3.
  EXPECT_NEAR(value, 0.28f, 1e-5f);
}

TEST(TweenModel, StartedOnTheFirstStepEvenOfZeroSeconds) {
  auto tween = tweenFloat(0.0f, 1.0f, 1.0f);
  bool started = false;
  bool ended = true;
  EXPECT_EQ(eval(*tween, started, ended, 0.0f), 0.0f);
  EXPECT_TRUE(started);
  EXPECT_FALSE(ended);
  eval(*tween, started, ended, 0.1f);
  EXPECT_TRUE(started);  // the step began at exactly 0 again
  eval(*tween, started, ended, 0.1f);
  EXPECT_FALSE(started);
}

TEST(TweenModel, OnceEndsAndKeepsReportingTheEnd) {
  auto tween = tweenFloat(2.0f, 5.0f, 1.0f);
  auto [first, firstEnded] = eval(*tween, 0.6f);
  EXPECT_FALSE(firstEnded);
  EXPECT_GT(first, 2.0f);
  auto [second, secondEnded] = eval(*tween, 0.6f);
  EXPECT_TRUE(secondEnded);
  EXPECT_EQ(second, 5.0f);
  auto [third, thirdEnded] = eval(*tween, 0.6f);
  EXPECT_TRUE(thirdEnded);
  EXPECT_EQ(third, 5.0f);
}

TEST(TweenModel, RepeatWrapsWithBothFlags) {
  auto tween = tweenFloat(0.0f, 1.0f, 1.0f, withLoop(Loop::Repeat));
  tween->elapsed = 0.9f;
  bool started = false;
  bool ended = false;
  float value = eval(*tween, started, ended, 0.2f);
  EXPECT_TRUE(started);
  EXPECT_TRUE(ended);
  EXPECT_NEAR(value, 0.1f, 1e-5f);
  EXPECT_NEAR(getElapsedTime(*tween), 0.1f, 1e-5f);
  eval(*tween, started, ended, 0.2f);
  EXPECT_FALSE(started);
  EXPECT_FALSE(ended);
}

TEST(TweenModel, PingPongOnceGoesOutAndBack) {
  auto tween = tweenFloat(0.0f, 1.0f, 1.0f, withLoop(Loop::PingPongOnce));
  const float expected[] = {0.5f, 1.0f, 0.5f, 0.0f};
  for (int i = 0; i < 4; ++i) {
    auto [value, ended] = eval(*tween, 0.25f);
    EXPECT_NEAR(value, expected[i], 1e-6f) << "step " << i;
    EXPECT_EQ(ended, i == 3) << "step " << i;
  }
}

TEST(TweenModel, PingPongRepeatTurnsBackAndWraps) {
  auto tween = tweenFloat(0.0f, 1.0f, 2.0f, withLoop(Loop::PingPongRepeat));
  EXPECT_NEAR(eval(*tween, 1.5f).first, 0.5f, 1e-6f);
  auto [value, ended] = eval(*tween, 1.0f);  // 2.5 s: 0.5 s into the second cycle
  EXPECT_TRUE(ended);
  EXPECT_NEAR(value, 0.5f, 1e-6f);
}

TEST(TweenModel, RevTime) {
  struct Case {
    Loop loop;
    float elapsed;
    bool reset;
    float expected;
  };
  const Case cases[] = {
      {Loop::Once, 0.3f, false, 0.7f},          {Loop::PingPongOnce, 0.3f, false, 0.2f},
      {Loop::PingPongOnce, 0.8f, false, 0.7f},  {Loop::Once, -0.4f, false, 1.0f},
      {Loop::PingPongRepeat, -0.4f, false, 0.5f}, {Loop::Repeat, 2.25f, false, 0.75f},
      {Loop::Once, 0.3f, true, 0.0f},
  };
  for (const Case& c : cases) {
    auto tween = tweenFloat(0.0f, 1.0f, 1.0f, withLoop(c.loop));
    tween->elapsed = c.elapsed;
    EXPECT_NEAR(getRevTime(*tween, c.reset), c.expected, 1e-6f)
        << "loop " << static_cast<int>(c.loop) << " at " << c.elapsed;
  }
}

TEST(TweenModel, MergeExtras) {
  Extras onlyLoop;
  onlyLoop.loop = Loop::Repeat;
  Extras merged = mergeExtras(onlyLoop, tweenDefaults());
  EXPECT_EQ(merged.loop, Loop::Repeat);
  EXPECT_EQ(merged.easeCurve, EaseCurve::EaseInOut());
  EXPECT_EQ(merged.easeFunc, nullptr);
  EXPECT_EQ(merged.offset, 0.0f);
  EXPECT_EQ(merged.tags, 0u);

  // An explicitly emptied ease function is a setting of its own: it beats the defaults'.
  Extras withFunc = tweenDefaults();
  withFunc.easeFunc = EaseFunc::EaseInQuad;
  Extras emptied;
  emptied.easeFunc = nullptr;
  EXPECT_EQ(mergeExtras(emptied, withFunc).easeFunc, nullptr);
  EXPECT_EQ(mergeExtras(Extras(), withFunc).easeFunc, EaseFunc::EaseInQuad);

  // Nothing set over nothing set stays unset.
  Extras none = mergeExtras(Extras(), Extras());
  EXPECT_FALSE(none.loop.has_value());
  EXPECT_FALSE(none.offset.has_value());
  EXPECT_FALSE(none.tags.has_value());
  EXPECT_EQ(none.easeFunc, EaseFunc::EaseNotSet);
}

TEST(TweenModel, EaseFunctionTakesPrecedenceOverTheCurve) {
  Extras extras = withLoop(Loop::Once, EaseCurve::Physical());
  extras.easeFunc = EaseFunc::EaseInQuad;
  auto tween = tweenFloat(0.0f, 10.0f, 1.0f, extras);
  EXPECT_NEAR(eval(*tween, 0.5f).first, 2.5f, 1e-6f);
}

TEST(TweenModel, PhysicalOvershootsAndSettles) {
  Extras extras;
  extras.easeCurve = EaseCurve::Physical();
  auto tween = tweenFloat(0.0f, 10.0f, 1.0f, extras);
  EXPECT_NEAR(eval(*tween, 0.239f).first, 11.65f, 1e-5f);
  EXPECT_NEAR(eval(*tween, 0.267f).first, 9.53f, 1e-5f);
  EXPECT_EQ(eval(*tween, 0.6f).first, 10.0f);

  // A closing dialog first swells back before it shrinks.
  extras.easeCurve = ZarvoEaseCurve::DialogClosing();
  auto closing = tweenFloat(1.0f, 0.85f, 1.0f, extras);
  EXPECT_NEAR(eval(*closing, 0.17f).first, 1.042f, 1e-6f);
  EXPECT_EQ(eval(*closing, 1.0f).first, 0.85f);
}

TEST(TweenModel, ZeroOrNegativeDurationNeverGivesNaN) {
  for (Loop loop : {Loop::Once, Loop::Repeat, Loop::PingPongOnce, Loop::PingPongRepeat}) {
    for (float duration : {0.0f, -1.0f}) {
      auto tween = tweenFloat(0.0f, 1.0f, duration, withLoop(loop));
      for (int step = 0; step < 3; ++step) {
        auto [value, ended] = eval(*tween, 1.0f / 60.0f);
        EXPECT_FALSE(std::isnan(value)) << static_cast<int>(loop);
        EXPECT_FALSE(std::isnan(getElapsedTime(*tween)));
        EXPECT_FALSE(std::isnan(getRevTime(*tween, false)));
      }
    }
  }
  // A Once tween with no duration ends on its first step, at its end value.
  auto instant = tweenFloat(3.0f, 4.0f, 0.0f);
  auto [value, ended] = eval(*instant, 1.0f / 60.0f);
  EXPECT_TRUE(ended);
  EXPECT_EQ(value, 4.0f);
}

TEST(TweenModel, ValueShapes) {
  Extras linear = withLoop(Loop::Once);
  auto vec = tweenVec3(Vector3(0, 0, 0), Vector3(2, -4, 8), 1.0f, linear);
  Vector3 v = eval(*vec, 0.25f).first;
  EXPECT_NEAR(v.x, 0.5f, 1e-6f);
  EXPECT_NEAR(v.y, -1.0f, 1e-6f);
  EXPECT_NEAR(v.z, 2.0f, 1e-6f);

  auto col = tweenCol(Color(0, 0, 0, 0), Color(1, 0.5f, 0.25f, 1), 1.0f, linear);
  Color c = eval(*col, 0.5f).first;
  EXPECT_NEAR(c.r, 0.5f, 1e-6f);
  EXPECT_NEAR(c.g, 0.25f, 1e-6f);
  EXPECT_NEAR(c.b, 0.125f, 1e-6f);
  EXPECT_NEAR(c.a, 0.5f, 1e-6f);

  // Component-wise interpolation, then unit length: halfway to 90 degrees about y is 45.
  auto quat = tweenQuat(Quaternion::identity, Quaternion::euler(0, 90, 0), 1.0f, linear);
  Quaternion q = eval(*quat, 0.5f).first;
  EXPECT_NEAR(q.y, std::sin(22.5f * 3.14159265f / 180.0f), 1e-5f);
  EXPECT_NEAR(q.w, std::cos(22.5f * 3.14159265f / 180.0f), 1e-5f);
  EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
}

TEST(TweenModel, EvalInvokesNoCallback) {
  auto tween = tweenFloat(0.0f, 1.0f, 0.1f);
  int calls = 0;
  tween->onStart = [&] { ++calls; };
  tween->onEnd = [&] { ++calls; };
  tween->onEval = [&](float) { ++calls; };
  eval(*tween, 0.2f);
  EXPECT_EQ(calls, 0);
}

TEST(TweenModel, NegativeStepIsTheLastFrame) {
  engine::Time::advanceFrame(0.25f, 0.25);
  auto tween = tweenFloat(0.0f, 1.0f, 1.0f, withLoop(Loop::Once));
  eval(*tween, -1.0f);
  EXPECT_EQ(tween->elapsed, engine::Time::deltaTime());
  EXPECT_GT(tween->elapsed, 0.0f);
}

TEST(TweenModel, TargetTweensWriteTheirTarget) {
  auto* parent = engine::GameObject::create("parent");
  parent->transform()->setLocalPosition(Vector3(10, 0, 0));
  auto* child = engine::GameObject::create("child", parent->transform());
  engine::Transform* tr = child->transform();
  Extras linear = withLoop(Loop::Once);

  auto world = tweenPos(tr, Vector3(10, 0, 0), Vector3(14, 0, 0), 1.0f, linear);
  EXPECT_FALSE(eval(*world, 0.5f));
  EXPECT_NEAR(tr->position().x, 12.0f, 1e-5f);
  EXPECT_NEAR(tr->localPosition().x, 2.0f, 1e-5f);

  auto local = tweenLocPos(tr, Vector3(0, 0, 0), Vector3(0, 4, 0), 1.0f, linear);
  EXPECT_TRUE(eval(*local, 1.0f));
  EXPECT_EQ(tr->localPosition(), Vector3(0, 4, 0));

  auto scale = tweenScale(tr, Vector3(1, 1, 1), Vector3(3, 3, 3), 1.0f, linear);
  eval(*scale, 0.5f);
  EXPECT_EQ(tr->localScale(), Vector3(2, 2, 2));

  auto material = std::make_shared<engine::Material>();
  auto fade = tweenCol(material, Color(1, 1, 1, 1), Color(1, 1, 1, 0), 1.0f, linear);
  eval(*fade, 0.75f);
  EXPECT_NEAR(material->color().a, 0.25f, 1e-6f);
  EXPECT_NEAR(material->getColor("_Color").r, 1.0f, 1e-6f);

  // Spherical interpolation: a third of 120 degrees about y is 40 degrees.
  auto rot = tweenLocRot(tr, Vector3(0, 0, 0), Vector3(0, 120, 0), 1.0f, linear);
  eval(*rot, 0.25f);
  eval(*rot, 1.0f / 12.0f);
  EXPECT_NEAR(tr->localRotation().eulerAngles().y, 40.0f, 1e-3f);
}
