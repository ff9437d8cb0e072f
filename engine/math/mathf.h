#pragma once
// Scalar helpers in single precision. Angles are in degrees unless a name says otherwise.
#include <cmath>
#include <limits>

namespace engine {

struct Vector2;
struct Vector3;

struct Mathf {
  static constexpr float PI = 3.14159274f;
  static constexpr float Deg2Rad = PI * 2.0f / 360.0f;
  static constexpr float Rad2Deg = 1.0f / Deg2Rad;
  // The smallest positive float (a denormal), as the engine's comparisons use it.
  static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  static float clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
  }
  static int clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
  }
  static float clamp01(float value) { return clamp(value, 0.0f, 1.0f); }

  static float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
  static float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Where value lies between a and b, clamped to [0, 1]; 0 when a equals b.
  static float inverseLerp(float a, float b, float value) {
    return a != b ? clamp01((value - a) / (b - a)) : 0.0f;
  }

  // t wrapped into [0, length].
  static float repeat(float t, float length) {
    return clamp(t - std::floor(t / length) * length, 0.0f, length);
  }
  // t bounced between 0 and length.
  static float pingPong(float t, float length) {
    t = repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
  }
  // The shortest signed difference from current to target, in (-180, 180].
  static float deltaAngle(float current, float target) {
    float delta = repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
  }
  // Interpolates along the shorter way round.
  static float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

  // Steps at most maxDelta towards target and returns target itself once within reach.
  static float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + sign(target - current) * maxDelta;
  }
  static float moveTowardsAngle(float current, float target, float maxDelta) {
    float delta = deltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return moveTowards(current, current + delta, maxDelta);
  }

  // Critically damped approach to target that reaches it in about smoothTime seconds without
  // overshooting; currentVelocity carries the state between calls.
  static float smoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                          float maxSpeed, float deltaTime);
  static Vector2 smoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime);
  static Vector3 smoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime);

  // Interpolates from -> to with a factor eased in and out.
  static float smoothStep(float from, float to, float t) {
    t = clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
  }

  static bool approximately(float a, float b) {
    float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(0.000001f * scale, Epsilon * 8.0f);
  }

  // 1 for zero and positive values, -1 for negative ones.
  static float sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

  // Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
  static float roundHalfEven(float f);
  static int roundToInt(float f) { return static_cast<int>(roundHalfEven(f)); }
  static int floorToInt(float f) { return static_cast<int>(std::floor(f)); }
  static int ceilToInt(float f) { return static_cast<int>(std::ceil(f)); }

  // Radians.
  static float atan2(float y, float x) { return std::atan2(y, x); }
};

}  // namespace engine
