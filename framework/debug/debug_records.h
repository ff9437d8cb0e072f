#pragma once
// Settings and state records of debug tools (a free-fly camera, a follow camera, a filtered
// list panel). The tools that would use them are not part of the game; only the records are.
#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

struct DEBUG_CameraFly {
  static inline float baseSpeed = 1.0f;
  static inline float shiftSpeedMultiplyer = 2.0f;
  static inline float moveSmooth = 0.5f;
  static inline float baseLookSpeed = 1.0f;
  static inline float ctrlLookSpeed = 0.25f;
  static inline float baseLookSmooth = 0.25f;
  static inline float altLookSmooth = 1.0f;
  static inline float speedPlusMinusMulti = 1.1f;

  engine::Vector3 startPos;
  engine::Quaternion startRot;
  engine::Vector2 flyModeLook;
  engine::Vector2 flyGoalRotation;
  engine::Vector2 flyLookVelocity;
  engine::Vector3 flyGoalPosition;
  engine::Vector3 flyMoveVelocity;
  float speedMultiplier = 0.0f;
};

struct DEBUG_FollowCamera {
  engine::Vector3 velocity;
  float smoothTime = 0.0f;
};

struct DEBUG_Panel {
  std::string name;
  engine::Vector2 scrollPosition;
  std::string filterWord;
  std::vector<std::string> available;
  std::vector<std::string> filtered;
};
