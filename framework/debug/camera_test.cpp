/*
 * Reads all four positions once at start and carries the difference within the first pair over to
 * the second pair; rotations stay untouched.
 */
#include "framework/debug/camera_test.h"

#include "engine/log.h"

ENGINE_DEFINE_COMPONENT(CameraTest)

void CameraTest::start() {
  if (!puzzleGO || !camGO || !puzzle2GO || !cam2GO) return;
  const engine::Vector3 offset = puzzleGO->transform()->position() - camGO->transform()->position();
  engine::log(offset.toString());
  puzzle2GO->transform()->setPosition(cam2GO->transform()->position() + offset);
  puzzleGO->setActive(false);
}
