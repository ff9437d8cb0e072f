#pragma once
// The rules of the colour-chain puzzle, apart from its scene objects: a 5 x 5 board of gem
// colours, what makes a chain, a clear with the gravity that closes its gaps, a search that finds
// a sequence of clears emptying a board, and the rules every board of the built-in table obeys.
// The puzzle's glue, its board table, the table's tool and the bot all play through this record.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The colours of the board; values 1 to 5 are the digits of the table's boards.
enum class GemColor : std::int32_t { Empty = 0, Blue = 1, Cyan = 2, Red = 3, Green = 4, Purple = 5, End = 6 };

struct DotsCell {
  int row = 0;     // 0 is the top row; gems fall towards the last
  int column = 0;
  bool operator==(const DotsCell&) const = default;
};

// A gem falling from one cell to another of its column.
struct DotsFall {
  DotsCell from;
  DotsCell to;
  bool operator==(const DotsFall&) const = default;
};

using DotsChain = std::vector<DotsCell>;

struct DotsBoard {
  static constexpr int SIDE = 5;
  static constexpr int CELLS = SIDE * SIDE;
  static constexpr int COLORS = 5;
  static constexpr int LEVEL_COUNT = 2;

  // [row][column]; cell number k is row k div 5, column k mod 5.
  std::array<std::array<GemColor, SIDE>, SIDE> cells{};

  // The board of 25 digits 1 to 5 in cell order; nothing for any other text.
  static std::optional<DotsBoard> fromDigits(std::string_view digits);
  // The colours as digits in cell order (0 for an empty cell).
  std::string digits() const;

  GemColor at(DotsCell cell) const { return cells[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.column)]; }
  GemColor& at(DotsCell cell) { return cells[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.column)]; }

  // Two or more cells on the board, each an orthogonal neighbour of the one before, all of one
  // colour (not Empty), no cell twice.
  bool isChain(const DotsChain& chain) const;
  // Empties the cells, then lets every column that has an empty cell fall: its cells are walked
  // from the bottom up with a pointer that starts at the bottom row; for each cell with a colour
  // the pointer moves up past every cell that has one, and a cell above the pointer moves down to
  // it. The falls, column by column, in that order.
  std::vector<DotsFall> clear(const DotsChain& chain);
  bool isEmpty() const;

  // Chains that empty the board when cleared in order, or nothing. A depth-first search over
  // boards, with the boards known to fail remembered, trying every chain of two cells and then
  // every chain of three (each in cell order of its cells); a board on which some colour has a
  // single gem left fails at once. A board it gives nothing for may still clear with longer
  // chains: the table keeps only boards it clears.
  std::optional<std::vector<DotsChain>> solve() const;

  // The rules the board breaks as a board of the table's level (0 or 1), one reason each; empty
  // when it meets them all: all five colours, each 2 to 12 times (level 0: 2 to 11); isolated
  // gems (no orthogonal neighbour of their colour): level 0 at most 1, level 1 from 2 to 12; one
  // or three colours occur an odd number of times.
  std::vector<std::string> properties(int level) const;
  // Gems none of whose up to four orthogonal neighbours has their colour.
  int isolatedGems() const;

  bool operator==(const DotsBoard&) const = default;
};
