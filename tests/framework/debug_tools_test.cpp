// The Bézier test screen (control point on either side, a copy at t = 0.5, removal at the end,
// a curve of no length, dragging the start handle) and the camera line-up component.
#include <gtest/gtest.h>

#include "engine/device.h"
#include "engine/host.h"
#include "engine/input/input.h"
#include "engine/object/builder.h"
#include "engine/ui/rect_transform.h"
#include "framework/debug/bezier_test.h"
#include "framework/debug/camera_test.h"
#include "framework/debug/debug_records.h"
#include "tests/support/expect_near.h"
#include "tests/support/log_capture.h"
#include "tests/support/ui_builder.h"

using engine::Vector2;
using testing_support::makeRect;

namespace {

// Plain pointers into the scene, which owns the objects. They must not be used once the object
// behind them is destroyed.
struct Screen {
  engine::RectTransform* start = nullptr;
  engine::RectTransform* end = nullptr;
  engine::RectTransform* control = nullptr;
  engine::RectTransform* pref = nullptr;
  BezierTest* test = nullptr;
};

// A 1000 × 500 screen at scale 1 (UI units are pixels, handles anchored at the middle), frames
// of 0.25 s.
Screen screen(Vector2 startAt, Vector2 endAt) {
  // Size and frame time come first, since the distances, bends and times expected in the tests all
  // rest on them.
  engine::Device::setScreenSize(1000, 500);
  engine::Host::setFixedStep(0.25f);
  Screen s;
  engine::Canvas* canvas = testing_support::makeCanvas("Canvas", Vector2(1000, 500));
  engine::Transform* parent = canvas->transform();
  s.start = makeRect("start", parent, {.anchoredPosition = startAt});
  s.end = makeRect("end", parent, {.anchoredPosition = endAt});
  s.control = makeRect("control", parent, {});
  s.pref = makeRect("play", parent, {});
  s.test = canvas->gameObject()->addComponent<BezierTest>();
  // The handles are assigned before any host step, because the first step already runs the
  // component and reads them.
  s.test->startHandle = s.start;
  s.test->end = s.end;
  s.test->control = s.control;
  s.test->playPref = s.pref->gameObject();
  return s;
}

}  // namespace

TEST(BezierTest, ControlPointBendsAwayFromTheLowerHandle) {
  // L = 250, D = (0.8, -0.6); the bend is 250 / 1000 × 500 × 0.8 = 100 pixels.
  Screen falling = screen(Vector2(0, 150), Vector2(200, 0));
  engine::Host::step();
  // From the middle of the handles, (100, 75), the bend goes 100 along the perpendicular (-0.6,
  // -0.8): (100 - 60, 75 - 80) = (40, -5).
  testing_support::expectNear(falling.control->anchoredPosition(), Vector2(40, -5));
  // The slope is mirrored while the test runs, so the control point has to be worked out again
  // from the current handles.
  falling.start->setAnchoredPosition(Vector2(0, 0));
  falling.end->setAnchoredPosition(Vector2(200, 150));
  engine::Host::step();
  // Now the start is the lower handle and the perpendicular is (-0.6, 0.8): (100 - 60, 75 + 80) =
  // (40, 155).
  testing_support::expectNear(falling.control->anchoredPosition(), Vector2(40, 155));
}

TEST(BezierTest, CopiesTravelTheCurveAndAreRemovedAtItsEnd) {
  Screen s = screen(Vector2(0, 150), Vector2(200, 0));
  engine::Host::step();  // starts: the first copy comes more than 0.1 s later
  EXPECT_TRUE(s.test->plays.empty());
  engine::Host::step();
  ASSERT_EQ(s.test->plays.size(), 1u);
  // Copied, because the list changes as copies come and go. The go handle in it later tells
  // whether the object still exists.
  const Play first = s.test->plays[0];
  EXPECT_FLOAT_EQ(first.duration, 1.5f);
  EXPECT_EQ(first.controlPos, Vector2(40, -5));
  ASSERT_TRUE(first.go);
  // Copies become siblings of the object they are made from, so their anchored positions share its
  // frame of reference.
  EXPECT_EQ(first.go->transform()->parent(), s.pref->transform()->parent());
  auto* copy = dynamic_cast<engine::RectTransform*>(first.go->transform());
  EXPECT_EQ(copy->anchoredPosition(), Vector2(0, 150));

  engine::Host::step(3);  // t = 0.75 / 1.5
  // At t = 0.5 the weights of start, control and end are 0.25, 0.5 and 0.25: x = 20 + 50 = 70 and
  // y = 37.5 - 2.5 = 35.
  testing_support::expectNear(copy->anchoredPosition(), Vector2(70, 35));
  // Each frame of 0.25 s exceeds the 0.1 s between copies, so each adds one: 1 + 3 = 4.
  EXPECT_EQ(s.test->plays.size(), 4u);
  engine::Host::step(3);  // t = 1: gone at once
  // Six frames of 0.25 s make up the 1.5 s duration. The copy pointer is no longer valid from here
  // on.
  EXPECT_FALSE(first.go);
  // Seven copies were made by now and the first has gone, which leaves six.
  EXPECT_EQ(s.test->plays.size(), 6u);
  EXPECT_NE(s.test->plays.front().go, first.go);
}

TEST(BezierTest, ACurveOfNoLengthEndsItsCopyInItsFirstFrame) {
  Screen s = screen(Vector2(50, 50), Vector2(50, 50));
  // Counted before the first step, so any copy left behind under the shared parent would show as
  // an extra child.
  const int children = s.pref->transform()->parent()->childCount();
  engine::Host::step(4);
  EXPECT_TRUE(s.test->plays.empty());
  EXPECT_EQ(s.pref->transform()->parent()->childCount(), children);
  // With both handles in one place there is no direction to bend in, and the control point falls
  // on them as a finite position.
  EXPECT_EQ(s.control->anchoredPosition(), Vector2(50, 50));
}

TEST(BezierTest, TheStartHandleFollowsAMousePressNearIt) {
  Screen s = screen(Vector2(0, 150), Vector2(200, 0));  // start at (500, 400) on the screen
  engine::ScriptedInput::moveMouse(Vector2(600, 400));  // 100 away: more than 1000 / 20
  engine::ScriptedInput::pressMouse();
  engine::Host::step();
  EXPECT_FALSE(s.test->pressed);
  // The button is let go so that the next press is a new one: the distance to the handle is judged
  // when a press begins.
  engine::ScriptedInput::releaseMouse();
  engine::Host::step();
  // 30 pixels from the handle, within the limit of 1000 / 20 = 50.
  engine::ScriptedInput::moveMouse(Vector2(530, 400));
  engine::ScriptedInput::pressMouse();
  engine::Host::step();
  EXPECT_TRUE(s.test->pressed);
  engine::ScriptedInput::moveMouse(Vector2(520, 260));
  engine::Host::step();
  // Screen (520, 260) less the middle (500, 250) is (20, 10). The handle goes to the pointer
  // itself; keeping the 30 pixel offset of the grab would give (-10, 10).
  testing_support::expectNear(s.start->anchoredPosition(), Vector2(20, 10));
  engine::ScriptedInput::releaseMouse();
  engine::Host::step();
  EXPECT_FALSE(s.test->pressed);
  engine::ScriptedInput::moveMouse(Vector2(900, 100));
  engine::Host::step();
  testing_support::expectNear(s.start->anchoredPosition(), Vector2(20, 10));
}

TEST(CameraTest, LinesUpTheSecondPuzzleWithTheSecondCamera) {
  testing_support::LogCapture log;
  engine::GameObject* puzzle = engine::GameObject::create("Puzzle");
  puzzle->transform()->setPosition({1, 2, 3});
  engine::GameObject* cam = engine::GameObject::create("Camera");
  cam->transform()->setPosition({0, 0, -1});
  engine::GameObject* puzzle2 = engine::GameObject::create("Puzzle2");
  engine::GameObject* cam2 = engine::GameObject::create("Camera2");
  cam2->transform()->setPosition({10, 0, 0.5f});
  // The four objects are handed over while the tree is built, before the step that runs the
  // component.
  engine::buildTree("CameraTest", [&](engine::GameObject& root) {
    auto* test = root.addComponent<CameraTest>();
    test->puzzleGO = puzzle;
    test->camGO = cam;
    test->puzzle2GO = puzzle2;
    test->cam2GO = cam2;
  });
  engine::Host::step();
  // The logged value is the first puzzle's offset from its camera: (1, 2, 3) - (0, 0, -1) = (1, 2,
  // 4).
  EXPECT_TRUE(log.contains("(1.00, 2.00, 4.00)"));
  // The same offset added to the second camera: (10, 0, 0.5) + (1, 2, 4) = (11, 2, 4.5). The first
  // puzzle is then switched off.
  EXPECT_EQ(puzzle2->transform()->position(), engine::Vector3(11, 2, 4.5f));
  EXPECT_FALSE(puzzle->activeSelf());
  EXPECT_FLOAT_EQ(DEBUG_CameraFly::speedPlusMinusMulti, 1.1f);
}
