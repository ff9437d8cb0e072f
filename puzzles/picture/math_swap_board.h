#pragma once
// The rules of the arithmetic swap grid, apart from its scene objects: the level record, the
// score-driven level generator both players draw from one seed, the equation test over any
// arrangement of the nine numbers, and the fewest swaps that make every shown equation hold (what
// a bot taps).
//
// The grid is 3 x 3, cells in reading order. The twelve operator places read the 5 x 5 layout of
// numbers and signs row by row: row r uses places 5r and 5r + 1, column k places k + 2 and k + 7.
#include <array>
#include <utility>
#include <vector>

#include "room/srand.h"

// The level: eight arrays, empty when the generator gave up.
//   0 row results (-1: no equation)       1 column results (-1: no equation)
//   2 row skip flags                      3 column skip flags
//   4 the solution's values, per cell     5 the layout: cell c starts with values[layout[c]]
//   6 the fixed cells                     7 the twelve operators: 2 plus, 1 minus, 0 none
using MathSwapSet = std::vector<std::vector<int>>;

// The numbers the nine cells show, in reading order.
using MathSwapCells = std::array<int, 9>;

struct MathSwapBoard {
  static constexpr int SIDE = 3;
  static constexpr int CELLS = 9;
  static constexpr int OPERATOR_PLACES = 12;
  static constexpr int MAX_VARIABLE_VALUE = 4;
  static constexpr int PLUS = 2;
  static constexpr int MINUS = 1;
  enum Entry : std::size_t {
    ROW_RESULTS, COLUMN_RESULTS, ROW_SKIPS, COLUMN_SKIPS, VALUES, LAYOUT, FIXED_CELLS, OPERATORS, ENTRIES
  };

  // One call of the generator: the level, or an empty set when it gives up (its draws are spent
  // all the same, so a caller retries on the same stream). It logs as it goes.
  static MathSwapSet levelGenerator(const RandomRange& randomRange, int difficulty, int scoreGoal);

  // The cells' numbers of the starting layout.
  static MathSwapCells layoutCells(const MathSwapSet& set);
  // True when every shown equation holds on these numbers: the rows without a skip flag, and the
  // columns without one when the level has column equations (some column result is not -1).
  static bool checkForSolution(const MathSwapSet& set, const MathSwapCells& cells);
  static bool rowHolds(const MathSwapSet& set, const MathSwapCells& cells, int row);
  static bool columnHolds(const MathSwapSet& set, const MathSwapCells& cells, int column);
  static bool hasColumnEquations(const MathSwapSet& set);
  static bool isFixed(const MathSwapSet& set, int cell);

  // The cell whose tile a missing item hides: randomRange(0, 9) drawn again while it gives a cell
  // already in `hidden`, at most 101 draws, the last taken whatever it gives. Fixed cells count.
  static int drawHiddenCell(const RandomRange& randomRange, const std::vector<int>& hidden);

  // The fewest swaps of two movable cells (each pair with the lower cell first) that bring the
  // numbers to some arrangement satisfying every shown equation; empty when they already do or
  // when none can. Breadth-first, pairs tried in ascending order, so the answer is fixed.
  static std::vector<std::pair<int, int>> solve(const MathSwapSet& set, const MathSwapCells& cells);
};
