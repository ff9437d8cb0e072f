#include <gtest/gtest.h>

#include <vector>

#include "engine/host.h"
#include "engine/object/game_object.h"
#include "engine/time.h"

namespace {

using engine::Time;

struct Sample {
  int frame;
  float delta;
  float unscaledDelta;
  float time;
};

class Sampler : public engine::Component {
 public:
  std::vector<Sample> samples;

 protected:
  void update() override {
    samples.push_back({Time::frameCount(), Time::deltaTime(), Time::unscaledDeltaTime(), Time::time()});
  }
};

TEST(TimeClocks, FixedStepDrivesEveryClock) {
  EXPECT_EQ(Time::frameCount(), 0);
  auto* sampler = engine::GameObject::create("S")->addComponent<Sampler>();
  engine::Host::step(2);
  Time::setTimeScale(0.5f);
  engine::Host::step();
  Time::setTimeScale(0.0f);
  engine::Host::step();

  const float step = 1.0f / 60.0f;
  ASSERT_EQ(sampler->samples.size(), 4u);
  EXPECT_EQ(sampler->samples[0].frame, 1);
  EXPECT_EQ(sampler->samples[0].delta, step);
  EXPECT_EQ(sampler->samples[1].time, static_cast<float>(2.0 * step));
  EXPECT_EQ(sampler->samples[2].delta, step * 0.5f);
  EXPECT_EQ(sampler->samples[2].unscaledDelta, step);
  EXPECT_EQ(sampler->samples[3].frame, 4);
  EXPECT_EQ(sampler->samples[3].delta, 0.0f);
  EXPECT_EQ(sampler->samples[3].time, sampler->samples[2].time);
  EXPECT_EQ(Time::unscaledTime(), static_cast<float>(4.0 * step));
  EXPECT_EQ(Time::realtimeSinceStartup(), static_cast<float>(4.0 * step));
}

// A run started later in the process sees the float times of a fresh one; frames keep counting.
TEST(TimeClocks, RestartSetsGameTimeBackToZeroAndKeepsCountingFrames) {
  engine::Host::step(90);
  Time::restart();
  EXPECT_EQ(Time::time(), 0.0f);
  EXPECT_EQ(Time::unscaledTime(), 0.0f);
  engine::Host::step(30);
  EXPECT_EQ(Time::time(), static_cast<float>(30.0 * (1.0f / 60.0f)));
  EXPECT_EQ(Time::frameCount(), 120);
  EXPECT_EQ(Time::realtimeSinceStartup(), static_cast<float>(120.0 * (1.0f / 60.0f)));
}

TEST(TimeClocks, WallClockTicksMoveWithTheHost) {
  // 2024-03-01 12:00:00 UTC in 100 ns ticks since 0001-01-01.
  const std::int64_t noon = Time::kUnixEpochTicks + 1709294400LL * Time::kTicksPerSecond;
  Time::setUtcNowTicks(noon);
  Time::setLocalOffsetTicks(2 * 3600 * Time::kTicksPerSecond);
  EXPECT_EQ(Time::utcNowTicks(), noon);
  engine::Host::setFixedStep(0.5f);
  engine::Host::step(3);
  EXPECT_EQ(Time::utcNowTicks(), noon + 15'000'000);
  EXPECT_EQ(Time::localNowTicks(), noon + 15'000'000 + 72'000'000'000LL);
}

}  // namespace
