#pragma once
// Keyframes of a transform: a Timeline is one animation of an object's local position, rotation
// and scale, shared by every component it is attached to (and with the animation file it came
// from, its lookup cache included). Plain values only, so the animation-file reader needs nothing
// of the engine's objects.
#include <memory>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

struct Frame {
  engine::Vector3 position;
  engine::Quaternion rotation;
  engine::Vector3 scale;
  // In the timeline's own time unit.
  float timestamp = 0.0f;

  template <class V>
  void fields(V& v) {
    v("position", position);
    v("rotation", rotation);
    v("scale", scale);
    v("timestamp", timestamp);
  }
};

struct Timeline {
  // Timestamps ascending.
  std::vector<Frame> frames;
  // Progress 1 is this time.
  float duration = 0.0f;
  // The keyframe the last sampling ended on: forward playback resumes its scan there.
  int lastLookupCache = 0;

  template <class V>
  void fields(V& v) {
    v("frames", frames);
    v("duration", duration);
  }
};

using TimelineRef = std::shared_ptr<Timeline>;
