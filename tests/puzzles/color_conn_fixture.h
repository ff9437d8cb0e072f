#pragma once
// Helpers for the connect-the-colours generator tests: hand-built piece graphs and a solver that
// sees only the level.
#include <initializer_list>
#include <string>
#include <vector>

#include "puzzles/grid/color_conn_board.h"

namespace color_conn_testing {

using Cell = ColorConnBoard::Cell;
using Polyomino = ColorConnBoard::Polyomino;
using Connection = ColorConnBoard::Connection;
using Snake = ColorConnBoard::Snake;

// Pieces and connections laid out by hand on a board's arenas and piece map.
class Layout {
 public:
  Layout(int width, int height);

  Polyomino* piece(std::initializer_list<Cell> cells);
  // A connection from the piece at a to the piece at b.
  Connection* connect(Cell a, Cell b);

  ColorConnBoard board;
};

// Depth-first search for paths joining every pair of the level on a size x size board (cell
// number x + y * size) that together fill the board.
bool solveLevel(int size, const ColorConnBoard::Level& level);

}  // namespace color_conn_testing
