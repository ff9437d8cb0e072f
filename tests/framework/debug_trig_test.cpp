// The rotation bench run from its own scene through the scene loader and the host, with the
// scripted mouse: the moved object rides its circle at the pointer's angle while a press that
// began on any 2D collider is held.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/host.h"
#include "engine/input/input.h"
#include "engine/object/game_object.h"
#include "engine/physics/physics2d.h"
#include "engine/scene/scene.h"
#include "framework/debug/trig_test.h"
#include "tests/support/expect_near.h"

namespace {

using engine::Vector2;
using engine::Vector3;

struct TrigBench {
  TrigTest* test = nullptr;

  TrigBench() {
    EXPECT_TRUE(engine::SceneManager::loadScene("TrigTest"));
    test = engine::findObjectOfType<TrigTest>();
    EXPECT_NE(test, nullptr);
    engine::Host::step();  // starts the bench
  }
  Vector3 moved() const { return test->rotateGO->transform()->position(); }
  // The pointer over the world point (x, y), for the next frame.
  void pointAt(float x, float y) const {
    const Vector3 screen = test->mainCamera->worldToScreenPoint(Vector3(x, y, 0));
    engine::ScriptedInput::moveMouse(Vector2(screen.x, screen.y));
  }
  void pressAt(float x, float y) const {
    pointAt(x, y);
    engine::ScriptedInput::pressMouse();
    engine::Host::step();
  }
  void dragTo(float x, float y) const {
    pointAt(x, y);
    engine::Host::step();
  }
  void expectAt(float x, float y) const {
    testing_support::expectNear(Vector2(moved().x, moved().y), Vector2(x, y), 1e-3f);
    EXPECT_FLOAT_EQ(moved().z, 0.5f);  // the scene's depth of the moved object
  }
};

}  // namespace

TEST(TrigTest, StartTakesTheMainCameraAndThePlaneRadius) {
  TrigBench b;
  EXPECT_EQ(b.test->mainCamera.get(), engine::Camera::main());
  // (2, 0, 0.5) about (0, 0, 0): the depth is not part of the radius.
  EXPECT_FLOAT_EQ(b.test->radius, 2.0f);
  EXPECT_FALSE(b.test->drag);
}

// Held, the object stays on the circle at the pointer's angle, near or far, off its collider too;
// the pointer on the centre reads atan2(0, 0) = 0, to the right.
TEST(TrigTest, AHeldPressKeepsTheObjectOnItsCircleAtThePointersAngle) {
  TrigBench b;
  b.pressAt(2.0f, 0.1f);
  ASSERT_TRUE(b.test->drag);
  struct Point {
    float x, y, atX, atY;
  };
  const float d = std::sqrt(2.0f);
  for (const Point& p : {Point{0, 3, 0, 2}, Point{-4, -4, -d, -d}, Point{0.1f, 0, 2, 0}, Point{-1, 0, -2, 0},
                         Point{0, 0, 2, 0}, Point{3, -3, d, -d}}) {
    b.dragTo(p.x, p.y);
    b.expectAt(p.atX, p.atY);
  }
}

// A press on the other 2D collider starts the drag as well; a press on none moves nothing, and
// holding it over a collider later starts nothing either.
TEST(TrigTest, APressStartsOnAny2DColliderAndOnNoneDoesNothing) {
  {
    TrigBench b;
    b.pressAt(-3.0f, 3.0f);
    EXPECT_TRUE(b.test->drag);
    b.expectAt(-std::sqrt(2.0f), std::sqrt(2.0f));
  }
  TrigBench b;
  b.pressAt(3.0f, -3.0f);
  EXPECT_FALSE(b.test->drag);
  b.dragTo(2.0f, 0.0f);
  b.dragTo(0.0f, 3.0f);
  b.expectAt(2.0f, 0.0f);
  EXPECT_EQ(engine::Physics2D::overlapPoint(Vector2(3.0f, -3.0f)), nullptr);
  EXPECT_EQ(engine::Physics2D::overlapPoint(Vector2(-2.6f, 2.6f))->gameObject()->name(), "Marker");
}

// The frame of the release still moves the object (the move comes before the release); after it
// the pointer moves nothing.
TEST(TrigTest, TheReleaseFrameMovesOnceMoreAndThenTheDragEnds) {
  TrigBench b;
  b.pressAt(2.0f, 0.0f);
  b.pointAt(0.0f, -1.0f);
  engine::ScriptedInput::releaseMouse();
  engine::Host::step();
  EXPECT_FALSE(b.test->drag);
  b.expectAt(0.0f, -2.0f);
  b.dragTo(0.0f, 4.0f);
  b.expectAt(0.0f, -2.0f);
}
