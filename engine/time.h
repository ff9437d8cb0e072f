#pragma once
// The clocks of the game, all driven by the host: a headless run steps them by a fixed amount,
// so tests know every value exactly.
#include <cstdint>

namespace engine {

class Time {
 public:
  // Game time: the last frame's duration times the time scale, and its sum since start-up.
  static float deltaTime();
  static float time();
  static float timeScale();
  static void setTimeScale(float scale);
  // The same without the time scale.
  static float unscaledDeltaTime();
  static float unscaledTime();
  static float realtimeSinceStartup();
  // The number of the current frame: 1 during the first frame, 0 before it.
  static int frameCount();

  // Now in 100 ns ticks since 0001-01-01 00:00, in UTC and in local time. The clock starts at the
  // system time of start-up (or the time set) and moves with the real time of the host.
  static std::int64_t utcNowTicks();
  static std::int64_t localNowTicks();
  static void setUtcNowTicks(std::int64_t ticks);
  static void setLocalOffsetTicks(std::int64_t offset);

  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  // Host: starts the next frame after `unscaledDelta` seconds of game time and `realElapsed`
  // seconds of real time.
  static void advanceFrame(float unscaledDelta, double realElapsed);
  // Host: game and unscaled time start again from zero, so a run started later in the same
  // process sees the same float times as a fresh process (timers that compare float times round
  // apart at other magnitudes). The frame count and the real-time clocks go on.
  static void restart();
};

}  // namespace engine
