/*
 * Checks the tile board without a scene: scramble() fills hotspots with quarter turns drawn from 0
 * to 3, solve() converts them into taps per tile, and isWhole() compares them with
 * initialHotspots. Scripted draws pin single cases, while 500 recorded seeds check rules that must
 * hold for whatever is drawn.
 */
#include <gtest/gtest.h>

#include <vector>

#include "puzzles/picture/tile_rot_board.h"
#include "tests/support/random_range_recorder.h"
#include "tests/support/random_range_script.h"

TEST(TileRotBoard, APassWithOnlyThreeTurnedTilesIsDrawnAgain) {
  const std::vector<int> threeTurned{0, 1, 0, 2, 0, 0, 3, 0, 0};
  const std::vector<int> fourTurned{3, 0, 0, 1, 0, 2, 0, 0, 1};
  testing_support::ScriptedRandomRange random;
  // A rejected pass is still drawn to its last tile, so both are scripted in full. The first turns
  // only tiles 1, 3 and 6.
  for (int q : threeTurned) random.expect(0, 4, q);
  for (int q : fourTurned) random.expect(0, 4, q);

  TileRotBoard board;
  ASSERT_TRUE(board.scramble(random.binding(), 9));
  EXPECT_EQ(board.hotspots, fourTurned);
}

TEST(TileRotBoard, FewerThanFourTilesDrawNothing) {
  testing_support::ScriptedRandomRange random;
  TileRotBoard board;
  board.hotspots = {0, 0, 0};
  EXPECT_FALSE(board.scramble(random.binding(), 3));
  EXPECT_EQ(board.hotspots, (std::vector<int>{0, 0, 0}));
}

TEST(TileRotBoard, ScramblesOverManySeedsAreSolvedByTheirTaps) {
  for (int seed = 0; seed < 500; ++seed) {
    testing_support::RecordingRandomRange random(seed);
    TileRotBoard board;
    board.initialHotspots.assign(9, 0);
    ASSERT_TRUE(board.scramble(random.binding(), 9));

    ASSERT_EQ(random.draws().size() % 9, 0u) << seed;
    for (const auto& draw : random.draws()) EXPECT_EQ(draw, (testing_support::Draw{0, 4, draw.result}));
    int turned = 0;
    for (int q : board.hotspots) turned += q != 0 ? 1 : 0;
    EXPECT_GE(turned, 4) << seed;
    EXPECT_FALSE(board.isWhole()) << seed;

    const std::vector<int> taps = board.solve();
    for (std::size_t i = 0; i < taps.size(); ++i) {
      for (int t = 0; t < taps[i]; ++t) board.turn(static_cast<int>(i));
    }
    EXPECT_TRUE(board.isWhole()) << seed;
  }
}

TEST(TileRotBoard, TapsTurnForwardOnlyTowardTheAuthoredQuarter) {
  TileRotBoard board;
  board.initialHotspots = {0, 0, 1, 3, 2};
  board.hotspots = {3, 0, 0, 1, 2};
  // Taps are authored minus current, modulo 4: tile 0 goes from 3 to 0 in one tap, tile 3 from 1
  // to 3 in two.
  EXPECT_EQ(board.solve(), (std::vector<int>{1, 0, 1, 2, 0}));
  EXPECT_FALSE(TileRotBoard::isWhole({0, 0}, {0, 0, 0}));
}
