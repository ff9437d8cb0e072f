#pragma once
// A test bench for angle-and-radius arithmetic: while the primary mouse button, pressed on any 2D
// collider, is held, `rotateGO` rides the circle about `centerGO` in the x-y plane at the
// pointer's angle, however far the pointer is from the centre. The radius is measured once, when
// the bench starts. Nothing in play uses it; it runs from its own scene.
#include "engine/object/component_type.h"
#include "engine/object/game_object.h"
#include "engine/render/camera.h"

class TrigTest : public engine::Component {
 public:
  engine::Ref<engine::GameObject> rotateGO;
  engine::Ref<engine::GameObject> centerGO;
  engine::Ref<engine::Camera> mainCamera;
  float radius = 0.0f;
  bool drag = false;

  template <class V>
  void fields(V& v) {
    v("rotateGO", rotateGO);
    v("centerGO", centerGO);
  }

 protected:
  void start() override;
  void update() override;

 private:
  // The pointer on the world's plane at depth 0 through the camera.
  engine::Vector3 pointerWorld() const;
};
ENGINE_DECLARE_COMPONENT(TrigTest)
