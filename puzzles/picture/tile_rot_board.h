#pragma once
// The rules of the tile-rotation picture puzzle, apart from its scene objects: the quarter turn
// each tile shows, the scramble both players draw from one seed, a tap's quarter turn, the test
// for a whole picture, and the taps that make it whole (what a bot plays).
#include <vector>

#include "room/srand.h"

struct TileRotBoard {
  static constexpr int QUARTERS = 4;
  // A scramble pass stands once at least this many of its draws are off quarter 0.
  static constexpr int MIN_TURNED = 4;

  std::vector<int> hotspots;         // the quarter each tile shows now, 0..3
  std::vector<int> initialHotspots;  // each tile's authored quarter: the whole picture

  // Passes of n draws randomRange(0, 4), one per tile in order, each pass redrawing every tile,
  // until one pass has MIN_TURNED or more non-zero draws; the last pass becomes `hotspots`. With
  // fewer than MIN_TURNED tiles no pass could stand: false, with no draw and `hotspots` kept.
  bool scramble(const RandomRange& randomRange, int n);

  // A tap: tile i turns one quarter further.
  void turn(int i);

  static bool isWhole(const std::vector<int>& hotspots, const std::vector<int>& initialHotspots);
  bool isWhole() const { return isWhole(hotspots, initialHotspots); }

  // Taps per tile that make the picture whole: (initial - quarter) mod 4, never backwards.
  // Both lists hold one entry per tile.
  std::vector<int> solve() const;
};
