/*
 * Keeps an arrangement as the cell of each tile and works out holes, drag lines, the win test and
 * a shortest solution from it. Drawing a level fills an array by cell that is inverted into
 * tileIndexes, and solve() inverts back because its search steps cell by cell. The static line
 * tables serve both the drag and the search, while linePoints changes with each drag and plays no
 * part in the search.
 */
#include "puzzles/picture/tile_slide_board.h"

#include <algorithm>
#include <deque>

const std::vector<engine::Vector2Int>& TileSlideBoard::linePointsBase() {
  static const std::vector<engine::Vector2Int> lines{{0, 1}, {1, 2}, {3, 4}, {4, 5}, {6, 7}, {7, 8},
                                                     {0, 3}, {1, 4}, {2, 5}, {3, 6}, {4, 7}, {5, 8}};
  return lines;
}

const std::vector<std::vector<int>>& TileSlideBoard::pointLinesBase() {
  // The numbers index linePointsBase(), so the two tables must change together: cell 4 lists 2, 7,
  // 3, 10, its lines to cells 3, 1, 5 and 7.
  static const std::vector<std::vector<int>> lines{{0, 6},    {0, 1, 7},     {1, 8},    {6, 2, 9}, {2, 7, 3, 10},
                                                   {8, 3, 11}, {9, 4},       {4, 10, 5}, {5, 11}};
  return lines;
}

bool TileSlideBoard::levelGenerator(const RandomRange& randomRange) {
  const int removedA = randomRange(3, 9);
  int removedB = randomRange(3, 9);
  while (removedB == removedA) removedB = randomRange(3, 9);

  std::array<int, TILE_COUNT> level{};
  std::vector<int> left = GenUtils::createArrayIndices(TILE_COUNT);
  for (int cell = 0; cell < TILE_COUNT; ++cell) {
    const int tile = GenUtils::nextRandomIndex(randomRange, left);
    level[cell] = tile == removedA || tile == removedB ? -1 : tile;
  }
  int home = 0;
  for (int cell = 0; cell < TILE_COUNT; ++cell) home += level[cell] == cell ? 1 : 0;
  // Returning before the first store keeps the previous level whole. A removed tile stands as -1
  // in the count and so is never at home.
  if (home > MAX_TILES_HOME) return false;

  currentSet = level;
  tileIndexes.fill(-1);
  for (int cell = 0; cell < TILE_COUNT; ++cell) {
    // Turns tile by cell into cell by tile: level[4] = 0 becomes tileIndexes[0] = 4. Removed tiles
    // keep the -1 from the fill.
    if (level[cell] != -1) tileIndexes[level[cell]] = cell;
  }
  for (int tile = 0; tile < TILE_COUNT; ++tile) tileIndexesBase[tile] = tileIndexes[tile] == -1 ? -1 : tile;
  return true;
}

void TileSlideBoard::updateTileSlidePuzzle(int activeTileIndex, const std::vector<int>& blankEmptyIndexes) {
  const auto isHole = [&blankEmptyIndexes](int cell) {
    return std::find(blankEmptyIndexes.begin(), blankEmptyIndexes.end(), cell) != blankEmptyIndexes.end();
  };
  // Starts from the full table, as the last drag closed lines in it. A tile on 4 with holes 5 and
  // 8 keeps {4, 5} and {5, 8}, and can pass through 5 to 8.
  linePoints = linePointsBase();
  for (engine::Vector2Int& line : linePoints) {
    const bool toHole = (line.x == activeTileIndex && isHole(line.y)) || (line.y == activeTileIndex && isHole(line.x));
    const bool betweenHoles = isHole(line.x) && isHole(line.y);
    if (!toHole && !betweenHoles) line = {-1, -1};
  }
}

std::vector<int> TileSlideBoard::holes() const {
  std::vector<int> cells;
  for (int cell = 0; cell < TILE_COUNT; ++cell) {
    if (tileAt(cell) == -1) cells.push_back(cell);
  }
  return cells;
}

bool TileSlideBoard::isNeighbour(int tileCell, int holeCell) {
  return tileCell == holeCell + 1 || tileCell == holeCell - 1 || tileCell == holeCell + 3 || tileCell == holeCell - 3;
}

bool TileSlideBoard::canMove(int tileCell) const {
  const std::vector<int> free = holes();
  return std::any_of(free.begin(), free.end(), [tileCell](int hole) { return isNeighbour(tileCell, hole); });
}

// Expects a cell in 0..8; asking for -1 would find a removed tile.
int TileSlideBoard::tileAt(int cell) const {
  const auto at = std::find(tileIndexes.begin(), tileIndexes.end(), cell);
  return at == tileIndexes.end() ? -1 : static_cast<int>(at - tileIndexes.begin());
}

bool TileSlideBoard::isSolved() const { return tileIndexes == tileIndexesBase; }

namespace {

using Cells = std::array<int, TileSlideBoard::TILE_COUNT>;

// An arrangement by cell as a permutation of the nine tile numbers, the removed tiles standing
// in the holes (the smaller number in the lower hole), ranked in 0 .. 9! - 1.
int rankOf(Cells cells, int removedLow, int removedHigh) {
  // Filling the copy's holes in a fixed order gives each arrangement one rank, as the holes
  // themselves cannot be told apart.
  bool first = true;
  for (int& tile : cells) {
    if (tile == -1) {
      tile = first ? removedLow : removedHigh;
      first = false;
    }
  }
  int rank = 0;
  for (int i = 0; i < TileSlideBoard::TILE_COUNT; ++i) {
    int smaller = 0;
    for (int j = i + 1; j < TileSlideBoard::TILE_COUNT; ++j) smaller += cells[j] < cells[i] ? 1 : 0;
    // Builds the rank in factorial base: 0..8 in order ranks 0, and with the last two exchanged
    // the step at i = 7 adds 1, giving 1.
    rank = rank * (TileSlideBoard::TILE_COUNT - i) + smaller;
  }
  return rank;
}

}  // namespace

std::vector<TileSlideBoard::Move> TileSlideBoard::solve() const {
  const auto byCell = [](const std::array<int, TILE_COUNT>& tiles) {
    Cells cells;
    cells.fill(-1);
    for (int tile = 0; tile < TILE_COUNT; ++tile) {
      if (tiles[tile] != -1) cells[tiles[tile]] = tile;
    }
    return cells;
  };
  std::vector<int> removed;
  for (int tile = 0; tile < TILE_COUNT; ++tile) {
    if (tileIndexes[tile] == -1) removed.push_back(tile);
  }
  // Guarantees that removed[0] and removed[1] exist for the ranking.
  removed.resize(2, -1);
  const auto rank = [&removed](const Cells& cells) { return rankOf(cells, removed[0], removed[1]); };

  // Each reached arrangement remembers the one it came from and the move.
  struct Step {
    int from = -1;
    Move move{-1, -1};
  };
  constexpr int kArrangements = 362880;  // 9!
  std::vector<Step> reached(kArrangements);
  std::vector<bool> seen(kArrangements, false);
  const Cells start = byCell(tileIndexes);
  const int first = rank(start);
  const int goal = rank(byCell(tileIndexesBase));
  seen[static_cast<std::size_t>(first)] = true;
  std::deque<Cells> queue{start};
  while (!queue.empty()) {
    const Cells cells = queue.front();
    queue.pop_front();
    const int at = rank(cells);
    // Shorter paths leave the queue first, so the goal's first appearance ends a shortest one; a
    // start that is already solved gives an empty list.
    if (at == goal) {
      std::vector<Move> moves;
      for (int back = at; back != first; back = reached[static_cast<std::size_t>(back)].from) {
        moves.push_back(reached[static_cast<std::size_t>(back)].move);
      }
      std::reverse(moves.begin(), moves.end());
      return moves;
    }
    for (int hole = 0; hole < TILE_COUNT; ++hole) {
      if (cells[hole] != -1) continue;
      for (int line : pointLinesBase()[hole]) {
        const engine::Vector2Int ends = linePointsBase()[line];
        const int from = ends.x == hole ? ends.y : ends.x;
        if (cells[from] == -1) continue;
        Cells next = cells;
        next[hole] = cells[from];
        next[from] = -1;
        const auto index = static_cast<std::size_t>(rank(next));
        if (seen[index]) continue;
        // Marked when queued, not when taken out, so an arrangement enters the queue once and
        // keeps its first predecessor.
        seen[index] = true;
        reached[index] = Step{at, {cells[from], hole}};
        queue.push_back(next);
      }
    }
  }
  return {};
}
