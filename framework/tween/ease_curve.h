#pragma once
// Keyframed ease curves shared by every tween that uses them. A curve is built once, on first
// use, and never changed afterwards.
#include <memory>

#include "engine/math/animation_curve.h"

namespace CorvelTween {

// A tween refers to its curve; an empty reference means "no curve".
using EaseCurveRef = std::shared_ptr<const engine::AnimationCurve>;

// The two-key shortcuts: a straight line (end slopes equal to the rise over the run) and a smooth
// step (flat ends).
EaseCurveRef linearCurve(float timeStart, float valueStart, float timeEnd, float valueEnd);
EaseCurveRef easeInOutCurve(float timeStart, float valueStart, float timeEnd, float valueEnd);

struct EaseCurve {
  // value = t
  static const EaseCurveRef& EaseLinear();
  // 3t^2 - 2t^3; the tween defaults' curve
  static const EaseCurveRef& EaseInOut();
  // overshoots to 1.165, swings back under to 0.953, settles at 1
  static const EaseCurveRef& Physical();
};

}  // namespace CorvelTween

// The closing curves of dialogs and popups.
struct ZarvoEaseCurve {
  // scale: swells back to -0.28 of the way before it shrinks
  static const CorvelTween::EaseCurveRef& DialogClosing();
  // alpha: unchanged for the first half, then fades fast
  static const CorvelTween::EaseCurveRef& FadeClosing();
};
