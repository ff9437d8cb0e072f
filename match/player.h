#pragma once
// The local player of a room and the records it carries: the camera with its state, the
// inventory (item slots, the part counts of the room's item heaps, the zoomable hint pictures)
// and the progress points. Plain records made by the room's start-up; the room's operations in
// match/room_*.cpp act on them.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/object/object.h"
#include "engine/ordered_map.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "framework/tween/tween.h"
#include "match/camera_state.h"
#include "match/inventory.h"
#include "room/pid.h"
#include "room/room_params.h"

class SegScriptable;
class SegCamArea;
class SegPoof;
struct DreamNotification;
struct QuestItemAnim;
class Segment;

// A powerup's running effect on a player (the local one's, or the opponent's as mirrored); a kind
// leaves the fields it does not use at zero.
struct Condition {
  PID id;
  int currentCount = 0;
  int reqCount = 0;
  float offsetTolerance = 0.0f;
  engine::Vector2 circlesPos;
  engine::Vector2 reqCircleSize;
  engine::Vector2 reqCircleSizeMinOffset;
  engine::Vector2 reqCircleSizeMaxOffset;
  std::shared_ptr<CorvelTween::TweenCol> dreamCircleColor;
  std::shared_ptr<CorvelTween::TweenVec2> shrinkingCircleTween;
  engine::Vector2 shrinkingCircleSize;
  std::vector<std::shared_ptr<DreamNotification>> dreamNotifications;
  std::vector<engine::Ref<engine::GameObject>> activeFiresLeftSide;
  std::vector<engine::Ref<engine::GameObject>> activeFiresRightSide;
  float fireTimer = 0.0f;  // Fire: seconds elapsed; Daze: seconds left
  float fireTime = 0.0f;
  float secondsToWipe = 0.0f;
  float questStartTime = 0.0f;
  float questReqTime = 0.0f;
  std::vector<engine::Ref<SegPoof>> questPoofs;
  std::vector<std::shared_ptr<QuestItemAnim>> questPickupAnims;
  float slowdownPercentage = 0.0f;
};

struct Player {
  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::Camera> modalCamera;
  Inventory inventory;
  CameraState camState;
  // The conditions put on the player, in the order they came.
  std::vector<std::shared_ptr<Condition>> conditions;
  RoomProgress progress;
  bool hasLastKey = false;
};
