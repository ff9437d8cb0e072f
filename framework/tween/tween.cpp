#include "framework/tween/tween.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/time.h"

namespace CorvelTween {

namespace {

// Callers that want an immediate end use this duration; a step treats a duration of 0 or less
// (or NaN) as this short one instead of dividing by zero.
constexpr float SHORTEST_DURATION = 0.0001f;

float cycleLength(const Tween& tween) {
  return tween.duration > 0.0f ? tween.duration : SHORTEST_DURATION;
}

bool pingPong(Loop loop) { return loop == Loop::PingPongOnce || loop == Loop::PingPongRepeat; }

template <class V>
V lerp(const V& a, const V& b, float p) {
  return a + (b - a) * p;
}

}  // namespace

Extras& tweenDefaults() {
  static Extras defaults(Loop::Once, EaseCurve::EaseInOut(), nullptr, 0.0f, 0u);
  return defaults;
}

Extras mergeExtras(const Extras& extras, const Extras& defaults) {
  Extras merged;
  merged.loop = extras.loop ? extras.loop : defaults.loop;
  merged.easeCurve = extras.easeCurve ? extras.easeCurve : defaults.easeCurve;
  merged.easeFunc = extras.easeFunc != &EaseFunc::EaseNotSet ? extras.easeFunc : defaults.easeFunc;
  merged.offset = extras.offset ? extras.offset : defaults.offset;
  merged.tags = extras.tags ? extras.tags : defaults.tags;
  return merged;
}

float getElapsedTime(const Tween& tween) {
  if (tween.elapsed < 0.0f) return tween.elapsed;
  float d = cycleLength(tween);
  if (tween.loop == Loop::Repeat || tween.loop == Loop::PingPongRepeat) {
    return std::clamp(tween.elapsed - std::floor(tween.elapsed / d) * d, 0.0f, d);
  }
  return std::clamp(tween.elapsed, 0.0f, d);
}

float updateTween(Tween& tween, bool& started, bool& ended, float deltaTime) {
  // Compared by their bits, so that a NaN elapsed is recognised as unchanged too.
  const bool unchanged = tween.cycleKnown_ &&
                         std::bit_cast<std::uint32_t>(tween.elapsed) ==
                             std::bit_cast<std::uint32_t>(tween.cycleElapsed_) &&
                         std::bit_cast<std::uint32_t>(tween.duration) ==
                             std::bit_cast<std::uint32_t>(tween.cycleDuration_) &&
                         tween.loop == tween.cycleLoop_;
  float prev = unchanged ? tween.cycleAt_ : getElapsedTime(tween);
  if (deltaTime < 0.0f) deltaTime = engine::Time::deltaTime();
  tween.elapsed += deltaTime;
  float cur = getElapsedTime(tween);
  tween.cycleAt_ = cur;
  tween.cycleElapsed_ = tween.elapsed;
  tween.cycleDuration_ = tween.duration;
  tween.cycleLoop_ = tween.loop;
  tween.cycleKnown_ = true;
  bool wrapped = prev > 0.0f && prev > cur;
  started = prev == 0.0f || (prev < 0.0f && cur >= 0.0f) || wrapped;
  float t = std::clamp(std::max(0.0f, cur) / cycleLength(tween), 0.0f, 1.0f);
  ended = wrapped || (t == 1.0f && (tween.loop == Loop::Once || tween.loop == Loop::PingPongOnce));
  // The way back is the way out played backwards, with the same ease.
  if (pingPong(tween.loop)) t = t <= 0.5f ? 2.0f * t : (t - 0.5f) * -2.0f + 1.0f;
  if (tween.easeFunc) return tween.easeFunc(t);
  // A tween with neither ease (only a hand-made Extras can give one) runs linearly.
  return tween.easeCurve ? tween.easeCurve->evaluate(t) : t;
}

float getRevTime(const Tween& tween, bool reset) {
  if (reset) return 0.0f;
  float t = std::max(0.0f, getElapsedTime(tween));
  float d = cycleLength(tween);
  if (pingPong(tween.loop)) {
    float h = d * 0.5f;
    return t < h ? h - t : h + (d - t);
  }
  return d - t;
}

float valueAt(const TweenFloat& tween, float p) { return lerp(tween.start, tween.end, p); }
engine::Vector2 valueAt(const TweenVec2& tween, float p) { return lerp(tween.start, tween.end, p); }
engine::Vector3 valueAt(const TweenVec3& tween, float p) { return lerp(tween.start, tween.end, p); }
engine::Color valueAt(const TweenCol& tween, float p) { return lerp(tween.start, tween.end, p); }

engine::Quaternion valueAt(const TweenQuat& tween, float p) {
  const engine::Quaternion& a = tween.start;
  const engine::Quaternion& b = tween.end;
  return engine::Quaternion::normalize(engine::Quaternion(
      a.x + (b.x - a.x) * p, a.y + (b.y - a.y) * p, a.z + (b.z - a.z) * p, a.w + (b.w - a.w) * p));
}

void apply(TweenPos& tween, float p) {
  engine::Transform* transform = tween.transform.get();
  if (!transform) return;
  engine::Vector3 value = lerp(tween.start, tween.end, p);
  if (tween.local) {
    transform->setLocalPosition(value);
  } else {
    transform->setPosition(value);
  }
}

void apply(TweenScale& tween, float p) {
  if (engine::Transform* transform = tween.transform.get()) {
    transform->setLocalScale(lerp(tween.start, tween.end, p));
  }
}

void apply(TweenRot& tween, float p) {
  engine::Transform* transform = tween.transform.get();
  if (!transform) return;
  engine::Quaternion value = engine::Quaternion::slerpUnclamped(tween.start, tween.end, p);
  if (tween.local) {
    transform->setLocalRotation(value);
  } else {
    transform->setRotation(value);
  }
}

void apply(TweenMatCol& tween, float p) {
  if (tween.material) tween.material->setColor(tween.property, lerp(tween.start, tween.end, p));
}

void apply(TweenImgCol& tween, float p) {
  if (engine::Image* image = tween.image.get()) image->color = lerp(tween.start, tween.end, p);
}

void apply(TweenAnchorPos& tween, float p) {
  engine::RectTransform* transform = tween.transform.get();
  if (!transform) return;
  engine::Vector3 value;
  if (tween.controlPoint) {
    engine::Vector3 a = lerp(tween.start, *tween.controlPoint, p);
    engine::Vector3 b = lerp(*tween.controlPoint, tween.end, p);
    value = lerp(a, b, p);
  } else {
    value = lerp(tween.start, tween.end, p);
  }
  transform->setAnchoredPosition(engine::Vector2(value.x, value.y));
}

}  // namespace CorvelTween
