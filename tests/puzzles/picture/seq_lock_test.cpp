/*
 * Plays touch events on a four-slider lock and checks when it finishes: without a lever once the
 * last slider has settled, with one after a pull past half way. The fixture scripts the code's
 * draws, wires a hint board to the lock, then drags a part by setting its position between
 * TouchDown and TouchUp. After a release the part still has to snap into place, so most steps run
 * frames until no snap is pending before looking at the result or touching again.
 */
#include "puzzles/picture/seq_lock.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/host.h"
#include "tests/puzzles/picture/lock_fixtures.h"
#include "tests/support/random_range_script.h"

using lock_fixtures::event;

namespace {

// A slider lock (with or without a lever) wired to a board of four 3-notch sliders drawing `code`.
struct Sliders {
  Sliders(bool withLever, std::vector<int> code) {
    testing_support::ScriptedRandomRange random;
    // One scripted draw per slider, queued before wire gets the binding; code 1, 0, 2, 0 becomes
    // four draws from 0 to 3 in that order.
    for (int notch : code) random.expect(0, 3, notch);
    board = lock_fixtures::seqHint();
    lock = lock_fixtures::seqLock(withLever);
    lock_fixtures::wire(*board, nullptr, *lock, random.binding());
  }
  void send(ScriptableEvent e, AnimatedTransform* part = nullptr) {
    // TouchUp, TouchInterrupt and Update are sent without a part, so the lock has to remember
    // which one it is holding.
    ScriptableUpdateInfo info = event(e, part ? part->gameObject() : nullptr);
    lock->update(info);
  }
  void frame() {
    engine::Host::step();
    send(ScriptableEvent::Update);
  }
  void settle() {
    // A negative snapLeverTo means no lever snap is pending, because 0 is a real target: the way
    // back to rest. The 240-frame cap keeps a snap that never ends from hanging the test.
    for (int i = 0; i < 240 && (lock->snapSlider || lock->snapLeverTo >= 0.0f); ++i) frame();
  }
  // Drags the slider to `notch` and lets go; the lock then sees it settle.
  void slide(int slider, int notch) {
    send(ScriptableEvent::TouchDown, lock->sliders[slider]);
    // Let go 0.05 beyond notch / 3, so the lock must pick the notch itself: notch 1 is released at
    // about 0.383, notch 2 at about 0.717.
    AnimatedTransform::setCurrent(*lock->sliders[slider], notch / 3.0f + 0.05f, AnimatedTransform::FLAG_ALL);
    send(ScriptableEvent::TouchUp);
    settle();
  }
  void pull(float to) {
    send(ScriptableEvent::TouchDown, lock->lever);
    AnimatedTransform::setCurrent(*lock->lever, to, AnimatedTransform::FLAG_ALL);
    send(ScriptableEvent::TouchUp);
    settle();
  }

  SeqHint* board = nullptr;
  SeqLock* lock = nullptr;
};

}  // namespace

TEST(SeqLock, ImportFindsFourSlidersAndTheLeverUnderTheBase) {
  Sliders sliders(true, {1, 0, 2, 0});
  const SeqLock& lock = *sliders.lock;
  // Stops the test here on a wrong count, since the loops below index all four.
  ASSERT_EQ(lock.sliders.size(), 4u);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(lock.sliders[i]->gameObject()->name(), "slider" + std::to_string(i + 1));
  ASSERT_TRUE(lock.lever);
  EXPECT_EQ(lock.lever->gameObject()->name(), "Lever");
  EXPECT_FALSE(lock.sphereCast);
  EXPECT_FALSE(lock.canBeReset);
  // The board's sliders stand on the code.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(sliders.board->sliders[i]->currentHotspot, (*lock.solution)[i]);
}

TEST(SeqLock, WithoutALeverItOpensWhenTheLastSliderHasSettled) {
  Sliders sliders(false, {1, 0, 2, 0});
  sliders.slide(0, 1);
  EXPECT_FALSE(sliders.lock->finished);
  // Done by hand because slide() would settle at once and hide the state between release and rest.
  // Sliders 1 and 3 by index already stand on their 0, so this is the last one needed.
  sliders.send(ScriptableEvent::TouchDown, sliders.lock->sliders[2]);
  AnimatedTransform::setCurrent(*sliders.lock->sliders[2], 0.7f, AnimatedTransform::FLAG_ALL);
  sliders.send(ScriptableEvent::TouchUp);
  sliders.frame();
  EXPECT_FALSE(sliders.lock->finished) << "still settling";
  sliders.settle();
  EXPECT_TRUE(sliders.lock->finished);
}

TEST(SeqLock, TheLeverOpensOnlyPastHalfWithEverySliderRight) {
  Sliders sliders(true, {1, 0, 2, 0});
  sliders.slide(0, 1);
  // Far enough to open, so the wrong slider alone must send the lever back.
  sliders.pull(0.9f);
  EXPECT_FALSE(sliders.lock->finished) << "slider 3 is wrong";
  EXPECT_EQ(sliders.lock->lever->current, 0.0f);
  EXPECT_EQ(sliders.lock->sliders[0]->currentHotspot, 1) << "the sliders keep their places";

  sliders.slide(2, 2);
  EXPECT_FALSE(sliders.lock->finished) << "a lock with a lever waits for it";
  // 0.5 is exact in a float, so this pins the threshold as strictly greater than half.
  sliders.pull(0.5f);
  EXPECT_FALSE(sliders.lock->finished) << "exactly half";
  EXPECT_EQ(sliders.lock->lever->current, 0.0f);
  sliders.pull(0.2f);
  EXPECT_FALSE(sliders.lock->finished);
  sliders.pull(0.51f);
  EXPECT_EQ(sliders.lock->lever->current, 1.0f);
  EXPECT_TRUE(sliders.lock->finished);
}

TEST(SeqLock, TouchesWhileSomethingMovesAreIgnored) {
  Sliders sliders(true, {1, 0, 2, 0});
  sliders.send(ScriptableEvent::TouchDown, sliders.lock->sliders[0]);
  AnimatedTransform::setCurrent(*sliders.lock->sliders[0], 0.4f, AnimatedTransform::FLAG_ALL);
  sliders.send(ScriptableEvent::TouchUp);
  // The first slider is still snapping from 0.4, so this touch must not start a drag.
  sliders.send(ScriptableEvent::TouchDown, sliders.lock->sliders[1]);
  EXPECT_FALSE(sliders.lock->sliderActive);
  EXPECT_EQ(sliders.lock->dragSlider, nullptr);
  sliders.settle();

  sliders.send(ScriptableEvent::TouchDown, sliders.lock->lever);
  AnimatedTransform::setCurrent(*sliders.lock->lever, 0.3f, AnimatedTransform::FLAG_ALL);
  sliders.send(ScriptableEvent::TouchUp);
  sliders.send(ScriptableEvent::TouchDown, sliders.lock->lever);
  EXPECT_FALSE(sliders.lock->leverActive) << "the lever is still going back";
}

TEST(SeqLock, AnInterruptReturnsTheLeverAndTheSlider) {
  Sliders sliders(true, {1, 0, 2, 0});
  sliders.slide(0, 1);
  sliders.slide(2, 2);
  // Every slider is right and the lever goes to 0.9, so a TouchUp here would open the lock; the
  // interrupt must not count as a release.
  sliders.send(ScriptableEvent::TouchDown, sliders.lock->lever);
  AnimatedTransform::setCurrent(*sliders.lock->lever, 0.9f, AnimatedTransform::FLAG_ALL);
  sliders.send(ScriptableEvent::TouchInterrupt);
  EXPECT_FALSE(sliders.lock->leverActive);
  EXPECT_EQ(sliders.lock->snapLeverTo, 0.0f);
  sliders.settle();
  EXPECT_EQ(sliders.lock->lever->current, 0.0f);
  EXPECT_FALSE(sliders.lock->finished);

  sliders.send(ScriptableEvent::TouchDown, sliders.lock->sliders[3]);
  AnimatedTransform::setCurrent(*sliders.lock->sliders[3], 0.9f, AnimatedTransform::FLAG_ALL);
  sliders.send(ScriptableEvent::TouchInterrupt);
  // Checked without settling: an interrupted slider is back at once, while the lever above needs
  // frames to return.
  EXPECT_EQ(sliders.lock->sliders[3]->currentHotspot, 0);
  EXPECT_EQ(sliders.lock->sliders[3]->current, 0.0f);
}
