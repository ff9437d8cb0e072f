// Touch delivery to puzzles through the room's input step, with scripted fingers: a camera, two
// probe puzzles one behind the other on the camera's axis, and a Block target that can stand in
// front of them.
#include <gtest/gtest.h>

#include <vector>

#include "engine/host.h"
#include "engine/input/input.h"
#include "match/room.h"
#include "tests/support/camera_steps.h"
#include "tests/support/probe_puzzle.h"
#include "tests/support/random_range_recorder.h"

using engine::Vector2;
using engine::Vector3;

namespace {

class RoomTouch : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Input::install();
    room = engine::GameObject::create("Room")->addComponent<Room>();
    room->setEnabled(false);  // the test runs the input step itself
    engine::GameObject* cameraObject = engine::GameObject::create("Camera");
    cameraObject->transform()->setPosition(Vector3(0, 0, -5));
    camera = cameraObject->addComponent<engine::Camera>();
    room->player.camera = camera;
    near = probeAt("Near", 0.0f);
    far = probeAt("Far", 1.0f);
    block = engine::GameObject::create("Block");
    block->transform()->setPosition(Vector3(0, 0, -1));
    TouchTarget::add(block, TTAction::Block, nullptr, nullptr);
    block->setActive(false);
  }

  ProbePuzzle* probeAt(const std::string& name, float z) {
    ProbePuzzle* probe = buildProbePuzzle(name, 1);
    probe->transform()->setPosition(Vector3(0, 0, z));
    probe->counters = SegPieceCounters{0, 1, 0, 1, 0};
    ScriptableInitInfo info;
    info.randomRange = draws.binding();
    room->initScriptable(probe, 0, info);
    room->segList.emplace_back(probe->seg.get());
    return probe;
  }

  void zoom() {
    room->zoomCameraTo(Vector3(0, 0, -5), engine::Quaternion::identity, nullptr, nullptr, 1.0f);
    testing_support::runCameraMove(*room);
  }

  Vector2 screenOf(const Vector3& world) const {
    const Vector3 screen = camera->worldToScreenPoint(world);
    return Vector2(screen.x, screen.y);
  }

  // One frame of the room's input step.
  void frame() {
    engine::Host::step(1);
    room->handleTouches();
  }

  void tap(const Vector3& world) {
    engine::ScriptedInput::press(0, screenOf(world));
    frame();
    engine::ScriptedInput::release(0);
    frame();
  }

  static int downs(const ProbePuzzle* p) { return p->count(ScriptableEvent::TouchDown); }

  testing_support::RecordingRandomRange draws{11};
  Room* room = nullptr;
  engine::Camera* camera = nullptr;
  ProbePuzzle* near = nullptr;
  ProbePuzzle* far = nullptr;
  engine::GameObject* block = nullptr;
};

}  // namespace

TEST_F(RoomTouch, OnTheOverviewNoPuzzleGetsTheTouch) {
  tap(Vector3(0, 0, 0));
  EXPECT_EQ(downs(near) + downs(far), 0);
  EXPECT_EQ(room->touchInteraction, nullptr);
}

TEST_F(RoomTouch, OnlyTheNearerPuzzleGetsTheTouchWithItsOwnHits) {
  zoom();
  engine::ScriptedInput::press(0, screenOf(Vector3(0, 0, 0)));
  frame();
  ASSERT_EQ(downs(near), 1);
  EXPECT_EQ(downs(far), 0);
  const ProbePuzzle::Received& down = near->received[0];
  ASSERT_EQ(down.hits.size(), 1u);
  EXPECT_EQ(down.hits[0].collider->gameObject(), near->buttons[0].get());
  EXPECT_TRUE(down.withInput);
  EXPECT_EQ(room->scriptableInteractedWith.get(), near);
  // The gesture's moves and its release go to that puzzle alone.
  frame();
  engine::ScriptedInput::release(0);
  frame();
  EXPECT_EQ(near->count(ScriptableEvent::TouchMove), 3);  // every frame of the gesture
  EXPECT_EQ(near->count(ScriptableEvent::TouchUp), 1);
  EXPECT_EQ(far->received.size(), 0u);
  EXPECT_EQ(room->scriptableInteractedWith.get(), nullptr);
}

TEST_F(RoomTouch, ABlockInFrontEndsTheWalk) {
  zoom();
  block->setActive(true);
  tap(Vector3(0, 0, 0));
  EXPECT_EQ(downs(near) + downs(far), 0);
}

TEST_F(RoomTouch, APuzzleWaitingForItemsIsPassedOver) {
  zoom();
  SegItem* item = engine::GameObject::create("Part")->addComponent<SegItem>();
  near->missingItems.emplace_back(item);
  tap(Vector3(0, 0, 0));
  EXPECT_EQ(downs(near), 0);
  EXPECT_EQ(downs(far), 1);
}

TEST_F(RoomTouch, ASphereIsTriedOnlyForPuzzlesThatAcceptIt) {
  zoom();
  // Beside both buttons (half a side 0.05), within the sphere's reach (0.1).
  const Vector3 beside(0.12f, 0, 0);
  tap(beside);
  EXPECT_EQ(downs(near) + downs(far), 0);
  far->sphereCast = true;
  tap(beside);
  EXPECT_EQ(downs(near), 0);
  EXPECT_EQ(downs(far), 1);
}

TEST_F(RoomTouch, MovesAndTheReleaseOffThePuzzleArriveWithoutHits) {
  zoom();
  engine::ScriptedInput::press(0, screenOf(Vector3(0, 0, 0)));
  frame();
  engine::ScriptedInput::move(0, screenOf(Vector3(0.5f, 0, 0)));
  frame();
  engine::ScriptedInput::release(0);
  frame();
  // Down and a move on the button; off it a move each frame, then the release, all without hits.
  ASSERT_EQ(near->received.size(), 5u);
  EXPECT_EQ(near->received[1].hits.size(), 1u);
  for (std::size_t i = 2; i < 4; ++i) {
    EXPECT_EQ(near->received[i].e, ScriptableEvent::TouchMove);
    EXPECT_TRUE(near->received[i].hits.empty());
  }
  EXPECT_EQ(near->received[4].e, ScriptableEvent::TouchUp);
  EXPECT_TRUE(near->received[4].hits.empty());
}

TEST_F(RoomTouch, ASecondFingerFarFromTheFirstInterruptsThePuzzle) {
  zoom();
  engine::ScriptedInput::press(0, screenOf(Vector3(0, 0, 0)));
  frame();
  engine::ScriptedInput::press(1, Vector2(5, 5));
  frame();
  EXPECT_EQ(near->count(ScriptableEvent::TouchInterrupt), 1);
  ASSERT_FALSE(near->received.empty());
  EXPECT_TRUE(near->received.back().hits.empty());
  EXPECT_EQ(room->scriptableInteractedWith.get(), nullptr);
  engine::ScriptedInput::release(0);
  engine::ScriptedInput::release(1);
  frame();
  EXPECT_EQ(near->count(ScriptableEvent::TouchUp), 0);
}

TEST_F(RoomTouch, ADisabledPuzzleTakesNoTouch) {
  zoom();
  near->counters.enable = 1;
  tap(Vector3(0, 0, 0));
  EXPECT_EQ(downs(near), 0);
  EXPECT_EQ(downs(far), 1);
}
