#pragma once
// The rules of the pattern-button lock and its hint board, apart from their scene objects. A press
// toggles a two-cell stamp around the pressed cell of an N x N grid (a stamp cut by the border
// toggles only its cells inside). The board chooses a stamp and a number of presses from the
// difficulty and makes its target picture by pressing at random, never returning to a picture it
// has shown, every draw through the room's RandomRange in a fixed order so that both players get
// the same target. The lock's win test and the presses that reach any picture (what a bot plays)
// are here too.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/vector2int.h"
#include "puzzles/picture/lock_code.h"
#include "room/srand.h"

class ConnButtonsBoard {
 public:
  // Entry i of a stamp stands for the cell (i / 3 - 1 rows, i % 3 - 1 columns) from the pressed
  // one; entry 4 is the pressed cell itself.
  using Stamp = std::array<int, 9>;
  static constexpr int PATTERN_COUNT = 8;
  static constexpr int patternWidth = 3;
  static constexpr int patternHeight = 3;
  static constexpr bool USE_SYMMETRY = true;
  // 0..3 orthogonal, 4..7 diagonal.
  static const std::array<Stamp, PATTERN_COUNT> patterns;
  // (row, column) part of each stamp's mirror, which bounds the random presses.
  static const std::array<engine::Vector2Int, PATTERN_COUNT> patternSymmetries;
  static constexpr int MIN_DIFFICULTY = 5;
  static constexpr int MAX_DIFFICULTY = 6;
  static constexpr int PRESS_ATTEMPTS = 16;

  int n = 0;  // the grid's side
  // The target picture (1 lit, 0 dark, by cell r * n + c), then the chosen stamp's index.
  std::vector<int> currentSet;
  // The chosen stamp's nine entries; the lock holds this very array.
  LockCode currentPattern;

  explicit ConnButtonsBoard(int n) : n(n) {}

  // Only 5 and 6 choose a stamp; the pair shares the room's difficulty, which may be anything the
  // lock accepts (4..7), so the board takes the nearest it can handle.
  static int clampDifficulty(int difficulty);

  // The choice draws for `difficulty` (5 or 6), then the target picture:
  //   6: randomRange(0, 2); not 0: stamp (4, 8), presses (8, 10); 0: stamp (0, 4), presses (9, 12)
  //   5: stamp (0, 4), presses (7, 9)
  void draw(const RandomRange& randomRange, int difficulty);

  // The target from `uniqueMovesCount` presses of stamp `patternIndex`. Each press has up to 16
  // attempts from the picture before it: r = randomRange(row bounds), then c = randomRange(column
  // bounds); the stamp at (r, c), at (n - r, c) when the mirror's row part is set and at (r, n - c)
  // when its column part is. An attempt stands when its picture was not seen before; the 16th
  // stands in any case.
  void generateSolution(const RandomRange& randomRange, int patternIndex, int uniqueMovesCount);

  // Lower bound inclusive, upper exclusive, of the press rows (mirror part mr) or columns (mc).
  static std::array<int, 2> pressBounds(int n, int mirror);

  // The cells inside the grid that the stamp at (row, column) toggles, in stamp entry order.
  static std::vector<int> stampCells(int n, const std::vector<int>& pattern, int row, int column);
  // Toggles those cells of `picture` ((value + 1) mod 2). startPos is (row, column).
  static void AddOperator(std::vector<int>& picture, int n, const std::vector<int>& pattern,
                          engine::Vector2Int startPos);
  // h = 23, then h = h * 17 + v for every value, wrapping in 32 bits.
  static std::uint32_t Hash(const std::vector<int>& picture);

  // The lock's test: each of the first n * n states equals its target entry.
  static bool matches(const std::vector<bool>& states, const std::vector<bool>& solution);
  // The presses (cell indices) that turn `states` into `target`: the cells are swept ascending
  // along the stamp's second-cell offset (each press then touches only cells still to come) and
  // every cell that differs when its turn comes is pressed.
  static std::vector<int> solve(int n, const std::vector<int>& pattern, std::vector<bool> states,
                                const std::vector<bool>& target);
};
