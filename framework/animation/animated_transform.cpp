// Sampling, progress, play, snap and hotspots of keyframed transform animations.
#include "framework/animation/animated_transform.h"

#include <algorithm>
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

// The body of animateTransform, inlined into play: every frame of every playing animation runs it.
[[gnu::always_inline]] inline void sample(engine::Transform& transform, float time, Timeline& timeline, std::uint32_t flags) {
  const std::vector<Frame>& frames = timeline.frames;
  if (frames.empty()) return;
  time = std::min(time, timeline.duration);
  const int last = static_cast<int>(frames.size()) - 1;
  int from = timeline.lastLookupCache;
  if (from < 0 || from > last || time < frames[from].timestamp) {
    timeline.lastLookupCache = 0;
    from = 0;
  }
  // A time before the first keyframe (or not a number) holds the first keyframe.
  if (!(time >= frames[from].timestamp)) return poseAt(transform, frames[0], flags);
  // The last keyframe at or before `time` decides. Timestamps ascend, so the scan stops at the
  // first later one: forward playback looks at one or two keyframes past the cache.
  while (from < last && time >= frames[from + 1].timestamp) ++from;
  timeline.lastLookupCache = from;
  const Frame& key = frames[from];
  if (from == last) return poseAt(transform, key, flags);
  // Only the parts the flags write are blended.
  const Frame& next = frames[from + 1];
  const float t = Mathf::clamp01((time - key.timestamp) / (next.timestamp - key.timestamp));
  if (flags & AnimatedTransform::FLAG_POSITION) {
    transform.setLocalPosition(Vector3::lerpUnclamped(key.position, next.position, t));
  }
  if (flags & AnimatedTransform::FLAG_ROTATION) transform.setLocalRotation(Quaternion::lerp(key.rotation, next.rotation, t));
  if (flags & AnimatedTransform::FLAG_SCALE) transform.setLocalScale(Vector3::lerpUnclamped(key.scale, next.scale, t));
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

// setCurrent's body, inlined into play.
[[gnu::always_inline]] inline void setProgress(AnimatedTransform& anim, float current, std::uint32_t flags) {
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
  if (Timeline* timeline = anim.timeline.get()) {
    sample(*anim.gameObject()->transform(), c * timeline->duration, *timeline, flags);
  }
}

// calcCurrentDelta's body for the frame `frame`.
inline float currentDelta(const AnimatedTransform& anim, float durationScale, int frame) {
  const float scaled = static_cast<float>(anim.duration != 0 ? anim.duration : 1000) * durationScale;
  // Whole milliseconds; anything below 1 ms (or not a number) counts as 1 ms.
  int milliseconds = 1;
  if (scaled >= static_cast<float>(INT_MAX)) {
    milliseconds = INT_MAX;
  } else if (scaled >= 1.0f) {
    milliseconds = static_cast<int>(scaled);
  }
  const float rate = 1000.0f / static_cast<float>(milliseconds);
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
  return currentDelta(anim, durationScale, engine::Time::frameCount());
}

bool AnimatedTransform::play(AnimatedTransform& anim, bool reverse, std::uint32_t flags, float durationScale) {
  const int frame = engine::Time::frameCount();
  const float step = currentDelta(anim, durationScale, frame);
  setProgress(anim, anim.current + (reverse ? -step : step), flags);
  anim.lastFrame = frame;
  return (reverse ? anim.current == 0.0f : anim.current == 1.0f) && !anim.loop;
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
