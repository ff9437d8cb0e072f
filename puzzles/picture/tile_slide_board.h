#pragma once
// The rules of the tile-sliding picture puzzle, apart from its scene objects: nine tiles of a
// 3 x 3 frame, two of them (never one of the first three) taken out to leave two holes, the
// level both players draw from one seed, the lines of the grid a dragged tile may run along, the
// holes, the neighbour test, the win test, and the fewest one-cell moves that bring every tile
// home (what a bot drags). Cells are numbered row by row: cell = row * 3 + column.
#include <array>
#include <optional>
#include <vector>

#include "engine/math/vector2int.h"
#include "room/srand.h"

struct TileSlideBoard {
  static constexpr int TILE_COUNT = 9;
  static constexpr int LINE_COUNT = 12;
  // A level keeps at most this many tiles in their home cells.
  static constexpr int MAX_TILES_HOME = 3;

  // Line l joins the two cells linePointsBase[l].
  static const std::vector<engine::Vector2Int>& linePointsBase();
  // The lines that meet at each cell, in the order the drag looks at them.
  static const std::vector<std::vector<int>>& pointLinesBase();

  // By cell: the tile that starts there, -1 for a hole.
  std::array<int, TILE_COUNT> currentSet{};
  // By tile: its current cell, -1 for a removed tile.
  std::array<int, TILE_COUNT> tileIndexes{};
  // By tile: its home cell (its own number), -1 for a removed tile.
  std::array<int, TILE_COUNT> tileIndexesBase{};
  // The lines open to the current drag; the others hold {-1, -1}.
  std::vector<engine::Vector2Int> linePoints = linePointsBase();

  // One attempt: removed tiles A = (3, 9) and B = (3, 9), B drawn again while it equals A, then
  // the tile of each cell 0..8 taken out of the tiles left (nine draws, the last over one). An
  // attempt with more than three tiles at home is dropped, its draws spent: false, nothing
  // stored. Otherwise the level, the tiles' cells and their home cells are set.
  bool levelGenerator(const RandomRange& randomRange);

  // Opens, for a drag of the tile on cell `activeTileIndex`, the lines that join it with a hole and
  // the line that joins the two holes.
  void updateTileSlidePuzzle(int activeTileIndex, const std::vector<int>& blankEmptyIndexes);

  // The cells no tile stands on, ascending (two on every level).
  std::vector<int> holes() const;
  // The neighbour test of a touched tile: a hole one or three cells away. It counts the cells
  // across a row end (2 and 3, 5 and 6) as neighbours; no line joins those, so such a tile cannot
  // move all the same.
  static bool isNeighbour(int tileCell, int holeCell);
  bool canMove(int tileCell) const;
  // The tile on the cell, -1 for none.
  int tileAt(int cell) const;

  bool isSolved() const;

  // A move puts the tile on the neighbouring hole cell along a line of the grid.
  struct Move {
    int tile;
    int cell;
    bool operator==(const Move&) const = default;
  };
  // The fewest moves from the present arrangement to the solved one, breadth first over the
  // arrangements (holes ascending, then the lines at each hole); every arrangement of the seven
  // tiles is reachable, so there is always one.
  std::vector<Move> solve() const;
};
