#pragma once
// The rules of the maze puzzle, apart from its scene objects: the recursive backtracker that
// carves the maze from the room's seeded draws, the level record both players build the walls
// from, the network of points (cell centres) and lines (open passages) the token travels on, and
// the shortest way from the start to the goal (what a bot drags along).
#include <vector>

#include "engine/math/vector2int.h"
#include "room/srand.h"

struct MazeBoard {
  enum class Direction { Invalid = 0, North = 1, East = 2, South = 3, West = 4 };

  struct Cell {
    bool visited = false;
    bool northWall = true;
    bool southWall = true;
    bool eastWall = true;
    bool westWall = true;
    engine::Vector2Int point;
    int distanceFromStart = 0;  // carving steps from the start cell
  };

  // Entry x * height + y: the walls of cell (x, y) as {north, east, south, west}, 1 standing;
  // the last entry {start point, goal point, width, height}.
  using Record = std::vector<std::vector<int>>;

  int width = 0;
  int height = 0;
  std::vector<Cell> board;  // cell (x, y) at x * height + y
  Record currentSet;
  std::vector<engine::Vector2Int> line_points;  // each line's two points (x, y)
  std::vector<std::vector<int>> point_lines;    // each point's lines, ascending

  // A maze needs a start and a goal apart from it: two cells or more.
  static bool supports(int width, int height);
  // The maze error line for a size it refuses.
  static void logUnsupported(int width, int height);

  // Carves a width x height maze, fills the record and builds the network. A size under two cells
  // is refused with an error line and no draws.
  bool generate(const RandomRange& randomRange, int width, int height);

  // The carving: every cell walled, then a visit of (0, 0). Returns the goal cell.
  engine::Vector2Int generateMaze(const RandomRange& randomRange);
  // The cell of the greatest distance from the start, the first in row-then-column order.
  engine::Vector2Int farthestCell() const;
  void findNextTile(engine::Vector2Int currentPos, int distanceFromStart,
                    const RandomRange& randomRange);
  // The directions of `validDirections` that are blocked: off the board or already visited.
  std::vector<Direction> findInvalidDirections(engine::Vector2Int currentPos,
                                               const std::vector<Direction>& validDirections) const;
  void fillRecord(engine::Vector2Int goal);
  // Lines and point lines from a record (what both builds lay out).
  void buildNetwork(const Record& record);

  Cell& cell(int x, int y) { return board[x * height + y]; }
  const Cell& cell(int x, int y) const { return board[x * height + y]; }

  int startPoint() const { return currentSet.back()[0]; }
  int goalPoint() const { return currentSet.back()[1]; }
  // A cell open to the east or west and also to the north or south (the token settles into it).
  bool isTurn(int point) const;

  // The points from the start to the goal along the network, breadth-first (lines tried in
  // ascending order), both ends included; empty when the goal cannot be reached.
  std::vector<int> solve() const;
};
