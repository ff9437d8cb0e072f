#include <gtest/gtest.h>

#include <vector>

#include "engine/device.h"
#include "engine/host.h"
#include "engine/input/input.h"
#include "engine/time.h"
#include "framework/touch/ex_touch.h"
#include "tests/support/log_capture.h"

using engine::Host;
using engine::ScriptedInput;
using engine::Vector2;

namespace {

// One frame of the host, then the room's input step on the records. Each test starts with no
// finger down and no id handed out, whatever the tests before it in the process left.
class TouchInputTest : public testing::Test {
 protected:
  void SetUp() override {
    ScriptedInput::reset();
    TouchInput::idCounter = 0;
    engine::Device::setScreenSize(1000, 500);
    Host::setFixedStep(0.25f);
  }
  void frame() {
    Host::step();
    TouchInput::query(touches);
  }
  std::vector<ExTouchRef> touches;
};

}  // namespace

TEST_F(TouchInputTest, TwoFingersDownInOneFrameMakeTwoRecordsOnlyTheFirstIsFirst) {
  ScriptedInput::press(4, {100, 200});
  ScriptedInput::press(7, {300, 400});
  frame();
  ASSERT_EQ(touches.size(), 2u);
  const ExTouch& a = *touches[0];
  const ExTouch& b = *touches[1];
  EXPECT_EQ(a.id, 1u);
  EXPECT_EQ(b.id, 2u);
  EXPECT_EQ(a.fingerId, 4);
  EXPECT_EQ(b.fingerId, 7);
  EXPECT_TRUE(a.first);
  EXPECT_FALSE(b.first);
  EXPECT_TRUE(a.pressed && b.pressed);
  EXPECT_FALSE(a.released || a.moved || a.longhold || a.isUI);
  EXPECT_TRUE(a.startPos.equals({100, 200}) && a.pos.equals({100, 200}));
  EXPECT_TRUE(a.lastFramePos.equals({0, 0}) && a.traveled.equals({0, 0}));
  EXPECT_EQ(a.pressTimestamp, engine::Time::time());
}

TEST_F(TouchInputTest, IdsNeverWrapToZero) {
  TouchInput::idCounter = 0xFFFFFFFFu;
  ScriptedInput::press(0, {1, 1});
  frame();
  EXPECT_EQ(touches.at(0)->id, 1u);
}

TEST_F(TouchInputTest, AHoldBecomesALongHoldOnlyAfterMoreThanASecond) {
  ScriptedInput::press(0, {500, 250});
  frame();
  std::vector<bool> holds;
  for (int i = 0; i < 5; ++i) {  // 0.25 s to 1.25 s after the press
    frame();
    holds.push_back(touches[0]->longhold);
  }
  EXPECT_EQ(holds, (std::vector<bool>{false, false, false, false, true}));
  EXPECT_FALSE(touches[0]->pressed);
}

TEST_F(TouchInputTest, OneTwitchLatchesMovedForGood) {
  ScriptedInput::press(0, {500, 250});
  frame();
  ScriptedInput::move(0, {511, 250});  // 0.011 of the width: above the per-frame threshold
  frame();
  EXPECT_TRUE(touches[0]->moved);
  ScriptedInput::move(0, {500, 250});
  frame();
  for (int i = 0; i < 6; ++i) frame();  // still for well over a second
  EXPECT_TRUE(touches[0]->moved);
  EXPECT_FALSE(touches[0]->longhold);
  EXPECT_FLOAT_EQ(touches[0]->traveled.x, 22.0f);
  EXPECT_TRUE(touches[0]->delta.equals({0, 0}));
}

TEST_F(TouchInputTest, ASlowDriftMovesOnceItsSummedTravelIsLargeEnough) {
  ScriptedInput::press(0, {100, 100});
  frame();
  std::vector<bool> moved;
  for (int i = 1; i <= 7; ++i) {
    // 5 px a frame: 0.005 of the width, below the per-frame threshold; 0.035 summed after 7.
    ScriptedInput::move(0, {100.0f + 5.0f * static_cast<float>(i), 100});
    frame();
    moved.push_back(touches[0]->moved);
  }
  EXPECT_EQ(moved, (std::vector<bool>{false, false, false, false, false, false, true}));
  EXPECT_FLOAT_EQ(touches[0]->traveledRel.x, 0.035f);
  EXPECT_FLOAT_EQ(touches[0]->deltaRel.x, 0.035f);
}

TEST_F(TouchInputTest, AReleaseUpdatesTheRecordOnceMoreAndKeepsIt) {
  ScriptedInput::press(2, {100, 100});
  frame();
  ScriptedInput::move(2, {150, 50});
  ScriptedInput::release(2);
  frame();
  ASSERT_EQ(touches.size(), 1u);
  const ExTouch& touch = *touches[0];
  EXPECT_TRUE(touch.released);
  EXPECT_FALSE(touch.pressed);
  EXPECT_TRUE(touch.pos.equals({150, 50}));
  EXPECT_TRUE(touch.lastFramePos.equals({100, 100}));
  EXPECT_TRUE(touch.frameDelta.equals({50, -50}));
  EXPECT_TRUE(touch.frameDeltaRel.equals({0.05f, -0.1f}));
}

TEST_F(TouchInputTest, ABeganTouchIsAppendedEvenWhenItsFingerHasARecord) {
  ScriptedInput::press(0, {10, 10});
  frame();
  ScriptedInput::release(0);
  frame();
  ScriptedInput::press(0, {20, 20});
  frame();
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_FALSE(touches[1]->first);
  ScriptedInput::move(0, {30, 20});
  frame();
  // Later updates of that finger go to its earliest record.
  EXPECT_TRUE(touches[0]->pos.equals({30, 20}));
  EXPECT_TRUE(touches[1]->pos.equals({20, 20}));
}

TEST_F(TouchInputTest, ATouchWithoutARecordIsLoggedAndSkipped) {
  ScriptedInput::press(3, {10, 10});
  Host::step();
  testing_support::LogCapture log;
  frame();  // the list never saw the press
  EXPECT_TRUE(touches.empty());
  EXPECT_TRUE(log.contains("Untracked touch: 3, TouchPhase: Stationary"));
}
