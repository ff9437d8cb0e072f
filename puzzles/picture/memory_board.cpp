/*
 * Plays the memory puzzle on tile numbers alone. touch() drives everything: it grows the current
 * attempt, asks checkIfTileGroupValid() once that is full, and records a find in matched and
 * groupTiles. solve() replays the same touch() on a copy, so its answer follows the rules the
 * player meets.
 */
#include "puzzles/picture/memory_board.h"

#include <algorithm>
#include <numeric>

#include "room/utility.h"

MemoryBoard::MemoryBoard(int tileCount, int groupSize)
    : tilesToMatch(groupSize),
      flipped(static_cast<std::size_t>(tileCount), false),
      matched(static_cast<std::size_t>(tileCount), false),
      groupTiles(static_cast<std::size_t>(tileCount)) {}

// The size is not checked here; touch() passes exactly tilesToMatch tiles. With 3 to match, {5, 3,
// 4} sorts to 3, 4, 5 and 6 % 3 is 0: a find. {2, 3, 4} also runs on, but 5 % 3 is 2, so it
// straddles two blocks. A repeated number breaks the run.
bool MemoryBoard::checkIfTileGroupValid(std::vector<int> tiles, int tilesToMatch) {
  if (tiles.empty() || tilesToMatch <= 0) return false;
  std::sort(tiles.begin(), tiles.end());
  for (std::size_t i = 1; i < tiles.size(); ++i) {
    if (tiles[i] != tiles[i - 1] + 1) return false;
  }
  return (tiles.back() + 1) % tilesToMatch == 0;
}

std::vector<int> MemoryBoard::layout(const RandomRange& randomRange, int n) {
  const int seed = randomRange(0, 10000);
  std::vector<int> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  return Utility::shuffleArray(order, seed);
}

void MemoryBoard::touch(int tile) {
  const auto t = static_cast<std::size_t>(tile);
  if (std::find(activeTileGroup.begin(), activeTileGroup.end(), tile) != activeTileGroup.end()) return;
  if (static_cast<int>(activeTileGroup.size()) >= tilesToMatch) {
    for (int open : activeTileGroup) flipped[static_cast<std::size_t>(open)] = false;
    activeTileGroup.clear();
    activeTileGroup.push_back(tile);
    flipped[t] = true;
    return;
  }
  activeTileGroup.push_back(tile);
  flipped[t] = true;
  if (static_cast<int>(activeTileGroup.size()) < tilesToMatch ||
      !checkIfTileGroupValid(activeTileGroup, tilesToMatch)) {
    return;
  }
  for (int member : activeTileGroup) {
    matched[static_cast<std::size_t>(member)] = true;
    for (int other : activeTileGroup) {
      if (other != member) groupTiles[static_cast<std::size_t>(member)].push_back(other);
    }
  }
  // Only the attempt is emptied; the flipped flags stay set, which keeps the found tiles up.
  activeTileGroup.clear();
}

bool MemoryBoard::allMatched() const { return std::all_of(matched.begin(), matched.end(), [](bool m) { return m; }); }

std::vector<int> MemoryBoard::solve() const {
  std::vector<int> touches;
  if (tilesToMatch <= 0) return touches;
  MemoryBoard board = *this;
  // With pairs, four tiles and a missed attempt {0, 2} open, the touches are 1, 0, 2, 3: touching
  // 1 closes the miss, 0 completes the first block, then the second follows.
  for (int first = 0; first + tilesToMatch <= board.tileCount(); first += tilesToMatch) {
    // Each pass touches a tile the attempt does not hold yet; a block is found within two passes
    // over its tiles (the first touch may only close another block's attempt).
    for (int pass = 0; pass < 2 * tilesToMatch + 1 && !board.matched[static_cast<std::size_t>(first)]; ++pass) {
      for (int tile = first; tile < first + tilesToMatch; ++tile) {
        const bool open = std::find(board.activeTileGroup.begin(), board.activeTileGroup.end(), tile) !=
                          board.activeTileGroup.end();
        if (open) continue;
        touches.push_back(tile);
        board.touch(tile);
        break;
      }
    }
  }
  return touches;
}
