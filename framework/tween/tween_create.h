#pragma once
// The creating functions. Every public overload differs only in how it obtains the start value
// (given, or read from the target now), the end value (given, per axis, or as Euler angles), the
// player (none: a free tween; given: registered, first stepped by the player's next pass) and the
// settings (the defaults, or an Extras merged over them):
//
//   player  extras  settings                               registered
//   -       -       tweenDefaults()                        no
//   -       given   mergeExtras(extras, tweenDefaults())   no
//   given   -       player.defaults                        yes
//   given   given   mergeExtras(extras, player.defaults)   yes
//
// Each family below is one function object holding all of its overloads, built from a policy
// that says how the family reads its target and turns a given value into a stored one.
#include <memory>
#include <type_traits>

#include "framework/tween/autoplayer.h"
#include "framework/tween/tween.h"

namespace CorvelTween {

namespace detail {

inline Extras settings(const Autoplayer* player, const Extras* extras) {
  const Extras& defaults = player ? player->defaults : tweenDefaults();
  return extras ? mergeExtras(*extras, defaults) : defaults;
}

// The one constructor behind every creating function. `extras` is complete (every field set);
// `setTarget` stores the target fields of a target tween.
template <class R, class SetTarget>
std::shared_ptr<R> tweenNew(Autoplayer* player, const typename R::Value& start,
                            const typename R::Value& end, float duration, const Extras& extras,
                            SetTarget&& setTarget) {
  auto tween = std::make_shared<R>();
  tween->duration = duration;
  tween->elapsed = extras.offset.value();
  tween->loop = extras.loop.value();
  tween->easeCurve = extras.easeCurve;
  tween->easeFunc = extras.easeFunc;
  tween->tags = extras.tags.value();
  tween->start = start;
  tween->end = end;
  setTarget(*tween);
  if (player) player->tweens.push_back(tween);
  return tween;
}

inline void setNoTarget(Tween&) {}

}  // namespace detail

// F(start, end, duration[, extras]) and F(player, start, end, duration[, extras]).
template <class R>
struct ValueTweenMaker {
  using V = typename R::Value;
  using Ptr = std::shared_ptr<R>;

  Ptr operator()(const V& start, const V& end, float duration) const {
    return make(nullptr, nullptr, start, end, duration);
  }
  Ptr operator()(const V& start, const V& end, float duration, const Extras& extras) const {
    return make(nullptr, &extras, start, end, duration);
  }
  Ptr operator()(Autoplayer& player, const V& start, const V& end, float duration) const {
    return make(&player, nullptr, start, end, duration);
  }
  Ptr operator()(Autoplayer& player, const V& start, const V& end, float duration,
                 const Extras& extras) const {
    return make(&player, &extras, start, end, duration);
  }

 private:
  static Ptr make(Autoplayer* player, const Extras* extras, const V& start, const V& end,
                  float duration) {
    return detail::tweenNew<R>(player, start, end, duration, detail::settings(player, extras),
                               detail::setNoTarget);
  }
};

// The eight shapes of a target family, T the target:
//   (T, end, duration[, extras])           (T, start, end, duration[, extras])
//   (T, player, end, duration[, extras])   (T, player, start, end, duration[, extras])
// with any further target settings (`More`, such as a control point) after the duration.
// A missing start is read from the target when the function is called. Callers create tweens
// for live targets only; should the target be gone already, its values read as zero (identity
// for rotations) and the player drops the tween with its log line on the next pass.
template <class F, class... More>
struct TargetTweenMaker {
  using R = typename F::Record;
  using T = typename F::Target;  // how the target is passed: a pointer or a shared asset
  using G = typename F::Given;
  using Ptr = std::shared_ptr<R>;

  Ptr operator()(T target, const G& end, float duration, const More&... more) const {
    return make(target, nullptr, nullptr, F::current(target), F::value(target, end), duration,
                more...);
  }
  Ptr operator()(T target, const G& end, float duration, const More&... more,
                 const Extras& extras) const {
    return make(target, nullptr, &extras, F::current(target), F::value(target, end), duration,
                more...);
  }
  Ptr operator()(T target, const G& start, const G& end, float duration,
                 const More&... more) const {
    return make(target, nullptr, nullptr, F::value(target, start), F::value(target, end),
                duration, more...);
  }
  Ptr operator()(T target, const G& start, const G& end, float duration, const More&... more,
                 const Extras& extras) const {
    return make(target, nullptr, &extras, F::value(target, start), F::value(target, end),
                duration, more...);
  }
  Ptr operator()(T target, Autoplayer& player, const G& end, float duration,
                 const More&... more) const {
    return make(target, &player, nullptr, F::current(target), F::value(target, end), duration,
                more...);
  }
  Ptr operator()(T target, Autoplayer& player, const G& end, float duration, const More&... more,
                 const Extras& extras) const {
    return make(target, &player, &extras, F::current(target), F::value(target, end), duration,
                more...);
  }
  Ptr operator()(T target, Autoplayer& player, const G& start, const G& end, float duration,
                 const More&... more) const {
    return make(target, &player, nullptr, F::value(target, start), F::value(target, end),
                duration, more...);
  }
  Ptr operator()(T target, Autoplayer& player, const G& start, const G& end, float duration,
                 const More&... more, const Extras& extras) const {
    return make(target, &player, &extras, F::value(target, start), F::value(target, end),
                duration, more...);
  }

 private:
  static Ptr make(T target, Autoplayer* player, const Extras* extras,
                  const typename R::Value& start, const typename R::Value& end, float duration,
                  const More&... more) {
    return detail::tweenNew<R>(player, start, end, duration, detail::settings(player, extras),
                               [&](R& tween) { F::setTarget(tween, target, more...); });
  }
};

namespace detail {

enum class Space { World, Local };

template <Space S>
struct Position {
  using Record = TweenPos;
  using Target = engine::Transform*;
  using Given = engine::Vector3;
  static engine::Vector3 current(const engine::Transform* tr) {
    if (!tr) return engine::Vector3();
    return S == Space::Local ? tr->localPosition() : tr->position();
  }
  static engine::Vector3 value(const engine::Transform*, const engine::Vector3& v) { return v; }
  static void setTarget(TweenPos& tween, engine::Transform* tr) {
    tween.transform = tr;
    tween.local = S == Space::Local;
  }
};

// The current value with one axis replaced; the other two are held where they are now.
template <class Base, int Axis>
struct OneAxis : Base {
  using Given = float;
  static engine::Vector3 value(const engine::Transform* tr, float v) {
    engine::Vector3 current = Base::current(tr);
    current[Axis] = v;
    return current;
  }
};

struct Scale {
  using Record = TweenScale;
  using Target = engine::Transform*;
  using Given = engine::Vector3;
  static engine::Vector3 current(const engine::Transform* tr) {
    return tr ? tr->localScale() : engine::Vector3();
  }
  static engine::Vector3 value(const engine::Transform*, const engine::Vector3& v) { return v; }
  static void setTarget(TweenScale& tween, engine::Transform* tr) { tween.transform = tr; }
};

template <Space S>
struct Rotation {
  using Record = TweenRot;
  using Target = engine::Transform*;
  using Given = engine::Quaternion;
  static engine::Quaternion current(const engine::Transform* tr) {
    if (!tr) return engine::Quaternion::identity;
    return S == Space::Local ? tr->localRotation() : tr->rotation();
  }
  static engine::Quaternion value(const engine::Transform*, const engine::Quaternion& q) {
    return q;
  }
  static void setTarget(TweenRot& tween, engine::Transform* tr) {
    tween.transform = tr;
    tween.local = S == Space::Local;
  }
};

// Euler angles in degrees, converted once at creation (about z, then x, then y); the tween then
// runs between the two quaternions, not through the angles.
template <Space S>
struct EulerRotation : Rotation<S> {
  using Given = engine::Vector3;
  static engine::Quaternion value(const engine::Transform*, const engine::Vector3& angles) {
    return engine::Quaternion::euler(angles);
  }
};

struct MaterialColour {
  using Record = TweenMatCol;
  using Target = std::shared_ptr<engine::Material>;
  using Given = engine::Color;
  static engine::Color current(const Target& material) {
    return material ? material->color() : engine::Color();
  }
  static engine::Color value(const Target&, const engine::Color& c) { return c; }
  static void setTarget(TweenMatCol& tween, Target material) { tween.material = std::move(material); }
};

struct ImageColour {
  using Record = TweenImgCol;
  using Target = engine::Image*;
  using Given = engine::Color;
  static engine::Color current(const engine::Image* image) {
    return image ? image->color : engine::Color();
  }
  static engine::Color value(const engine::Image*, const engine::Color& c) { return c; }
  static void setTarget(TweenImgCol& tween, engine::Image* image) { tween.image = image; }
};

// The anchored position as (x, y, 0).
struct AnchorPosition {
  using Record = TweenAnchorPos;
  using Target = engine::RectTransform*;
  using Given = engine::Vector3;
  static engine::Vector3 current(const engine::RectTransform* tr) {
    if (!tr) return engine::Vector3();
    engine::Vector2 position = tr->anchoredPosition();
    return engine::Vector3(position.x, position.y, 0.0f);
  }
  static engine::Vector3 value(const engine::RectTransform*, const engine::Vector3& v) {
    return v;
  }
  static void setTarget(TweenAnchorPos& tween, engine::RectTransform* tr) { tween.transform = tr; }
  static void setTarget(TweenAnchorPos& tween, engine::RectTransform* tr,
                        const engine::Vector3& controlPoint) {
    tween.transform = tr;
    tween.controlPoint = controlPoint;
  }
};

// One function object answering to the overloads of several makers.
template <class... Makers>
struct Overloads : Makers... {
  using Makers::operator()...;
};

}  // namespace detail

inline constexpr ValueTweenMaker<TweenFloat> tweenFloat{};
inline constexpr ValueTweenMaker<TweenVec2> tweenVec2{};
inline constexpr ValueTweenMaker<TweenVec3> tweenVec3{};
inline constexpr ValueTweenMaker<TweenQuat> tweenQuat{};

inline constexpr TargetTweenMaker<detail::Position<detail::Space::World>> tweenPos{};
inline constexpr TargetTweenMaker<detail::Position<detail::Space::Local>> tweenLocPos{};
inline constexpr TargetTweenMaker<detail::OneAxis<detail::Position<detail::Space::World>, 0>> tweenPosX{};
inline constexpr TargetTweenMaker<detail::OneAxis<detail::Position<detail::Space::World>, 1>> tweenPosY{};
inline constexpr TargetTweenMaker<detail::OneAxis<detail::Position<detail::Space::World>, 2>> tweenPosZ{};
inline constexpr TargetTweenMaker<detail::OneAxis<detail::Position<detail::Space::Local>, 0>> tweenLocPosX{};
inline constexpr TargetTweenMaker<detail::OneAxis<detail::Position<detail::Space::Local>, 1>> tweenLocPosY{};
inline constexpr TargetTweenMaker<detail::OneAxis<detail::Position<detail::Space::Local>, 2>> tweenLocPosZ{};
inline constexpr TargetTweenMaker<detail::Scale> tweenScale{};
inline constexpr TargetTweenMaker<detail::OneAxis<detail::Scale, 0>> tweenScaleX{};
inline constexpr TargetTweenMaker<detail::OneAxis<detail::Scale, 1>> tweenScaleY{};
inline constexpr TargetTweenMaker<detail::OneAxis<detail::Scale, 2>> tweenScaleZ{};
inline constexpr detail::Overloads<TargetTweenMaker<detail::Rotation<detail::Space::World>>,
                                   TargetTweenMaker<detail::EulerRotation<detail::Space::World>>>
    tweenRot{};
inline constexpr detail::Overloads<TargetTweenMaker<detail::Rotation<detail::Space::Local>>,
                                   TargetTweenMaker<detail::EulerRotation<detail::Space::Local>>>
    tweenLocRot{};
// A colour value, a material's main colour or a UI image's colour.
inline constexpr detail::Overloads<ValueTweenMaker<TweenCol>, TargetTweenMaker<detail::MaterialColour>,
                                   TargetTweenMaker<detail::ImageColour>>
    tweenCol{};
// Without or with a control point (after the duration) that bends the path.
inline constexpr detail::Overloads<TargetTweenMaker<detail::AnchorPosition>,
                                   TargetTweenMaker<detail::AnchorPosition, engine::Vector3>>
    tweenAnchorPos{};

namespace detail {

inline void copyTarget(Tween&, const Tween&) {}
inline void copyTarget(TweenPos& to, const TweenPos& from) {
  to.transform = from.transform;
  to.local = from.local;
}
inline void copyTarget(TweenScale& to, const TweenScale& from) { to.transform = from.transform; }
inline void copyTarget(TweenRot& to, const TweenRot& from) {
  to.transform = from.transform;
  to.local = from.local;
}
inline void copyTarget(TweenMatCol& to, const TweenMatCol& from) {
  to.material = from.material;
  to.property = from.property;
}
inline void copyTarget(TweenImgCol& to, const TweenImgCol& from) { to.image = from.image; }
inline void copyTarget(TweenAnchorPos& to, const TweenAnchorPos& from) {
  to.transform = from.transform;
  to.controlPoint = from.controlPoint;
}

template <class R>
std::shared_ptr<R> copyOf(const R& tw, bool flip, float offset) {
  Extras extras(tw.loop, tw.easeCurve, tw.easeFunc, offset, tw.tags);
  return tweenNew<R>(nullptr, flip ? tw.end : tw.start, flip ? tw.start : tw.end, tw.duration,
                     extras, [&tw](R& copy) { copyTarget(copy, tw); });
}

template <class R>
concept Copyable = std::is_base_of_v<Tween, R> && requires { typename R::Value; };

// Anchor tweens have copies of their own names.
template <class R>
concept CopyableNotAnchor = Copyable<R> && !std::is_same_v<R, TweenAnchorPos>;

}  // namespace detail

// A free copy with the same ends, duration, target, loop, eases and tags; at elapsed 0 when
// `reset`, else where `tw` stands. Callbacks and chains are never copied.
template <detail::CopyableNotAnchor R>
std::shared_ptr<R> tweenCopy(const R& tw, bool reset) {
  return detail::copyOf(tw, false, reset ? 0.0f : tw.elapsed);
}

// As tweenCopy with start and end exchanged, placed where it shows the same value: sends a
// running effect back from where it stands.
template <detail::CopyableNotAnchor R>
std::shared_ptr<R> tweenFlip(const R& tw, bool reset) {
  return detail::copyOf(tw, true, getRevTime(tw, reset));
}

inline std::shared_ptr<TweenAnchorPos> tweenAnchorCopy(const TweenAnchorPos& tw, bool reset) {
  return detail::copyOf(tw, false, reset ? 0.0f : tw.elapsed);
}

inline std::shared_ptr<TweenAnchorPos> tweenAnchorFlip(const TweenAnchorPos& tw, bool reset) {
  return detail::copyOf(tw, true, getRevTime(tw, reset));
}

}  // namespace CorvelTween
