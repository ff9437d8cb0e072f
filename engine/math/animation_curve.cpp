#include "engine/math/animation_curve.h"

#include <algorithm>

namespace engine {

float AnimationCurve::evaluate(float time) const {
  if (keys.empty()) return 0.0f;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The first key after time; the span starts at the key before it.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& key) { return t < key.time; });
  const Keyframe& k0 = *(next - 1);
  const Keyframe& k1 = *next;
  float d = k1.time - k0.time;
  float s = (time - k0.time) / d;
  float m0 = k0.outTangent * d;
  float m1 = k1.inTangent * d;
  float s2 = s * s;
  float s3 = s2 * s;
  return (2.0f * s3 - 3.0f * s2 + 1.0f) * k0.value + (s3 - 2.0f * s2 + s) * m0 +
         (-2.0f * s3 + 3.0f * s2) * k1.value + (s3 - s2) * m1;
}

}  // namespace engine
