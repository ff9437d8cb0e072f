#include "engine/time.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {

namespace {

std::int64_t systemUtcTicks() {
  auto since = std::chrono::system_clock::now().time_since_epoch();
  return Time::kUnixEpochTicks +
         std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(since)
             .count();
}

std::int64_t systemLocalOffsetTicks() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<std::int64_t>(local.tm_gmtoff) * Time::kTicksPerSecond;
}

struct Clocks {
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  // Sums are kept in double so that long runs do not lose the small steps.
  double time = 0.0;
  double unscaledTime = 0.0;
  double realtime = 0.0;
  int frameCount = 0;
  std::int64_t utcAtStart = systemUtcTicks();
  std::int64_t localOffset = systemLocalOffsetTicks();
};

Clocks& clocks() {
  static Clocks instance;
  return instance;
}

}  // namespace

float Time::deltaTime() { return clocks().deltaTime; }
float Time::time() { return static_cast<float>(clocks().time); }
float Time::timeScale() { return clocks().timeScale; }
void Time::setTimeScale(float scale) { clocks().timeScale = scale < 0.0f ? 0.0f : scale; }
float Time::unscaledDeltaTime() { return clocks().unscaledDeltaTime; }
float Time::unscaledTime() { return static_cast<float>(clocks().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(clocks().realtime); }
int Time::frameCount() { return clocks().frameCount; }

std::int64_t Time::utcNowTicks() {
  return clocks().utcAtStart + static_cast<std::int64_t>(std::llround(clocks().realtime * kTicksPerSecond));
}

std::int64_t Time::localNowTicks() { return utcNowTicks() + clocks().localOffset; }

void Time::setUtcNowTicks(std::int64_t ticks) {
  clocks().utcAtStart = ticks - static_cast<std::int64_t>(std::llround(clocks().realtime * kTicksPerSecond));
}

void Time::setLocalOffsetTicks(std::int64_t offset) { clocks().localOffset = offset; }

void Time::advanceFrame(float unscaledDelta, double realElapsed) {
  Clocks& c = clocks();
  c.unscaledDeltaTime = unscaledDelta;
  c.deltaTime = unscaledDelta * c.timeScale;
  c.unscaledTime += unscaledDelta;
  c.time += c.deltaTime;
  c.realtime += realElapsed;
  ++c.frameCount;
}

void Time::restart() {
  Clocks& c = clocks();
  c.time = 0.0;
  c.unscaledTime = 0.0;
}

}  // namespace engine
