#include "framework/tween/ease_curve.h"

#include <vector>

namespace CorvelTween {

namespace {

// Every multi-key ease curve has flat keys: each span is a smooth step between two values.
EaseCurveRef flatKeys(std::initializer_list<std::pair<float, float>> keys) {
  std::vector<engine::Keyframe> frames;
  for (auto [time, value] : keys) frames.emplace_back(time, value, 0.0f, 0.0f);
  return std::make_shared<const engine::AnimationCurve>(std::move(frames));
}

}  // namespace

EaseCurveRef linearCurve(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  float slope = timeStart == timeEnd ? 0.0f : (valueEnd - valueStart) / (timeEnd - timeStart);
  return std::make_shared<const engine::AnimationCurve>(std::vector<engine::Keyframe>{
      {timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

EaseCurveRef easeInOutCurve(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  return flatKeys({{timeStart, valueStart}, {timeEnd, valueEnd}});
}

const EaseCurveRef& EaseCurve::EaseLinear() {
  static const EaseCurveRef curve = linearCurve(0.0f, 0.0f, 1.0f, 1.0f);
  return curve;
}

const EaseCurveRef& EaseCurve::EaseInOut() {
  static const EaseCurveRef curve = easeInOutCurve(0.0f, 0.0f, 1.0f, 1.0f);
  return curve;
}

const EaseCurveRef& EaseCurve::Physical() {
  static const EaseCurveRef curve =
      flatKeys({{0.0f, 0.0f}, {0.239f, 1.165f}, {0.506f, 0.953f}, {1.0f, 1.0f}});
  return curve;
}

}  // namespace CorvelTween

const CorvelTween::EaseCurveRef& ZarvoEaseCurve::DialogClosing() {
  static const CorvelTween::EaseCurveRef curve =
      CorvelTween::flatKeys({{0.0f, 0.0f}, {0.17f, -0.28f}, {1.0f, 1.0f}});
  return curve;
}

const CorvelTween::EaseCurveRef& ZarvoEaseCurve::FadeClosing() {
  static const CorvelTween::EaseCurveRef curve =
      CorvelTween::flatKeys({{0.0f, 0.0f}, {0.5f, 0.0f}, {0.75f, 0.2f}, {1.0f, 1.0f}});
  return curve;
}
