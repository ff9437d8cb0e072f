#pragma once
// Frames of game time for tests that run the room's camera steps themselves: only the clocks
// move, no object of the scene is updated.
#include "engine/time.h"
#include "match/room.h"

namespace testing_support {

// One frame of `deltaTime` seconds.
inline void advanceTime(float deltaTime) { engine::Time::advanceFrame(deltaTime, deltaTime); }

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
