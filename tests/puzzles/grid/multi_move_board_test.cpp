#include "puzzles/grid/multi_move_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "puzzles/grid/multi_move_sets.h"

namespace {

using TiltDir = MoveTokenDirection;

struct TiltStep {
  TiltDir direction;
  std::vector<int> cells;  // the token cells after the tilt
  bool counted;
  bool solved;
};

struct TiltCase {
  std::string name;
  MultiMoveSet set;
  std::vector<TiltStep> steps;
};

const MultiMoveSet& tableBoard(int level, int board) {
  return MultiMoveSets::builtIn()[static_cast<std::size_t>(level)][static_cast<std::size_t>(board)];
}

}  // namespace

// The table as both players' rooms index it: four levels of 22, 10, 11 and 6 boards, each with
// 5 to 14 obstacles and 2 to 4 tokens on the board, no list repeating a cell, no start or goal
// on an obstacle; and every board solvable, in 3 to 11 tilts at the fewest.
TEST(MultiMoveSets, TheTableHoldsFortyNineSolvableBoards) {
  const auto& table = MultiMoveSets::builtIn();
  ASSERT_EQ(table.size(), 4u);
  EXPECT_EQ(table[0].size(), 22u);
  EXPECT_EQ(table[1].size(), 10u);
  EXPECT_EQ(table[2].size(), 11u);
  EXPECT_EQ(table[3].size(), 6u);
  std::size_t fewest = 100;
  std::size_t most = 0;
  for (std::size_t level = 0; level < table.size(); ++level) {
    for (std::size_t b = 0; b < table[level].size(); ++b) {
      SCOPED_TRACE("level " + std::to_string(level) + " board " + std::to_string(b));
      const MultiMoveSet& set = table[level][b];
      ASSERT_EQ(set.size(), 2u);
      const std::vector<int>& obstacles = set[0];
      const std::vector<int>& cells = set[1];
      EXPECT_GE(obstacles.size(), 5u);
      EXPECT_LE(obstacles.size(), 14u);
      ASSERT_EQ(cells.size() % 2, 0u);
      EXPECT_GE(cells.size() / 2, 2u);
      EXPECT_LE(cells.size() / 2, 4u);
      const std::vector<int> starts(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(cells.size() / 2));
      const std::vector<int> goals(cells.begin() + static_cast<std::ptrdiff_t>(cells.size() / 2), cells.end());
      for (const std::vector<int>* list : {&obstacles, &starts, &goals}) {
        EXPECT_EQ(std::set<int>(list->begin(), list->end()).size(), list->size());
        for (int cell : *list) {
          EXPECT_GE(cell, 0);
          EXPECT_LT(cell, 36);
        }
      }
      for (int cell : cells) EXPECT_EQ(std::count(obstacles.begin(), obstacles.end(), cell), 0) << cell;
      const auto tilts = MultiMoveBoard::fromSet(set).solve();
      ASSERT_TRUE(tilts.has_value());
      fewest = std::min(fewest, tilts->size());
      most = std::max(most, tilts->size());
    }
  }
  EXPECT_EQ(fewest, 3u);
  EXPECT_EQ(most, 11u);
}

// Tilt by tilt, the token cells, whether the tilt counted and whether the board is solved: boards
// of the table played to their solution, and small boards of stacking, an obstacle between two
// tokens and a tilt that moves nothing.
TEST(MultiMoveBoard, TiltsSlideEveryTokenTogether) {
  const std::vector<TiltCase> cases{
      {"level 0 board 11",
       tableBoard(0, 11),
       {{TiltDir::Right, {11, 22}, true, false}, {TiltDir::Down, {17, 34}, true, false}, {TiltDir::Left, {17, 30}, true, true}}},
      {"level 2 board 4",
       tableBoard(2, 4),
       {{TiltDir::Up, {1, 21, 3, 0}, true, false},
        {TiltDir::Right, {2, 23, 3, 1}, true, false},
        {TiltDir::Down, {8, 35, 9, 31}, true, false},
        {TiltDir::Left, {6, 31, 7, 30}, true, false},
        {TiltDir::Down, {24, 31, 25, 30}, true, true}}},
      {"level 1 board 8",
       tableBoard(1, 8),
       {{TiltDir::Up, {10, 4}, true, false}, {TiltDir::Left, {6, 4}, true, false}, {TiltDir::Down, {6, 34}, true, true}}},
      {"level 3 board 0",
       tableBoard(3, 0),
       {{TiltDir::Up, {1, 15}, false, false}, {TiltDir::Down, {7, 33}, true, false}, {TiltDir::Right, {8, 33}, true, false},
        {TiltDir::Up, {2, 15}, true, true}}},
      // Two before the obstacle on 4, the other right behind: both slide, into 3 and 2.
      {"a token behind another", {{4}, {1, 0, 30, 31}}, {{TiltDir::Right, {3, 2}, true, false}}},
      // The obstacle on 2 parts the tokens on 0 and 4: neither stacks on the other.
      {"a token beyond an obstacle",
       {{2}, {0, 4, 30, 31}},
       {{TiltDir::Right, {1, 5}, true, false}, {TiltDir::Left, {0, 3}, true, false}}},
      // On 0 at the edge and on 6 below it: neither can move, and the tilt does not count.
      {"a tilt that moves nothing", {{1, 7}, {0, 6, 30, 31}}, {{TiltDir::Up, {0, 6}, false, false}}},
  };
  for (const TiltCase& c : cases) {
    SCOPED_TRACE(c.name);
    MultiMoveBoard board = MultiMoveBoard::fromSet(c.set);
    for (const TiltStep& step : c.steps) {
      EXPECT_EQ(board.apply(step.direction), step.counted);
      EXPECT_EQ(board.tokens, step.cells);
      EXPECT_EQ(board.isSolved(), step.solved);
    }
  }
}

// What a tilt tells each token: where it slides, or (a nudge) the cell in the direction's step it
// is pushed against, off the board at the edge and in the next row sideways.
TEST(MultiMoveBoard, ATokenThatCannotMoveNudgesTowardsWhatHoldsIt) {
  MultiMoveBoard board = MultiMoveBoard::fromSet({{14}, {0, 6, 17, 13, 30, 31, 32, 33}});
  using T = MultiMoveBoard::TokenTilt;
  EXPECT_EQ(board.tilt(TiltDir::Up), (std::vector<T>{{-6, true}, {0, true}, {5, false}, {1, false}}));
  EXPECT_EQ(board.tilt(TiltDir::Left), (std::vector<T>{{-1, true}, {5, true}, {15, false}, {12, false}}));
  EXPECT_EQ(board.tilt(TiltDir::Right), (std::vector<T>{{5, false}, {11, false}, {18, true}, {14, true}}));
  EXPECT_FALSE(MultiMoveBoard::counted(MultiMoveBoard::fromSet({{1, 7}, {0, 6, 30, 31}}).tilt(TiltDir::Up)));
}

// The fewest tilts, and none for a board no tilts solve; a solved board needs none. The tokens
// stay where they were.
TEST(MultiMoveBoard, SolveFindsTheFewestTilts) {
  const MultiMoveBoard board = MultiMoveBoard::fromSet(tableBoard(0, 11));
  EXPECT_EQ(board.solve(), (std::vector<TiltDir>{TiltDir::Right, TiltDir::Down, TiltDir::Left}));
  EXPECT_EQ(board.tokens, (std::vector<int>{7, 20}));
  // The goal on 35 lies behind the obstacles on 29 and 34.
  EXPECT_EQ(MultiMoveBoard::fromSet({{29, 34}, {0, 2, 35, 0}}).solve(), std::nullopt);
  EXPECT_EQ(MultiMoveBoard::fromSet({{5}, {3, 4, 4, 3}}).solve(), std::vector<TiltDir>{});
}
