// The tetromino puzzle's rules: the pieces and their quarter turns, the difficulty table, the
// dead-end test, the level generator's exact draws (goldens from an independent model and short
// scripts for each of its exits), the properties of the levels it yields, and the packing.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <set>
#include <utility>
#include <vector>

#include "puzzles/place/tetromino_board.h"
#include "room/seeded_draws.h"
#include "tests/support/random_range_recorder.h"
#include "tests/support/random_range_script.h"

namespace {

using engine::Vector2Int;
using testing_support::RecordingRandomRange;
using testing_support::ScriptedRandomRange;

// Draws of one generator step, by what they pick.
struct TetrominoScript {
  ScriptedRandomRange draws;
  int width = 6;
  int height = 6;

  TetrominoScript& anchor(int row, int column) {
    draws.expect(0, height, row).expect(0, width, column);
    return *this;
  }
  TetrominoScript& kind(int k, int times = 1) {
    for (int i = 0; i < times; ++i) draws.expect(0, 7, k);
    return *this;
  }
  // The places drawn from the shrinking list of turns (0, 1, 2, 3).
  TetrominoScript& turns(int a = 0, int b = 0, int c = 0) {
    draws.expect(0, 4, a).expect(0, 3, b).expect(0, 2, c).expect(0, 1, 0);
    return *this;
  }
  std::optional<std::vector<int>> call(int difficulty) {
    auto level = TetrominoBoard::levelGenerator(ScriptableInitInfo{draws.binding()}, width, height, difficulty);
    EXPECT_EQ(draws.remaining(), 0u);
    return level;
  }
};

// The covered grid of a level: its fillers are the free cells, the rest covered.
TetrominoGrid coveredBy(const std::vector<int>& level, int width, int height) {
  TetrominoGrid grid(width, height);
  std::fill(grid.cells.begin(), grid.cells.end(), 1);
  for (std::size_t p = 0; p < level.size(); p += 2) {
    if (level[p] == -1) grid.cells[static_cast<std::size_t>(level[p + 1])] = 0;
  }
  return grid;
}

struct TetrominoGolden {
  int seed, width, height, difficulty, calls, draws;
  std::vector<int> tetrominoSet;
};

// Printed by tests/puzzles/place/tetromino_reference.py.
const std::vector<TetrominoGolden>& tetrominoGoldens() {
  static const std::vector<TetrominoGolden> goldens = {
    {1, 6, 6, 4, 1, 62, {3, 1, 4, 0, 1, 3, 3, 2, 0, 2, -1, 4, -1, 5, -1, 8, -1, 9, -1, 10, -1, 11, -1, 14, -1, 15, -1, 16, -1, 17, -1, 18, -1, 22, -1, 23, -1, 24, -1, 32, -1, 33}},
    {2, 6, 6, 4, 6, 306, {0, 2, 0, 2, 2, 3, 2, 1, 1, 1, -1, 0, -1, 1, -1, 2, -1, 3, -1, 4, -1, 5, -1, 6, -1, 7, -1, 12, -1, 16, -1, 18, -1, 20, -1, 25, -1, 33, -1, 34, -1, 35}},
    {3, 6, 6, 4, 34, 1479, {0, 0, 4, 1, 2, 1, 0, 2, 3, 2, -1, 0, -1, 5, -1, 9, -1, 10, -1, 11, -1, 16, -1, 17, -1, 18, -1, 23, -1, 24, -1, 25, -1, 26, -1, 27, -1, 29, -1, 30, -1, 35}},
    {4, 6, 6, 4, 10, 437, {1, 2, 1, 0, 3, 1, 3, 1, 2, 1, -1, 0, -1, 1, -1, 5, -1, 6, -1, 7, -1, 9, -1, 10, -1, 12, -1, 18, -1, 24, -1, 25, -1, 26, -1, 30, -1, 31, -1, 32, -1, 33}},
    {5, 6, 6, 4, 31, 1359, {2, 1, 3, 2, 4, 2, 3, 3, 0, 2, -1, 0, -1, 1, -1, 4, -1, 5, -1, 6, -1, 9, -1, 10, -1, 11, -1, 12, -1, 16, -1, 17, -1, 18, -1, 22, -1, 23, -1, 28, -1, 29}},
    {1, 6, 6, 5, 14, 1494, {6, 3, 0, 0, 6, 3, 3, 1, 4, 3, 3, 3, -1, 3, -1, 4, -1, 14, -1, 20, -1, 21, -1, 29, -1, 30, -1, 31, -1, 32, -1, 33, -1, 34, -1, 35}},
    {2, 6, 6, 5, 68, 12946, {2, 3, 2, 2, 4, 1, 0, 3, 4, 0, 0, 1, -1, 0, -1, 1, -1, 2, -1, 5, -1, 6, -1, 7, -1, 11, -1, 17, -1, 23, -1, 27, -1, 30, -1, 35}},
    {3, 6, 6, 5, 20, 2756, {3, 3, 3, 3, 4, 2, 2, 1, 4, 2, 2, 0, -1, 0, -1, 1, -1, 5, -1, 6, -1, 7, -1, 9, -1, 17, -1, 23, -1, 30, -1, 31, -1, 32, -1, 33}},
    {4, 6, 6, 5, 15, 3991, {2, 1, 0, 0, 0, 2, 4, 0, 4, 3, 2, 1, -1, 0, -1, 1, -1, 2, -1, 3, -1, 4, -1, 5, -1, 11, -1, 15, -1, 29, -1, 31, -1, 34, -1, 35}},
    {5, 6, 6, 5, 9, 1447, {5, 0, 1, 3, 3, 1, 2, 3, 1, 2, 2, 0, -1, 0, -1, 1, -1, 2, -1, 3, -1, 4, -1, 5, -1, 6, -1, 11, -1, 17, -1, 30, -1, 33, -1, 34}},
    {1, 6, 6, 6, 285, 18199, {0, 2, 6, 2, 4, 1, 1, 1, 1, 1, -1, 2, -1, 3, -1, 4, -1, 5, -1, 10, -1, 11, -1, 14, -1, 27, -1, 28, -1, 29, -1, 30, -1, 31, -1, 32, -1, 33, -1, 34, -1, 35}},
    {2, 6, 6, 6, 546, 33075, {2, 3, 6, 3, 3, 1, 5, 0, 2, 1, -1, 0, -1, 6, -1, 9, -1, 12, -1, 13, -1, 14, -1, 15, -1, 23, -1, 28, -1, 29, -1, 30, -1, 31, -1, 32, -1, 33, -1, 34, -1, 35}},
    {3, 6, 6, 6, 1161, 71377, {1, 2, 6, 2, 4, 3, 2, 2, 0, 0, -1, 2, -1, 3, -1, 4, -1, 5, -1, 11, -1, 14, -1, 18, -1, 20, -1, 22, -1, 24, -1, 30, -1, 31, -1, 32, -1, 33, -1, 34, -1, 35}},
    {4, 6, 6, 6, 246, 14910, {4, 0, 4, 1, 5, 2, 3, 1, 0, 2, -1, 0, -1, 1, -1, 4, -1, 5, -1, 6, -1, 11, -1, 12, -1, 14, -1, 17, -1, 18, -1, 21, -1, 23, -1, 24, -1, 25, -1, 30, -1, 31}},
    {5, 6, 6, 6, 493, 30586, {1, 1, 6, 2, 1, 1, 3, 1, 6, 0, -1, 0, -1, 1, -1, 2, -1, 3, -1, 4, -1, 5, -1, 10, -1, 11, -1, 17, -1, 21, -1, 24, -1, 25, -1, 27, -1, 30, -1, 31, -1, 35}},
    {1, 6, 6, 7, 4, 2151, {3, 2, 2, 0, 5, 2, 6, 1, 0, 1, 3, 0, 0, 1, -1, 0, -1, 6, -1, 12, -1, 15, -1, 17, -1, 23, -1, 25, -1, 29}},
    {2, 6, 6, 7, 17, 5050, {3, 3, 5, 3, 0, 2, 3, 3, 5, 2, 2, 2, 0, 1, -1, 0, -1, 5, -1, 8, -1, 9, -1, 14, -1, 20, -1, 23, -1, 29}},
    {3, 6, 6, 7, 29, 14843, {5, 1, 3, 0, 0, 1, 0, 1, 1, 2, 6, 1, 3, 2, -1, 0, -1, 6, -1, 17, -1, 21, -1, 23, -1, 29, -1, 31, -1, 35}},
    {4, 6, 6, 7, 10, 5932, {0, 0, 2, 3, 6, 2, 1, 1, 0, 2, 2, 3, 3, 1, -1, 0, -1, 5, -1, 6, -1, 8, -1, 11, -1, 12, -1, 23, -1, 32}},
    {5, 6, 6, 7, 18, 7714, {0, 1, 3, 2, 4, 1, 2, 2, 1, 1, 3, 2, 1, 2, -1, 4, -1, 5, -1, 19, -1, 20, -1, 22, -1, 24, -1, 30, -1, 35}},
    {1, 6, 6, 8, 96, 44957, {3, 3, 4, 0, 2, 0, 6, 0, 1, 1, 6, 3, 3, 0, -1, 0, -1, 3, -1, 21, -1, 24, -1, 29, -1, 30, -1, 34, -1, 35}},
    {2, 6, 6, 8, 67, 37568, {0, 0, 3, 3, 6, 3, 1, 3, 4, 3, 1, 2, 5, 0, -1, 0, -1, 6, -1, 17, -1, 27, -1, 30, -1, 33, -1, 34, -1, 35}},
    {3, 6, 6, 8, 99, 56962, {5, 3, 4, 1, 0, 0, 6, 2, 0, 2, 2, 2, 2, 1, -1, 2, -1, 3, -1, 4, -1, 5, -1, 14, -1, 24, -1, 30, -1, 35}},
    {4, 6, 6, 8, 12, 6780, {0, 3, 0, 0, 5, 0, 6, 0, 6, 2, 2, 1, 1, 3, -1, 12, -1, 13, -1, 15, -1, 17, -1, 23, -1, 29, -1, 30, -1, 35}},
    {5, 6, 6, 8, 63, 38200, {4, 3, 5, 0, 5, 2, 3, 0, 3, 2, 1, 0, 1, 3, -1, 4, -1, 5, -1, 14, -1, 15, -1, 21, -1, 24, -1, 27, -1, 30}},
    {1, 6, 5, 4, 2, 302, {3, 0, 0, 2, 5, 2, 2, 3, 3, 0, -1, 0, -1, 1, -1, 5, -1, 11, -1, 18, -1, 20, -1, 21, -1, 27, -1, 28, -1, 29}},
    {2, 6, 5, 4, 6, 377, {3, 2, 6, 1, 3, 3, 0, 2, 2, 1, -1, 0, -1, 6, -1, 9, -1, 12, -1, 15, -1, 18, -1, 20, -1, 21, -1, 28, -1, 29}},
    {3, 6, 5, 4, 22, 1342, {1, 2, 4, 0, 3, 3, 3, 2, 0, 3, -1, 0, -1, 1, -1, 2, -1, 5, -1, 7, -1, 10, -1, 11, -1, 15, -1, 28, -1, 29}},
    {4, 6, 5, 4, 22, 1352, {3, 3, 2, 2, 6, 3, 0, 2, 0, 0, -1, 6, -1, 8, -1, 9, -1, 10, -1, 12, -1, 18, -1, 19, -1, 23, -1, 24, -1, 25}},
    {5, 6, 5, 4, 7, 406, {3, 3, 3, 0, 1, 1, 0, 3, 5, 2, -1, 0, -1, 1, -1, 2, -1, 3, -1, 5, -1, 17, -1, 20, -1, 23, -1, 28, -1, 29}},
    {1, 6, 5, 5, 6, 5596, {2, 0, 3, 1, 4, 1, 3, 0, 4, 2, 1, 2, -1, 2, -1, 3, -1, 5, -1, 9, -1, 11, -1, 29}},
    {2, 6, 5, 5, 9, 11340, {3, 0, 2, 0, 6, 3, 2, 0, 5, 1, 0, 1, -1, 0, -1, 4, -1, 18, -1, 21, -1, 24, -1, 27}},
    {3, 6, 5, 5, 20, 13827, {0, 1, 5, 1, 4, 2, 2, 0, 2, 1, 3, 1, -1, 3, -1, 4, -1, 10, -1, 20, -1, 26, -1, 27}},
    {4, 6, 5, 5, 14, 15020, {0, 3, 4, 3, 5, 3, 0, 1, 2, 3, 1, 1, -1, 0, -1, 1, -1, 4, -1, 5, -1, 7, -1, 11}},
    {5, 6, 5, 5, 20, 17618, {1, 1, 2, 0, 5, 3, 4, 3, 3, 2, 0, 3, -1, 2, -1, 17, -1, 18, -1, 20, -1, 24, -1, 29}},
    {1, 6, 5, 6, 38, 5971, {6, 1, 6, 3, 3, 3, 5, 0, 0, 0, -1, 0, -1, 1, -1, 2, -1, 6, -1, 7, -1, 8, -1, 21, -1, 23, -1, 24, -1, 29}},
    {2, 6, 5, 6, 66, 11628, {4, 0, 3, 3, 5, 1, 0, 2, 5, 2, -1, 0, -1, 1, -1, 2, -1, 3, -1, 4, -1, 5, -1, 6, -1, 14, -1, 15, -1, 24}},
    {3, 6, 5, 6, 30, 4701, {2, 0, 4, 2, 5, 3, 3, 1, 1, 3, -1, 0, -1, 4, -1, 5, -1, 6, -1, 8, -1, 10, -1, 11, -1, 17, -1, 26, -1, 27}},
    {4, 6, 5, 6, 16, 1668, {4, 3, 0, 3, 5, 2, 3, 2, 6, 3, -1, 3, -1, 4, -1, 5, -1, 11, -1, 12, -1, 14, -1, 17, -1, 21, -1, 23, -1, 29}},
    {5, 6, 5, 6, 210, 29170, {1, 2, 0, 2, 6, 1, 1, 3, 4, 1, -1, 0, -1, 1, -1, 2, -1, 6, -1, 7, -1, 12, -1, 17, -1, 18, -1, 20, -1, 24}},
    {1, 6, 5, 7, 263, 514728, {3, 2, 5, 2, 3, 0, 4, 3, 0, 2, 0, 0, 2, 0, -1, 9, -1, 23}},
    {2, 6, 5, 7, 48, 113938, {1, 0, 0, 1, 0, 0, 4, 2, 3, 2, 1, 2, 2, 0, -1, 4, -1, 8}},
    {3, 6, 5, 7, 123, 207622, {0, 0, 2, 2, 2, 1, 0, 0, 3, 1, 4, 2, 1, 2, -1, 11, -1, 29}},
    {4, 6, 5, 7, 31, 57170, {3, 2, 6, 0, 1, 3, 5, 3, 0, 1, 3, 3, 0, 0, -1, 1, -1, 20}},
    {5, 6, 5, 7, 361, 660217, {3, 1, 1, 3, 0, 0, 5, 2, 2, 0, 0, 0, 2, 1, -1, 3, -1, 5}},
    {1, 6, 5, 8, 9, 12247, {6, 1, 3, 1, 3, 0, 6, 1, 4, 1, 1, 0, 1, 2, -1, 3, -1, 26}},
    {2, 6, 5, 8, 155, 188710, {4, 3, 5, 2, 3, 1, 2, 2, 2, 0, 0, 2, 5, 3, -1, 18, -1, 24}},
    {3, 6, 5, 8, 76, 92269, {5, 0, 4, 2, 1, 3, 3, 0, 4, 2, 3, 1, 1, 0, -1, 5, -1, 8}},
    {4, 6, 5, 8, 14, 15497, {6, 2, 4, 1, 3, 1, 3, 1, 5, 3, 1, 0, 2, 0, -1, 5, -1, 27}},
    {5, 6, 5, 8, 254, 309690, {1, 2, 5, 2, 1, 0, 5, 1, 0, 3, 2, 0, 2, 2, -1, 0, -1, 22}},
  };
  return goldens;
}

}  // namespace

TEST(TetrominoBoard, BasePiecesAreTheSevenShapesWithTheirWeightsInKindOrder) {
  const std::vector<std::pair<std::vector<Vector2Int>, int>> expected = {
      {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 1},    {{{0, 0}, {1, 0}, {1, -1}, {1, -2}}, 2},
      {{{0, 0}, {-1, 0}, {-1, -1}, {-1, -2}}, 2}, {{{0, 0}, {1, 0}, {0, -1}, {1, -1}}, 1},
      {{{0, 0}, {1, 0}, {1, -1}, {2, -1}}, 3},  {{{0, 0}, {1, 0}, {2, 0}, {1, 1}}, 3},
      {{{0, 0}, {-1, 0}, {-1, -1}, {-2, -1}}, 3},
  };
  const auto& pieces = TetrominoBoard::baseTetrominoes();
  ASSERT_EQ(pieces.size(), expected.size());
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    EXPECT_EQ(std::vector<Vector2Int>(pieces[k].coordinates.begin(), pieces[k].coordinates.end()), expected[k].first)
        << k;
    EXPECT_EQ(pieces[k].weight, expected[k].second) << k;
  }
}

// The turns are tabulated; the cosine and sine rule in single precision must give the same cells.
TEST(TetrominoBoard, QuarterTurnsAreTheSinglePrecisionRotationsWithTheAnchorFirst) {
  for (const Tetromino& piece : TetrominoBoard::baseTetrominoes()) {
    for (int t = 0; t < 4; ++t) {
      const float angle = static_cast<float>(t) * 90.0f * (3.14159265358979f / 180.0f);
      const float c = std::cos(angle);
      const float s = std::sin(angle);
      const Tetromino::Cells& turned = piece.rotatedCoordinates[static_cast<std::size_t>(t)];
      EXPECT_EQ(turned[0], Vector2Int(0, 0));
      for (std::size_t i = 0; i < 4; ++i) {
        const float x = static_cast<float>(piece.coordinates[i].x);
        const float y = static_cast<float>(piece.coordinates[i].y);
        const Vector2Int byFormula(static_cast<int>(std::lround(c * x - s * y)),
                                   static_cast<int>(std::lround(c * y + s * x)));
        EXPECT_EQ(turned[i], byFormula) << "turn " << t << " cell " << i;
      }
    }
    EXPECT_EQ(piece.rotatedCoordinates[1][1], Vector2Int(-piece.coordinates[1].y, piece.coordinates[1].x));
  }
}

TEST(TetrominoBoard, DifficultyTableGivesPiecesBudgetAndDeadEnds) {
  struct Case {
    int difficulty, pieces, budget, deadEnds;
  };
  const Case cases[] = {{4, 5, 8, 2}, {5, 6, 12, 1}, {6, 5, 11, 0}, {7, 7, 12, 1},
                        {8, 7, 15, 0}, {3, 0, 0, 0},  {9, 0, 0, 0},  {-1, 0, 0, 0}};
  for (const Case& c : cases) {
    const TetrominoDifficulty d = TetrominoBoard::parameters(c.difficulty);
    EXPECT_EQ(d.pieces, c.pieces) << c.difficulty;
    EXPECT_EQ(d.budget, c.budget) << c.difficulty;
    EXPECT_EQ(d.deadEnds, c.deadEnds) << c.difficulty;
  }
}

// A 3 x 3 grid with an L of covered cells: (0, 0), (1, 0), (2, 0), (2, 1) as (row, column).
TEST(TetrominoBoard, OneWayOutCountsCoveredNeighboursOnTheGridOnly) {
  TetrominoGrid grid(3, 3);
  for (int cell : {0, 3, 6, 7}) grid.cells[static_cast<std::size_t>(cell)] = 1;
  struct Case {
    int i, j;
    bool oneWay;
  };
  const Case cases[] = {
      {0, 0, true},   // the corner's one neighbour: off the board counts as free
      {1, 0, false},  // two covered neighbours
      {2, 0, false}, {2, 1, true},
      {1, 1, false},  // free itself, two covered neighbours: the test looks at neighbours only
      {0, 1, true},   // free, one covered neighbour
      {2, 2, true}, {0, 2, false},
  };
  for (const Case& c : cases) EXPECT_EQ(TetrominoBoard::oneWayOut(grid, c.i, c.j), c.oneWay) << c.i << "," << c.j;
  EXPECT_EQ(grid.deadEnds(), 2);  // the covered cells (0, 0) and (2, 1)

  const std::vector<Vector2Int> occupied = {{0, 0}, {1, 0}, {1, -1}};
  EXPECT_TRUE(TetrominoBoard::containsSameCoordinates(occupied, {1, -1}));
  EXPECT_FALSE(TetrominoBoard::containsSameCoordinates(occupied, {-1, 1}));
  EXPECT_FALSE(TetrominoBoard::containsSameCoordinates({}, {0, 0}));
}

// Both players run the set-up's loop on the room's source from the same seed: the level, the
// calls and the draws must be the independent model's, to the draw.
TEST(TetrominoBoard, SetUpLoopMatchesTheReferenceModelDrawForDraw) {
  for (const TetrominoGolden& g : tetrominoGoldens()) {
    RecordingRandomRange source(g.seed);
    const auto generation =
        TetrominoBoard::generate(ScriptableInitInfo{source.binding()}, g.width, g.height, g.difficulty);
    const std::string what = "seed " + std::to_string(g.seed) + " on " + std::to_string(g.width) + " x " +
                             std::to_string(g.height) + " at " + std::to_string(g.difficulty);
    ASSERT_TRUE(generation.tetrominoSet) << what;
    EXPECT_EQ(*generation.tetrominoSet, g.tetrominoSet) << what;
    EXPECT_EQ(generation.calls, g.calls) << what;
    EXPECT_EQ(source.draws().size(), static_cast<std::size_t>(g.draws)) << what;
  }
}

// The room's binding shows its seeded source: drawn from directly, the loop gives
// the same level in the same calls and attempts, and leaves the source where the binding leaves
// it (the room's next draw is the same), over the goldens and a sweep of seeds on both boards.
TEST(TetrominoBoard, SetUpLoopOnTheSeededSourceItselfDrawsAsThroughTheBinding) {
  std::vector<std::array<int, 4>> cases;  // seed, width, height, difficulty
  for (const TetrominoGolden& g : tetrominoGoldens()) cases.push_back({g.seed, g.width, g.height, g.difficulty});
  for (int height : {6, 5}) {
    for (int difficulty = 3; difficulty <= 9; ++difficulty) {
      for (int seed = 1; seed <= 100; ++seed) cases.push_back({seed, 6, height, difficulty});
    }
  }
  for (const auto& [seed, width, height, difficulty] : cases) {
    const std::string what = "seed " + std::to_string(seed) + " on " + std::to_string(width) + " x " +
                             std::to_string(height) + " at " + std::to_string(difficulty);
    RecordingRandomRange bound(seed);
    const auto throughBinding = TetrominoBoard::generate(ScriptableInitInfo{bound.binding()}, width, height, difficulty);
    RecordingRandomRange direct(seed);
    const auto fromSource = TetrominoBoard::generate(ScriptableInitInfo{SeededDraws{direct.binding(), &direct.srand()}},
                                                     width, height, difficulty);
    EXPECT_TRUE(direct.draws().empty()) << what << ": a draw went through the binding";
    EXPECT_EQ(fromSource.tetrominoSet, throughBinding.tetrominoSet) << what;
    EXPECT_EQ(fromSource.calls, throughBinding.calls) << what;
    EXPECT_EQ(fromSource.attempts, throughBinding.attempts) << what;
    EXPECT_EQ(CorvelUtils::Srand::next(direct.srand()), CorvelUtils::Srand::next(bound.srand())) << what;
  }
}

// An O at (row 1, column 0) covers the first two columns of rows 0 and 1; the next step's 100th
// anchor draw lands on a free cell and still ends the call.
TEST(TetrominoGenerator, HundredthAnchorDrawEndsTheCallEvenOnAFreeCell) {
  TetrominoScript script;
  script.anchor(1, 0).kind(3).turns();
  for (int i = 0; i < 99; ++i) script.anchor(0, 1);
  script.anchor(5, 5);
  EXPECT_FALSE(script.call(4));
}

// Two O's leave only the O itself unacceptable at difficulty 6 (budget 9 left); 99 more O's and a
// last, acceptable, I end the attempt's steps without turn draws. The two squares have no dead
// end, the target of difficulty 6, so the call ends: pieces are left, no level.
TEST(TetrominoGenerator, HundredKindDrawsEndTheStepsWhateverTheLastWas) {
  TetrominoScript script;
  script.anchor(1, 0).kind(3).turns();
  script.anchor(4, 0).kind(3).turns();
  script.anchor(5, 5).kind(3, 99).kind(0);
  EXPECT_FALSE(script.call(6));
}

// The turn draws (2, 2, 0, 0) give the order 2, 3, 0, 1: an I anchored in the top-left corner
// fits first in turn 0, along row 0, so (row 0, column 3) is covered when the next step draws it.
// The third I is refused (two of a kind at most) and a T taken; a Z in turn 3 then spends the
// budget with a piece still to place: no level, and the call ends.
TEST(TetrominoGenerator, TurnOrderKindLimitAndSpentBudgetAsDrawn) {
  TetrominoScript script;
  script.anchor(0, 0).kind(0).turns(2, 2, 0);
  script.anchor(0, 3).anchor(1, 0).kind(0).turns();
  script.anchor(3, 0).kind(0).kind(5).turns();
  script.anchor(5, 5).kind(4).turns();
  EXPECT_FALSE(script.call(4));
}

// On a 3 x 3 board a T in the top row leaves three dead ends, and no I ever fits. After 100 steps
// the dead ends count as none, the target of difficulty 6: the call ends without a next attempt.
TEST(TetrominoGenerator, AttemptAtTheStepCapCountsNoDeadEnds) {
  TetrominoScript script;
  script.width = 3;
  script.height = 3;
  script.anchor(0, 0).kind(5).turns();
  for (int s = 1; s < 100; ++s) script.anchor(2, 2).kind(0).turns();
  EXPECT_FALSE(script.call(6));
}

// A 14 x 2 board at difficulty 6: two I's and two S's by step 3, a cell boxed in at (row 0,
// column 4) where no O fits for 95 steps, and the last piece, a T, placed in step 99. Its dead
// ends are counted as they are, so the level misses the target of none and the call yields nothing.
TEST(TetrominoGenerator, HundredthStepPlacingTheLastPieceCountsItsDeadEnds) {
  TetrominoScript script;
  script.width = 14;
  script.height = 2;
  script.anchor(0, 0).kind(0).turns();
  script.anchor(1, 0).kind(0).turns();
  script.anchor(1, 4).kind(4).turns();
  script.anchor(1, 6).kind(4).turns();
  for (int s = 4; s < 99; ++s) script.anchor(0, 4).kind(3).turns();
  script.anchor(0, 10).kind(5).turns();
  EXPECT_FALSE(script.call(6));
}

// Outside difficulties 4 to 8 there are no pieces and no budget: the first anchor is taken, no
// kind is acceptable, and the level is every cell as a filler, in one call.
TEST(TetrominoGenerator, DifficultyOutsideTheRangeYieldsOnlyFillers) {
  for (int difficulty : {3, 9}) {
    TetrominoScript script;
    script.width = 6;
    script.height = 5;
    script.anchor(2, 3).kind(6, 100);
    const auto level = script.call(difficulty);
    ASSERT_TRUE(level) << difficulty;
    std::vector<int> fillers;
    for (int cell = 0; cell < 30; ++cell) fillers.insert(fillers.end(), {-1, cell});
    EXPECT_EQ(*level, fillers) << difficulty;
  }
}

TEST(TetrominoGenerator, SetUpLoopRefusesABoardTooSmallBeforeAnyDraw) {
  struct Case {
    int width, height, difficulty;
  };
  const Case cases[] = {{4, 4, 4}, {5, 4, 5}, {9, 3, 7}, {3, 9, 8}, {0, 36, 3}, {-6, -6, 4}};
  for (const Case& c : cases) {
    ScriptedRandomRange draws;  // nothing scripted: a draw fails the test
    const auto generation = TetrominoBoard::generate(ScriptableInitInfo{draws.binding()}, c.width, c.height, c.difficulty);
    EXPECT_FALSE(generation.tetrominoSet) << c.width << " x " << c.height << " at " << c.difficulty;
    EXPECT_EQ(generation.calls, 0);
  }
}

// A source that answers every draw with its lowest value never lets the generator yield on a
// board of exactly the cells a level needs: the loop gives up after its last call.
TEST(TetrominoGenerator, SetUpLoopGivesUpAfterItsLastCall) {
  long long drawn = 0;
  const RandomRange lowest = [&drawn](int min, int) {
    ++drawn;
    return min;
  };
  const auto generation = TetrominoBoard::generate(ScriptableInitInfo{lowest}, 5, 4, 4);
  EXPECT_FALSE(generation.tetrominoSet);
  EXPECT_EQ(generation.calls, TetrominoBoard::MAX_CALLS);
  EXPECT_GT(drawn, 0);
}

class TetrominoLevels : public testing::TestWithParam<int> {};

// Every level of seeds 1 to 1,000 on 6 x 6: the difficulty's pieces and weight, no kind thrice,
// its dead ends, the free cells as fillers in order, and a packing of the rest by the pieces.
TEST_P(TetrominoLevels, HoldTheDifficultysPiecesWeightDeadEndsAndAPacking) {
  const int difficulty = GetParam();
  const TetrominoDifficulty target = TetrominoBoard::parameters(difficulty);
  const auto& base = TetrominoBoard::baseTetrominoes();
  for (int seed = 1; seed <= 1000; ++seed) {
    RecordingRandomRange source(seed);
    const auto generation = TetrominoBoard::generate(ScriptableInitInfo{source.binding()}, 6, 6, difficulty);
    ASSERT_TRUE(generation.tetrominoSet) << seed;
    const std::vector<int>& level = *generation.tetrominoSet;
    int pieces = 0;
    int weight = 0;
    int uses[7] = {};
    std::vector<int> fillers;
    for (std::size_t p = 0; p < level.size(); p += 2) {
      if (level[p] == -1) {
        fillers.push_back(level[p + 1]);
        continue;
      }
      ASSERT_TRUE(fillers.empty()) << seed << ": a piece after the fillers";
      ASSERT_GE(level[p], 0);
      ASSERT_LT(level[p], 7);
      ASSERT_GE(level[p + 1], 0);
      ASSERT_LT(level[p + 1], 4);
      ++pieces;
      weight += base[static_cast<std::size_t>(level[p])].weight;
      ++uses[level[p]];
    }
    EXPECT_EQ(pieces, target.pieces) << seed;
    EXPECT_EQ(weight, target.budget) << seed;
    for (int k = 0; k < 7; ++k) EXPECT_LE(uses[k], 2) << seed << " kind " << k;
    EXPECT_EQ(fillers.size(), static_cast<std::size_t>(36 - 4 * target.pieces)) << seed;
    EXPECT_TRUE(std::is_sorted(fillers.begin(), fillers.end())) << seed;
    EXPECT_EQ(std::set<int>(fillers.begin(), fillers.end()).size(), fillers.size()) << seed;
    EXPECT_EQ(coveredBy(level, 6, 6).deadEnds(), target.deadEnds) << seed;
    EXPECT_TRUE(TetrominoBoard::solve(level, 6, 6)) << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(Difficulties, TetrominoLevels, testing::Range(4, 9));

// The packing puts each piece, in its turn, with its anchor on the cell it returns; together with
// the fillers they cover every cell once.
TEST(TetrominoBoard, SolvePacksTheFreeCellsWithThePiecesInTheirTurns) {
  for (const TetrominoGolden& g : tetrominoGoldens()) {
    const auto anchors = TetrominoBoard::solve(g.tetrominoSet, g.width, g.height);
    ASSERT_TRUE(anchors) << g.seed;
    std::vector<int> cover(static_cast<std::size_t>(g.width * g.height), 0);
    std::size_t piece = 0;
    for (std::size_t p = 0; p < g.tetrominoSet.size(); p += 2) {
      const int a = g.tetrominoSet[p];
      const int b = g.tetrominoSet[p + 1];
      if (a == -1) {
        ++cover[static_cast<std::size_t>(b)];
        continue;
      }
      const int anchor = (*anchors)[piece++];
      for (const Vector2Int& cell : TetrominoBoard::baseTetrominoes()[static_cast<std::size_t>(a)]
                                        .rotatedCoordinates[static_cast<std::size_t>(b)]) {
        const int row = anchor / g.width + cell.y;
        const int column = anchor % g.width + cell.x;
        ASSERT_TRUE(row >= 0 && row < g.height && column >= 0 && column < g.width) << g.seed;
        ++cover[static_cast<std::size_t>(row * g.width + column)];
      }
    }
    EXPECT_EQ(piece, anchors->size());
    EXPECT_EQ(cover, std::vector<int>(cover.size(), 1)) << g.seed;
  }
  // On a 4 x 2 board an O's anchor is its cell on row 1, column 0; an I's its left end.
  EXPECT_EQ(TetrominoBoard::solve({3, 0, 3, 0}, 4, 2), (std::vector<int>{4, 6}));
  EXPECT_EQ(TetrominoBoard::solve({0, 0, 0, 0}, 4, 2), (std::vector<int>{0, 4}));
  EXPECT_FALSE(TetrominoBoard::solve({5, 0, 5, 0}, 4, 2));   // two T's never pack it
  EXPECT_FALSE(TetrominoBoard::solve({0, 0, -1, 9}, 4, 2));  // a filler off the board
  EXPECT_FALSE(TetrominoBoard::solve({0, 0, 0}, 4, 2));      // half a pair
}
