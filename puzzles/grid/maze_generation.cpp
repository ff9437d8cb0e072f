/*
 * Carves a maze depth-first: generateMaze sizes the board and seeds the generator, then
 * findNextTile calls itself for each cell it opens a passage to, asking findInvalidDirections
 * which ways are closed. The state sits in the Maze handed down by reference, its generator
 * included, so the same seed, size and start give the same maze again. The board must have its
 * full size before the first visit, because visits keep references into it.
 */
#include "puzzles/grid/maze_generation.h"

#include <algorithm>
#include <random>

#include "puzzles/grid/maze_carving.h"

using engine::Vector2Int;
using Direction = MazeGeneration::Direction;

MazeGeneration::Maze MazeGeneration::generateMaze(Vector2Int size, Vector2Int startPoint,
                                                  std::optional<int> seed) {
  Maze maze;
  maze.width = size.x;
  maze.height = size.y;
  maze.board.assign(static_cast<std::size_t>(size.x * size.y), Cell{});
  // The shift drops one bit of the machine's unsigned value, so the seed fits a non-negative int.
  CorvelUtils::Srand::init(maze.rng,
                           seed ? *seed : static_cast<int>(std::random_device{}() >> 1));
  maze.start = startPoint;
  const bool onBoard =
      startPoint.x >= 0 && startPoint.y >= 0 && startPoint.x < size.x && startPoint.y < size.y;
  if (onBoard) findNextTile(maze, startPoint);
  return maze;
}

void MazeGeneration::findNextTile(Maze& maze, Vector2Int currentPos) {
  Cell& current = maze.cell(currentPos);
  current.visited = true;
  current.point = currentPos;
  current.positionInIteration = ++maze.iterationCount;
  const std::pair<int, int> key{currentPos.x, currentPos.y};

  std::vector<Direction> directions{Direction::North, Direction::East, Direction::South,
                                    Direction::West};
  const auto dropBlocked = [&] {
    for (Direction blocked : findInvalidDirections(maze, currentPos, directions)) {
      directions.erase(std::find(directions.begin(), directions.end(), blocked));
    }
  };
  dropBlocked();
  if (directions.empty()) {
    current.isDeadEnd = true;
    maze.points[key] = Direction::Invalid;
  }
  while (!directions.empty()) {
    // The last direction left is taken without a draw, so it does not advance the generator.
    const int index = directions.size() >= 2
                          ? CorvelUtils::Srand::next(maze.rng, static_cast<int>(directions.size()))
                          : 0;
    const Direction direction = directions[static_cast<std::size_t>(index)];
    const Vector2Int next = maze_carving::step(currentPos, direction);
    Cell& neighbour = maze.cell(next);
    ++current.visitedCount;
    maze_carving::openWall(current, neighbour, direction);
    directions.erase(directions.begin() + index);
    maze.points[key] = direction;
    findNextTile(maze, next);
    // The visit just finished may have reached neighbours that were still open to this cell;
    // without a second check a passage would be cut into a visited cell and close a loop.
    dropBlocked();
  }
}

std::vector<Direction> MazeGeneration::findInvalidDirections(
    const Maze& maze, Vector2Int currentPos, const std::vector<Direction>& validDirections) {
  std::vector<Direction> invalid;
  for (Direction direction : validDirections) {
    const Vector2Int next = maze_carving::step(currentPos, direction);
    const bool off = next.x < 0 || next.y < 0 || next.x >= maze.width || next.y >= maze.height;
    if (off || maze.cell(next).visited) invalid.push_back(direction);
  }
  return invalid;
}
