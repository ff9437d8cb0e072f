#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "puzzles/picture/tile_swap_board.h"
#include "tests/support/random_range_recorder.h"
#include "tests/support/random_range_script.h"

namespace {

using Order = std::array<int, TileSwapBoard::TILE_COUNT>;

// Scripts the nine draws of one attempt that give `order`: each draw is the index of tile k's
// place among the places not yet taken.
void expectAttempt(testing_support::ScriptedRandomRange& random, const Order& order) {
  std::vector<int> places{0, 1, 2, 3, 4, 5, 6, 7, 8};
  for (int k = 0; k < TileSwapBoard::TILE_COUNT; ++k) {
    const auto at = std::find(places.begin(), places.end(), order[k]);
    random.expect(0, static_cast<int>(places.size()), static_cast<int>(at - places.begin()));
    places.erase(at);
  }
}

}  // namespace

TEST(TileSwapBoard, AnAttemptWithThreeTilesHomeIsDrawnAgain) {
  const Order threeHome{0, 1, 2, 4, 5, 6, 7, 8, 3};
  const Order twoHome{0, 1, 3, 2, 5, 4, 7, 8, 6};
  testing_support::ScriptedRandomRange random;
  expectAttempt(random, threeHome);
  expectAttempt(random, twoHome);

  TileSwapBoard board;
  board.levelGenerator(random.binding());
  EXPECT_EQ(board.tileIndexes, twoHome);
  EXPECT_EQ(random.drawn(), 18u);
}

TEST(TileSwapBoard, ScrambledOrdersOverManySeeds) {
  for (int seed = 0; seed < 500; ++seed) {
    testing_support::RecordingRandomRange random(seed);
    TileSwapBoard board;
    board.levelGenerator(random.binding());

    // Whole attempts of nine draws (0, 9) .. (0, 1), and a kept order with at most two home.
    const auto& draws = random.draws();
    ASSERT_EQ(draws.size() % 9, 0u) << seed;
    for (std::size_t i = 0; i < draws.size(); ++i) {
      EXPECT_EQ(draws[i].min, 0);
      EXPECT_EQ(draws[i].max, 9 - static_cast<int>(i % 9)) << seed << " draw " << i;
    }
    Order sorted = board.tileIndexes;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (Order{0, 1, 2, 3, 4, 5, 6, 7, 8})) << seed;
    EXPECT_LE(board.tilesHome(), 2) << seed;
    EXPECT_FALSE(board.isSolved()) << seed;

    const auto swaps = board.solve();
    EXPECT_LE(swaps.size(), 8u) << seed;
    for (const auto& [a, b] : swaps) board.swap(a, b);
    EXPECT_TRUE(board.isSolved()) << seed;
  }
}

TEST(TileSwapBoard, SolveBringsTileKHomeInAscendingOrder) {
  struct Case {
    Order order;
    std::vector<std::pair<int, int>> swaps;
  };
  const Case cases[] = {
      // One cycle through all nine places: eight swaps, the last bringing two tiles home.
      {{1, 2, 3, 4, 5, 6, 7, 8, 0},
       {{0, 8}, {1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {6, 8}, {7, 8}}},
      // Four exchanged pairs: one swap each.
      {{1, 0, 3, 2, 5, 4, 7, 6, 8}, {{0, 1}, {2, 3}, {4, 5}, {6, 7}}},
      {{0, 1, 2, 3, 4, 5, 6, 7, 8}, {}},
  };
  for (const auto& [order, swaps] : cases) {
    TileSwapBoard board;
    board.tileIndexes = order;
    EXPECT_EQ(board.solve(), swaps);
    for (const auto& [a, b] : board.solve()) board.swap(a, b);
    EXPECT_TRUE(board.isSolved());
  }
}
