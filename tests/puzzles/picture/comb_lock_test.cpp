/*
 * Drives the combination lock through its update events and checks where buttons settle and when
 * the lock opens. The random draws are scripted before wiring, because the code is drawn while
 * board and lock are wired. A test then grabs a button, moves it, lets go and runs frames until
 * snapButton clears; after that the lock compares the positions with the solution. Frame loops are
 * capped at 120, so a button that never settles fails an expectation instead of hanging the run.
 */
#include "puzzles/picture/comb_lock.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "engine/host.h"
#include "engine/render/renderer.h"
#include "tests/puzzles/picture/lock_fixtures.h"
#include "tests/support/random_range_script.h"

using lock_fixtures::event;

namespace {

// A combination lock of four 6-position looping buttons wired to a board drawing `code`: the first
// attempt when its sum passes (above 9.6), else the ninth after eight of zeros.
struct Combination {
  // The script is local, so all draws must happen inside wire(). {1, 0, 0, 0} sums to 1 and
  // scripts 32 zeros plus its 4 digits, 36 draws; {3, 4, 2, 5} sums to 14 and scripts just 4.
  explicit Combination(std::vector<int> code) {
    testing_support::ScriptedRandomRange random;
    if (std::accumulate(code.begin(), code.end(), 0) < 10) {
      for (int i = 0; i < 8 * 4; ++i) random.expect(0, 6, 0);
    }
    for (int digit : code) random.expect(0, 6, digit);
    board = lock_fixtures::combHint();
    lock = lock_fixtures::combLock();
    lock_fixtures::wire(*board, nullptr, *lock, random.binding());
  }
  void send(ScriptableEvent e, AnimatedTransform* button = nullptr) {
    ScriptableUpdateInfo info = event(e, button ? button->gameObject() : nullptr);
    lock->update(info);
  }
  void frame() {
    engine::Host::step();
    send(ScriptableEvent::Update);
  }
  // Grabs the button, turns it to `current` and lets go.
  void turn(int button, float current) {
    // The touch down names the button; the touch up carries none, so the lock has to remember
    // which one it holds.
    send(ScriptableEvent::TouchDown, lock->buttons[button]);
    AnimatedTransform::setCurrent(*lock->buttons[button], current, AnimatedTransform::FLAG_ALL);
    send(ScriptableEvent::TouchUp);
  }

  CombHint* board = nullptr;
  CombLock* lock = nullptr;
};

}  // namespace

TEST(CombLock, ImportCollectsTheAnimatedChildrenSorted) {
  Combination combination({3, 4, 2, 5});
  const CombLock& lock = *combination.lock;
  ASSERT_EQ(lock.buttons.size(), 4u);
  // Index 0 must be Button1, since solution digits are matched to buttons by index.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(lock.buttons[i]->gameObject()->name(), "Button" + std::to_string(i + 1));
  EXPECT_EQ(lock.buttonSides, 6);
  EXPECT_TRUE(lock.sphereCast);
  EXPECT_FALSE(lock.canBeReset);
}

TEST(CombLock, ACodeTheButtonsAlreadyShowOpensOnTheFirstFrame) {
  // Nine attempts whose sums never pass: the ninth (all 0) stands.
  testing_support::ScriptedRandomRange random;
  for (int i = 0; i < 8 * 4; ++i) random.expect(0, 6, 2);
  for (int i = 0; i < 4; ++i) random.expect(0, 6, 0);
  CombHint* board = lock_fixtures::combHint();
  CombLock* lock = lock_fixtures::combLock();
  lock_fixtures::wire(*board, nullptr, *lock, random.binding());
  EXPECT_EQ(*lock->solution, (std::vector<int>{0, 0, 0, 0}));
  // No touch is sent: one Update alone has to open the lock, since the untouched buttons stand at
  // position 0.
  ScriptableUpdateInfo info = event(ScriptableEvent::Update);
  lock->update(info);
  EXPECT_TRUE(lock->finished);
}

TEST(CombLock, AReleasedButtonSettlesOnTheNearerPositionBeforeTheTest) {
  Combination combination({1, 0, 0, 0});
  // Between positions 1 (1/6) and 2 (2/6), nearer 1.
  combination.turn(0, 0.23f);
  // The release only starts the move: the button still has to travel from 0.23 down to 1/6, about
  // 0.167.
  EXPECT_EQ(combination.lock->snapButton, combination.lock->buttons[0]);
  int frames = 0;
  while (combination.lock->snapButton && frames < 120) {
    EXPECT_FALSE(combination.lock->finished) << "tested while settling";
    combination.frame();
    ++frames;
  }
  EXPECT_GT(frames, 1);
  EXPECT_EQ(combination.lock->buttons[0]->currentHotspot, 1);
  EXPECT_FLOAT_EQ(combination.lock->buttons[0]->current, 1.0f / 6.0f);
  EXPECT_TRUE(combination.lock->finished);
}

TEST(CombLock, ALoopingButtonReleasedJustBelowAFullTurnSettlesOnZero) {
  Combination combination({0, 0, 0, 1});
  // 0.97 * 6 = 5.82 rounds to 6, which wraps to 0 on a six-position loop. A clamp to the last
  // position would give 5.
  combination.turn(0, 0.97f);
  for (int i = 0; i < 120 && combination.lock->snapButton; ++i) combination.frame();
  EXPECT_EQ(combination.lock->snapButton, nullptr);
  EXPECT_EQ(combination.lock->buttons[0]->currentHotspot, 0);
  EXPECT_FLOAT_EQ(combination.lock->buttons[0]->current, 0.0f);
  EXPECT_FALSE(combination.lock->finished);
}

TEST(CombLock, ASecondGrabLeavesTheSettlingButtonWhereItIs) {
  Combination combination({1, 2, 0, 0});
  combination.turn(0, 0.23f);
  combination.frame();
  // One frame is too short to arrive, so this is a value between positions that must stay exactly
  // as it is.
  const float left = combination.lock->buttons[0]->current;
  EXPECT_NE(left, 1.0f / 6.0f);
  combination.send(ScriptableEvent::TouchDown, combination.lock->buttons[1]);
  EXPECT_EQ(combination.lock->snapButton, nullptr);
  AnimatedTransform::setCurrent(*combination.lock->buttons[1], 2.0f / 6.0f, AnimatedTransform::FLAG_ALL);
  combination.send(ScriptableEvent::TouchUp);
  for (int i = 0; i < 120 && combination.lock->snapButton; ++i) combination.frame();
  EXPECT_EQ(combination.lock->buttons[0]->current, left);
  // Its nearest position counts.
  EXPECT_EQ(combination.lock->buttons[0]->currentHotspot, 1);
  EXPECT_TRUE(combination.lock->finished);
}

TEST(CombLock, AnInterruptedTurnPutsTheButtonBack) {
  Combination combination({1, 2, 3, 4});
  // Position 3 of 6 is current 0.5, the value to come back to. A normal release at 0.8 would
  // settle on 5 instead, since 0.8 * 6 = 4.8.
  AnimatedTransform::setCurrentHotspot(*combination.lock->buttons[2], 3);
  combination.send(ScriptableEvent::TouchDown, combination.lock->buttons[2]);
  AnimatedTransform::setCurrent(*combination.lock->buttons[2], 0.8f, AnimatedTransform::FLAG_ALL);
  combination.send(ScriptableEvent::TouchInterrupt);
  EXPECT_EQ(combination.lock->buttons[2]->currentHotspot, 3);
  EXPECT_FLOAT_EQ(combination.lock->buttons[2]->current, 0.5f);
  EXPECT_EQ(combination.lock->dragButton, nullptr);
  EXPECT_EQ(combination.lock->snapButton, nullptr);
}

TEST(CombLock, TheBoardShowsEachDigitOneHigher) {
  Combination combination({0, 5, 2, 3});
  for (int i = 0; i < 4; ++i) {
    auto* renderer = combination.board->symbols[i]->getComponent<engine::Renderer>();
    const int digit = (*combination.board->solution)[i];
    // Digits 0 to 5 are drawn as 1 to 6: digit 0 takes the texture offset of 1, digit 5 that of 6.
    EXPECT_EQ(renderer->material()->mainTextureOffset(),
              ScriptableOperations::getTexOffsetForCodepoint(digit + 1))
        << i;
  }
}
