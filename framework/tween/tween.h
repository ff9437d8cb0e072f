#pragma once
// Tween records and the stepping of one tween. A tween moves one value from `start` to `end`
// over `duration` seconds of game time, shaped by an ease and repeated by its loop mode. Value
// tweens only compute the value; target tweens write it into a scene object on every step.
//
// Records are shared (a creator, a player, groups and other tweens' `chains` may all hold one),
// so they live behind std::shared_ptr. Everything runs on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math/math.h"
#include "engine/object/object.h"
#include "engine/object/transform.h"
#include "engine/render/material.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/tween/ease_curve.h"
#include "framework/tween/ease_func.h"

namespace CorvelTween {

enum class Loop : std::int32_t {
  Once = 0,            // start to end once, then ended
  Repeat = 1,          // start to end, again from start, without end
  PingPongOnce = 2,    // out to end and back to start within one duration, once
  PingPongRepeat = 3,  // the same out-and-back, without end
};

using Callback = std::function<void()>;

// What a player dispatches on; the records have no virtual operations.
enum class TweenKind : std::uint8_t {
  Float, Vec2, Vec3, Quat, Col, Pos, Scale, Rot, MatCol, ImgCol, AnchorPos
};

struct Autoplayer;
void autoplay(Autoplayer& player, float deltaTime);

struct Tween;
using TweenRef = std::shared_ptr<Tween>;

// The part common to every tween; only the records below derive from it.
struct Tween {
  float duration = 0.0f;  // one cycle; for the ping-pong loops the whole way out and back
  float elapsed = 0.0f;   // seconds since the start; negative while it still waits
  Loop loop = Loop::Once;
  EaseCurveRef easeCurve;           // shapes the progress when there is no easeFunc
  EaseFunction easeFunc = nullptr;  // takes precedence over easeCurve
  std::uint32_t tags = 0;           // bits for removal by tag
  std::vector<TweenRef> chains;     // free tweens a player starts when this one finishes
  Callback onStart;
  Callback onEnd;

  TweenKind kind() const { return kind_; }

  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

 protected:
  explicit Tween(TweenKind kind) : kind_(kind) {}
  ~Tween() = default;

 private:
  friend void autoplay(Autoplayer& player, float deltaTime);
  friend float updateTween(Tween& tween, bool& started, bool& ended, float deltaTime);
  TweenKind kind_;
  // The position in the cycle the last step ended at, with the elapsed, duration and loop it was
  // worked out from: the next step starts there unless one of them has been changed since.
  float cycleAt_ = 0.0f;
  float cycleElapsed_ = 0.0f;
  float cycleDuration_ = 0.0f;
  Loop cycleLoop_ = Loop::Once;
  bool cycleKnown_ = false;
  // The player pass that last stepped this tween: a second entry of the same tween met in one
  // pass is never stepped again.
  std::uint64_t lastPass_ = 0;
};

template <class V, TweenKind K>
struct ValueTween : Tween {
  using Value = V;
  static constexpr TweenKind KIND = K;
  static constexpr bool IS_TARGET = false;

  V start{};
  V end{};
  std::function<void(const V&)> onEval;

  ValueTween() : Tween(K) {}
};

using TweenFloat = ValueTween<float, TweenKind::Float>;
using TweenVec2 = ValueTween<engine::Vector2, TweenKind::Vec2>;
using TweenVec3 = ValueTween<engine::Vector3, TweenKind::Vec3>;
using TweenQuat = ValueTween<engine::Quaternion, TweenKind::Quat>;
using TweenCol = ValueTween<engine::Color, TweenKind::Col>;

// Writes the world position, or the local one when `local`.
struct TweenPos : Tween {
  using Value = engine::Vector3;
  static constexpr TweenKind KIND = TweenKind::Pos;
  static constexpr bool IS_TARGET = true;

  engine::Vector3 start;
  engine::Vector3 end;
  engine::Ref<engine::Transform> transform;
  bool local = false;

  TweenPos() : Tween(KIND) {}
};

// Writes the local scale.
struct TweenScale : Tween {
  using Value = engine::Vector3;
  static constexpr TweenKind KIND = TweenKind::Scale;
  static constexpr bool IS_TARGET = true;

  engine::Vector3 start;
  engine::Vector3 end;
  engine::Ref<engine::Transform> transform;

  TweenScale() : Tween(KIND) {}
};

// Writes the world rotation, or the local one when `local`; runs along the sphere.
struct TweenRot : Tween {
  using Value = engine::Quaternion;
  static constexpr TweenKind KIND = TweenKind::Rot;
  static constexpr bool IS_TARGET = true;

  engine::Quaternion start;
  engine::Quaternion end;
  engine::Ref<engine::Transform> transform;
  bool local = false;

  TweenRot() : Tween(KIND) {}
};

// Writes the material's main colour.
struct TweenMatCol : Tween {
  using Value = engine::Color;
  static constexpr TweenKind KIND = TweenKind::MatCol;
  static constexpr bool IS_TARGET = true;

  engine::Color start;
  engine::Color end;
  std::shared_ptr<engine::Material> material;
  engine::PropertyId property = engine::Material::mainColorId();

  TweenMatCol() : Tween(KIND) {}
};

// Writes the UI image's colour.
struct TweenImgCol : Tween {
  using Value = engine::Color;
  static constexpr TweenKind KIND = TweenKind::ImgCol;
  static constexpr bool IS_TARGET = true;

  engine::Color start;
  engine::Color end;
  engine::Ref<engine::Image> image;

  TweenImgCol() : Tween(KIND) {}
};

// Writes the anchored position of a UI element from x and y of the value; with a control point
// the path is a quadratic Bezier curve.
struct TweenAnchorPos : Tween {
  using Value = engine::Vector3;
  static constexpr TweenKind KIND = TweenKind::AnchorPos;
  static constexpr bool IS_TARGET = true;

  engine::Vector3 start;
  engine::Vector3 end;
  engine::Ref<engine::RectTransform> transform;
  std::optional<engine::Vector3> controlPoint;

  TweenAnchorPos() : Tween(KIND) {}
};

template <class R>
concept TargetTween = std::is_base_of_v<Tween, R> && R::IS_TARGET;

// Optional settings of a creating function. `easeFunc` holds the EaseNotSet marker while not
// set; an empty easeFunc counts as set (the tween then has no ease function).
struct Extras {
  std::optional<Loop> loop;
  EaseCurveRef easeCurve;
  EaseFunction easeFunc = &EaseFunc::EaseNotSet;
  std::optional<float> offset;  // the initial elapsed; negative delays the start
  std::optional<std::uint32_t> tags;

  Extras() = default;
  Extras(Loop loop, EaseCurveRef easeCurve, EaseFunction easeFunc, float offset, std::uint32_t tags)
      : loop(loop), easeCurve(std::move(easeCurve)), easeFunc(easeFunc), offset(offset), tags(tags) {}
};

// The settings of free tweens, every field set: Once, EaseInOut, no ease function, offset 0,
// tags 0. Each player copies it when created, so later changes reach only free tweens.
Extras& tweenDefaults();

// Every field from `extras` where set there, else from `defaults`.
Extras mergeExtras(const Extras& extras, const Extras& defaults);

// The position inside the current cycle; negative while waiting.
float getElapsedTime(const Tween& tween);

// Advances the tween (a negative deltaTime stands for the last frame's duration) and returns
// its eased progress.
float updateTween(Tween& tween, bool& started, bool& ended, float deltaTime);

// The elapsed at which the same tween with start and end exchanged shows the same value.
float getRevTime(const Tween& tween, bool reset);

// The interpolated values by eased progress p, never clamped.
float valueAt(const TweenFloat& tween, float p);
engine::Vector2 valueAt(const TweenVec2& tween, float p);
engine::Vector3 valueAt(const TweenVec3& tween, float p);
engine::Quaternion valueAt(const TweenQuat& tween, float p);
engine::Color valueAt(const TweenCol& tween, float p);

// Writes the value at eased progress p into the target, if the target still exists.
void apply(TweenPos& tween, float p);
void apply(TweenScale& tween, float p);
void apply(TweenRot& tween, float p);
void apply(TweenMatCol& tween, float p);
void apply(TweenImgCol& tween, float p);
void apply(TweenAnchorPos& tween, float p);

// Value tweens: one step, returning the value. No eval invokes a callback.
template <class V, TweenKind K>
V eval(ValueTween<V, K>& tween, bool& started, bool& ended, float deltaTime) {
  return valueAt(tween, updateTween(tween, started, ended, deltaTime));
}

template <class V, TweenKind K>
V eval(ValueTween<V, K>& tween, bool& ended, float deltaTime) {
  bool started = false;
  return eval(tween, started, ended, deltaTime);
}

template <class V, TweenKind K>
std::pair<V, bool> eval(ValueTween<V, K>& tween, float deltaTime) {
  bool ended = false;
  V value = eval(tween, ended, deltaTime);
  return {value, ended};
}

// Target tweens: one step that writes the target; returns ended.
template <TargetTween R>
bool eval(R& tween, bool& started, float deltaTime) {
  bool ended = false;
  apply(tween, updateTween(tween, started, ended, deltaTime));
  return ended;
}

template <TargetTween R>
bool eval(R& tween, float deltaTime) {
  bool started = false;
  return eval(tween, started, deltaTime);
}

}  // namespace CorvelTween
