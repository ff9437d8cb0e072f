#pragma once
// Frames of the host at a chosen step, for tests that run the room's camera steps themselves.
#include "engine/host.h"
#include "match/room.h"

namespace testing_support {

// One frame of `deltaTime` seconds.
inline void advanceTime(float deltaTime) {
  const float before = engine::Host::fixedStep();
  engine::Host::setFixedStep(deltaTime);
  engine::Host::step(1);
  engine::Host::setFixedStep(before);
}

// Runs the room's camera move to its end in frames of `deltaTime`; the number of frames it took.
inline int runCameraMove(Room& room, float deltaTime = 1.0f / 60.0f) {
  int frames = 0;
  while (room.cameraMoveRunning() && frames < 10000) {
    advanceTime(deltaTime);
    room.stepCameraMove();
    ++frames;
  }
  return frames;
}

}  // namespace testing_support
