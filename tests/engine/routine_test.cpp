// Routines: run to the first wait when started, resumed once per frame after the updates, ended
// by their body, by their component's disable or destroy, or by an exception (logged).
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/host.h"
#include "engine/object/game_object.h"
#include "engine/routine.h"
#include "tests/support/log_capture.h"

namespace engine {
namespace {

class Counter : public Component {
 public:
  std::vector<int>* trace = nullptr;
  int updates = 0;

 protected:
  void update() override { ++updates; }
};

// Writes the owner's update count at each step, so the order against the updates shows.
Routine steps(Counter* owner, std::vector<int>* trace, int count) {
  for (int i = 0; i < count; ++i) {
    trace->push_back(owner->updates);
    co_await Routine::nextFrame();
  }
}

Routine failing() {
  co_await Routine::nextFrame();
  throw std::runtime_error("broken step");
}

Counter* counter() { return GameObject::create("Owner")->addComponent<Counter>(); }

}  // namespace

TEST(Routine, RunsAtOnceThenOncePerFrameAfterTheUpdates) {
  Counter* owner = counter();
  std::vector<int> trace;
  startRoutine(*owner, steps(owner, &trace, 3));
  EXPECT_EQ(trace, std::vector<int>({0}));
  EXPECT_EQ(runningRoutines(), 1);
  Host::step(4);
  EXPECT_EQ(trace, std::vector<int>({0, 1, 2}));
  EXPECT_EQ(runningRoutines(), 0);
}

TEST(Routine, EndsWithItsComponentsDisableOrDestroy) {
  std::vector<int> trace;
  Counter* disabled = counter();
  startRoutine(*disabled, steps(disabled, &trace, 10));
  Counter* destroyed = counter();
  startRoutine(*destroyed, steps(destroyed, &trace, 10));
  EXPECT_EQ(runningRoutines(), 2);
  disabled->setEnabled(false);
  destroyImmediate(destroyed->gameObject());
  Host::step(2);
  EXPECT_EQ(trace, std::vector<int>({0, 0}));
  disabled->setEnabled(true);
  Host::step();
  EXPECT_EQ(trace, std::vector<int>({0, 0}));
  EXPECT_EQ(runningRoutines(), 0);
  // An inactive component starts nothing.
  disabled->setEnabled(false);
  startRoutine(*disabled, steps(disabled, &trace, 1));
  EXPECT_EQ(trace.size(), 2u);
}

TEST(Routine, AnExceptionIsLoggedAndEndsIt) {
  testing_support::LogCapture log;
  Counter* owner = counter();
  startRoutine(*owner, failing());
  Host::step();
  EXPECT_TRUE(log.contains("broken step", LogLevel::Exception));
  EXPECT_EQ(runningRoutines(), 0);
}

}  // namespace engine
