/*
 * Checks the board that draws a target picture by pressing a two-cell stamp, with mirrored copies,
 * on a dark n x n grid. The helpers come first: stamp cells, border cuts, hash and press bounds.
 * Later tests script or record the random draws of a whole drawing, where the choice of stamp and
 * press count precedes one row and column pair per attempt. The finished currentSet holds n * n
 * cells and then the stamp index, so it is one entry longer than the grid. The solver tests apply
 * the presses from solve() and compare the result with the target.
 */
#include "puzzles/picture/conn_buttons_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "tests/support/random_range_recorder.h"
#include "tests/support/random_range_script.h"

namespace {

std::vector<int> stamp(int index) {
  const auto& s = ConnButtonsBoard::patterns[index];
  return {s.begin(), s.end()};
}

// A picture with the given cells lit.
std::vector<int> lit(int n, std::vector<int> cells) {
  std::vector<int> picture(static_cast<std::size_t>(n * n), 0);
  for (int cell : cells) picture[cell] = 1;
  return picture;
}

}  // namespace

TEST(ConnButtonsBoard, StampsToggleThePressedCellAndTheirSecondCell) {
  // Second cell (row, column offset) and mirror vector of each stamp.
  const std::array<std::array<int, 4>, 8> table{{
      {-1, 0, 0, -1},
      {0, -1, -1, 0},
      {1, 0, 0, 1},
      {0, 1, 1, 0},
      {1, 1, 1, 1},
      {-1, 1, 1, -1},
      {-1, -1, -1, -1},
      {1, -1, -1, 1},
  }};
  for (int i = 0; i < 8; ++i) {
    const auto [dr, dc, mr, mc] = table[i];
    // The press is at the centre, 12 = 2 * 5 + 2, so no stamp is cut. Cells come back in ascending
    // order: stamp 0 gives 12 - 5 = 7 and then 12, stamp 2 gives 12 and then 17.
    EXPECT_EQ(ConnButtonsBoard::stampCells(5, stamp(i), 2, 2),
              (std::vector<int>{std::min(12, 12 + dr * 5 + dc), std::max(12, 12 + dr * 5 + dc)}))
        << i;
    EXPECT_EQ(ConnButtonsBoard::patternSymmetries[i], (engine::Vector2Int{mr, mc})) << i;
  }
}

TEST(ConnButtonsBoard, APressCutByTheBorderTogglesOnlyItsCellsInside) {
  struct Case {
    int pattern, row, column;
    std::vector<int> cells;
  };
  // Row and column are checked apart, not as one flat index: stamp 1 at (3, 0) has its second cell
  // at column -1, and 15 - 1 = 14 would wrongly light the end of row 2.
  const Case cases[] = {
      {0, 0, 0, {0}},   // second cell above the top row
      {4, 4, 4, {24}},  // below and right of the corner
      {4, 0, 0, {0, 6}}, {7, 0, 4, {4, 8}}, {1, 3, 0, {15}},
  };
  for (const Case& c : cases) {
    std::vector<int> picture = lit(5, {});
    ConnButtonsBoard::AddOperator(picture, 5, stamp(c.pattern), {c.row, c.column});
    EXPECT_EQ(picture, lit(5, c.cells)) << c.pattern << " at " << c.row << ", " << c.column;
    // The same press again cancels it.
    ConnButtonsBoard::AddOperator(picture, 5, stamp(c.pattern), {c.row, c.column});
    EXPECT_EQ(picture, lit(5, {}));
  }
}

TEST(ConnButtonsBoard, HashWrapsInThirtyTwoBits) {
  // Each step is h = h * 17 + cell, starting from 23: 23 * 17 + 1 = 392, 392 * 17 + 0 = 6664, 6664
  // * 17 + 1 = 113289.
  EXPECT_EQ(ConnButtonsBoard::Hash({1, 0, 1}), 113289u);
  EXPECT_EQ(ConnButtonsBoard::Hash(lit(5, {})), 1743476743u);
  // Cell 0 has the weight 17 to the power of 24, which is far beyond 32 bits and wraps. The last
  // cell has weight 1, so lighting cell 24 adds exactly 1 to the dark hash.
  EXPECT_EQ(ConnButtonsBoard::Hash(lit(5, {0})), 913108360u);
  EXPECT_EQ(ConnButtonsBoard::Hash(lit(5, {24})), 1743476744u);
  EXPECT_EQ(ConnButtonsBoard::Hash(std::vector<int>(25, 1)), 2740258528u);
}

TEST(ConnButtonsBoard, MirrorsBoundThePresses) {
  struct Case {
    int n, mirror, low, high;
  };
  // The upper bound is exclusive, as in the random draws. Mirror 1 on n = 5 leaves 3 and 4, whose
  // mirrors 5 - r are 2 and 1; mirror -1 leaves 0 to 2, and mirror 0 the full range.
  const Case cases[] = {{5, -1, 0, 3}, {5, 1, 3, 5}, {5, 0, 0, 5}, {6, -1, 0, 4}, {6, 1, 4, 6}, {6, 0, 0, 6}};
  for (const Case& c : cases) {
    EXPECT_EQ(ConnButtonsBoard::pressBounds(c.n, c.mirror), (std::array<int, 2>{c.low, c.high}))
        << c.n << " " << c.mirror;
  }
}

TEST(ConnButtonsBoard, ADiagonalPressIsMirroredTwiceNeverAcrossBoth) {
  // Stamp 4 (second cell +1, +1; mirror 1, 1): rows and columns from 3..4.
  testing_support::ScriptedRandomRange random;
  random.expect(3, 5, 3).expect(3, 5, 3);
  ConnButtonsBoard board(5);
  board.generateSolution(random.binding(), 4, 1);
  // At (3, 3), at (5 - 3, 3) and at (3, 5 - 3); not at (2, 2).
  std::vector<int> expected = lit(5, {3 * 5 + 3, 4 * 5 + 4, 2 * 5 + 3, 3 * 5 + 4, 3 * 5 + 2, 4 * 5 + 3});
  // The stamp index closes the set, after the 25 cells. A further copy at (2, 2) would toggle 12
  // and 18, and so darken 18 again.
  expected.push_back(4);
  EXPECT_EQ(board.currentSet, expected);
  EXPECT_EQ(*board.currentPattern, stamp(4));
}

TEST(ConnButtonsBoard, APressThatRepeatsAPictureIsDrawnAgainUpToSixteenTimes) {
  // Stamp 0 (second cell above; mirror 0, -1): rows 0..4, columns 0..2, mirrored at (r, 5 - c).
  const std::vector<int> first = lit(5, {2 * 5 + 1, 1 * 5 + 1, 2 * 5 + 4, 1 * 5 + 4});
  {
    // The second press's first attempt undoes the first (the dark picture, seen) and is drawn again.
    testing_support::ScriptedRandomRange random;
    // Each attempt takes two draws, row then column. (2, 1) lights 11 and 6, and its mirror (2, 4)
    // lights 14 and 9.
    random.expect(0, 5, 2).expect(0, 3, 1);
    random.expect(0, 5, 2).expect(0, 3, 1);
    random.expect(0, 5, 0).expect(0, 3, 0);
    ConnButtonsBoard board(5);
    board.generateSolution(random.binding(), 0, 2);
    // (0, 0): the second cell is above the grid and the mirror (0, 5) beside it.
    std::vector<int> expected = first;
    expected[0] = 1;
    expected.push_back(0);
    EXPECT_EQ(board.currentSet, expected);
  }
  {
    // Sixteen attempts that all return to the dark picture: the sixteenth stands.
    testing_support::ScriptedRandomRange random;
    random.expect(0, 5, 2).expect(0, 3, 1);
    // The limit keeps the drawing from repeating for ever; on the last attempt the repeat is
    // accepted and the picture stays dark.
    for (int attempt = 0; attempt < 16; ++attempt) random.expect(0, 5, 2).expect(0, 3, 1);
    ConnButtonsBoard board(5);
    board.generateSolution(random.binding(), 0, 2);
    std::vector<int> expected = lit(5, {});
    expected.push_back(0);
    EXPECT_EQ(board.currentSet, expected);
  }
}

TEST(ConnButtonsBoard, TheDifficultyChoosesStampAndPresses) {
  struct Case {
    int difficulty;
    std::vector<testing_support::Draw> choice;
    int pattern;
    int presses;
  };
  // With difficulty 6 the first draw picks straight stamps 0 to 3 or diagonal ones 4 to 7, then
  // come the stamp and the press count. Difficulty 5 skips that first draw and takes a straight
  // stamp.
  const Case cases[] = {
      {6, {{0, 2, 1}, {4, 8, 6}, {8, 10, 9}}, 6, 9},
      {6, {{0, 2, 0}, {0, 4, 3}, {9, 12, 11}}, 3, 11},
      {5, {{0, 4, 1}, {7, 9, 7}}, 1, 7},
  };
  for (const Case& c : cases) {
    // Script the choice; then one (r, c) pair per press, each first attempt a fresh picture (passes
    // over the stamp's allowed rows and columns, skipping places that would repeat one).
    testing_support::ScriptedRandomRange random;
    for (const auto& draw : c.choice) random.expect(draw.min, draw.max, draw.result);
    const auto mirror = ConnButtonsBoard::patternSymmetries[c.pattern];
    const auto rows = ConnButtonsBoard::pressBounds(5, mirror.x);
    const auto columns = ConnButtonsBoard::pressBounds(5, mirror.y);
    std::vector<int> picture = lit(5, {});
    std::vector<std::uint32_t> seen{ConnButtonsBoard::Hash(picture)};
    int placed = 0;
    // One pass may not be enough: stamp 3 has 2 rows * 5 columns = 10 places for 11 presses, so a
    // place is used again once the picture has changed.
    for (int pass = 0; pass < 3; ++pass) {
      for (int r = rows[0]; r < rows[1] && placed < c.presses; ++r) {
        for (int col = columns[0]; col < columns[1] && placed < c.presses; ++col) {
          std::vector<int> next = picture;
          ConnButtonsBoard::AddOperator(next, 5, stamp(c.pattern), {r, col});
          if (mirror.x != 0) ConnButtonsBoard::AddOperator(next, 5, stamp(c.pattern), {5 - r, col});
          if (mirror.y != 0) ConnButtonsBoard::AddOperator(next, 5, stamp(c.pattern), {r, 5 - col});
          if (std::find(seen.begin(), seen.end(), ConnButtonsBoard::Hash(next)) != seen.end()) continue;
          random.expect(rows[0], rows[1], r).expect(columns[0], columns[1], col);
          seen.push_back(ConnButtonsBoard::Hash(next));
          picture = next;
          ++placed;
        }
      }
    }
    ASSERT_EQ(placed, c.presses) << c.pattern;
    ConnButtonsBoard board(5);
    board.draw(random.binding(), c.difficulty);
    picture.push_back(c.pattern);
    EXPECT_EQ(board.currentSet, picture) << c.pattern;
  }
}

TEST(ConnButtonsBoard, OnlyFiveAndSixChooseAStamp) {
  const std::array<std::array<int, 2>, 6> cases{{{3, 5}, {4, 5}, {5, 5}, {6, 6}, {7, 6}, {100, 6}}};
  for (const auto& [given, taken] : cases)
    EXPECT_EQ(ConnButtonsBoard::clampDifficulty(given), taken) << given;
}

TEST(ConnButtonsBoard, DrawnTargetsOverManySeedsAreReachedByTheSweep) {
  for (int n : {5, 6}) {
    for (int difficulty : {5, 6}) {
      for (int seed = 0; seed < 100; ++seed) {
        testing_support::RecordingRandomRange random(seed);
        ConnButtonsBoard board(n);
        board.draw(random.binding(), difficulty);
        ASSERT_EQ(board.currentSet.size(), static_cast<std::size_t>(n * n + 1));
        const int pattern = board.currentSet.back();
        EXPECT_EQ(*board.currentPattern, stamp(pattern));
        EXPECT_EQ(pattern >= 4, difficulty == 6 && random.draws()[0].result != 0) << seed;

        // Every press draw lies in the stamp's bounds, row then column.
        const auto mirror = ConnButtonsBoard::patternSymmetries[pattern];
        const auto rows = ConnButtonsBoard::pressBounds(n, mirror.x);
        const auto columns = ConnButtonsBoard::pressBounds(n, mirror.y);
        const std::size_t choiceDraws = difficulty == 6 ? 3 : 2;
        const auto& draws = random.draws();
        // After the 2 or 3 choice draws, the rest must split into row and column pairs, or the
        // loop below would read the wrong bounds.
        ASSERT_EQ((draws.size() - choiceDraws) % 2, 0u);
        for (std::size_t i = choiceDraws; i < draws.size(); i += 2) {
          EXPECT_EQ(draws[i].min, rows[0]);
          EXPECT_EQ(draws[i].max, rows[1]);
          EXPECT_EQ(draws[i + 1].min, columns[0]);
          EXPECT_EQ(draws[i + 1].max, columns[1]);
        }
        // The last choice draw is the press count. Redrawn attempts add pairs, so the recorded
        // pairs may exceed it but not fall short.
        const int presses = draws[choiceDraws - 1].result;
        EXPECT_GE((draws.size() - choiceDraws) / 2, static_cast<std::size_t>(presses));

        std::vector<bool> target(board.currentSet.size());
        for (std::size_t i = 0; i < target.size(); ++i) target[i] = board.currentSet[i] != 0;
        std::vector<bool> states(static_cast<std::size_t>(n * n), false);
        // The target has n * n + 1 entries and the states n * n, so matches() has to leave the
        // stamp entry out; it is true for every stamp but 0.
        EXPECT_FALSE(ConnButtonsBoard::matches(states, target)) << seed;
        for (int cell : ConnButtonsBoard::solve(n, *board.currentPattern, states, target)) {
          for (int toggled : ConnButtonsBoard::stampCells(n, *board.currentPattern, cell / n, cell % n)) {
            states[toggled] = !states[toggled];
          }
        }
        EXPECT_TRUE(ConnButtonsBoard::matches(states, target)) << n << " " << difficulty << " " << seed;
      }
    }
  }
}

TEST(ConnButtonsBoard, TheSweepReachesAnyPictureFromAnyStates) {
  CorvelUtils::Srand srand;
  CorvelUtils::Srand::init(srand, 7);
  for (int n : {4, 5, 6, 7}) {
    for (int pattern = 0; pattern < 8; ++pattern) {
      for (int round = 0; round < 20; ++round) {
        std::vector<bool> states(static_cast<std::size_t>(n * n));
        std::vector<bool> target(states.size());
        for (std::size_t i = 0; i < states.size(); ++i) {
          states[i] = CorvelUtils::Srand::next(srand, 0, 2) != 0;
          target[i] = CorvelUtils::Srand::next(srand, 0, 2) != 0;
        }
        const auto presses = ConnButtonsBoard::solve(n, stamp(pattern), states, target);
        // A second press of a cell cancels the first, so no picture needs more than one press per
        // cell.
        EXPECT_LE(presses.size(), states.size());
        for (int cell : presses) {
          for (int toggled : ConnButtonsBoard::stampCells(n, stamp(pattern), cell / n, cell % n)) {
            states[toggled] = !states[toggled];
          }
        }
        // Every target is reachable because a stamp's second cell keeps to one side in index
        // order. Stamp 0 reaches up, so going from the last cell to the first, each press settles
        // its own cell and disturbs only a cell still to come.
        EXPECT_EQ(states, target) << n << " " << pattern << " " << round;
      }
    }
  }
}
