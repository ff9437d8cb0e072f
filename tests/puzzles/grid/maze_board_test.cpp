// The maze's rules: carving draws, the goal scan, the record, the network's numbering and the
// breadth-first way to the goal.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "puzzles/grid/maze_board.h"
#include "tests/support/log_capture.h"
#include "tests/support/random_range_recorder.h"
#include "tests/support/random_range_script.h"

using testing_support::ScriptedRandomRange;

TEST(MazeBoard, ASingleWayOnIsTakenWithoutADraw) {
  // 2 x 1: from (0, 0) only east, so nothing is drawn.
  {
    ScriptedRandomRange random;
    MazeBoard board;
    ASSERT_TRUE(board.generate(random.binding(), 2, 1));
    EXPECT_EQ(board.currentSet, (MazeBoard::Record{{1, 0, 1, 1}, {1, 1, 1, 0}, {0, 1, 2, 1}}));
    EXPECT_EQ(board.line_points, (std::vector<engine::Vector2Int>{{0, 1}}));
  }
  // 2 x 2: one draw between east and south at (0, 0); the rest is forced, and the return to
  // (0, 0) finds south visited without drawing again.
  {
    ScriptedRandomRange random;
    random.expect(0, 2, 0);
    MazeBoard board;
    ASSERT_TRUE(board.generate(random.binding(), 2, 2));
    // Column-major: (0, 0), (0, 1), (1, 0), (1, 1); the goal (0, 1) is point 2 at distance 3.
    EXPECT_EQ(board.currentSet, (MazeBoard::Record{{1, 0, 1, 1},
                                                   {1, 0, 1, 1},
                                                   {1, 1, 0, 0},
                                                   {0, 1, 1, 0},
                                                   {0, 2, 2, 2}}));
    EXPECT_EQ(board.cell(0, 1).distanceFromStart, 3);
    // East openings row by row, then south openings.
    EXPECT_EQ(board.line_points, (std::vector<engine::Vector2Int>{{0, 1}, {2, 3}, {1, 3}}));
    EXPECT_EQ(board.point_lines, (std::vector<std::vector<int>>{{0}, {0, 2}, {1}, {1, 2}}));
    EXPECT_EQ(board.solve(), (std::vector<int>{0, 1, 3, 2}));
    EXPECT_FALSE(board.isTurn(0));  // open to the east only
    EXPECT_TRUE(board.isTurn(1));   // open to the west and the south
    EXPECT_TRUE(board.isTurn(3));
  }
}

TEST(MazeBoard, ADrawIndexesTheDirectionsLeftInOrder) {
  // 2 x 2 taking south (index 1 of [east, south]) mirrors the first maze.
  ScriptedRandomRange random;
  random.expect(0, 2, 1);
  MazeBoard board;
  ASSERT_TRUE(board.generate(random.binding(), 2, 2));
  EXPECT_EQ(board.goalPoint(), 1);  // (1, 0) after (0, 1) and (1, 1)
  EXPECT_EQ(board.line_points, (std::vector<engine::Vector2Int>{{2, 3}, {0, 2}, {1, 3}}));
}

TEST(MazeBoard, TheGoalIsTheFirstFarthestCellRowByRow) {
  MazeBoard board;
  board.width = 3;
  board.height = 2;
  board.board.assign(6, MazeBoard::Cell{});
  const auto goalWith = [&](std::array<int, 6> rowMajor) {
    for (int p = 0; p < 6; ++p) board.cell(p % 3, p / 3).distanceFromStart = rowMajor[p];
    const engine::Vector2Int goal = board.farthestCell();
    return goal.x + goal.y * 3;
  };
  EXPECT_EQ(goalWith({0, 1, 4, 2, 3, 4}), 2);  // same distance: the earlier row
  EXPECT_EQ(goalWith({0, 1, 2, 4, 3, 4}), 3);  // same row: the earlier column
  EXPECT_EQ(goalWith({0, 0, 0, 0, 0, 0}), 0);  // nothing beyond the start (never carved so)
}

TEST(MazeBoard, NumberingOnAHandCarvedBoard) {
  // 3 x 2, record column-major {north, east, south, west}:
  //   (0,0)-(1,0)-(2,0)      east openings: row 0 (0,0) and (1,0); row 1 (1,1)
  //     |           |       south openings: (0,0) and (2,0)
  //   (0,1)  (1,1)-(2,1)
  const MazeBoard::Record record{{1, 0, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 0},
                                 {1, 0, 1, 1}, {1, 1, 0, 0}, {0, 1, 1, 0}, {0, 4, 3, 2}};
  MazeBoard board;
  board.currentSet = record;
  board.buildNetwork(record);
  EXPECT_EQ(board.line_points,
            (std::vector<engine::Vector2Int>{{0, 1}, {1, 2}, {4, 5}, {0, 3}, {2, 5}}));
  EXPECT_EQ(board.point_lines,
            (std::vector<std::vector<int>>{{0, 3}, {0, 1}, {1, 4}, {3}, {2}, {2, 4}}));
  EXPECT_EQ(board.solve(), (std::vector<int>{0, 1, 2, 5, 4}));
  EXPECT_TRUE(board.isTurn(0));
  EXPECT_FALSE(board.isTurn(1));
  EXPECT_FALSE(board.isTurn(3));
}

TEST(MazeBoard, WallsAgreeOnBothSidesOverSeeds) {
  for (int seed = 0; seed < 100; ++seed) {
    testing_support::RecordingRandomRange random(seed);
    MazeBoard board;
    ASSERT_TRUE(board.generate(random.binding(), 5, 4));
    for (int x = 0; x < 5; ++x) {
      for (int y = 0; y < 4; ++y) {
        const auto& walls = board.currentSet[x * 4 + y];
        // The east wall of a cell is its neighbour's west wall, the south wall the north wall.
        const int east = x + 1 < 5 ? board.currentSet[(x + 1) * 4 + y][3] : 1;
        const int south = y + 1 < 4 ? board.currentSet[x * 4 + y + 1][0] : 1;
        EXPECT_EQ(walls[1], east) << seed;
        EXPECT_EQ(walls[2], south) << seed;
        EXPECT_TRUE(x > 0 || walls[3] == 1);  // the border stands
        EXPECT_TRUE(y > 0 || walls[0] == 1);
      }
    }
  }
}

TEST(MazeBoard, UnderTwoCellsIsRefusedWithoutDrawing) {
  for (const auto& [width, height] : {std::pair{1, 1}, std::pair{0, 4}, std::pair{3, 0},
                                     std::pair{-2, -2}}) {
    testing_support::LogCapture log;
    ScriptedRandomRange random;
    MazeBoard board;
    EXPECT_FALSE(board.generate(random.binding(), width, height));
    EXPECT_TRUE(log.contains("Unsupported Maze size", engine::LogLevel::Error));
    EXPECT_TRUE(board.currentSet.empty());
  }
}
