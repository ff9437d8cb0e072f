#pragma once
// The rules of the tilt puzzle, apart from its scene objects: a 6 x 6 board with obstacle cells,
// two to four tokens and as many goal cells. A tilt slides every token at once towards one side
// until an obstacle, the edge or the tokens stacked ahead of it stop it; the board is solved when
// every token rests on a goal (any goal). Also the fewest tilts that solve a board (what a bot
// plays and the table's check).
//
// Cells are numbered row by row: number = row * 6 + column. Up lowers the row, Down raises it,
// Left lowers the column, Right raises it.
#include <optional>
#include <vector>

enum class MoveTokenDirection { Up = 0, Down = 1, Left = 2, Right = 3, None = 4 };

// A board of the table: {obstacle cells, token start cells followed by as many goal cells}.
using MultiMoveSet = std::vector<std::vector<int>>;

class MultiMoveBoard {
 public:
  static constexpr int SIDE = 6;

  // One token's share of a tilt: the cell it slides to, or (nudge) the cell it is pushed against,
  // its number plus the direction's step, which may lie off the board or in the next row.
  struct TokenTilt {
    int target = 0;
    bool nudge = false;
    bool operator==(const TokenTilt&) const = default;
  };

  int width = SIDE;
  int height = SIDE;
  std::vector<int> obstacleIndexes;
  std::vector<int> goalIndexes;
  std::vector<int> tokens;  // the token cells at rest, in the order of the start cells

  // The board of a table entry with its tokens on their start cells.
  static MultiMoveBoard fromSet(const MultiMoveSet& set);
  // The step in cell numbers of a tilt: -6, +6, -1, +1 for Up, Down, Left, Right; 0 for None.
  static int step(MoveTokenDirection direction);

  // What a tilt does to each token, in token order, from the cells they rest on.
  std::vector<TokenTilt> tilt(MoveTokenDirection direction) const;
  // A tilt counts as a move when at least one token slides.
  static bool counted(const std::vector<TokenTilt>& tilts);
  // The tilt applied to `tokens`; true when it counted.
  bool apply(MoveTokenDirection direction);
  bool isSolved() const;
  // The fewest tilts from the tokens' cells to a solved board (Up, Down, Left, Right tried in that
  // order at each depth); empty when already solved, none when no tilts solve it.
  std::optional<std::vector<MoveTokenDirection>> solve() const;

 private:
  bool isObstacle(int cell) const;
  // The cell `k` steps from `cell`, or -1 off the board.
  int cellAway(int cell, MoveTokenDirection direction, int k) const;
};
