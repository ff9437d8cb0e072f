#pragma once
// The local player's camera records: the zoom stack with its return poses, the running move
// between two poses, the finger drags along a rail of camera poses and their run-outs, the plan
// for a touched zoom target, and the screen shake. Plain records; the room's operations in
// match/room_camera*.cpp act on them.
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/object/game_object.h"
#include "engine/object/object.h"
#include "framework/tween/tween.h"
#include "room/segment.h"

// One zoom level: the pose to return to, the camera area that was asked for and the one shown
// (the asked one, or its first enabled link).
struct CameraSnapshot {
  engine::Vector3 prevPos;
  engine::Quaternion prevRot;
  engine::Ref<SegCamArea> hitCamArea;
  engine::Ref<SegCamArea> zoomedCamArea;
};

// A running move of the camera transform to a pose.
struct CameraMove {
  // Set when a room-rail drag starts during the move: the move then keeps the x the drag gives.
  bool ignoreX = false;
  std::shared_ptr<CorvelTween::TweenPos> posTween;
  std::shared_ptr<CorvelTween::TweenRot> rotTween;
  bool zoomingIn = false;  // recorded only
};

// A finger drag of the camera along a rail of camera poses.
struct CameraDrag {
  CamDragDirection direction = CamDragDirection::None;  // the finger axis that drives it
  std::vector<engine::Ref<engine::GameObject>> cameras;  // the rail, in rail order
  int minIndex = 0;  // the rail segment the camera is on: cameras[minIndex] to cameras[maxIndex]
  int maxIndex = 1;
  float power = 0.0f;  // finger motion to world distance
};

// The run-out of a drag whose finger lifted.
struct CameraDragStop : CameraDrag {
  float startSpeed = 0.0f;  // the last frame's finger motion times the power
  float time = 0.0f;        // when the finger lifted
  engine::AnimationCurve curve;  // the speed factor over the run-out, 0 to 1
};

struct CameraState {
  std::optional<CameraMove> move;
  std::optional<CameraDrag> camDrag;           // on the room rail
  std::optional<CameraDragStop> dragStop;
  std::optional<CameraDrag> zoomCamDrag;       // inside a zoomed scrollable area
  std::optional<CameraDragStop> zoomDragStop;
  // One entry per zoom level, the last one is the current level; empty on the room overview.
  std::vector<CameraSnapshot> stack;
  float missingItemsTargetAlpha = 0.0f;
  // The room segment in whose region the camera is zoomed; null on the overview.
  engine::Ref<Segment> zoomedRoomSeg;
  std::shared_ptr<CorvelTween::TweenMatCol> bbFade;  // nothing sets or reads it
};

// The plan for a touched zoom target: the areas to zoom through, outermost first, the touched
// one last.
enum class CamMoveActionType : std::int32_t {
  NextDepthLevel = 0,    // the target lies directly inside the current view
  ChangeDepthLevel = 1,  // leave the current path and zoom in level by level from the overview
};

struct CamMoveAction {
  bool valid = false;
  CamMoveActionType type = CamMoveActionType::NextDepthLevel;
  std::vector<engine::Ref<SegCamArea>> camAreas;
};

// A running shake of the camera, driven by noise.
struct Screenshake {
  float timeStarted = 0.0f;
  float duration = 0.0f;
  float speed = 0.0f;  // noise units covered over the whole shake
  float magnitude = 0.0f;
  bool useTransform = false;  // true: the transform is displaced; false: the projection is skewed
  engine::Vector3 startingPosition;
};
