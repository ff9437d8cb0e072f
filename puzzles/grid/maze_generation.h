#pragma once
// A standalone maze carver outside the room's random source: the same recursive backtracker as
// the maze puzzle's, from any start cell, keeping each cell's visit order, its dead ends and the
// way the carving left it. Nothing in the game builds its mazes with it; it has its own general
// random generator, seeded from the machine unless a seed is given.
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/math/vector2int.h"
#include "room/srand.h"

struct MazeGeneration {
  enum class Direction { Invalid = 0, North = 1, East = 2, South = 3, West = 4 };

  struct Cell {
    bool visited = false;
    bool northWall = true;
    bool southWall = true;
    bool eastWall = true;
    bool westWall = true;
    int positionInIteration = 0;  // 1 for the first cell visited
    bool isDeadEnd = false;       // nothing was left to carve on arrival
    engine::Vector2Int point;
    int visitedCount = 0;  // passages carved from this cell
  };

  struct Maze {
    std::vector<Cell> board;  // cell (x, y) at x * height + y
    int height = 0;
    int width = 0;
    CorvelUtils::Srand rng;
    engine::Vector2Int start;
    engine::Vector2Int end;
    // Each visited cell to the direction it carved last (Invalid for a dead end).
    std::map<std::pair<int, int>, Direction> points;
    int iterationCount = 0;

    Cell& cell(engine::Vector2Int at) { return board[at.x * height + at.y]; }
    const Cell& cell(engine::Vector2Int at) const { return board[at.x * height + at.y]; }
  };

  // A size.x x size.y maze carved from `startPoint` (nothing is carved from a start off the
  // board); `seed` fixes the generator (tests).
  static Maze generateMaze(engine::Vector2Int size, engine::Vector2Int startPoint,
                           std::optional<int> seed = std::nullopt);
  static void findNextTile(Maze& maze, engine::Vector2Int currentPos);
  static std::vector<Direction> findInvalidDirections(const Maze& maze,
                                                      engine::Vector2Int currentPos,
                                                      const std::vector<Direction>& validDirections);
};
