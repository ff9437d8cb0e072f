// Every lock, over many seeds, opens as the room sees it when its solve() is played as touches
// through the room's own delivery (the puzzle harness): knob pushes, turns and slides, taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/host.h"
#include "tests/puzzles/picture/lock_fixtures.h"
#include "tests/support/puzzle_harness.h"
#include "tests/support/random_range_recorder.h"

using testing_support::PuzzleHarness;
using testing_support::RecordingRandomRange;

namespace {

// The lock first and its board beside it under one root, as the harness hosts them; the board is
// initialised from the seed, then the lock through the room.
engine::GameObject* pairTree(SegScriptable& lock, SegScriptable& board) {
  engine::GameObject* root = engine::GameObject::create("Pair");
  lock.transform()->setParent(root->transform(), false);
  board.transform()->setParent(root->transform(), false);
  board.transform()->setLocalPosition({5, 0, 0});
  return root;
}

void wireThroughRoom(PuzzleHarness& h, SegScriptable& board, SegScriptable& lock,
                     RecordingRandomRange& random, int difficulty) {
  board.hintFor = &lock;
  lock.hintedBy = &board;
  ScriptableInitInfo info;
  info.randomRange = random.binding();
  board.difficulty = difficulty;
  board.init(info);
  h.init(random.binding(), difficulty, difficulty, difficulty);
}

// Turns or slides one part to `position` as a finger would: down on it, the part brought there
// (what the finger's drag would do), up, and the frames of its settling.
void setPart(PuzzleHarness& h, AnimatedTransform& part, int position) {
  h.down(part.gameObject());
  AnimatedTransform::setCurrent(part, part.hotspots[position] + 0.4f / static_cast<float>(part.hotspotCount),
                                AnimatedTransform::FLAG_ALL);
  h.up(part.gameObject());
  h.frames(90);
}

}  // namespace

TEST(LockSolve, ArrowLocksOpenByPushingTheCode) {
  for (int seed = 0; seed < 12; ++seed) {
    ArrowLock* lock = lock_fixtures::arrowLock();
    ArrowHint* board = lock_fixtures::arrowHint();
    PuzzleHarness h(pairTree(*lock, *board));
    RecordingRandomRange random(seed);
    wireThroughRoom(h, *board, *lock, random, 3);
    static const engine::Vector2 fingers[4] = {{0, 0.02f}, {0.02f, 0}, {0, -0.02f}, {-0.02f, 0}};
    for (int direction : lock->solve()) {
      const std::size_t before = h.sounds().size();
      h.down(lock->mover);
      for (int i = 0; i < 60 && h.sounds().size() == before; ++i) {
        // The room's frame: the finger's movement of the frame, then the Update pass.
        engine::Host::step();
        h.room().touchInteraction->firstTouch->frameDeltaRel = fingers[direction];
        h.room().updateSegScriptables();
      }
      ASSERT_GT(h.sounds().size(), before) << seed << ": the knob never reached the arm's end";
      h.up(lock->mover);
      h.frames(30);
    }
    EXPECT_TRUE(h.solved()) << seed;
    EXPECT_EQ(h.solvedCount(), 1);
  }
}

TEST(LockSolve, CombLocksOpenByTurningEachButtonToItsDigit) {
  for (int seed = 0; seed < 12; ++seed) {
    CombLock* lock = lock_fixtures::combLock();
    CombHint* board = lock_fixtures::combHint();
    PuzzleHarness h(pairTree(*lock, *board));
    RecordingRandomRange random(seed);
    wireThroughRoom(h, *board, *lock, random, 3);
    for (const auto& move : lock->solve()) {
      EXPECT_FALSE(h.solved());
      setPart(h, *lock->buttons[move.dial], move.position);
      EXPECT_EQ(lock->buttons[move.dial]->currentHotspot, move.position);
    }
    h.frames(1);
    EXPECT_TRUE(h.solved()) << seed;
  }
}

TEST(LockSolve, SeqLocksOpenBySlidingThenPullingTheLever) {
  for (bool withLever : {false, true}) {
    for (int seed = 0; seed < 12; ++seed) {
      SeqLock* lock = lock_fixtures::seqLock(withLever);
      SeqHint* board = lock_fixtures::seqHint();
      PuzzleHarness h(pairTree(*lock, *board));
      RecordingRandomRange random(seed);
      wireThroughRoom(h, *board, *lock, random, 3);
      const SeqLock::Solution solution = lock->solve();
      EXPECT_EQ(solution.pullLever, withLever);
      for (const auto& move : solution.moves) setPart(h, *lock->sliders[move.dial], move.position);
      if (solution.pullLever) {
        EXPECT_FALSE(h.solved());
        h.down(lock->lever->gameObject());
        AnimatedTransform::setCurrent(*lock->lever, 0.7f, AnimatedTransform::FLAG_ALL);
        h.up(lock->lever->gameObject());
        h.frames(60);
      }
      EXPECT_TRUE(h.solved()) << seed << " " << withLever;
    }
  }
}

TEST(LockSolve, PatternLocksOpenByTappingTheSweep) {
  for (int difficulty : {5, 6}) {
    for (int seed = 0; seed < 12; ++seed) {
      ConnButtons* lock = lock_fixtures::connButtons();
      ConnButtonsHint* board = lock_fixtures::connButtonsHint();
      PuzzleHarness h(pairTree(*lock, *board));
      RecordingRandomRange random(seed);
      wireThroughRoom(h, *board, *lock, random, difficulty);
      // A few taps of the seed's own first: the sweep starts from any states.
      for (int cell : {seed % 25, (seed * 7) % 25}) {
        h.down(lock->buttons[cell]->gameObject());
        h.up(lock->buttons[cell]->gameObject());
      }
      h.frames(80);
      const std::vector<int> presses = lock->solve();
      for (int cell : presses) {
        h.down(lock->buttons[cell]->gameObject());
        h.up(lock->buttons[cell]->gameObject());
      }
      h.frames(80);
      EXPECT_TRUE(h.solved()) << difficulty << " " << seed;
      EXPECT_EQ(std::count(h.sounds().begin(), h.sounds().end(), "lockButton"),
                static_cast<std::ptrdiff_t>(2 + presses.size()));
    }
  }
}
