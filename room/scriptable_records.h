#pragma once
// The records that travel with the puzzle contract: the event kinds, the per-event record the
// room refills for every call, the authoring record of the import step, the alphas of the
// missing-items panel and the puzzle shown as a modal penalty puzzle.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/object.h"
#include "engine/physics/collider.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "framework/touch/ex_touch.h"
#include "framework/tween/tween.h"

class SegScriptable;
struct ScriptablePrefabs;
class RoomAudioLib;

enum class ScriptableEvent : std::int32_t {
  TouchDown = 0,
  TouchMove = 1,
  TouchInterrupt = 2,
  TouchUp = 3,
  Update = 4,
};

// One per room, refilled for every event: a puzzle must not keep it past the call.
struct ScriptableUpdateInfo {
  ScriptableEvent e = ScriptableEvent::Update;
  // The touch's hits on the puzzle's own targets, nearest first; empty for TouchInterrupt and
  // Update.
  std::vector<engine::RaycastHit> hits;
  // The room's current first touch; null when there is none.
  ExTouchRef input;
  engine::Camera* camera = nullptr;
  const ScriptablePrefabs* prefabs = nullptr;
  RoomAudioLib* audioLib = nullptr;
  // The running room scene's name: the room theme's.
  std::string roomName;
  engine::ShineEffect* resetButtonShiny = nullptr;
};

// The authored property strings of a puzzle instance, read by the authoring import step only.
struct ScriptableImportInfo {
  std::vector<std::string> properties;
};

// Full alphas of the missing-items panel's three images.
struct ScriptableMissingItemAlphaValues {
  float background = 0.0f;
  float glow = 0.0f;
  float item = 0.0f;
};

// The puzzle shown in front of the modal camera as a penalty puzzle. A tween is cleared when it
// has ended; a set `scaleDown` means the puzzle is closing.
struct ModalScriptable {
  engine::Ref<SegScriptable> scriptable;
  CorvelTween::TweenRef scaleUp;
  CorvelTween::TweenRef scaleDown;
  engine::Ref<engine::GameObject> backPlane;
  CorvelTween::TweenRef fadeIn;
  CorvelTween::TweenRef fadeOut;
};
