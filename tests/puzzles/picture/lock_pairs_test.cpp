/*
 * Joins a hint board, an optional zoom copy and a lock through one fixture call and checks where
 * the random numbers go: the board draws the code, the copy shows the same code and the lock takes
 * it over from the board. The fixture returns a draw count per object, and a recording or scripted
 * source supplies the numbers, so a draw by the wrong object shows up in both places. Later tests
 * destroy the board, pair objects of different kinds or import wrong parts; the code must survive
 * the first, and the others must log an error.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "tests/puzzles/picture/lock_fixtures.h"
#include "tests/support/log_capture.h"
#include "tests/support/random_range_recorder.h"
#include "tests/support/random_range_script.h"

using lock_fixtures::WireDraws;
using testing_support::LogCapture;
using testing_support::RecordingRandomRange;

namespace {

// Stands for the symbol a tile shows, since tiles are told apart here by their texture offset. The
// tile must carry a Renderer, because the component is dereferenced unchecked.
engine::Vector2 offsetOf(engine::GameObject* tile) {
  return tile->getComponent<engine::Renderer>()->material()->mainTextureOffset();
}

// The recorder counts the draws of whoever asks, so a board count equal to the recorder's total
// leaves no draw for anyone else. The check for more than zero comes first because 0 == 0 would
// otherwise pass for a board that drew nothing.
void expectOnlyTheBoardDrew(const WireDraws& draws, const RecordingRandomRange& random, bool withCopy) {
  EXPECT_GT(draws.board, 0u);
  EXPECT_EQ(draws.board, random.draws().size());
  EXPECT_EQ(draws.copy, 0u) << withCopy;
  EXPECT_EQ(draws.lock, 0u);
}

}  // namespace

TEST(LockPairs, ArrowsOnlyTheBoardDrawsAndTheLockHoldsItsCode) {
  for (bool withCopy : {false, true}) {
    // A fresh recorder per pass keeps the indices into draws() starting at this board's first
    // draw.
    RecordingRandomRange random(17);
    ArrowHint* board = lock_fixtures::arrowHint();
    // A null copy stands for a room without a zoom view, so later checks on the copy are guarded.
    ArrowHint* copy = withCopy ? lock_fixtures::arrowHint() : nullptr;
    ArrowLock* lock = lock_fixtures::arrowLock();
    const WireDraws draws = lock_fixtures::wire(*board, copy, *lock, random.binding());
    expectOnlyTheBoardDrew(draws, random, withCopy);
    ASSERT_EQ(random.draws().size(), 4u);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(random.draws()[i].min, 0);
      EXPECT_EQ(random.draws()[i].max, 4);
      // Draw i becomes entry i of the code, with no reordering and no rejected draws: four draws,
      // four entries.
      EXPECT_EQ((*board->solution)[i], random.draws()[i].result);
      // Ties the visible tile to the code as well, so a right code shown with a wrong symbol
      // fails.
      EXPECT_EQ(offsetOf(board->symbols[i]), ScriptableOperations::getTexOffsetForCodepoint(
                                                 ArrowHint::ARROW_SYMBOLS[(*board->solution)[i]]));
      if (copy) {
        EXPECT_EQ(offsetOf(copy->symbols[i]), offsetOf(board->symbols[i])) << i;
      }
    }
    // Compares addresses, not contents: the lock must refer to the very vector the board filled.
    EXPECT_EQ(lock->solution.get(), board->solution.get());
    if (copy) {
      EXPECT_EQ(*copy->solution, *board->solution);
      // The copy has equal values in a vector of its own, unlike the lock, which shares the
      // board's.
      EXPECT_NE(copy->solution.get(), board->solution.get());
    }
  }
}

TEST(LockPairs, DigitsOnlyTheBoardDrawsAndTheLockHoldsItsCode) {
  for (bool withCopy : {false, true}) {
    RecordingRandomRange random(29);
    CombHint* board = lock_fixtures::combHint();
    CombHint* copy = withCopy ? lock_fixtures::combHint() : nullptr;
    CombLock* lock = lock_fixtures::combLock();
    const WireDraws draws = lock_fixtures::wire(*board, copy, *lock, random.binding());
    expectOnlyTheBoardDrew(draws, random, withCopy);
    // Digits are drawn in attempts of four and a rejected attempt is redrawn whole, so the total
    // is a multiple of four but not a fixed number.
    EXPECT_EQ(random.draws().size() % 4, 0u);
    for (const auto& draw : random.draws()) EXPECT_EQ(draw.max, 6);
    for (int i = 0; i < 4; ++i) {
      // The last attempt is the one that stands. With 8 draws, for example, the code is draws 4 to
      // 7.
      EXPECT_EQ((*board->solution)[i], random.draws()[random.draws().size() - 4 + i].result);
      if (copy) {
        EXPECT_EQ(offsetOf(copy->symbols[i]), offsetOf(board->symbols[i])) << i;
      }
    }
    EXPECT_EQ(lock->solution.get(), board->solution.get());
  }
}

TEST(LockPairs, NotchesOnlyTheBoardDrawsRedrawingAllFromAllZeros) {
  for (bool withCopy : {false, true}) {
    testing_support::ScriptedRandomRange script;
    // The first pass gives 0 for each of the four sliders, a code that is refused, so a second
    // full pass of four draws must follow.
    for (int i = 0; i < 4; ++i) script.expect(0, 3, 0);
    script.expect(0, 3, 0).expect(0, 3, 2).expect(0, 3, 0).expect(0, 3, 1);
    SeqHint* board = lock_fixtures::seqHint();
    SeqHint* copy = withCopy ? lock_fixtures::seqHint() : nullptr;
    // The flag also decides whether the lock has a lever, so the two passes cover both forms of
    // the lock.
    SeqLock* lock = lock_fixtures::seqLock(withCopy);
    const WireDraws draws = lock_fixtures::wire(*board, copy, *lock, script.binding());
    EXPECT_EQ(draws.board, 8u);
    EXPECT_EQ(draws.copy + draws.lock, 0u);
    // The second pass alone makes the code; nothing of the refused zeros is kept.
    EXPECT_EQ(*board->solution, (std::vector<int>{0, 2, 0, 1}));
    for (int i = 0; i < 4; ++i) {
      // The board shows its code by slider position, so notch and code entry must agree index by
      // index.
      EXPECT_EQ(board->sliders[i]->currentHotspot, (*board->solution)[i]);
      if (copy) {
        EXPECT_EQ(copy->sliders[i]->currentHotspot, (*board->solution)[i]);
      }
    }
    EXPECT_EQ(lock->solution.get(), board->solution.get());
  }
}

TEST(LockPairs, PatternOnlyTheBoardDrawsAndTheCopyHidesTheSameTiles) {
  for (bool withCopy : {false, true}) {
    RecordingRandomRange random(41);
    ConnButtonsHint* board = lock_fixtures::connButtonsHint();
    ConnButtonsHint* copy = withCopy ? lock_fixtures::connButtonsHint() : nullptr;
    ConnButtons* lock = lock_fixtures::connButtons();
    const WireDraws draws = lock_fixtures::wire(*board, copy, *lock, random.binding(), 6);
    expectOnlyTheBoardDrew(draws, random, withCopy);
    // The choice for 6, then (row, column) pairs in the stamp's bounds.
    const auto& d = random.draws();
    ASSERT_GE(d.size(), 3u);
    EXPECT_EQ(d[0].max, 2);
    // The last entry of currentSet serves as an index into patternSymmetries, while entries 0 to
    // 24 are read below as the tiles.
    const int stamp = board->currentSet.back();
    const auto mirror = ConnButtonsBoard::patternSymmetries[stamp];
    // The first three draws are skipped, then the pairs are (3, 4), (5, 6) and so on. The test on
    // i + 1 keeps the second half of a pair inside the list.
    for (std::size_t i = 3; i + 1 < d.size(); i += 2) {
      EXPECT_EQ(d[i].max, ConnButtonsBoard::pressBounds(5, mirror.x)[1]);
      EXPECT_EQ(d[i + 1].max, ConnButtonsBoard::pressBounds(5, mirror.y)[1]);
    }
    for (int i = 0; i < 25; ++i) {
      // A tile is visible for the value 1 alone, while the lock below counts any value but 0 as
      // set. A cell holding 2 would thus be hidden on the board yet wanted by the lock.
      EXPECT_EQ(board->symbols[i]->activeSelf(), board->currentSet[i] == 1) << i;
      if (copy) {
        EXPECT_EQ(copy->symbols[i]->activeSelf(), board->currentSet[i] == 1) << i;
      }
      EXPECT_EQ(lock->solution[i], board->currentSet[i] != 0);
    }
    EXPECT_EQ(lock->selectedPattern.get(), board->currentPattern.get());
    if (copy) {
      // The copy hides tiles without filling a set of its own, so its tiles have to be compared
      // with the board's set.
      EXPECT_TRUE(copy->currentSet.empty());
    }
  }
}

TEST(LockPairs, TheCodeOutlivesABoardThatLeavesTheRoom) {
  RecordingRandomRange random(3);
  ArrowHint* board = lock_fixtures::arrowHint();
  ArrowLock* lock = lock_fixtures::arrowLock();
  lock_fixtures::wire(*board, nullptr, *lock, random.binding());
  // Copied by value before the board goes, so the comparison does not depend on storage the board
  // may have owned.
  const std::vector<int> code = *lock->solution;
  // From here on the board pointer dangles and must not be used; the code is reachable through the
  // lock alone.
  engine::destroyImmediate(board->gameObject());
  EXPECT_EQ(*lock->solution, code);
}

TEST(LockPairs, ALockWithoutABoardOfItsKindLogsBothAndStaysInert) {
  // Declared outside the block so that the last check covers both halves of the test.
  RecordingRandomRange random(5);
  {
    LogCapture log;
    ArrowLock* lock = lock_fixtures::arrowLock();
    CombHint* wrong = lock_fixtures::combHint();
    // Both directions of the link are wrong here, so one call must produce two errors, one from
    // the lock and one from the board.
    lock_fixtures::wire(*wrong, nullptr, *lock, random.binding());
    EXPECT_TRUE(
        log.contains("'ArrowLock': hintedBy is 'CombHint', not a ArrowHint", engine::LogLevel::Error));
    EXPECT_EQ(lock->solution, nullptr);
    // The combination board found no combination lock either, and drew nothing.
    EXPECT_TRUE(log.contains("'CombHint': hintFor is 'ArrowLock', not a CombLock", engine::LogLevel::Error));
    EXPECT_TRUE(random.draws().empty());
    // A touch on the knob followed by a frame would normally start a move; without a solution
    // neither moverActive nor finished may change.
    ScriptableUpdateInfo down = lock_fixtures::event(ScriptableEvent::TouchDown, lock->mover);
    lock->update(down);
    ScriptableUpdateInfo update = lock_fixtures::event(ScriptableEvent::Update);
    lock->update(update);
    EXPECT_FALSE(lock->moverActive);
    EXPECT_FALSE(lock->finished);
  }
  // These locks are initialised directly, not through the wiring fixture, so their hintedBy stays
  // unset and the message says "none" instead of naming a wrong kind.
  for (SegScriptable* lock : std::vector<SegScriptable*>{
           lock_fixtures::combLock(), lock_fixtures::seqLock(false), lock_fixtures::connButtons()}) {
    LogCapture log;
    ScriptableInitInfo info;
    info.randomRange = random.binding();
    lock->init(info);
    EXPECT_TRUE(log.contains("hintedBy is none", engine::LogLevel::Error)) << lock->gameObject()->name();
    ScriptableUpdateInfo update = lock_fixtures::event(ScriptableEvent::Update);
    lock->update(update);
    EXPECT_FALSE(lock->finished);
  }
  EXPECT_TRUE(random.draws().empty());
}

TEST(LockPairs, AZoomCopyOfAnotherKindDrawsNothing) {
  RecordingRandomRange random(8);
  LogCapture log;
  SeqHint* board = lock_fixtures::seqHint();
  ArrowHint* copy = lock_fixtures::arrowHint();
  SeqLock* lock = lock_fixtures::seqLock(false);
  const WireDraws draws = lock_fixtures::wire(*board, copy, *lock, random.binding());
  EXPECT_EQ(draws.copy, 0u);
  EXPECT_EQ(copy->solution, nullptr);
  EXPECT_TRUE(log.contains("'ArrowHint': copyOf is 'SeqHint', not a ArrowHint", engine::LogLevel::Error));
  // The mismatch concerns the copy alone: board and lock are still paired as usual.
  EXPECT_EQ(lock->solution.get(), board->solution.get());
}

TEST(LockPairs, ImportRefusesWrongPartCountsNamingTheObject) {
  struct Case {
    const char* what;
    // Builds the object on demand. It must run inside the loop below, after the log capture
    // exists, because the errors are logged while the object is made and imported.
    std::function<SegScriptable*()> make;
    const char* message;
  };
  const Case cases[] = {
      {"three arrow tiles",
       [] {
         auto* board = lock_fixtures::puzzle<ArrowHint>("Arrows3");
         for (const char* name : {"S1", "S2", "S3"}) lock_fixtures::part(name, board->transform());
         board->import({});
         return board;
       },
       "'Arrows3': 3 symbol tiles, 4 needed"},
      {"a joystick without a knob",
       [] {
         auto* lock = lock_fixtures::puzzle<ArrowLock>("NoKnob");
         for (const char* name : {"arrow1", "arrow2", "arrow3", "arrow4"})
           lock_fixtures::part(name, lock->transform());
         lock->import({});
         return lock;
       },
       "'NoKnob': 0 knobs"},
      {"five sliders",
       [] {
         return lock_fixtures::seqLock(false, {3, 3, 3, 3, 3});
       },
       "'SeqLock': 5 animated sliders, 4 needed"},
      {"board sliders of one notch",
       [] {
         // Sliders with one notch or none do not count, so four sliders are reported as 0. The
         // next case has usable sliders but too few of them.
         return lock_fixtures::seqHint({1, 1, 0, 1});
       },
       "'SeqHint': 0 sliders of two notches or more"},
      {"three board sliders",
       [] {
         return lock_fixtures::seqHint({3, 3, 3});
       },
       "'SeqHint': 3 sliders, 4 needed"},
      {"a pattern board of 24 tiles",
       [] {
         auto* board = lock_fixtures::puzzle<ConnButtonsHint>("Pattern24");
         engine::GameObject* tiles = engine::GameObject::create("Tiles", board->transform());
         for (int i = 1; i <= 24; ++i) lock_fixtures::part("Tile" + std::to_string(i), tiles->transform());
         board->import({{"5", "5"}});
         return board;
       },
       "'Pattern24': 24 tiles, 25 needed"},
      {"a pattern lock of 5 x 4",
       [] {
         auto* lock = lock_fixtures::puzzle<ConnButtons>("Pattern54");
         engine::GameObject* grid = engine::GameObject::create("Buttons", lock->transform());
         // Twenty buttons fit 5 x 4 exactly, so the part count is right and the refusal is about
         // the shape.
         for (int i = 1; i <= 20; ++i)
           lock_fixtures::animatedPart("Button" + std::to_string(i), grid->transform(), 0);
         lock->import({{"5", "4"}});
         return lock;
       },
       "'Pattern54': a grid of 4 x 5; only square grids are played"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    SegScriptable* made = c.make();
    EXPECT_TRUE(log.contains(c.message, engine::LogLevel::Error)) << c.what;
    // Its init logs and draws nothing.
    RecordingRandomRange random(1);
    ScriptableInitInfo info;
    info.randomRange = random.binding();
    // Drops the import errors so that the capture holds nothing from before init.
    log.clear();
    made->init(info);
    EXPECT_TRUE(random.draws().empty()) << c.what;
  }
}
