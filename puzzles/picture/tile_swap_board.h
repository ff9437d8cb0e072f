#pragma once
// The rules of the tile-swap picture puzzle, apart from its scene objects: which place each of
// the nine tiles holds, the scrambled order both players draw from one seed, the swap of two
// tiles, the win test, and the swaps that bring every tile home (what a bot taps).
#include <array>
#include <utility>
#include <vector>

#include "room/srand.h"

struct TileSwapBoard {
  static constexpr int TILE_COUNT = 9;
  // A scrambled order keeps at most this many tiles on their own places.
  static constexpr int MAX_TILES_HOME = 2;

  // tileIndexes[k]: the place tile k holds now; always a permutation of 0..8.
  std::array<int, TILE_COUNT> tileIndexes{0, 1, 2, 3, 4, 5, 6, 7, 8};

  // Attempts of nine draws, randomRange(0, 9) down to randomRange(0, 1), each taking the place of
  // tile k out of the places left, until an order keeps at most two tiles home. No other draws.
  void levelGenerator(const RandomRange& randomRange);

  // Tiles a and b exchange places.
  void swap(int a, int b);

  int tilesHome() const;
  bool isSolved() const;

  // The swaps (tile, tile) that solve the board: for k ascending, tile k with the tile on place
  // k when they differ. Every swap brings one tile home and the last brings two, so at most 8.
  std::vector<std::pair<int, int>> solve() const;
};
