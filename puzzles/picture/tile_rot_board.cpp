/*
 * Scrambles, turns and solves by arithmetic on quarters modulo four, over two parallel lists that
 * must keep the same length.
 */
#include "puzzles/picture/tile_rot_board.h"

bool TileRotBoard::scramble(const RandomRange& randomRange, int n) {
  if (n < MIN_TURNED) return false;
  std::vector<int> pass(n);
  int turned = 0;
  do {
    turned = 0;
    for (int i = 0; i < n; ++i) {
      pass[i] = randomRange(0, QUARTERS);
      turned += pass[i] != 0 ? 1 : 0;
    }
  } while (turned < MIN_TURNED);
  hotspots = pass;
  return true;
}

void TileRotBoard::turn(int i) { hotspots[i] = (hotspots[i] + 1) % QUARTERS; }

bool TileRotBoard::isWhole(const std::vector<int>& hotspots,
                           const std::vector<int>& initialHotspots) {
  return hotspots == initialHotspots;
}

std::vector<int> TileRotBoard::solve() const {
  std::vector<int> taps(hotspots.size());
  for (std::size_t i = 0; i < hotspots.size(); ++i) {
    // The C++ remainder takes the sign of the dividend, so initial 1 and shown 3 give -2; adding 4
    // and reducing again yields 2 taps.
    taps[i] = ((initialHotspots[i] - hotspots[i]) % QUARTERS + QUARTERS) % QUARTERS;
  }
  return taps;
}
