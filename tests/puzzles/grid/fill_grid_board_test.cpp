// The fill-the-grid rules: the generator's draw order and its two stops (scripted), the path
// check against the plain search, the fixed levels, the stroke and the return to the start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "puzzles/grid/fill_grid_board.h"
#include "tests/support/log_capture.h"
#include "tests/support/random_range_recorder.h"
#include "tests/support/random_range_script.h"

using testing_support::ScriptedRandomRange;
using State = FillGridTileState;

namespace {

FillGridBoard laidOut(int n, std::vector<int> lit) {
  FillGridBoard board;
  board.n = n;
  board.currentSet = {lit, {-1}};
  board.layOut();
  return board;
}

}  // namespace

TEST(FillGridBoard, DrawsStartEndUntilApartThenFurtherCellsUntilFree) {
  // 4 x 4: start 0; end 0 again, then 14; further cells: 14 (the end), 12, 0 (the start),
  // 12 (taken), 13. Cut 12 and 13: the rows walked as a snake join 0 to 14, so one attempt.
  ScriptedRandomRange random;
  random.expect(0, 16, 0).expect(0, 16, 0).expect(0, 16, 14);
  random.expect(0, 16, 14).expect(0, 16, 12);
  random.expect(0, 16, 0).expect(0, 16, 12).expect(0, 16, 13);
  FillGridBoard board;
  board.n = 4;
  ASSERT_EQ(board.levelGenerator(random.binding()), FillGridBoard::Outcome::Level);
  EXPECT_EQ(board.currentSet[0], (std::vector<int>{12, 13, 0, 14}));
  EXPECT_EQ(board.currentSet[1], std::vector<int>{-1});
  EXPECT_EQ(board.attempts(), 1);
}

TEST(FillGridBoard, HundredRejectionsInARowStopWithOneMoreDraw) {
  ScriptedRandomRange random;
  random.expect(0, 16, 0).expect(0, 16, 1).expect(0, 16, 7);  // start, end, further cell 7
  for (int i = 0; i < 100; ++i) random.expect(0, 16, i % 2 == 0 ? 7 : 1);
  random.expect(0, 16, 3);  // drawn and dropped
  testing_support::LogCapture log;
  FillGridBoard board;
  ASSERT_TRUE(board.generate(random.binding(), 4, 4));
  EXPECT_EQ(random.drawn(), 104u);
  EXPECT_TRUE(log.contains("FillGrid", engine::LogLevel::Error));
  EXPECT_EQ(board.currentSet, FillGridBoard::fallbackLevel(4));
  EXPECT_FALSE(board.solve().empty());
}

TEST(FillGridBoard, After1001FailedAttemptsTheFixedLevelIsLaidOut) {
  // Start 0 and end 5 share a colour: no path of 14 cells joins them, so every attempt fails.
  const auto script = [](ScriptedRandomRange& random) {
    for (int i = 0; i < FillGridBoard::MAX_ATTEMPTS; ++i) {
      random.expect(0, 16, 0).expect(0, 16, 5).expect(0, 16, 3).expect(0, 16, 2);
    }
  };
  {
    ScriptedRandomRange random;
    script(random);
    FillGridBoard board;
    board.n = 4;
    EXPECT_EQ(board.levelGenerator(random.binding()), FillGridBoard::Outcome::NoPath);
    EXPECT_EQ(board.currentSet[0], (std::vector<int>{2, 3, 0, 5}));  // the last attempt's
    EXPECT_EQ(board.attempts(), 1001);
  }
  ScriptedRandomRange random;
  script(random);
  testing_support::LogCapture log;
  FillGridBoard board;
  ASSERT_TRUE(board.generate(random.binding(), 4, 4));
  EXPECT_TRUE(log.contains("FillGrid", engine::LogLevel::Error));
  EXPECT_EQ(board.currentSet, FillGridBoard::fallbackLevel(4));
}

TEST(FillGridBoard, TheFixedLevelsHoldOnePath) {
  for (int n : {4, 5}) {
    const auto level = FillGridBoard::fallbackLevel(n);
    const std::vector<int>& lit = level[0];
    auto graph = FillGridBoard::adjacentGridPoints(n);
    for (std::size_t i = 0; i + 2 < lit.size(); ++i) {
      graph[lit[i]] = 0;
      for (auto& row : graph) row &= ~(1u << lit[i]);
    }
    const int length = n * n - static_cast<int>(lit.size()) + 2;
    EXPECT_TRUE(FillGridBoard::isSetValidSearch(graph, n * n, lit[lit.size() - 2], lit.back(),
                                                length));
    EXPECT_EQ(lit.size(), n == 4 ? 4u : 5u);
  }
}

TEST(FillGridBoard, TheChequerboardCheckAgreesWithThePlainSearch) {
  // Random cut sets, start and end cells on both sizes, answers compared.
  testing_support::RecordingRandomRange random(31);
  int found = 0;
  for (int n : {4, 5}) {
    const int cells = n * n;
    for (int i = 0; i < 400; ++i) {
      auto graph = FillGridBoard::adjacentGridPoints(n);
      const int start = random(0, cells);
      int end = random(0, cells);
      if (end == start) continue;
      int cut = 0;
      std::uint32_t cutCells = 0;
      for (int k = 0; k < 3; ++k) {
        const int c = random(0, cells);
        if (c == start || c == end || ((cutCells >> c) & 1u)) continue;
        graph[c] = 0;
        for (auto& row : graph) row &= ~(1u << c);
        cutCells |= 1u << c;
        ++cut;
      }
      const int length = cells - cut;
      const bool plain = FillGridBoard::isSetValidSearch(graph, cells, start, end, length);
      EXPECT_EQ(FillGridBoard::isSetValid(graph, n, start, end, length), plain)
          << n << " start " << start << " end " << end;
      found += plain ? 1 : 0;
    }
  }
  EXPECT_GT(found, 20);  // both answers occur
}

TEST(FillGridBoard, StrokesLightAdjacentDarkCellsOnly) {
  // 4 x 4 lit at 0, 12, 13 and 14.
  FillGridBoard board = laidOut(4, {12, 13, 0, 14});
  EXPECT_FALSE(board.touchDown(0));  // a lit cell starts a stroke without lighting
  EXPECT_EQ(board.activeIndex, 0);
  EXPECT_FALSE(board.boardReset);
  EXPECT_FALSE(board.touchMove(5));  // diagonal
  EXPECT_FALSE(board.touchMove(2));  // two cells on
  EXPECT_TRUE(board.touchMove(1));
  EXPECT_FALSE(board.touchMove(1));  // the head itself
  EXPECT_TRUE(board.touchMove(2));
  EXPECT_TRUE(board.touchMove(3));
  EXPECT_FALSE(board.touchMove(4));  // 3 and 4 are one apart but on two rows
  EXPECT_FALSE(board.touchMove(2));  // back onto a lit cell: the head stays
  EXPECT_EQ(board.activeIndex, 3);
  EXPECT_TRUE(board.touchMove(7));   // a column step
  EXPECT_EQ(board.boardStates[7], State::Lit);
  EXPECT_EQ(board.boardStates[4], State::Dark);
}

TEST(FillGridBoard, AReleaseWithDarkCellsReturnsToTheStartOnce) {
  FillGridBoard board = laidOut(4, {12, 13, 0, 14});
  EXPECT_FALSE(board.returnToStart());  // untouched board: already at its start
  board.touchDown(0);
  EXPECT_FALSE(board.returnToStart());  // a stroke in progress
  board.endStroke();
  EXPECT_TRUE(board.returnToStart());  // a lit tap and release counts as a stroke
  EXPECT_FALSE(board.returnToStart());
  board.touchDown(4);
  board.touchMove(8);
  board.endStroke();
  EXPECT_TRUE(board.returnToStart());
  EXPECT_EQ(board.boardStates, board.baseBoardStates);
  EXPECT_EQ(board.boardStates[4], State::Dark);
}

TEST(FillGridBoard, SolveFindsAStrokeThatLightsEveryCell) {
  FillGridBoard board = laidOut(4, {12, 13, 0, 14});
  const std::vector<int> stroke = board.solve();
  ASSERT_FALSE(stroke.empty());
  EXPECT_EQ(stroke.size(), 13u);  // its first cell, then the twelve dark cells
  board.touchDown(stroke[0]);
  for (std::size_t i = 1; i < stroke.size(); ++i) EXPECT_TRUE(board.touchMove(stroke[i]));
  board.endStroke();
  EXPECT_FALSE(board.hasDark());
  // Two dark cells apart from each other: no stroke.
  EXPECT_TRUE(laidOut(4, {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14}).solve().empty());
}

TEST(FillGridBoard, UnsupportedSizesAreRefusedWithoutDrawing) {
  for (const auto& [width, height] : {std::pair{3, 3}, std::pair{6, 6}, std::pair{4, 5}}) {
    testing_support::LogCapture log;
    ScriptedRandomRange random;
    FillGridBoard board;
    EXPECT_FALSE(board.generate(random.binding(), width, height));
    EXPECT_TRUE(log.contains("Unsupported FillGrid size (" + std::to_string(width) + "x" +
                                 std::to_string(height) + ")",
                             engine::LogLevel::Error));
  }
}
