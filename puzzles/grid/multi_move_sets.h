#pragma once
// The built-in table of tilt boards: four levels of 22, 10, 11 and 6 boards on the 6 x 6 board,
// each {obstacle cells, token start cells followed by as many goal cells}. Both players' rooms
// pick a board by its position, so the order is part of the format. The values are compiled in.
#include <vector>

#include "puzzles/grid/multi_move_board.h"

struct MultiMoveSets {
  static constexpr int LEVEL_COUNT = 4;

  // level -> board
  static const std::vector<std::vector<MultiMoveSet>>& builtIn();
};
