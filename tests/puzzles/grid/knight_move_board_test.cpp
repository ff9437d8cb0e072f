// The knight-move rules: the generator's draws (scripted), its attempt and obstacle rules, the
// markers, the moves through the goals, the corner of a walk and the refused sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "puzzles/grid/knight_move_board.h"
#include "tests/support/log_capture.h"
#include "tests/support/random_range_script.h"

using engine::Vector2Int;
using testing_support::ScriptedRandomRange;

namespace {

// Answers a fixed list of results and 0 after it, counting the draws.
struct ForcedRandom {
  std::vector<int> results;
  std::size_t drawn = 0;

  RandomRange binding() {
    return [this](int, int) { return drawn < results.size() ? results[drawn++] : (++drawn, 0); };
  }
};

KnightMoveBoard board(int n) {
  KnightMoveBoard b;
  b.n = n;
  b.difficulty = 4;
  return b;
}

}  // namespace

TEST(KnightMoveBoard, CandidatesInOrderAndTheOneLeftStillDraws) {
  KnightMoveBoard b = board(5);
  // From (2, 2): (0,1) (0,3) (4,1) (4,3) (1,0) (1,4) (3,0) (3,4).
  EXPECT_EQ(b.getAllPossibilities(12), (std::vector<int>{5, 15, 9, 19, 1, 21, 3, 23}));
  EXPECT_EQ(b.getAllPossibilities(0), (std::vector<int>{7, 11}));

  ScriptedRandomRange random;
  random.expect(0, 2, 1).expect(0, 1, 0);
  std::vector<int> seen;
  EXPECT_EQ(b.getNextRandomPosition(0, seen, random.binding()), 11);
  EXPECT_EQ(seen, (std::vector<int>{11, 7}));  // the remaining candidates, last first
  seen = {7, 14, 18, 10, 4};
  EXPECT_EQ(b.getNextRandomPosition(0, seen, random.binding()), 11);  // one left: (0, 1)
  seen = {7, 11};
  EXPECT_EQ(b.getNextRandomPosition(0, seen, random.binding()), -1);  // none: no draw
  EXPECT_EQ(random.drawn(), 2u);
}

TEST(KnightMoveBoard, TheDifficultyDrawComesFirstOnlyOnFiveByFive) {
  ScriptedRandomRange random;
  random.expect(5, 7, 6);
  EXPECT_EQ(KnightMoveBoard::difficultyFor(25, 9, random.binding()), 6);
  EXPECT_EQ(KnightMoveBoard::difficultyFor(16, 9, random.binding()), 4);
  EXPECT_EQ(KnightMoveBoard::difficultyFor(36, 9, random.binding()), 7);
  EXPECT_EQ(KnightMoveBoard::difficultyFor(49, 9, random.binding()), 9);
  EXPECT_EQ(random.drawn(), 1u);
}

TEST(KnightMoveBoard, OnlyTheFirst99AttemptsOfALegCanSucceed) {
  // 4 x 4, start 0. Draws of 0 give the failing attempt 0 -> 6 -> 0 -> none (two draws); the
  // draws 1, 0, 0 give the leg 9, 7, 1, which succeeds. After it the next leg from 1 fails
  // with draws of 0 every time (1 -> 7 -> 1 -> none).
  const auto run = [](int failures) {
    ForcedRandom random;
    random.results.push_back(0);  // the start
    for (int i = 0; i < failures; ++i) random.results.insert(random.results.end(), {0, 0});
    random.results.insert(random.results.end(), {1, 0, 0});
    KnightMoveBoard b = board(4);
    const bool level = b.levelGenerator(random.binding());
    return std::pair{level, random.drawn};
  };
  // The 100th attempt succeeds, yet the run ends with it.
  EXPECT_EQ(run(99), (std::pair{false, std::size_t{1 + 99 * 2 + 3}}));
  // The 99th succeeds: the second leg is tried 100 times before the run ends.
  EXPECT_EQ(run(98), (std::pair{false, std::size_t{1 + 98 * 2 + 3 + 100 * 2}}));
}

TEST(KnightMoveBoard, ObstaclesGoToTheMostAlternatives) {
  struct Case {
    std::vector<int> alternatives;
    std::vector<int> waypoints;
    int sum;
    std::vector<int> obstacles;
    int sumAfter;
  };
  const Case cases[] = {
      // Ties go to the lowest cell; -1 and waypoints are never taken.
      {{2, 3, -1, 3, 1, 3, 0, 0, 0}, {1}, 12, {3, 5, 0}, 4},
      {{2, 3, -1, 3, 1, 3, 0, 0, 0}, {1}, 5, {}, 5},
      // A waypoint's count stays in the sum: zero cells are taken, one per pass, up to a pass
      // per cell; once none is left the passes change nothing.
      {{0, 9, 0, -1}, {1}, 9, {0, 2}, 9},
  };
  for (const Case& c : cases) {
    std::vector<int> alternatives = c.alternatives;
    int sum = c.sum;
    EXPECT_EQ(KnightMoveBoard::chooseObstacles(alternatives, c.waypoints, 5, sum), c.obstacles);
    EXPECT_EQ(sum, c.sumAfter);
    for (int cell : c.obstacles) EXPECT_EQ(alternatives[cell], -1);
  }
}

TEST(KnightMoveBoard, MarkersStopOnlyAtEdgesAndObstacles) {
  KnightMoveBoard b = board(5);
  b.currentSet = {{{12, 7}, {11, 1}}};
  b.restart();
  // knight - pattern from (2, 2), in pattern order.
  EXPECT_EQ(b.markers(), (std::vector<int>{1, 5, 15, 21, 3, 9, 19, 23}));
  EXPECT_EQ(b.markers(0), (std::vector<int>{11}));  // (2, 1) = 7 is an obstacle
  EXPECT_EQ(b.markers(24), (std::vector<int>{13, 17}));
  // Goals do not block: 11 is the first goal, and offered from 0.
  EXPECT_FALSE(b.move(1));  // not the current goal
  EXPECT_EQ(b.endTileIndex, 0);
  EXPECT_TRUE(b.move(11));  // goal 0
  EXPECT_EQ(b.endTileIndex, 1);
  EXPECT_FALSE(b.finished);
  EXPECT_TRUE(b.move(1));
  EXPECT_TRUE(b.finished);
  EXPECT_EQ(b.endTileIndex, 1);
}

TEST(KnightMoveBoard, SolveTapsMarkersThroughEveryGoal) {
  KnightMoveBoard b = board(4);
  b.currentSet = {{{0, 6}, {15, 3}}};
  b.restart();
  const std::vector<int> taps = b.solve();
  ASSERT_FALSE(taps.empty());
  std::vector<int> reached;
  for (int tap : taps) {
    const std::vector<int> offered = b.markers();
    ASSERT_NE(std::find(offered.begin(), offered.end(), tap), offered.end());
    if (b.move(tap)) reached.push_back(tap);
  }
  EXPECT_EQ(reached, (std::vector<int>{15, 3}));
  EXPECT_TRUE(b.finished);

  // Walled in: the only moves from 0 are obstacles.
  b.currentSet = {{{0, 6, 9}, {15}}};
  b.restart();
  EXPECT_TRUE(b.solve().empty());
}

TEST(KnightMoveBoard, TheWalkTurnsAtTheCorner) {
  struct Case {
    Vector2Int from, to, corner;
  };
  const Case cases[] = {
      {{1, 1}, {3, 2}, {1, 2}},  // both grow: along y first
      {{1, 1}, {3, 0}, {3, 1}},  // opposite senses: along x first
      {{3, 2}, {1, 1}, {3, 1}},  // both shrink
      {{2, 0}, {1, 2}, {1, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KnightMoveBoard::corner(c.from, c.to), c.corner);
  }
}

TEST(KnightMoveBoard, ObstacleFacesFollowTheBoardParity) {
  KnightMoveBoard six = board(6);
  KnightMoveBoard five = board(5);
  EXPECT_TRUE(six.obstacleIsBlack(0));
  EXPECT_FALSE(five.obstacleIsBlack(0));
  EXPECT_FALSE(five.obstacleIsBlack(4));  // (n - 1, 0) is always white
  EXPECT_FALSE(six.obstacleIsBlack(5));
  EXPECT_TRUE(five.obstacleIsBlack(1));
}

TEST(KnightMoveBoard, UnsupportedSizesAreRefusedWithoutDrawing) {
  for (const auto& [width, height] :
       {std::pair{3, 3}, std::pair{7, 7}, std::pair{4, 5}, std::pair{0, 0}}) {
    testing_support::LogCapture log;
    ScriptedRandomRange random;
    KnightMoveBoard b;
    EXPECT_FALSE(b.generate(random.binding(), width, height, 5));
    EXPECT_TRUE(log.contains("Unsupported KnightMove size (" + std::to_string(width) + "x" +
                                 std::to_string(height) + ")",
                             engine::LogLevel::Error));
    EXPECT_TRUE(b.currentSet[1].empty());
  }
}
