/*
 * Turns the pointer's position into an angle about the centre and puts the object back on its
 * circle at that angle. start supplies the camera and the radius that update relies on.
 */
#include "framework/debug/trig_test.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/math/vector2.h"
#include "engine/physics/physics2d.h"

ENGINE_DEFINE_COMPONENT(TrigTest)

void TrigTest::start() {
  mainCamera = engine::Camera::main();
  if (!rotateGO || !centerGO) return;
  const engine::Vector3 r = rotateGO->transform()->position();
  const engine::Vector3 c = centerGO->transform()->position();
  radius = engine::Vector2::distance(engine::Vector2(r.x, r.y), engine::Vector2(c.x, c.y));
}

engine::Vector3 TrigTest::pointerWorld() const {
  const engine::Vector3 mouse = engine::Input::mousePosition();
  return mainCamera->screenToWorldPoint(engine::Vector3(mouse.x, mouse.y, 0.0f));
}

void TrigTest::update() {
  if (!mainCamera || !rotateGO || !centerGO) return;
  if (engine::Input::getMouseButtonDown(0)) {
    const engine::Vector3 p = pointerWorld();
    if (engine::Physics2D::overlapPoint(engine::Vector2(p.x, p.y))) drag = true;
  }
  // Not an else branch: the object already moves in the frame of the press.
  if (drag) {
    const engine::Vector3 p = pointerWorld();
    const engine::Vector3 c = centerGO->transform()->position();
    // With the pointer at (3, 4) from the centre and radius 2, the angle is about 0.927 and the
    // object lands at (1.2, 1.6) from the centre.
    const float angle = std::atan2(p.y - c.y, p.x - c.x);
    engine::Transform* moved = rotateGO->transform();
    moved->setPosition(engine::Vector3(c.x + radius * std::cos(angle), c.y + radius * std::sin(angle), moved->position().z));
  }
  if (engine::Input::getMouseButtonUp(0)) drag = false;
}
