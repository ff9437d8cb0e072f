#include "framework/tween/ease_func.h"

#include <cmath>

namespace CorvelTween {

namespace {

constexpr float PI = 3.14159274f;

float sq(float v) { return v * v; }
float cube(float v) { return v * v * v; }
float pow4(float v) { return v * v * v * v; }
float pow5(float v) { return v * v * v * v * v; }
float pow2(float e) { return std::pow(2.0f, e); }

}  // namespace

float EaseFunc::EaseInSine(float x) { return 1.0f - std::cos(x * PI / 2.0f); }
float EaseFunc::EaseOutSine(float x) { return std::sin(x * PI / 2.0f); }
float EaseFunc::EaseInOutSine(float x) { return -(std::cos(PI * x) - 1.0f) / 2.0f; }

float EaseFunc::EaseInQuad(float x) { return x * x; }
float EaseFunc::EaseOutQuad(float x) { return 1.0f - sq(1.0f - x); }
float EaseFunc::EaseInOutQuad(float x) {
  return x < 0.5f ? 2.0f * x * x : 1.0f - sq(2.0f - 2.0f * x) / 2.0f;
}

float EaseFunc::EaseInCubic(float x) { return x * x * x; }
float EaseFunc::EaseOutCubic(float x) { return 1.0f - cube(1.0f - x); }
float EaseFunc::EaseInOutCubic(float x) {
  return x < 0.5f ? 4.0f * x * x * x : 1.0f - cube(2.0f - 2.0f * x) / 2.0f;
}

float EaseFunc::EaseInQuart(float x) { return x * x * x * x; }
float EaseFunc::EaseOutQuart(float x) { return 1.0f - pow4(1.0f - x); }
float EaseFunc::EaseInOutQuart(float x) {
  return x < 0.5f ? 8.0f * x * x * x * x : 1.0f - pow4(2.0f - 2.0f * x) / 2.0f;
}

float EaseFunc::EaseInQuint(float x) { return x * x * x * x * x; }
float EaseFunc::EaseOutQuint(float x) { return 1.0f - pow5(1.0f - x); }
float EaseFunc::EaseInOutQuint(float x) {
  return x < 0.5f ? 16.0f * x * x * x * x * x : 1.0f - pow5(2.0f - 2.0f * x) / 2.0f;
}

float EaseFunc::EaseInExpo(float x) { return x == 0.0f ? 0.0f : pow2(10.0f * x - 10.0f); }
float EaseFunc::EaseOutExpo(float x) { return x == 1.0f ? 1.0f : 1.0f - pow2(-10.0f * x); }
float EaseFunc::EaseInOutExpo(float x) {
  if (x == 0.0f) return 0.0f;
  if (x == 1.0f) return 1.0f;
  return x < 0.5f ? pow2(20.0f * x - 10.0f) / 2.0f : (2.0f - pow2(10.0f - 20.0f * x)) / 2.0f;
}

float EaseFunc::EaseInCirc(float x) { return 1.0f - std::sqrt(1.0f - x * x); }
float EaseFunc::EaseOutCirc(float x) { return std::sqrt(1.0f - sq(x - 1.0f)); }
float EaseFunc::EaseInOutCirc(float x) {
  return x < 0.5f ? (1.0f - std::sqrt(1.0f - sq(2.0f * x))) / 2.0f
                  : (std::sqrt(1.0f - sq(2.0f - 2.0f * x)) + 1.0f) / 2.0f;
}

float EaseFunc::EaseInBack(float x) { return c3 * x * x * x - c1 * x * x; }
float EaseFunc::EaseOutBack(float x) { return 1.0f + c3 * cube(x - 1.0f) + c1 * sq(x - 1.0f); }
float EaseFunc::EaseInOutBack(float x) {
  return x < 0.5f ? sq(2.0f * x) * ((c2 + 1.0f) * 2.0f * x - c2) / 2.0f
                  : (sq(2.0f * x - 2.0f) * ((c2 + 1.0f) * (2.0f * x - 2.0f) + c2) + 2.0f) / 2.0f;
}

float EaseFunc::EaseInElastic(float x) {
  if (x == 0.0f) return 0.0f;
  if (x == 1.0f) return 1.0f;
  return -pow2(10.0f * x - 10.0f) * std::sin((10.0f * x - 10.75f) * c4);
}
float EaseFunc::EaseOutElastic(float x) {
  if (x == 0.0f) return 0.0f;
  if (x == 1.0f) return 1.0f;
  return pow2(-10.0f * x) * std::sin((10.0f * x - 0.75f) * c4) + 1.0f;
}
float EaseFunc::EaseInOutElastic(float x) {
  if (x == 0.0f) return 0.0f;
  if (x == 1.0f) return 1.0f;
  return x < 0.5f ? -(pow2(20.0f * x - 10.0f) * std::sin((20.0f * x - 11.125f) * c5)) / 2.0f
                  : pow2(10.0f - 20.0f * x) * std::sin((20.0f * x - 11.125f) * c5) / 2.0f + 1.0f;
}

float EaseFunc::EaseInBounce(float x) { return 1.0f - EaseOutBounce(1.0f - x); }
float EaseFunc::EaseOutBounce(float x) {
  if (x < 1.0f / d1) return n1 * x * x;
  if (x < 2.0f / d1) return n1 * sq(x - 1.5f / d1) + 0.75f;
  if (x < 2.5f / d1) return n1 * sq(x - 2.25f / d1) + 0.9375f;
  return n1 * sq(x - 2.625f / d1) + 0.984375f;
}
float EaseFunc::EaseInOutBounce(float x) {
  return x < 0.5f ? (1.0f - EaseOutBounce(1.0f - 2.0f * x)) / 2.0f
                  : (1.0f + EaseOutBounce(2.0f * x - 1.0f)) / 2.0f;
}

float EaseFunc::EaseNotSet(float) { return 0.0f; }

}  // namespace CorvelTween
