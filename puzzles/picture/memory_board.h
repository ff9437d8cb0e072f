#pragma once
// The rules of the memory puzzle, on tile numbers alone: which turned-up tiles make a find, what a
// touch does to the current attempt, the shuffled layout both players draw from one seed, and the
// touches that find every group (what a bot plays). Symbols are never compared: the scene gives
// the tiles of one block of numbers the same symbol.
#include <vector>

#include "room/srand.h"

struct MemoryBoard {
  // Tiles per find; every tile count is a whole number of blocks of it.
  int tilesToMatch = 2;
  std::vector<bool> flipped;  // turned up in the current attempt, or left up by a find
  std::vector<bool> matched;
  // Per tile: the other tiles of its find, in the order they were touched.
  std::vector<std::vector<int>> groupTiles;
  // The tiles turned up in the current attempt, in touch order.
  std::vector<int> activeTileGroup;

  MemoryBoard() = default;
  MemoryBoard(int tileCount, int groupSize);

  int tileCount() const { return static_cast<int>(matched.size()); }

  // A find: the numbers, sorted, run on one by one and the largest plus one is a multiple of the
  // group size, so all of them lie in one block k * n .. k * n + n - 1.
  static bool checkIfTileGroupValid(std::vector<int> tiles, int tilesToMatch);

  // Where each tile goes: tile i takes the place of tile layout[i]. One draw randomRange(0, 10000)
  // seeds the seeded shuffle of 0 .. n - 1.
  static std::vector<int> layout(const RandomRange& randomRange, int n);

  // A touch on an unmatched tile (the caller ignores a matched one). A tile of the current
  // attempt changes nothing; a full attempt left open by a miss closes and the tile starts the
  // next; otherwise the tile joins the attempt, which becomes a find once it is full and valid.
  void touch(int tile);

  bool allMatched() const;

  // The touches that find every remaining group from the board as it stands, block by block in
  // number order: a block's unmatched tiles one after the other, an attempt left open by another
  // block's tiles closed first by the touch that starts the block.
  std::vector<int> solve() const;
};
