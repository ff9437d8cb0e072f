#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "tests/support/log_capture.h"

using engine::Input;
using engine::KeyCode;
using engine::ScriptedInput;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;

namespace {

struct Expected {
  int fingerId;
  TouchPhase phase;
  Vector2 position;
  Vector2 delta;
};

void expectTouches(const std::vector<Expected>& expected, int frame) {
  ASSERT_EQ(Input::touchCount(), static_cast<int>(expected.size())) << "frame " << frame;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    Touch touch = Input::getTouch(static_cast<int>(i));
    EXPECT_EQ(touch.fingerId, expected[i].fingerId) << "frame " << frame << " touch " << i;
    EXPECT_EQ(touch.phase, expected[i].phase)
        << "frame " << frame << " touch " << i << " " << engine::touchPhaseName(touch.phase);
    EXPECT_TRUE(touch.position.equals(expected[i].position)) << "frame " << frame << " touch " << i;
    EXPECT_TRUE(touch.deltaPosition.equals(expected[i].delta)) << "frame " << frame << " touch " << i;
  }
}

TEST(ScriptedInput, OneFingerGoesThroughItsPhasesFrameByFrame) {
  ScriptedInput::press(3, {100, 200});
  Input::beginFrame();
  expectTouches({{3, TouchPhase::Began, {100, 200}, {0, 0}}}, 1);
  Input::beginFrame();
  expectTouches({{3, TouchPhase::Stationary, {100, 200}, {0, 0}}}, 2);
  ScriptedInput::move(3, {110, 190});
  ScriptedInput::move(3, {130, 180});
  Input::beginFrame();
  expectTouches({{3, TouchPhase::Moved, {130, 180}, {30, -20}}}, 3);
  ScriptedInput::move(3, {130, 180});  // a move that goes nowhere is no movement
  Input::beginFrame();
  expectTouches({{3, TouchPhase::Stationary, {130, 180}, {0, 0}}}, 4);
  ScriptedInput::move(3, {140, 180});
  ScriptedInput::release(3);
  Input::beginFrame();
  expectTouches({{3, TouchPhase::Ended, {140, 180}, {10, 0}}}, 5);
  Input::beginFrame();
  expectTouches({}, 6);
}

TEST(ScriptedInput, APhaseChangesOncePerFrameAndFingersKeepTheirOrder) {
  // A tap queued between two frames is seen in two frames; a move after the press waits.
  ScriptedInput::press(0, {10, 10});
  ScriptedInput::move(0, {20, 10});
  ScriptedInput::release(0);
  ScriptedInput::press(1, {50, 50});
  Input::beginFrame();
  expectTouches({{0, TouchPhase::Began, {10, 10}, {0, 0}}, {1, TouchPhase::Began, {50, 50}, {0, 0}}}, 1);
  ScriptedInput::press(0, {70, 70});  // queued behind the release
  ScriptedInput::cancel(1);
  Input::beginFrame();
  expectTouches({{0, TouchPhase::Ended, {20, 10}, {10, 0}}, {1, TouchPhase::Canceled, {50, 50}, {0, 0}}}, 2);
  ScriptedInput::press(2, {90, 90});
  Input::beginFrame();
  // Both come down now, in the order they were pressed.
  expectTouches({{0, TouchPhase::Began, {70, 70}, {0, 0}}, {2, TouchPhase::Began, {90, 90}, {0, 0}}}, 3);
  ScriptedInput::press(5, {1, 1});
  ScriptedInput::release(0);
  ScriptedInput::press(0, {2, 2});
  Input::beginFrame();
  expectTouches({{0, TouchPhase::Ended, {70, 70}, {0, 0}}, {2, TouchPhase::Stationary, {90, 90}, {0, 0}},
                 {5, TouchPhase::Began, {1, 1}, {0, 0}}}, 4);
  Input::beginFrame();
  expectTouches({{2, TouchPhase::Stationary, {90, 90}, {0, 0}}, {5, TouchPhase::Stationary, {1, 1}, {0, 0}},
                 {0, TouchPhase::Began, {2, 2}, {0, 0}}}, 5);
}

TEST(ScriptedInput, KeysGoDownAndUpOnceEach) {
  ScriptedInput::pressKey(KeyCode::Escape);
  ScriptedInput::releaseKey(KeyCode::Escape);
  ScriptedInput::pressKey(KeyCode::R);
  Input::beginFrame();
  EXPECT_TRUE(Input::getKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::getKey(KeyCode::Escape));
  EXPECT_TRUE(Input::getKeyDown(KeyCode::R));
  EXPECT_FALSE(Input::getKeyDown(KeyCode::S));
  Input::beginFrame();
  EXPECT_FALSE(Input::getKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::getKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::getKey(KeyCode::Escape));
  EXPECT_FALSE(Input::getKeyDown(KeyCode::R));
  EXPECT_TRUE(Input::getKey(KeyCode::R));
  Input::beginFrame();
  EXPECT_FALSE(Input::getKeyUp(KeyCode::Escape));
}

TEST(ScriptedInput, TheMouseFollowsTheFingersOfAGesture) {
  ScriptedInput::moveMouse({5, 5});
  Input::beginFrame();
  EXPECT_EQ(Input::mousePosition(), engine::Vector3(5, 5, 0));
  EXPECT_FALSE(Input::getMouseButton(0));

  ScriptedInput::press(0, {100, 100});
  Input::beginFrame();
  EXPECT_TRUE(Input::getMouseButtonDown(0));
  EXPECT_TRUE(Input::getMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), engine::Vector3(100, 100, 0));

  ScriptedInput::press(1, {300, 300});
  ScriptedInput::move(0, {120, 100});
  Input::beginFrame();
  EXPECT_FALSE(Input::getMouseButtonDown(0));  // the second finger does not press again
  EXPECT_EQ(Input::mousePosition(), engine::Vector3(120, 100, 0));

  ScriptedInput::release(0);
  Input::beginFrame();
  EXPECT_FALSE(Input::getMouseButtonUp(0));  // a finger is still down
  ScriptedInput::release(1);
  Input::beginFrame();
  EXPECT_TRUE(Input::getMouseButtonUp(0));
  Input::beginFrame();
  EXPECT_FALSE(Input::getMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), engine::Vector3(300, 300, 0));
}

TEST(ScriptedInput, TheScriptedMouseChangesOneButtonPerFrame) {
  ScriptedInput::moveMouse({10, 20});
  ScriptedInput::pressMouse(0);
  ScriptedInput::moveMouse({40, 20});
  ScriptedInput::releaseMouse(0);
  Input::beginFrame();
  EXPECT_TRUE(Input::getMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), engine::Vector3(10, 20, 0));
  Input::beginFrame();
  EXPECT_TRUE(Input::getMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), engine::Vector3(40, 20, 0));
  EXPECT_FALSE(Input::getMouseButtonDown(7));
}

TEST(ScriptedInput, ActionsForAFingerThatIsNotDownAreDroppedWithAnError) {
  testing_support::LogCapture log;
  ScriptedInput::move(4, {1, 1});
  ScriptedInput::release(4);
  Input::beginFrame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(log.contains("finger 4 is not down", engine::LogLevel::Error));
  Touch missing = Input::getTouch(0);
  EXPECT_EQ(missing.fingerId, 0);
  EXPECT_TRUE(log.contains("index 0 out of range", engine::LogLevel::Error));
}

}  // namespace
