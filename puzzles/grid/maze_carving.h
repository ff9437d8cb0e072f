#pragma once
// What the two maze carvers share (the puzzle's, from the room's draws, and the standalone one):
// the cell a direction leads to, and the wall between two cells opened from both sides. Each
// carver has its own Direction (North, East, South, West, Invalid) and its own cell record.
#include "engine/math/vector2int.h"

namespace maze_carving {

// One cell on in the direction, north being -y; the same cell for Invalid.
template <class Direction>
engine::Vector2Int step(engine::Vector2Int pos, Direction direction) {
  switch (direction) {
    case Direction::North: return {pos.x, pos.y - 1};
    case Direction::East: return {pos.x + 1, pos.y};
    case Direction::South: return {pos.x, pos.y + 1};
    case Direction::West: return {pos.x - 1, pos.y};
    case Direction::Invalid: break;
  }
  return pos;
}

// `neighbour` lies one step from `current` in the direction; nothing opens for Invalid.
template <class Direction, class Cell>
void openWall(Cell& current, Cell& neighbour, Direction direction) {
  switch (direction) {
    case Direction::North:
      current.northWall = false;
      neighbour.southWall = false;
      break;
    case Direction::East:
      current.eastWall = false;
      neighbour.westWall = false;
      break;
    case Direction::South:
      current.southWall = false;
      neighbour.northWall = false;
      break;
    case Direction::West:
      current.westWall = false;
      neighbour.eastWall = false;
      break;
    case Direction::Invalid: break;
  }
}

}  // namespace maze_carving
