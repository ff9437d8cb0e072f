// The standalone carver: with the same seed from (0, 0) it carves the puzzle's maze, and it keeps
// the visit order, dead ends and carved directions of every cell, also off the corner and on
// boards that are not square.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "puzzles/grid/maze_board.h"
#include "puzzles/grid/maze_generation.h"
#include "tests/support/random_range_recorder.h"

TEST(MazeGeneration, CarvesThePuzzlesMazeFromTheSameSeed) {
  const MazeGeneration::Maze maze = MazeGeneration::generateMaze({6, 6}, {0, 0}, 7);
  testing_support::RecordingRandomRange random(7);
  MazeBoard board;
  ASSERT_TRUE(board.generate(random.binding(), 6, 6));
  int carved = 0;
  std::vector<int> order;
  for (int x = 0; x < 6; ++x) {
    for (int y = 0; y < 6; ++y) {
      const MazeGeneration::Cell& cell = maze.cell({x, y});
      const MazeBoard::Cell& same = board.cell(x, y);
      EXPECT_EQ(cell.northWall, same.northWall);
      EXPECT_EQ(cell.eastWall, same.eastWall);
      EXPECT_EQ(cell.southWall, same.southWall);
      EXPECT_EQ(cell.westWall, same.westWall);
      EXPECT_EQ(cell.point, (engine::Vector2Int{x, y}));
      EXPECT_EQ(cell.isDeadEnd, cell.visitedCount == 0);
      const auto way = maze.points.at({x, y});
      EXPECT_EQ(way == MazeGeneration::Direction::Invalid, cell.isDeadEnd);
      carved += cell.visitedCount;
      order.push_back(cell.positionInIteration);
    }
  }
  EXPECT_EQ(carved, 35);
  EXPECT_EQ(maze.cell({0, 0}).positionInIteration, 1);
  std::sort(order.begin(), order.end());
  for (int i = 0; i < 36; ++i) EXPECT_EQ(order[i], i + 1);
}

TEST(MazeGeneration, CarvesEveryCellOfAnOblongFromInside) {
  const MazeGeneration::Maze maze = MazeGeneration::generateMaze({5, 3}, {2, 1}, 11);
  EXPECT_EQ(maze.iterationCount, 15);
  EXPECT_EQ(maze.cell({2, 1}).positionInIteration, 1);
  EXPECT_EQ(maze.points.size(), 15u);
  // Off the board: nothing carved.
  EXPECT_EQ(MazeGeneration::generateMaze({3, 3}, {3, 0}, 1).iterationCount, 0);
}
