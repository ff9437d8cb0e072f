#pragma once
// Ease functions: each maps linear progress x (0 to 1) to eased progress, in single precision.
// Every branch test is strict, so x = 0.5 takes the second half of an in-out function.

namespace CorvelTween {

// A function from linear to eased progress; a null pointer means "no ease function".
using EaseFunction = float (*)(float);

struct EaseFunc {
  static constexpr float c1 = 1.70158f;
  static constexpr float c2 = c1 * 1.525f;
  static constexpr float c3 = c1 + 1.0f;
  static constexpr float c4 = 2.0943952f;  // 2 pi / 3
  static constexpr float c5 = 1.3962635f;  // 2 pi / 4.5
  static constexpr float n1 = 7.5625f;
  static constexpr float d1 = 2.75f;

  static float EaseInSine(float x);
  static float EaseOutSine(float x);
  static float EaseInOutSine(float x);
  static float EaseInQuad(float x);
  static float EaseOutQuad(float x);
  static float EaseInOutQuad(float x);
  static float EaseInCubic(float x);
  static float EaseOutCubic(float x);
  static float EaseInOutCubic(float x);
  static float EaseInQuart(float x);
  static float EaseOutQuart(float x);
  static float EaseInOutQuart(float x);
  static float EaseInQuint(float x);
  static float EaseOutQuint(float x);
  static float EaseInOutQuint(float x);
  static float EaseInExpo(float x);
  static float EaseOutExpo(float x);
  static float EaseInOutExpo(float x);
  static float EaseInCirc(float x);
  static float EaseOutCirc(float x);
  static float EaseInOutCirc(float x);
  static float EaseInBack(float x);
  static float EaseOutBack(float x);
  static float EaseInOutBack(float x);
  static float EaseInElastic(float x);
  static float EaseOutElastic(float x);
  static float EaseInOutElastic(float x);
  static float EaseInBounce(float x);
  static float EaseOutBounce(float x);
  static float EaseInOutBounce(float x);

  // The marker an Extras holds while its ease function is not set; recognised by its address,
  // so it is defined in exactly one place.
  static float EaseNotSet(float x);
};

}  // namespace CorvelTween
