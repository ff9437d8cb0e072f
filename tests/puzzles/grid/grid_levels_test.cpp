// Whole levels of the three grid generators: goldens from an independent model (the level record,
// the number of draws and their digest), then the properties every level has over seed ranges,
// checked with the boards' own solvers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "puzzles/grid/fill_grid_board.h"
#include "puzzles/grid/knight_move_board.h"
#include "puzzles/grid/maze_board.h"
#include "tests/support/log_capture.h"
#include "tests/support/random_range_recorder.h"

using testing_support::digest;
using testing_support::RecordingRandomRange;

namespace {

// One expected maze. The record holds an entry for each cell and then a closing entry whose second
// number is the goal cell, counted as x + y * width: on the 5x3 board, goal 13 is x = 3, y = 2.
// The draw count and digest pin how the level was drawn as well as the level itself.
struct MazeGolden {
  int width;
  int height;
  int seed;
  MazeBoard::Record record;
  std::size_t draws;
  std::uint64_t digest;
};

// One expected knight level. The first number of startAndObstacles is the start cell and the rest
// are obstacles in the order they were chosen. The goals are in the order they must be reached, so
// neither list may be sorted.
struct KnightGolden {
  int n;
  int seed;
  std::vector<int> startAndObstacles;
  std::vector<int> goals;
  int difficulty;
  // Counts whole tries at a level, including the one that succeeds. The draws of failed runs stay
  // in the totals, which is why 6x6 seed 7 needs 1705 draws over 4 runs.
  int runs;
  std::size_t draws;
  std::uint64_t digest;
  // Both lines are compared as exact text, including the blank after the last number of the
  // alternatives line.
  std::string alternativesLine;
  std::string sumLine;
};

// One expected fill level. The lit cells list the further cells first, then the start and the end:
// {0, 3, 1, 10} starts at 1 and ends at 10. Attempts and draws are pinned separately because one
// does not give the other: 3 attempts take 12 draws for 4x4 seed 1, but 6 attempts take 28 for
// seed 64.
struct FillGolden {
  int n;
  int seed;
  std::vector<int> lit;
  int attempts;
  std::size_t draws;
  std::uint64_t digest;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads must stay in the
// namespace of their structs. Without them a failing case would show its parameter as raw bytes.
void PrintTo(const MazeGolden& g, std::ostream* out) {
  *out << g.width << "x" << g.height << " seed " << g.seed;
}
void PrintTo(const KnightGolden& g, std::ostream* out) { *out << g.n << "x" << g.n << " seed " << g.seed; }
void PrintTo(const FillGolden& g, std::ostream* out) { *out << g.n << "x" << g.n << " seed " << g.seed; }

// Printed by tests/puzzles/grid/grid_reference.py, models of the generators written in Python
// from their description, drawing from the model of the seeded generator beside
// tests/room/srand_test.cpp.
// clang-format off
const MazeGolden kMazeGoldens[] = {
    {4, 4, 1, {{1, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 0, 1, 0}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0}, {1, 0, 1, 0}, {1, 0, 1, 0}, {1, 0, 0, 1}, {0, 1, 1, 0}, {1, 1, 0, 0}, {0, 1, 1, 0}, {1, 1, 0, 0}, {0, 1, 1, 1}, {0, 15, 4, 4}}, 9, 0xe0216d7eebc8b256ull},
    {4, 4, 2024, {{1, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 0}, {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0}, {1, 0, 0, 1}, {0, 1, 1, 1}, {1, 0, 0, 1}, {0, 1, 1, 0}, {1, 1, 0, 0}, {0, 1, 0, 1}, {0, 1, 0, 0}, {0, 1, 1, 1}, {0, 6, 4, 4}}, 9, 0x9bdae82807d54346ull},
    {6, 6, 7, {{1, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 0, 1}, {0, 0, 0, 1}, {0, 1, 0, 1}, {0, 1, 1, 1}, {1, 1, 0, 0}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 0, 0, 0}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}, {1, 0, 1, 0}, {1, 1, 1, 0}, {1, 0, 0, 1}, {0, 0, 1, 0}, {1, 0, 1, 0}, {1, 1, 1, 0}, {1, 1, 0, 0}, {0, 0, 1, 1}, {1, 0, 1, 0}, {1, 0, 1, 0}, {1, 0, 1, 0}, {1, 0, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 0}, {0, 1, 1, 0}, {1, 0, 1, 0}, {1, 1, 0, 0}, {0, 1, 1, 0}, {1, 1, 0, 0}, {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 1, 0}, {0, 9, 6, 6}}, 19, 0xb7c5e07b045a3f74ull},
    {6, 6, 99, {{1, 0, 1, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 0, 1, 1}, {1, 1, 0, 0}, {0, 1, 1, 0}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 1, 1, 0}, {1, 0, 1, 0}, {1, 0, 1, 1}, {1, 0, 0, 1}, {0, 1, 1, 0}, {1, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 1, 0}, {1, 0, 0, 0}, {0, 1, 1, 0}, {1, 1, 0, 1}, {0, 0, 1, 0}, {1, 0, 1, 0}, {1, 1, 1, 0}, {1, 1, 0, 0}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 0}, {1, 1, 0, 0}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 0}, {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 1, 0}, {0, 15, 6, 6}}, 24, 0x56f9e6347eaefbc4ull},
    {5, 3, 3, {{1, 0, 1, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 0}, {0, 1, 1, 0}, {1, 0, 1, 0}, {1, 0, 1, 1}, {1, 0, 0, 1}, {0, 1, 1, 0}, {1, 0, 0, 0}, {0, 1, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 0}, {0, 1, 0, 1}, {0, 1, 1, 0}, {0, 13, 5, 3}}, 7, 0x0c0e9d4239381d35ull},
    {5, 3, 12345, {{1, 0, 1, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}, {1, 0, 1, 0}, {1, 1, 1, 0}, {1, 0, 1, 0}, {1, 1, 0, 0}, {0, 1, 0, 1}, {0, 0, 1, 0}, {1, 0, 1, 1}, {1, 0, 0, 1}, {0, 1, 1, 0}, {1, 1, 0, 0}, {0, 1, 0, 0}, {0, 1, 1, 1}, {0, 3, 5, 3}}, 9, 0x2ec62e8b4537efa7ull},
};

// The obstacles can be checked by hand against the logged alternatives. For 4x4 seed 1 the sum is
// 10 and the limit 5. Cell 3 has the highest count but is the start, so it is passed over; cells
// 10, 13 and 4 go next with counts 2, 2 and 1, which brings the sum to 5 and ends the choice.
const KnightGolden kKnightGoldens[] = {
    {4, 1, {3, 10, 13, 4}, {2, 12, 8}, 4, 1, 38, 0xbbb4f905e7cfb454ull,
     "unreachable tiles limit: 5, alternatives sum: 10, alternatives: 0 0 -1 3 1 -1 0 1 -1 1 2 -1 -1 2 -1 0 ",
     "alternativeSum: 5"},
    {4, 77, {15, 13, 0}, {14, 10, 9}, 4, 1, 28, 0xbb73e339a15e9c2cull,
     "unreachable tiles limit: 5, alternatives sum: 8, alternatives: 1 -1 -1 1 -1 1 -1 -1 -1 -1 -1 1 1 2 -1 1 ",
     "alternativeSum: 5"},
    {5, 2, {10, 16, 1, 8, 15, 19, 20, 24}, {5, 14, 11, 6}, 6, 1, 60, 0xcbf2ab281e5c9530ull,
     "unreachable tiles limit: 5, alternatives sum: 20, alternatives: -1 2 -1 -1 -1 -1 -1 -1 2 -1 4 -1 -1 -1 -1 2 3 -1 -1 2 2 -1 1 -1 2 ",
     "alternativeSum: 5"},
    {5, 3, {6, 3, 4, 5, 11, 15, 16, 1, 10, 14, 18}, {9, 17, 22}, 5, 2, 402, 0x4ad97011638a7e22ull,
     "unreachable tiles limit: 5, alternatives sum: 21, alternatives: 0 1 -1 2 2 2 2 0 -1 -1 1 2 -1 -1 1 2 2 -1 1 -1 1 1 -1 1 -1 ",
     "alternativeSum: 5"},
    {5, 31, {22, 3, 1, 4, 6, 10}, {7, 2, 17, 0}, 6, 1, 84, 0xb5a780f3d20f719aull,
     "unreachable tiles limit: 5, alternatives sum: 16, alternatives: -1 2 -1 3 2 -1 2 -1 -1 -1 2 -1 -1 -1 -1 2 -1 -1 -1 -1 2 1 -1 -1 -1 ",
     "alternativeSum: 5"},
    {6, 3, {10, 19, 17, 34, 35, 0, 1, 3, 7, 12, 18, 22, 24, 25, 26, 28}, {5, 23, 13, 31}, 7, 1, 221, 0x1c1031a9f32ff858ull,
     "unreachable tiles limit: 5, alternatives sum: 40, alternatives: 2 2 -1 2 -1 -1 -1 2 -1 -1 -1 1 2 -1 -1 -1 -1 3 2 4 -1 -1 2 -1 2 2 2 -1 2 2 0 -1 1 1 3 3 ",
     "alternativeSum: 5"},
    {6, 7, {2, 14, 16, 34, 3, 6, 8, 9, 10, 23, 24, 28, 29, 0, 1}, {35, 13, 7, 32}, 7, 4, 1705, 0x24b8cc138750e974ull,
     "unreachable tiles limit: 5, alternatives sum: 35, alternatives: 1 1 2 2 1 0 2 -1 2 2 2 1 -1 -1 4 -1 3 1 -1 -1 -1 -1 -1 2 2 -1 -1 -1 2 2 -1 -1 -1 -1 3 -1 ",
     "alternativeSum: 5"},
    {6, 500, {33, 14, 0, 21, 24, 35, 4, 5, 7, 10, 18, 19, 29, 30}, {2, 16, 26, 12}, 7, 1, 1052, 0xe664d45643c5b217ull,
     "unreachable tiles limit: 5, alternatives sum: 37, alternatives: 3 -1 -1 -1 2 2 1 2 -1 -1 2 -1 -1 -1 4 -1 -1 1 2 2 -1 3 -1 -1 3 -1 -1 -1 1 2 2 -1 0 -1 2 3 ",
     "alternativeSum: 5"},
};

const FillGolden kFillGoldens[] = {
    {4, 1, {0, 3, 1, 10}, 3, 12, 0xc87d068412f1f252ull},
    {4, 64, {5, 11, 6, 15}, 6, 28, 0xe803f42f262496cdull},
    {4, 201, {5, 9, 14, 15}, 68, 297, 0xa01a0af6ba2a300bull},
    {5, 5, {4, 19, 24, 2, 9}, 7, 38, 0x15c4fa52112a592eull},
    {5, 102, {8, 11, 22, 0, 17}, 158, 848, 0x5cc8bd25a2f4310aull},
    {5, 2024, {0, 11, 18, 10, 15}, 3, 15, 0x338e2a3bdae22299ull},
};
// clang-format on

}  // namespace

class MazeGoldenTest : public testing::TestWithParam<MazeGolden> {};

TEST_P(MazeGoldenTest, RecordAndDrawsMatchTheModel) {
  const MazeGolden& g = GetParam();
  RecordingRandomRange rr(g.seed);
  MazeBoard board;
  // A refused size must stop the test here, since the comparisons below only mean something for a
  // generated board.
  ASSERT_TRUE(board.generate(rr.binding(), g.width, g.height));
  EXPECT_EQ(board.currentSet, g.record);
  EXPECT_EQ(rr.draws().size(), g.draws);
  // A generator change that still produces the same level can fail here if it alters the sequence
  // of draws. Such a change would shift the results of later draws from the same seed.
  EXPECT_EQ(digest(rr.draws()), g.digest);
}

// The lambda builds the last part of each test name, such as 4x4Seed1. GoogleTest accepts only
// letters, digits and underscores there and requires unique names, so a second golden with the
// same size and seed, or a negative seed, would break the suite.
INSTANTIATE_TEST_SUITE_P(Seeds, MazeGoldenTest, testing::ValuesIn(kMazeGoldens),
                         [](const testing::TestParamInfo<MazeGolden>& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height) + "Seed" +
                                  std::to_string(info.param.seed);
                         });

class KnightGoldenTest : public testing::TestWithParam<KnightGolden> {};

TEST_P(KnightGoldenTest, LevelDrawsAndLogMatchTheModel) {
  const KnightGolden& g = GetParam();
  RecordingRandomRange rr(g.seed);
  // The capture has to exist before generate runs, because the two expected lines are logged
  // during generation.
  testing_support::LogCapture log;
  KnightMoveBoard board;
  // The final 0 is not the expected difficulty. The goldens expect 4 on 4x4, 5 or 6 on 5x5 and 7
  // on 6x6, so on these boards the value comes from the size and, for 5x5, from a draw.
  ASSERT_TRUE(board.generate(rr.binding(), g.n, g.n, 0));
  EXPECT_EQ(board.currentSet[0], g.startAndObstacles);
  EXPECT_EQ(board.currentSet[1], g.goals);
  EXPECT_EQ(board.difficulty, g.difficulty);
  EXPECT_EQ(board.runs(), g.runs);
  EXPECT_EQ(rr.draws().size(), g.draws);
  EXPECT_EQ(digest(rr.draws()), g.digest);
  // Only the run that gives the level gets as far as its two lines.
  std::vector<std::string> lines;
  for (const auto& entry : log.entries()) lines.push_back(entry.message);
  EXPECT_EQ(lines, (std::vector<std::string>{g.alternativesLine, g.sumLine}));
}

INSTANTIATE_TEST_SUITE_P(Seeds, KnightGoldenTest, testing::ValuesIn(kKnightGoldens),
                         [](const testing::TestParamInfo<KnightGolden>& info) {
                           return std::to_string(info.param.n) + "x" +
                                  std::to_string(info.param.n) + "Seed" +
                                  std::to_string(info.param.seed);
                         });

class FillGoldenTest : public testing::TestWithParam<FillGolden> {};

TEST_P(FillGoldenTest, LevelAndDrawsMatchTheModel) {
  const FillGolden& g = GetParam();
  RecordingRandomRange rr(g.seed);
  FillGridBoard board;
  ASSERT_TRUE(board.generate(rr.binding(), g.n, g.n));
  EXPECT_EQ(board.currentSet[0], g.lit);
  EXPECT_EQ(board.currentSet[1], std::vector<int>{-1});
  EXPECT_EQ(board.attempts(), g.attempts);
  EXPECT_EQ(rr.draws().size(), g.draws);
  EXPECT_EQ(digest(rr.draws()), g.digest);
}

INSTANTIATE_TEST_SUITE_P(Seeds, FillGoldenTest, testing::ValuesIn(kFillGoldens),
                         [](const testing::TestParamInfo<FillGolden>& info) {
                           return std::to_string(info.param.n) + "x" +
                                  std::to_string(info.param.n) + "Seed" +
                                  std::to_string(info.param.seed);
                         });

// Works out the goal independently by asking the board's solver for the distance to each cell. The
// opening count alone would also fit a board with a loop and a cut-off cell; together with the
// check that every cell is reachable, it proves a tree. The 2x1 and 1x5 sizes cover boards that
// are a single corridor.
TEST(GridLevels, MazesOverSeedsAreTreesWithTheGoalFarthest) {
  for (const auto& [width, height] : {std::pair{4, 4}, std::pair{6, 6}, std::pair{5, 3},
                                     std::pair{2, 1}, std::pair{1, 5}}) {
    for (int seed = 0; seed < 200; ++seed) {
      RecordingRandomRange rr(seed);
      MazeBoard board;
      ASSERT_TRUE(board.generate(rr.binding(), width, height));
      const int cells = width * height;
      ASSERT_EQ(board.currentSet.size(), static_cast<std::size_t>(cells + 1));
      // One opening per cell reached after the first: a tree over all cells.
      EXPECT_EQ(board.line_points.size(), static_cast<std::size_t>(cells - 1)) << seed;
      // The goal is the first cell (row by row) of the greatest distance along the corridors.
      int farthest = 0;
      int goal = 0;
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          // The goal is moved on a copy, so the generated board still holds its own goal for the
          // final comparison.
          MazeBoard probe = board;
          probe.currentSet.back()[1] = x + y * width;
          // The path includes its first cell, so its length less one is the number of steps, and
          // the start itself gives 0. The cast comes before the subtraction so that an empty path
          // gives -1, which the next check catches, and not a huge unsigned value.
          const int steps = static_cast<int>(probe.solve().size()) - 1;
          ASSERT_GE(steps, 0) << seed;
          // The strict comparison keeps the first cell when distances tie: if cells 6 and 9 are
          // both the greatest distance away, 6 stays the goal. Using >= would pick 9 and disagree
          // with the generator.
          if (steps > farthest) {
            farthest = steps;
            goal = x + y * width;
          }
        }
      }
      EXPECT_EQ(board.goalPoint(), goal) << width << "x" << height << " seed " << seed;
    }
  }
}

// Solves each level and then replays the taps through the same markers and move calls that the
// rules offer, so a solver that broke the movement rules would fail too.
TEST(GridLevels, KnightLevelsOverSeedsAreWalkable) {
  for (int n : {4, 5, 6}) {
    for (int seed = 0; seed < 150; ++seed) {
      RecordingRandomRange rr(seed);
      testing_support::LogCapture quiet;
      KnightMoveBoard board;
      ASSERT_TRUE(board.generate(rr.binding(), n, n, 0));
      const auto& goals = board.goals();
      // Three goals belong to 4x4 and to 5x5 at difficulty 5; 5x5 at difficulty 6 and 6x6 have
      // four.
      ASSERT_EQ(goals.size(), n == 4 || board.difficulty == 5 ? 3u : 4u) << seed;
      const std::vector<int> taps = board.solve();
      ASSERT_FALSE(taps.empty()) << n << "x" << n << " seed " << seed;
      std::vector<int> reached;
      for (int tap : taps) {
        // The markers depend on where the knight stands, so they are read again before each tap.
        const std::vector<int> offered = board.markers();
        ASSERT_NE(std::find(offered.begin(), offered.end(), tap), offered.end());
        // move returns true only when the tap lands on the current goal. Passing over a later goal
        // early adds nothing, so the list ends up equal to goals only if they were reached in
        // order.
        if (board.move(tap)) reached.push_back(tap);
      }
      EXPECT_EQ(reached, goals) << seed;
      EXPECT_TRUE(board.finished) << seed;
    }
  }
}

TEST(GridLevels, FillLevelsOverSeedsHaveOneStrokeWithoutTheFallback) {
  for (int n : {4, 5}) {
    for (int seed = 0; seed < 150; ++seed) {
      RecordingRandomRange rr(seed);
      testing_support::LogCapture log;
      FillGridBoard board;
      ASSERT_TRUE(board.generate(rr.binding(), n, n));
      // Checked apart from the result of generate, so a level that came back along with a logged
      // error still fails.
      EXPECT_FALSE(log.contains("FillGrid", engine::LogLevel::Error)) << seed;
      EXPECT_EQ(board.currentSet[0].size(), n == 4 ? 4u : 5u);
      const std::vector<int> stroke = board.solve();
      // Must stop the test on an empty stroke, because stroke[0] is read next.
      ASSERT_FALSE(stroke.empty()) << n << "x" << n << " seed " << seed;
      board.touchDown(stroke[0]);
      // Each further cell has to be accepted in turn; a step that is not next to the head of the
      // stroke would be ignored and return false.
      for (std::size_t i = 1; i < stroke.size(); ++i) EXPECT_TRUE(board.touchMove(stroke[i]));
      board.endStroke();
      EXPECT_FALSE(board.hasDark()) << seed;
      // Asked last, after the stroke has ended: a release with dark tiles left would put the board
      // back to its starting state, so false here confirms that the finished board is kept.
      EXPECT_FALSE(board.returnToStart());
    }
  }
}
