/*
 * Holds a permutation of nine places by tile, redrawn until few enough tiles are home, and solves
 * it with plain pair swaps.
 */
#include "puzzles/picture/tile_swap_board.h"

#include <algorithm>

void TileSwapBoard::levelGenerator(const RandomRange& randomRange) {
  do {
    std::vector<int> places{0, 1, 2, 3, 4, 5, 6, 7, 8};
    for (int k = 0; k < TILE_COUNT; ++k) {
      const int i = randomRange(0, static_cast<int>(places.size()));
      tileIndexes[k] = places[i];
      places.erase(places.begin() + i);
    }
  } while (tilesHome() > MAX_TILES_HOME);
}

void TileSwapBoard::swap(int a, int b) { std::swap(tileIndexes[a], tileIndexes[b]); }

int TileSwapBoard::tilesHome() const {
  int home = 0;
  for (int k = 0; k < TILE_COUNT; ++k) home += tileIndexes[k] == k ? 1 : 0;
  return home;
}

bool TileSwapBoard::isSolved() const { return tilesHome() == TILE_COUNT; }

// Works on a copy, and each swap brings tile k home without moving an earlier one, so eight swaps
// are enough. Places {1, 2, 0} for the first three tiles give (0, 2), then (1, 2).
std::vector<std::pair<int, int>> TileSwapBoard::solve() const {
  TileSwapBoard board = *this;
  std::vector<std::pair<int, int>> swaps;
  for (int k = 0; k < TILE_COUNT; ++k) {
    if (board.tileIndexes[k] == k) continue;
    const int onPlace = static_cast<int>(
        std::find(board.tileIndexes.begin(), board.tileIndexes.end(), k) - board.tileIndexes.begin());
    swaps.emplace_back(k, onPlace);
    board.swap(k, onPlace);
  }
  return swaps;
}
