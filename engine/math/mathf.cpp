#include "engine/math/mathf.h"

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {
namespace {

// The damping factor of one step: a cheap, accurate stand-in for exp(-omega * deltaTime).
struct Damping {
  float omega;
  float factor;
};

Damping damping(float smoothTime, float deltaTime) {
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  return {omega, 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x)};
}

}  // namespace

float Mathf::smoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
  smoothTime = std::fmax(0.0001f, smoothTime);
  Damping d = damping(smoothTime, deltaTime);
  float originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  float change = clamp(current - target, -maxChange, maxChange);
  target = current - change;
  float temp = (currentVelocity + d.omega * change) * deltaTime;
  currentVelocity = (currentVelocity - d.omega * temp) * d.factor;
  float output = target + (change + temp) * d.factor;
  // Never pass the target: land on it and stop.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    currentVelocity = 0.0f;
  }
  return output;
}

Vector2 Mathf::smoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                          float smoothTime, float maxSpeed, float deltaTime) {
  smoothTime = std::fmax(0.0001f, smoothTime);
  Damping d = damping(smoothTime, deltaTime);
  float changeX = current.x - target.x;
  float changeY = current.y - target.y;
  float maxChange = maxSpeed * smoothTime;
  float sqrChange = changeX * changeX + changeY * changeY;
  if (sqrChange > maxChange * maxChange) {
    float length = std::sqrt(sqrChange);
    changeX = changeX / length * maxChange;
    changeY = changeY / length * maxChange;
  }
  float tempX = (currentVelocity.x + d.omega * changeX) * deltaTime;
  float tempY = (currentVelocity.y + d.omega * changeY) * deltaTime;
  currentVelocity.x = (currentVelocity.x - d.omega * tempX) * d.factor;
  currentVelocity.y = (currentVelocity.y - d.omega * tempY) * d.factor;
  Vector2 output((current.x - changeX) + (changeX + tempX) * d.factor,
                 (current.y - changeY) + (changeY + tempY) * d.factor);
  // Never pass the target: land on it and stop.
  float toTargetX = target.x - current.x;
  float toTargetY = target.y - current.y;
  float pastX = output.x - target.x;
  float pastY = output.y - target.y;
  if (toTargetX * pastX + toTargetY * pastY > 0.0f) {
    output = target;
    currentVelocity = Vector2();
  }
  return output;
}

Vector3 Mathf::smoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                          float smoothTime, float maxSpeed, float deltaTime) {
  smoothTime = std::fmax(0.0001f, smoothTime);
  Damping d = damping(smoothTime, deltaTime);
  float changeX = current.x - target.x;
  float changeY = current.y - target.y;
  float changeZ = current.z - target.z;
  float maxChange = maxSpeed * smoothTime;
  float sqrChange = changeX * changeX + changeY * changeY + changeZ * changeZ;
  if (sqrChange > maxChange * maxChange) {
    float length = std::sqrt(sqrChange);
    changeX = changeX / length * maxChange;
    changeY = changeY / length * maxChange;
    changeZ = changeZ / length * maxChange;
  }
  float tempX = (currentVelocity.x + d.omega * changeX) * deltaTime;
  float tempY = (currentVelocity.y + d.omega * changeY) * deltaTime;
  float tempZ = (currentVelocity.z + d.omega * changeZ) * deltaTime;
  currentVelocity.x = (currentVelocity.x - d.omega * tempX) * d.factor;
  currentVelocity.y = (currentVelocity.y - d.omega * tempY) * d.factor;
  currentVelocity.z = (currentVelocity.z - d.omega * tempZ) * d.factor;
  Vector3 output((current.x - changeX) + (changeX + tempX) * d.factor,
                 (current.y - changeY) + (changeY + tempY) * d.factor,
                 (current.z - changeZ) + (changeZ + tempZ) * d.factor);
  // Never pass the target: land on it and stop.
  float toTargetX = target.x - current.x;
  float toTargetY = target.y - current.y;
  float toTargetZ = target.z - current.z;
  float pastX = output.x - target.x;
  float pastY = output.y - target.y;
  float pastZ = output.z - target.z;
  if (toTargetX * pastX + toTargetY * pastY + toTargetZ * pastZ > 0.0f) {
    output = target;
    currentVelocity = Vector3();
  }
  return output;
}

float Mathf::roundHalfEven(float f) {
  // In double, f - floor(f) is exact for every float, so a tie is recognised only when it is one.
  double value = f;
  double below = std::floor(value);
  double fraction = value - below;
  double result = below;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) result = below + 1.0;
  return static_cast<float>(result);
}

}  // namespace engine
