#pragma once
// The rules of the block-sliding puzzle, apart from its scene objects: a 6 x 6 board of cells
// holding a main block and other blocks two or three cells long, each lying along a row or a
// column and moving only along it; one move slides one block over free cells (what one drag
// does); the puzzle is solved when the main block's first cell is the exit cell, the first cell
// of row 2. The search finds the fewest moves (what the bot plays) and, for the authoring tool,
// the fewest moves of every arrangement a board can reach.
//
// A layout is a pair of bytes per block: its first cell (the lowest-numbered cell it covers) and
// its kind. Cells are numbered row by row: cell = row * width + column.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using UnblockLayout = std::vector<std::uint8_t>;

class UnblockBoard {
 public:
  static constexpr int SIDE = 6;
  // Kinds of block: the main block (2 long, along a row), then 2 and 3 long along a row or a column.
  static constexpr int MAIN = 0;
  static constexpr int ROW2 = 1;
  static constexpr int COLUMN2 = 2;
  static constexpr int ROW3 = 3;
  static constexpr int COLUMN3 = 4;
  static constexpr int KIND_COUNT = 5;
  // Blocks in a layout of the table, the main block counted.
  static constexpr int MIN_BLOCKS = 7;
  static constexpr int MAX_BLOCKS = 15;
  // The main block's first cells in a layout of the table: row 2, columns 1 to 4.
  static constexpr int MAIN_FIRST_MIN = 13;
  static constexpr int MAIN_FIRST_MAX = 16;
  // Bits of a packed state per block: a place along a line of up to 8 cells.
  static constexpr int PLACE_BITS = 3;

  struct Block {
    int firstCell;
    int kind;
    int size;
    bool vertical;
  };
  // One move: the block and the first cell it slides to.
  struct Move {
    int block;
    int firstCell;
    bool operator==(const Move&) const = default;
  };
  // Every arrangement a board can reach, as packed states (see state()), with its fewest moves.
  struct Distances {
    std::vector<std::uint64_t> states;
    std::vector<std::uint16_t> moves;
  };

  int width = SIDE;
  int height = SIDE;
  std::vector<Block> blocks;  // in the order of the layout's pairs
  std::uint64_t occupancy = 0;  // bit `cell` set where a block covers the cell
  int mainBlock = -1;

  // Whether the layout is one the table may hold: 7 to 15 blocks, each inside the board, no cell
  // shared, pairs in ascending order of first cell, exactly one main block on cells 13 to 16.
  // When not, `reason` says why.
  static bool checkLayout(const UnblockLayout& layout, std::string& reason);
  // The board of any layout whose blocks lie inside the board without sharing a cell, with
  // exactly one main block; blocks keep the order of the pairs. Nothing otherwise, and `reason`
  // (when given) says why.
  static std::optional<UnblockBoard> fromLayout(const UnblockLayout& layout, std::string* reason = nullptr);

  int exitCell() const { return 2 * width; }
  bool isSolved() const { return blocks[mainBlock].firstCell == exitCell(); }

  // Slides the block along its row or column to the first cell; false, and nothing changes, when
  // that is no other place in its line or a covered cell lies on the way.
  bool slide(int block, int firstCell);

  // The fewest moves that bring the main block's first cell to the exit cell, its own last slide
  // counted, found breadth first: blocks in order, then target first cells ascending, so one board
  // always gives one solution. Nothing when the board cannot be solved.
  std::optional<std::vector<Move>> solve() const;

  // From this arrangement, every arrangement it can reach, each with its fewest moves (moves can
  // be undone, so that is the distance to the nearest solved arrangement of the set). Nothing when
  // none of them is solved.
  std::optional<Distances> distances() const;

  // The arrangement packed in three bits a block, in block order: the block's column when it lies
  // along a row, its row when it lies along a column.
  std::uint64_t state() const;
  // The block's place along its line in a packed state.
  static int placeIn(std::uint64_t state, int block) {
    return static_cast<int>((state >> (PLACE_BITS * block)) & ((1u << PLACE_BITS) - 1));
  }
  // Places every block as the packed state says (a state of this board's own blocks).
  void setState(std::uint64_t state);
  // The arrangement as a layout, pairs in ascending order of first cell.
  UnblockLayout layout() const;
};
