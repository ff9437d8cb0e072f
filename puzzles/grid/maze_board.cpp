/*
 * Carves a maze by a random depth-first walk and turns it into a flat record and a network of
 * points and lines. generate runs the steps in a fixed order: the carving gives the goal, the
 * record stores walls, goal and size, and the network is built from the record. isTurn and solve
 * read the record and network, not the carved cells, so they need a completed generate. The
 * carving opens a wall just towards unvisited cells, so two cells are joined by exactly one path.
 */
#include "puzzles/grid/maze_board.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "puzzles/grid/maze_carving.h"

using engine::Vector2Int;

namespace {

// Wall flags in the record's order.
enum WallSide { kNorth = 0, kEast = 1, kSouth = 2, kWest = 3 };

}  // namespace

bool MazeBoard::supports(int width, int height) {
  // Both signs are tested because two negative sizes would have a positive product. A 1 x 2 maze
  // passes, 1 x 1 does not.
  return width > 0 && height > 0 && width * height >= 2;
}

void MazeBoard::logUnsupported(int width, int height) {
  engine::logError("Unsupported Maze size (" + std::to_string(width) + "x" +
                   std::to_string(height) + "): a maze needs two cells or more");
}

bool MazeBoard::generate(const RandomRange& randomRange, int mazeWidth, int mazeHeight) {
  if (!supports(mazeWidth, mazeHeight)) {
    logUnsupported(mazeWidth, mazeHeight);
    return false;
  }
  width = mazeWidth;
  height = mazeHeight;
  const Vector2Int goal = generateMaze(randomRange);
  fillRecord(goal);
  buildNetwork(currentSet);
  return true;
}

Vector2Int MazeBoard::generateMaze(const RandomRange& randomRange) {
  // Fresh cells clear the visited flags; flags left from an earlier maze would stop the carving at
  // once.
  board.assign(static_cast<std::size_t>(width * height), Cell{});
  findNextTile({0, 0}, 0, randomRange);
  return farthestCell();
}

// With one path between cells, the distance noted during the carving is also the shortest one.
Vector2Int MazeBoard::farthestCell() const {
  // Strictly greater only: the first farthest cell in row-then-column order wins, and the start
  // (distance 0) never does.
  Vector2Int goal{0, 0};
  int farthest = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (cell(x, y).distanceFromStart > farthest) {
        farthest = cell(x, y).distanceFromStart;
        goal = {x, y};
      }
    }
  }
  return goal;
}

// Carves onward from one cell and backtracks when no way is left. In a 2 x 2 maze the first cell
// may draw east; the walk then goes south and west without draws, and on return south is already
// visited. That opens three walls, and the goal is (0, 1) at distance 3. The recursion can be as
// deep as the number of cells.
void MazeBoard::findNextTile(Vector2Int currentPos, int distanceFromStart,
                             const RandomRange& randomRange) {
  // The reference stays valid through the recursion because the board is not resized while
  // carving.
  Cell& current = cell(currentPos.x, currentPos.y);
  current.point = currentPos;
  current.visited = true;
  current.distanceFromStart = distanceFromStart;

  std::vector<Direction> directions{Direction::North, Direction::East, Direction::South,
                                    Direction::West};
  const auto dropBlocked = [&] {
    // The blocked directions come back as a separate list, so erasing from directions does not
    // disturb this loop.
    for (Direction blocked : findInvalidDirections(currentPos, directions)) {
      directions.erase(std::find(directions.begin(), directions.end(), blocked));
    }
  };
  dropBlocked();
  while (!directions.empty()) {
    // A single way on is taken without a draw.
    const int index =
        directions.size() >= 2 ? randomRange(0, static_cast<int>(directions.size())) : 0;
    const Direction direction = directions[static_cast<std::size_t>(index)];
    const Vector2Int next = maze_carving::step(currentPos, direction);
    Cell& neighbour = cell(next.x, next.y);
    maze_carving::openWall(current, neighbour, direction);
    directions.erase(directions.begin() + index);
    findNextTile(next, distanceFromStart + 1, randomRange);
    // The recursion may have visited neighbours that were free before. Without a second check a
    // wall to one of them would be opened and the maze would get a loop.
    dropBlocked();
  }
}

std::vector<MazeBoard::Direction> MazeBoard::findInvalidDirections(
    Vector2Int currentPos, const std::vector<Direction>& validDirections) const {
  std::vector<Direction> invalid;
  for (Direction direction : validDirections) {
    const Vector2Int next = maze_carving::step(currentPos, direction);
    const bool off = next.x < 0 || next.y < 0 || next.x >= width || next.y >= height;
    // The bounds test comes first, so a cell off the board is not looked up.
    if (off || cell(next.x, next.y).visited) invalid.push_back(direction);
  }
  return invalid;
}

// Entry x * height + y holds a cell's four flags, in the order of WallSide. In a 3 x 2 maze cell
// (1, 0) is entry 2, and the extra entry 6 holds start, goal, width and height.
void MazeBoard::fillRecord(Vector2Int goal) {
  currentSet.assign(static_cast<std::size_t>(width * height + 1), {});
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      const Cell& c = cell(x, y);
      currentSet[static_cast<std::size_t>(x * height + y)] = {c.northWall, c.eastWall, c.southWall,
                                                              c.westWall};
    }
  }
  currentSet.back() = {0, goal.x + goal.y * width, width, height};
}

void MazeBoard::buildNetwork(const Record& record) {
  const std::vector<int>& last = record.back();
  const int w = last[2];
  const int h = last[3];
  const auto walls = [&](int x, int y) -> const std::vector<int>& {
    return record[static_cast<std::size_t>(x * h + y)];
  };
  line_points.clear();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Looking just east here and south below lists an opening once, though both of its cells
      // record it. In a maze 3 wide, cell (1, 1) open to the east gives the line {4, 5}.
      if (!walls(x, y)[kEast]) line_points.push_back({x + y * w, x + 1 + y * w});
    }
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!walls(x, y)[kSouth]) line_points.push_back({x + y * w, x + (y + 1) * w});
    }
  }
  point_lines.assign(static_cast<std::size_t>(w * h), {});
  for (int line = 0; line < static_cast<int>(line_points.size()); ++line) {
    // The x and y of this pair are the line's two end points, not coordinates.
    const Vector2Int ends = line_points[static_cast<std::size_t>(line)];
    point_lines[static_cast<std::size_t>(ends.x)].push_back(line);
    point_lines[static_cast<std::size_t>(ends.y)].push_back(line);
  }
}

// True where openings exist on both axes, as at corners and junctions. Flags {1, 0, 0, 1} make a
// turn, {1, 0, 1, 0} a straight corridor; a dead end has one opening and is no turn.
bool MazeBoard::isTurn(int point) const {
  const int w = currentSet.back()[2];
  const int h = currentSet.back()[3];
  const std::vector<int>& walls =
      currentSet[static_cast<std::size_t>((point % w) * h + point / w)];
  const bool eastWest = !walls[kEast] || !walls[kWest];
  const bool northSouth = !walls[kNorth] || !walls[kSouth];
  return eastWest && northSouth;
}

// Searches breadth-first and returns the points from start to goal, both included. The start is
// its own predecessor, so it counts as visited.
std::vector<int> MazeBoard::solve() const {
  const int start = startPoint();
  const int goal = goalPoint();
  std::vector<int> from(point_lines.size(), -1);
  std::vector<int> queue{start};
  from[static_cast<std::size_t>(start)] = start;
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const int p = queue[head];
    if (p == goal) break;
    for (int line : point_lines[static_cast<std::size_t>(p)]) {
      const Vector2Int ends = line_points[static_cast<std::size_t>(line)];
      // A line has no direction, so the neighbour is whichever end is not p.
      const int q = ends.x == p ? ends.y : ends.x;
      if (from[static_cast<std::size_t>(q)] >= 0) continue;
      from[static_cast<std::size_t>(q)] = p;
      queue.push_back(q);
    }
  }
  if (from[static_cast<std::size_t>(goal)] < 0) return {};
  std::vector<int> path{goal};
  while (path.back() != start) path.push_back(from[static_cast<std::size_t>(path.back())]);
  // The trace follows predecessors from the goal back, so it has to be turned round.
  std::reverse(path.begin(), path.end());
  return path;
}
