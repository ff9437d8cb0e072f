// Sampling, progress, play, snap and hotspots of keyframed transform animations.
#include "framework/animation/animated_transform.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>

#include "engine/log.h"
#include "engine/math/mathf.h"
#include "engine/object/game_object.h"
#include "engine/time.h"

ENGINE_DEFINE_COMPONENT(AnimatedTransform)

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace {

void poseAt(engine::Transform& transform, const Frame& key, std::uint32_t flags) {
  if (flags & AnimatedTransform::FLAG_POSITION) transform.setLocalPosition(key.position);
  if (flags & AnimatedTransform::FLAG_ROTATION) transform.setLocalRotation(key.rotation);
  if (flags & AnimatedTransform::FLAG_SCALE) transform.setLocalScale(key.scale);
}

// Quaternion::lerp for a `t` already in [0, 1], inline in the sampling: the same operations in the
// same order, so the same bits (a test holds the two together).
[[gnu::always_inline]] inline Quaternion blendRotation(const Quaternion& a, const Quaternion& b, float t) {
  const float wb = Quaternion::dot(a, b) < 0.0f ? -t : t;
  const float wa = 1.0f - t;
  const Quaternion q(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb);
  const float length = std::sqrt(Quaternion::dot(q, q));
  if (length < Mathf::Epsilon) return Quaternion::identity;
  return Quaternion(q.x / length, q.y / length, q.z / length, q.w / length);
}

// Poses `transform` from keyframes[0..last] at `time` (at most the duration), the scan starting
// at keyframe `from`; returns the keyframe the scan ended on. Every frame of every playing
// animation runs it.
[[gnu::always_inline]] inline int sampleKeys(engine::Transform& transform, float time, const Frame* frames, int last,
                                             int from, std::uint32_t flags) {
  if (from < 0 || from > last || time < frames[from].timestamp) from = 0;
  // A time before the first keyframe (or not a number) holds the first keyframe.
  if (!(time >= frames[from].timestamp)) {
    poseAt(transform, frames[0], flags);
    return from;
  }
  // The last keyframe at or before `time` decides. Timestamps ascend, so the scan stops at the
  // first later one: forward playback looks at one or two keyframes past the cache.
  while (from < last && time >= frames[from + 1].timestamp) ++from;
  const Frame& key = frames[from];
  if (from == last) {
    poseAt(transform, key, flags);
    return from;
  }
  // Only the parts the flags write are blended; most plays write all three, laid out in line.
  const Frame& next = frames[from + 1];
  const float t = Mathf::clamp01((time - key.timestamp) / (next.timestamp - key.timestamp));
  if (flags & AnimatedTransform::FLAG_POSITION) [[likely]] {
    transform.setLocalPosition(Vector3::lerpUnclamped(key.position, next.position, t));
  }
  if (flags & AnimatedTransform::FLAG_ROTATION) [[likely]] {
    transform.setLocalRotation(blendRotation(key.rotation, next.rotation, t));
  }
  if (flags & AnimatedTransform::FLAG_SCALE) [[likely]] {
    transform.setLocalScale(Vector3::lerpUnclamped(key.scale, next.scale, t));
  }
  return from;
}

// animateTransform's body, the scan starting at the timeline's cache.
[[gnu::always_inline]] inline void sample(engine::Transform& transform, float time, Timeline& timeline, std::uint32_t flags) {
  const std::vector<Frame>& frames = timeline.frames;
  if (frames.empty()) return;
  timeline.lastLookupCache = sampleKeys(transform, std::min(time, timeline.duration), frames.data(),
                                        static_cast<int>(frames.size()) - 1, timeline.lastLookupCache, flags);
}

}  // namespace

void AnimatedTransform::animateTransform(engine::Transform& transform, float time, Timeline& timeline,
                                         std::uint32_t flags) {
  sample(transform, time, timeline, flags);
}

bool AnimatedTransform::hasHotspots(const AnimatedTransform& anim) {
  return anim.hotspotCount > 0 && anim.hotspotType != HotspotType::None;
}

namespace {

// Sets the progress (wrapped or clamped) and the rest point it is at, poses nothing; returns the
// progress.
[[gnu::always_inline]] inline float setProgressAndHotspot(AnimatedTransform& anim, float current) {
  // Progress inside (0, 1) wraps onto itself: its floor is +0 and subtracting it changes nothing.
  const bool inside = current > 0.0f && current < 1.0f;
  const float c = anim.loop ? (inside ? current : current - std::floor(current)) : Mathf::clamp01(current);
  anim.current = c;
  if (AnimatedTransform::hasHotspots(anim)) {
    // c / (1 / n), not c * n: the two differ (count 7 at 0.5), and every device must agree.
    const int r = static_cast<int>(Mathf::roundHalfEven(c / (1.0f / static_cast<float>(anim.hotspotCount))));
    if (anim.hotspotType == HotspotType::Clamp) {
      anim.currentHotspot = std::clamp(r, 0, anim.hotspotCount);
    } else {
      anim.currentHotspot = r % (anim.hotspotCount + 1);
    }
  }
  return c;
}

// setCurrent's body.
inline void setProgress(AnimatedTransform& anim, float current, std::uint32_t flags) {
  const float c = setProgressAndHotspot(anim, current);
  if (Timeline* timeline = anim.timeline.get()) {
    sample(*anim.gameObject()->transform(), c * timeline->duration, *timeline, flags);
  }
}

// Progress per second for a timeline of `duration` ms (0: 1000) played at `durationScale`.
float rateOf(std::int32_t duration, float durationScale) {
  const float scaled = static_cast<float>(duration != 0 ? duration : 1000) * durationScale;
  // Whole milliseconds; anything below 1 ms (or not a number) counts as 1 ms.
  int milliseconds = 1;
  if (scaled >= static_cast<float>(INT_MAX)) {
    milliseconds = INT_MAX;
  } else if (scaled >= 1.0f) {
    milliseconds = static_cast<int>(scaled);
  }
  return 1000.0f / static_cast<float>(milliseconds);
}

// The progress `rate` makes in the frame `frame`.
inline float frameStep(const AnimatedTransform& anim, float rate, int frame) {
  // A play that follows a pause only marks its first frame.
  const float frameTime = frame - anim.lastFrame < 2 ? engine::Time::deltaTime() : 0.0f;
  return rate * frameTime;
}

}  // namespace

void AnimatedTransform::setCurrent(AnimatedTransform& anim, float current, std::uint32_t flags) {
  setProgress(anim, current, flags);
}

void AnimatedTransform::offsetCurrent(AnimatedTransform& anim, float delta, std::uint32_t flags) {
  setProgress(anim, anim.current + delta, flags);
}

float AnimatedTransform::calcCurrentDelta(const AnimatedTransform& anim, float durationScale) {
  return frameStep(anim, rateOf(anim.duration, durationScale), engine::Time::frameCount());
}

bool AnimatedTransform::play(AnimatedTransform& anim, bool reverse, std::uint32_t flags, float durationScale) {
  const int frame = engine::Time::frameCount();
  PlayHints& hints = anim.hints_;
  if (hints.duration != anim.duration || hints.durationScaleBits != std::bit_cast<std::uint32_t>(durationScale))
      [[unlikely]] {
    refreshRate(hints, anim.duration, durationScale);
  }
  const float step = frameStep(anim, hints.rate, frame);
  const float c = setProgressAndHotspot(anim, anim.current + (reverse ? -step : step));
  if (Timeline* timeline = anim.timeline.get()) {
    // The keyframes are read through the hint, which only the timeline's own line checks: the
    // two loads go out together instead of one after the other.
    const std::vector<Frame>& keys = timeline->frames;
    if (hints.frames != keys.data() || hints.last != static_cast<int>(keys.size()) - 1) [[unlikely]] {
      refreshKeyframes(hints, keys);
    }
    if (hints.last >= 0) {
      const float time = std::min(c * timeline->duration, timeline->duration);
      hints.key = sampleKeys(*anim.gameObject()->transform(), time, hints.frames, hints.last, hints.key, flags);
      timeline->lastLookupCache = hints.key;
    }
  }
  anim.lastFrame = frame;
  return (reverse ? anim.current == 0.0f : anim.current == 1.0f) && !anim.loop;
}

void AnimatedTransform::refreshRate(PlayHints& hints, std::int32_t duration, float durationScale) {
  hints.duration = duration;
  hints.durationScaleBits = std::bit_cast<std::uint32_t>(durationScale);
  hints.rate = rateOf(duration, durationScale);
}

void AnimatedTransform::refreshKeyframes(PlayHints& hints, const std::vector<Frame>& frames) {
  hints.frames = frames.data();
  hints.last = static_cast<int>(frames.size()) - 1;
}

void AnimatedTransform::moveCurrentTowards(AnimatedTransform& anim, float target, float delta, std::uint32_t flags) {
  float moved;
  if (anim.loop) {
    moved = Mathf::moveTowardsAngle(anim.current * 360.0f, target * 360.0f, delta * 360.0f) / 360.0f;
  } else {
    moved = Mathf::moveTowards(anim.current, target, delta);
  }
  setCurrent(anim, moved, flags);
}

bool AnimatedTransform::snap(AnimatedTransform& anim, float target, std::uint32_t) {
  if (target < 0.0f) {
    if (hasHotspots(anim)) {
      target = getCurrentHotspotValue(anim);
    } else {
      target = anim.current < 0.5f ? 0.0f : 1.0f;
    }
  }
  moveCurrentTowards(anim, target, calcCurrentDelta(anim, 1.0f), FLAG_ALL);
  anim.lastFrame = engine::Time::frameCount();
  return anim.current == target;
}

void AnimatedTransform::setCurrentHotspot(AnimatedTransform& anim, int hotspot) {
  if (!hasHotspots(anim)) {
    engine::logError("setCurrentHotspot: '" + anim.gameObject()->name() + "' has no hotspots");
    return;
  }
  if (anim.hotspotType == HotspotType::Loop) {
    const int count = anim.hotspotCount + 1;
    anim.currentHotspot = (hotspot % count + count) % count;
  } else {
    anim.currentHotspot = std::clamp(hotspot, 0, anim.hotspotCount);
  }
  anim.current = getCurrentHotspotValue(anim);
  if (anim.timeline) {
    animateTransform(*anim.transform(), anim.current * anim.timeline->duration, *anim.timeline, FLAG_ALL);
  }
}

float AnimatedTransform::getCurrentHotspotValue(const AnimatedTransform& anim) {
  const bool inRange = anim.currentHotspot >= 0 && anim.currentHotspot < static_cast<int>(anim.hotspots.size());
  if (!hasHotspots(anim) || !inRange) {
    engine::logError("getCurrentHotspotValue: '" + anim.gameObject()->name() + "' has no hotspot " +
                     std::to_string(anim.currentHotspot));
    return anim.current;
  }
  return anim.hotspots[static_cast<std::size_t>(anim.currentHotspot)];
}
