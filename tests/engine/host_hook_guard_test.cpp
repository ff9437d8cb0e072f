// An exception escaping a component's hook is logged with the object's path and the hook's name
// and ends only that hook: the other components and later frames still run.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/host.h"
#include "engine/object/game_object.h"
#include "tests/support/log_capture.h"

namespace {

int updates = 0;

class Faulty : public engine::Component {
 public:
  bool throwInAwake = true;

 protected:
  void awake() override {
    if (throwInAwake) throw std::runtime_error("no child 'Option1'");
  }
  void update() override { throw std::logic_error("broken update"); }
};
ENGINE_REGISTER_COMPONENT(Faulty)

class Counter : public engine::Component {
 protected:
  void update() override { ++updates; }
};
ENGINE_REGISTER_COMPONENT(Counter)

TEST(HostHookGuardTest, AThrowingHookIsLoggedAndEndsOnlyItself) {
  testing_support::LogCapture capture;
  engine::GameObject* root = engine::GameObject::create("Menu");
  engine::GameObject* panel = engine::GameObject::create("Panel", root->transform());
  auto* faulty = panel->addComponent<Faulty>();
  EXPECT_TRUE(capture.contains("Exception in awake of Menu/Panel: no child 'Option1'", engine::LogLevel::Exception));
  EXPECT_TRUE(faulty->enabled()) << "the component lives on";
  panel->addComponent<Counter>();

  engine::Host::step(2);
  EXPECT_EQ(updates, 2);
  EXPECT_TRUE(capture.contains("Exception in update of Menu/Panel: broken update", engine::LogLevel::Exception));
}

// Destroys its own object in its update, then throws.
class SelfDestroying : public engine::Component {
 protected:
  void update() override {
    engine::destroyImmediate(gameObject());
    throw std::runtime_error("gone");
  }
};
ENGINE_REGISTER_COMPONENT(SelfDestroying)

TEST(HostHookGuardTest, AHookThatDestroysItsOwnObjectAndThrowsIsLoggedAsDestroyed) {
  testing_support::LogCapture capture;
  engine::GameObject::create("Doomed")->addComponent<SelfDestroying>();
  engine::GameObject::create("After")->addComponent<Counter>();
  engine::Host::step(2);
  EXPECT_TRUE(capture.contains("Exception in update of a destroyed object: gone", engine::LogLevel::Exception));
  EXPECT_EQ(updates, 2) << "the components after it still run";
}

}  // namespace
