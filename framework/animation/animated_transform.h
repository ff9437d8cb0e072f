#pragma once
// Keyframed transform animation. An AnimatedTransform poses its object from a Timeline by one
// number, its progress `current` from 0 to 1, which code sets directly, advances by frame time
// (play), moves toward a target (snap) or derives from a finger (drag). Progress may wrap
// (looping knobs) and may have evenly spaced rest points (hotspots) that puzzles read as states,
// so the arithmetic below is single precision in a fixed order on every device.
//
// The operations are static functions taking the component first. The component itself only
// starts its movement sounds and, every frame, plays them while it moves and stops them at rest.
#include <cstdint>
#include <vector>

#include "engine/math/vector3.h"
#include "engine/object/component.h"
#include "engine/object/component_type.h"
#include "engine/object/field.h"
#include "engine/render/camera.h"
#include "framework/animation/timeline.h"
#include "framework/audio/corvel_audio.h"
#include "framework/touch/ex_touch.h"
#include "room/tags.h"

enum class HotspotType : std::int32_t { None = 0, Loop = 1, Clamp = 2 };

// One movement sound: a sound source of the animated object and its playing handle.
struct AnimationSound {
  engine::Ref<ZarvoAudioSource> corvelSource;
  CorvelSoundRef sound;
};

// The progress of the last 15 frames.
struct CurrentTracking {
  static constexpr int SAMPLES = 15;
  bool active = false;
  float samples[SAMPLES] = {};
  int sampledCount = 0;
  // The next slot to write.
  int at = 0;
};

class AnimatedTransform : public engine::Component {
 public:
  static constexpr std::uint32_t FLAG_POSITION = 1;
  static constexpr std::uint32_t FLAG_ROTATION = 2;
  static constexpr std::uint32_t FLAG_SCALE = 4;
  static constexpr std::uint32_t FLAG_ALL = 7;
  // Calibrates rotation drags on the collider's point nearest the camera instead of the impact.
  static inline bool DEBUG_TOGGLE = false;

  // What play reads comes first, beside the hints below, so one frame of play touches few lines.
  TimelineRef timeline;
  float current = 0.0f;
  bool loop = false;
  bool autoplay = false;
  bool useSnap = true;
  // Milliseconds for the whole timeline at speed 1; 0 means 1000.
  std::int32_t duration = 0;
  std::int32_t lastFrame = 0;
  HotspotType hotspotType = HotspotType::None;
  std::int32_t currentHotspot = 0;
  // Hotspot intervals; 0 means no hotspots whatever the type.
  std::int32_t hotspotCount = 0;

 private:
  // What play found last time: its rate for a duration and speed, its keyframes and the keyframe
  // it ended on. Hints only, each checked against the real one before use: the work behind a
  // hint need not wait for the loads and the division that check or make it.
  struct PlayHints {
    // At first the rate of duration 0 (1000 ms) at speed 1.
    std::int32_t duration = 0;
    std::uint32_t durationScaleBits = 0x3f800000;  // 1.0f
    float rate = 1.0f;
    int key = 0;
    const Frame* frames = nullptr;
    int last = -1;
  };
  PlayHints hints_;

 public:
  DragType dragType = DragType::None;
  // The sign of the finger motion that increases progress.
  std::int32_t dragRotDirection = 0;
  // Degrees of circling for progress 1 (RotateCircular).
  std::int32_t dragRotDegrees = 0;
  // hotspotCount + 1 values i / hotspotCount.
  std::vector<float> hotspots;
  std::vector<AnimationSound> sounds;
  CurrentTracking currentTracking;
  bool ignoreSounds = false;
  std::uint32_t lastTouchId = 0;
  float screenRelToCurrentRatio = 0.0f;
  // Where the current touch hit the object; set by the caller before its first drag.
  engine::Vector3 impactPoint;
  float deadZoneRadius = 0.0f;
  engine::Vector3 startOffset;

  static void setCurrent(AnimatedTransform& anim, float current, std::uint32_t flags);
  static void offsetCurrent(AnimatedTransform& anim, float delta, std::uint32_t flags);
  // True when a non-looping animation has reached its end (1, or 0 when reversed).
  static bool play(AnimatedTransform& anim, bool reverse, std::uint32_t flags, float durationScale = 1.0f);
  // Moves toward `target` (negative: the nearest rest point) at play speed, posing all channels;
  // true once there.
  static bool snap(AnimatedTransform& anim, float target, std::uint32_t flags = FLAG_ALL);
  static float calcCurrentDelta(const AnimatedTransform& anim, float durationScale);
  static void moveCurrentTowards(AnimatedTransform& anim, float target, float delta, std::uint32_t flags);
  static void setCurrentHotspot(AnimatedTransform& anim, int hotspot);
  static float getCurrentHotspotValue(const AnimatedTransform& anim);
  static bool hasHotspots(const AnimatedTransform& anim);
  // Poses `transform` from the timeline at `time` (clamped to the duration).
  static void animateTransform(engine::Transform& transform, float time, Timeline& timeline, std::uint32_t flags);
  // One frame of a finger drag through `mainCamera`.
  static void drag(AnimatedTransform& anim, const ExTouch& touch, const engine::Camera& mainCamera);
  // The screen-to-motion ratio a drag's calibration measures for a touch at `impactPoint` (world
  // space) through `mainCamera`; the object is posed back where it was.
  static float calibratedRatio(AnimatedTransform& anim, const engine::Vector3& impactPoint,
                               const engine::Camera& mainCamera);

  template <class V>
  void fields(V& v) {
    v("timeline", timeline);
    v("current", current);
    v("loop", loop);
    v("autoplay", autoplay);
    v("useSnap", useSnap);
    v("duration", duration);
    v("dragType", dragType);
    v("dragRotDirection", dragRotDirection);
    v("dragRotDegrees", dragRotDegrees);
    v("hotspotType", hotspotType);
    v("currentHotspot", currentHotspot);
    v("hotspotCount", hotspotCount);
    v("hotspots", hotspots);
    v("ignoreSounds", ignoreSounds);
    v("lastTouchId", lastTouchId);
    v("screenRelToCurrentRatio", screenRelToCurrentRatio);
    v("impactPoint", impactPoint);
    v("deadZoneRadius", deadZoneRadius);
    v("startOffset", startOffset);
    v("lastFrame", lastFrame);
  }

 protected:
  void start() override;
  void update() override;

 private:
  // Out of line, so that play goes on with the hint it checked, not with the value it checked it
  // against (which the compiler would otherwise take, being equal).
  [[gnu::noinline]] static void refreshRate(PlayHints& hints, std::int32_t duration, float durationScale);
  [[gnu::noinline]] static void refreshKeyframes(PlayHints& hints, const std::vector<Frame>& frames);
  static void calibrate(AnimatedTransform& anim, const engine::Camera& mainCamera);
  static void rotateDrag(AnimatedTransform& anim, const ExTouch& touch, const engine::Camera& mainCamera);
  static void moveDrag(AnimatedTransform& anim, const ExTouch& touch, const engine::Camera& mainCamera);
};

namespace engine {
// A timeline in a scene: its duration and keyframes. A copied object shares its timeline.
template <>
struct FieldTraits<TimelineRef> {
  static void write(nlohmann::json& out, TimelineRef& value, FieldWriteContext& context) {
    if (!value) {
      out = nullptr;
      return;
    }
    FieldTraits<Timeline>::write(out, *value, context);
  }
  static void read(const nlohmann::json& in, TimelineRef& value, FieldReadContext& context) {
    value = nullptr;
    if (in.is_null()) return;
    value = std::make_shared<Timeline>();
    FieldTraits<Timeline>::read(in, *value, context);
  }
  static void remap(TimelineRef&, const ObjectRemap&) {}
};
}  // namespace engine

ENGINE_DECLARE_COMPONENT(AnimatedTransform)
