#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/host.h"
#include "engine/object/game_object.h"
#include "engine/time.h"

namespace {

std::vector<std::string> trace;

class Worker : public engine::Component {
 public:
  int quitAfter = -1;

 protected:
  void start() override { trace.push_back("start"); }
  void update() override {
    trace.push_back("update");
    if (--quitAfter == 0) {
      engine::destroy(gameObject());
      engine::Host::quit();
    }
  }
  void onDestroy() override { trace.push_back("onDestroy"); }
  void onApplicationQuit() override { trace.push_back("quit"); }
};

TEST(HostLoop, SystemsRunBetweenStartsAndUpdatesAndQuitEndsTheFrame) {
  engine::Host::addBeforeUpdate([] { trace.push_back("system"); });
  auto* worker = engine::GameObject::create("W")->addComponent<Worker>();
  auto* watcher = engine::GameObject::create("Watcher")->addComponent<Worker>();
  worker->quitAfter = 2;
  engine::Host::step(2);
  // The quit asked for in an update reaches the components after the frame's destroys.
  EXPECT_EQ(trace, (std::vector<std::string>{"start", "start", "system", "update", "update", "system",
                                             "update", "update", "onDestroy", "quit"}));
  EXPECT_TRUE(engine::Host::quitRequested());
  (void)watcher;
}

TEST(HostLoop, StepSecondsRunsWholeFrames) {
  engine::Host::stepSeconds(0.1f);
  EXPECT_EQ(engine::Time::frameCount(), 6);
  engine::Host::setFixedStep(0.25f);
  engine::Host::stepSeconds(0.3f);
  EXPECT_EQ(engine::Time::frameCount(), 8);
}

TEST(HostLoop, RealTimeRunsUntilQuit) {
  auto* worker = engine::GameObject::create("W")->addComponent<Worker>();
  worker->quitAfter = 3;
  engine::Host::runRealTime(200);
  EXPECT_EQ(engine::Time::frameCount(), 3);
  EXPECT_GT(engine::Time::deltaTime(), 0.0f);
  EXPECT_LE(engine::Time::deltaTime(), 1.0f / 3.0f);
  EXPECT_GT(engine::Time::realtimeSinceStartup(), 0.0f);
}

}  // namespace
