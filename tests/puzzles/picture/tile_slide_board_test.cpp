#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "puzzles/picture/tile_slide_board.h"
#include "tests/support/random_range_recorder.h"
#include "tests/support/random_range_script.h"

namespace {

using Cells = std::array<int, TileSlideBoard::TILE_COUNT>;

// Scripts the nine draws that give the tiles of cells 0..8 in this order (the removed tiles
// included): each draw is the index of the cell's tile among the tiles not yet taken.
void expectOrder(testing_support::ScriptedRandomRange& random, const Cells& tiles) {
  std::vector<int> left{0, 1, 2, 3, 4, 5, 6, 7, 8};
  for (int tile : tiles) {
    const auto at = std::find(left.begin(), left.end(), tile);
    random.expect(0, static_cast<int>(left.size()), static_cast<int>(at - left.begin()));
    left.erase(at);
  }
}

TileSlideBoard boardOf(const Cells& byCell) {
  TileSlideBoard board;
  board.currentSet = byCell;
  board.tileIndexes.fill(-1);
  for (int cell = 0; cell < 9; ++cell) {
    if (byCell[cell] != -1) board.tileIndexes[byCell[cell]] = cell;
  }
  for (int tile = 0; tile < 9; ++tile) board.tileIndexesBase[tile] = board.tileIndexes[tile] == -1 ? -1 : tile;
  return board;
}

}  // namespace

TEST(TileSlideBoard, LineTables) {
  const auto& lines = TileSlideBoard::linePointsBase();
  const std::vector<std::pair<int, int>> expected{{0, 1}, {1, 2}, {3, 4}, {4, 5}, {6, 7}, {7, 8},
                                                  {0, 3}, {1, 4}, {2, 5}, {3, 6}, {4, 7}, {5, 8}};
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t l = 0; l < lines.size(); ++l) {
    EXPECT_EQ(std::make_pair(lines[l].x, lines[l].y), expected[l]) << l;
  }
  EXPECT_EQ(TileSlideBoard::pointLinesBase(),
            (std::vector<std::vector<int>>{{0, 6}, {0, 1, 7}, {1, 8}, {6, 2, 9}, {2, 7, 3, 10}, {8, 3, 11}, {9, 4},
                                           {4, 10, 5}, {5, 11}}));
}

TEST(TileSlideBoard, DrawsOfAnEqualBAndARejectedAttempt) {
  testing_support::ScriptedRandomRange random;
  // First attempt: A = 4, B = 4 again, then B = 8; four tiles at home (0, 1, 2, 3): dropped.
  random.expect(3, 9, 4).expect(3, 9, 4).expect(3, 9, 8);
  expectOrder(random, {0, 1, 2, 3, 5, 4, 7, 8, 6});
  // Second attempt: A = 3, B = 5; tiles 0 and 4 at home.
  random.expect(3, 9, 3).expect(3, 9, 5);
  expectOrder(random, {0, 2, 1, 5, 4, 3, 8, 6, 7});

  TileSlideBoard board;
  board.currentSet.fill(7);
  board.tileIndexes.fill(7);
  EXPECT_FALSE(board.levelGenerator(random.binding()));
  EXPECT_EQ(board.currentSet, (Cells{7, 7, 7, 7, 7, 7, 7, 7, 7}));
  EXPECT_EQ(board.tileIndexes, (Cells{7, 7, 7, 7, 7, 7, 7, 7, 7}));
  EXPECT_TRUE(board.levelGenerator(random.binding()));
  EXPECT_EQ(board.currentSet, (Cells{0, 2, 1, -1, 4, -1, 8, 6, 7}));
  EXPECT_EQ(board.tileIndexes, (Cells{0, 2, 1, -1, 4, -1, 7, 8, 6}));
  EXPECT_EQ(board.tileIndexesBase, (Cells{0, 1, 2, -1, 4, -1, 6, 7, 8}));
  EXPECT_EQ(board.holes(), (std::vector<int>{3, 5}));
  EXPECT_EQ(random.remaining(), 0u);
}

TEST(TileSlideBoard, LevelsOverManySeedsAndTheirSolutions) {
  for (int seed = 0; seed < 200; ++seed) {
    testing_support::RecordingRandomRange random(seed);
    TileSlideBoard board;
    while (!board.levelGenerator(random.binding())) {
    }
    int home = 0;
    for (int cell = 0; cell < 9; ++cell) home += board.currentSet[cell] == cell ? 1 : 0;
    EXPECT_LE(home, 3) << seed;
    for (int tile : {0, 1, 2}) EXPECT_NE(board.tileIndexes[tile], -1) << seed;
    EXPECT_EQ(board.holes().size(), 2u) << seed;

    // Per attempt (3, 9), (3, 9) again while equal, then (0, 9) .. (0, 1).
    const auto& draws = random.draws();
    std::size_t i = 0;
    while (i < draws.size()) {
      const int removedA = draws[i].result;
      ASSERT_EQ(draws[i].min, 3) << seed;
      ++i;
      for (; draws[i + 1].min == 3; ++i) EXPECT_EQ(draws[i].result, removedA) << seed;
      ASSERT_EQ(draws[i].min, 3) << seed;
      EXPECT_NE(draws[i].result, removedA) << seed;
      ++i;
      for (int n = 9; n >= 1; --n, ++i) ASSERT_EQ(draws[i], (testing_support::Draw{0, n, draws[i].result})) << seed;
    }

    // The search covers every arrangement: a few seeds show its moves are legal and finish.
    if (seed >= 12) continue;
    const auto moves = board.solve();
    EXPECT_LE(moves.size(), 25u) << seed;
    for (const auto& move : moves) {
      const int from = board.tileIndexes[move.tile];
      ASSERT_EQ(board.tileAt(move.cell), -1) << seed;
      ASSERT_TRUE(TileSlideBoard::isNeighbour(from, move.cell) && (from / 3 == move.cell / 3 || from % 3 == move.cell % 3))
          << seed;
      EXPECT_FALSE(board.isSolved()) << seed;
      board.tileIndexes[move.tile] = move.cell;
    }
    EXPECT_TRUE(board.isSolved()) << seed;
  }
}

TEST(TileSlideBoard, NeighboursAndTheLinesOfADrag) {
  // Holes on 3 and 4; tile 2 on cell 2 and tile 5 on cell 5.
  TileSlideBoard board = boardOf({0, 1, 2, -1, -1, 5, 6, 7, 8});
  EXPECT_EQ(board.holes(), (std::vector<int>{3, 4}));
  struct Case {
    int cell;
    bool canMove;
  };
  // 2 passes the test across the row end (2 and 3); 8 has no hole beside it.
  for (const Case& c : {Case{0, true}, Case{1, true}, Case{2, true}, Case{5, true}, Case{6, true}, Case{7, true},
                        Case{8, false}}) {
    EXPECT_EQ(board.canMove(c.cell), c.canMove) << c.cell;
  }

  const engine::Vector2Int off{-1, -1};
  // Tile on 1: its line to 4, and the line between the holes.
  board.updateTileSlidePuzzle(1, board.holes());
  for (int l = 0; l < TileSlideBoard::LINE_COUNT; ++l) {
    const bool open = l == 2 || l == 7;
    EXPECT_EQ(board.linePoints[l].x, open ? TileSlideBoard::linePointsBase()[l].x : off.x) << l;
    EXPECT_EQ(board.linePoints[l].y, open ? TileSlideBoard::linePointsBase()[l].y : off.y) << l;
  }
  // Tile on 2 across the row end: only the line between the holes.
  board.updateTileSlidePuzzle(2, board.holes());
  for (int l = 0; l < TileSlideBoard::LINE_COUNT; ++l) EXPECT_EQ(board.linePoints[l].x == -1, l != 2) << l;
}

TEST(TileSlideBoard, SolveTakesTheFewestOneCellMoves) {
  // Tile 4 one cell below home; tiles 7 and 8 removed.
  EXPECT_EQ(boardOf({0, 1, 2, 3, -1, 5, 6, 4, -1}).solve(), (std::vector<TileSlideBoard::Move>{{4, 4}}));
  // Tiles 7 and 8 exchanged, holes on 3 and 5 (tiles 3 and 5 removed): 8 goes round through 5.
  const auto moves = boardOf({0, 1, 2, -1, 4, -1, 6, 8, 7}).solve();
  EXPECT_EQ(moves.size(), 6u);
  EXPECT_TRUE(boardOf({0, 1, 2, -1, 4, 5, -1, 7, 8}).solve().empty());
}
