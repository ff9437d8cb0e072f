#pragma once
// Lines up a second puzzle view with a second camera: when it starts, the second puzzle takes
// the place relative to the second camera that the first puzzle has relative to the first, and
// the first puzzle is switched off.
#include "engine/object/component_type.h"
#include "engine/object/game_object.h"

class CameraTest : public engine::Component {
 public:
  engine::Ref<engine::GameObject> puzzleGO;
  engine::Ref<engine::GameObject> camGO;
  engine::Ref<engine::GameObject> puzzle2GO;
  engine::Ref<engine::GameObject> cam2GO;

  template <class V>
  void fields(V& v) {
    v("puzzleGO", puzzleGO);
    v("camGO", camGO);
    v("puzzle2GO", puzzle2GO);
    v("cam2GO", cam2GO);
  }

 protected:
  void start() override;
};
ENGINE_DECLARE_COMPONENT(CameraTest)
