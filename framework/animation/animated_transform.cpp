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

void AnimatedTransform::animateTransform(engine::Transform& transform, float time, Timeline& timeline,
                                         std::uint32_t flags) {
  const std::vector<Frame>& frames = timeline.frames;
  if (frames.empty()) return;
  time = std::min(time, timeline.duration);
  const int last = static_cast<int>(frames.size()) - 1;
  int a = timeline.lastLookupCache;
  if (a < 0 || a > last || time < frames[a].timestamp) {
    timeline.lastLookupCache = 0;
    a = 0;
  }
  // The last keyframe at or before `time` decides. Timestamps ascend, so the scan stops at the
  // first later one: forward playback looks at one or two keyframes past the cache. Only that
  // one is sampled, and only in the parts the flags write.
  int from = -1;
  for (int i = a; i <= last && time >= frames[i].timestamp; ++i) from = i;
  if (from >= 0) {
    timeline.lastLookupCache = from;
  } else {
    from = 0;  // a time before the first keyframe holds the first keyframe
  }
  const Frame& key = frames[from];
  const int n = std::min(from + 1, last);
  const bool between = n != from && time >= key.timestamp;
  const Frame& next = frames[n];
  const float t = between ? (time - key.timestamp) / (next.timestamp - key.timestamp) : 0.0f;
  if (flags & FLAG_POSITION) {
    transform.setLocalPosition(between ? Vector3::lerp(key.position, next.position, t) : key.position);
  }
  if (flags & FLAG_ROTATION) {
    transform.setLocalRotation(between ? Quaternion::lerp(key.rotation, next.rotation, t) : key.rotation);
  }
  if (flags & FLAG_SCALE) transform.setLocalScale(between ? Vector3::lerp(key.scale, next.scale, t) : key.scale);
}

bool AnimatedTransform::hasHotspots(const AnimatedTransform& anim) {
  return anim.hotspotCount > 0 && anim.hotspotType != HotspotType::None;
}

void AnimatedTransform::setCurrent(AnimatedTransform& anim, float current, std::uint32_t flags) {
  const float c = anim.loop ? current - std::floor(current) : Mathf::clamp01(current);
  anim.current = c;
  if (hasHotspots(anim)) {
    // c / (1 / n), not c * n: the two differ (count 7 at 0.5), and every device must agree.
    const int r = static_cast<int>(Mathf::roundHalfEven(c / (1.0f / static_cast<float>(anim.hotspotCount))));
    if (anim.hotspotType == HotspotType::Clamp) {
      anim.currentHotspot = std::clamp(r, 0, anim.hotspotCount);
    } else {
      anim.currentHotspot = r % (anim.hotspotCount + 1);
    }
  }
  if (anim.timeline) animateTransform(*anim.transform(), c * anim.timeline->duration, *anim.timeline, flags);
}

void AnimatedTransform::offsetCurrent(AnimatedTransform& anim, float delta, std::uint32_t flags) {
  setCurrent(anim, anim.current + delta, flags);
}

float AnimatedTransform::calcCurrentDelta(const AnimatedTransform& anim, float durationScale) {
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
  const float frameTime = engine::Time::frameCount() - anim.lastFrame < 2 ? engine::Time::deltaTime() : 0.0f;
  return rate * frameTime;
}

bool AnimatedTransform::play(AnimatedTransform& anim, bool reverse, std::uint32_t flags, float durationScale) {
  const float step = calcCurrentDelta(anim, durationScale);
  offsetCurrent(anim, reverse ? -step : step, flags);
  anim.lastFrame = engine::Time::frameCount();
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
