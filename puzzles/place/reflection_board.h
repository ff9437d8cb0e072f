#pragma once
// The rules of the laser-and-mirror puzzle, apart from its scene objects: a 4 x 4 board of cells
// with 16 gem spots around its edge, four per side. Start gems shoot a beam of their colour
// straight into the board; a mirror standing at 45 or 315 degrees turns a beam by a quarter; a
// beam leaving the board at the end gem of its colour, travelling the way that gem faces, lights
// it. The player drags mirrors from cell to cell along the grid's lines.
//
// Cells are numbered row by row (cell = row * 4 + column), row 0 at the top. Spots go clockwise
// from the top-left corner: 0 to 3 above columns 0 to 3, 4 to 7 right of rows 0 to 3, 8 to 11
// below columns 3 to 0, 12 to 15 left of rows 3 to 0. The drag graph's points are the cells;
// lines 0 to 11 join horizontal neighbours (row * 3 + column), lines 12 to 23 vertical ones
// (12 + row * 4 + column).
//
// Here: the geometry tables, the reflection table, the built-in level table with the draws that
// turn one entry into a board, the beam trace on cells (what the puzzle recomputes every drag
// frame) and a breadth-first solver over mirror cells (what the walker plays).
#include <array>
#include <optional>
#include <vector>

#include "room/srand.h"

namespace reflection {

enum class Direction { Right = 0, Up = 1, Left = 2, Down = 3, None = 4 };
enum class GemColor { Red = 0, Blue = 1, Purple = 2, Green = 3, Count = 4 };
enum class GemType { Beginning = 0, Ending = 1 };
enum class MirrorRotation { Positive = 0, Negative = 1 };

// The two kinds of mirror as their yaw reads; any other yaw lets beams through.
constexpr int YAW_POSITIVE = 45;
constexpr int YAW_NEGATIVE = 315;

}  // namespace reflection

class ReflectionBoard {
 public:
  using Direction = reflection::Direction;
  using GemColor = reflection::GemColor;
  using GemType = reflection::GemType;

  static constexpr int GRID = 4;
  static constexpr int CELLS = GRID * GRID;
  static constexpr int SPOTS = 4 * GRID;
  static constexpr int LINES = 2 * GRID * (GRID - 1);
  // A mirror between two grid points counts as standing on its cell within this distance.
  static constexpr float AT_POINT = 0.01f;

  // Geometry. Each line's two points, the smaller first.
  static const std::array<std::array<int, 2>, LINES>& pointLinesInitial();
  // The lines meeting at each point: left, above, right, below, those that exist.
  static const std::vector<std::vector<int>>& linesFromPoints();
  // The cell beside each spot, and the spot facing it across the board.
  static const std::array<int, SPOTS>& gemPointsToClosestGridPoints();
  static const std::array<int, SPOTS>& gemsOnTheSameLine();
  // The direction a start gem on the spot shoots in.
  static Direction shootingDirection(int spot);
  // The direction a beam must travel in to light an end gem on the spot.
  static Direction entryDirection(int spot);
  // The spot a beam reaches leaving the board from the cell's row or column in the direction.
  static int exitSpot(int cell, Direction direction);
  // The neighbouring cell in the direction; -1 past the edge.
  static int nextCell(int cell, Direction direction);
  // The leaving direction of a beam arriving at a mirror of the yaw (whole degrees).
  static Direction reflect(Direction arriving, int yaw);

  // One entry of the built-in table: gem pairs (start spot, end spot) and the solution cells of
  // the positive (45 degrees) and negative (-45 degrees) mirrors, each list in its order.
  struct Entry {
    std::vector<std::array<int, 2>> pairs;
    std::vector<int> positive;
    std::vector<int> negative;
  };
  static constexpr int LEVELS = 4;
  static constexpr int ENTRIES = 4;
  static const std::array<std::array<Entry, ENTRIES>, LEVELS>& levels();

  // The draws that set up one entry of a level: the entry, a colour per pair (taken from the
  // shrinking list 0..k-1) and a start cell per mirror, positive list first, other than its own
  // solution cell and every earlier start.
  struct Fill {
    int entry = 0;
    std::vector<GemColor> colours;  // by pair
    std::vector<int> starts;        // by mirror, positive then negative
  };
  static Fill drawFill(const RandomRange& randomRange, int level);
  // The cells whose mirrors start hidden for `missing` missing items: of the mirror cells, in
  // cell order, min(count, missing) distinct ones, drawn from the engine's own random source.
  static std::vector<int> hiddenCells(const std::vector<int>& mirrorCells, int missing);

  // The board as the beams see it.
  struct Spot {
    bool gem = false;
    GemType type = GemType::Beginning;
    GemColor color = GemColor::Red;
    Direction entry = Direction::None;  // None for a start gem and an empty spot
    int solutionIndex = 0;
  };
  struct Mirror {
    int cell = 0;
    int yaw = reflection::YAW_POSITIVE;
    bool visible = true;  // a hidden mirror lets beams through and blocks no drag
  };
  // The mirror being dragged: where it is registered, its (column, row) with -1 for the
  // coordinate it travels along, and its distance to the nearer point of its line.
  struct Drag {
    int index = -1;
    std::optional<std::array<int, 2>> coordinates;
    float distance = -1.0f;
  };

  std::array<Spot, SPOTS> spots{};
  std::vector<Mirror> mirrors;  // in placement order, one per cell
  Drag drag;
  int pairCount = 0;

  // One traced beam: its start spot and colour, the cells of the mirrors it meets in order, and
  // how it ends: at the dragged mirror between points, or leaving at an exit spot.
  struct Beam {
    int spot = 0;
    GemColor color = GemColor::Red;
    std::vector<int> mirrors;
    bool endsAtDragged = false;
    int exitSpot = -1;
    Direction exitDirection = Direction::None;
  };
  struct Trace {
    std::vector<bool> lit;  // by pair
    std::vector<Beam> beams;  // by start spot, in spot order
  };
  Trace trace() const;
  bool allLit() const;

  // A mirror that may turn a beam travelling in the direction at the cell: a visible mirror,
  // unless it is the dragged one with its coordinate across the beam unknown.
  bool liveMirror(int cell, Direction direction) const;
  // The mirror on the cell (index into `mirrors`), or -1.
  int mirrorAt(int cell) const;

  // One step of a visible mirror along a line to a neighbouring cell.
  struct Move {
    int mirror = 0;  // index into `mirrors`
    int from = 0;
    int to = 0;
    Direction direction = Direction::None;
    bool operator==(const Move&) const = default;
  };
  // Breadth-first over the mirrors' cells (mirrors in placement order, then Right, Up, Left,
  // Down), a step never onto or off a cell beside another visible mirror's line: the fewest
  // steps that light every pair; empty when they are lit, none when no arrangement lights them.
  std::optional<std::vector<Move>> solve() const;

 private:
  // The first cell from `cell` on (included) in the direction holding a live mirror, or -1.
  int firstLive(int cell, Direction direction) const;
};
