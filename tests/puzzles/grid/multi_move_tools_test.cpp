#include "puzzles/grid/multi_move_tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/random_range_recorder.h"
#include "tests/support/random_range_script.h"
#include "tools/tilt_sets/tilt_sets_command.h"

namespace {

using TiltDir = MoveTokenDirection;
using engine::Vector2Int;

struct MoveCase {
  std::string name;
  std::vector<std::pair<Vector2Int, GridCell>> cells;  // (column, row) and what stands there
  TiltDir direction;
  bool moved;
  int collisions, groupMoves, blocked, blockedByTokens;
  std::vector<std::pair<Vector2Int, GridCell>> after;  // the cells that changed
};

GridBoard boardOf(const std::vector<std::pair<Vector2Int, GridCell>>& cells) {
  GridBoard grid;
  for (const auto& [at, cell] : cells) grid.at(at.x, at.y) = cell;
  return grid;
}

std::vector<int> sorted(std::vector<int> cells) {
  std::sort(cells.begin(), cells.end());
  return cells;
}

// A generated board as its golden row: seed, walls, starts, targets, the walk (as direction
// numbers) and how many draws the whole of `generate` made.
struct GenerateGolden {
  int seed;
  std::vector<int> walls, tokens, targets, moves;
  std::size_t draws;
};

struct TestGolden {
  int seed;
  MultiMoveSet board;
  std::size_t draws;
};

}  // namespace

// 23 * 17^36 in wrapping 32-bit arithmetic; each cell's value counts at its place, columns outer.
TEST(MultiMoveTools, HashWrapsTo32Bits) {
  GridBoard grid;
  EXPECT_EQ(MultiMoveTools::hash(grid), -1433432617);
  GridBoard other = grid;
  other.at(0, 1) = GridCell::Wall;
  grid.at(1, 0) = GridCell::Wall;
  EXPECT_NE(MultiMoveTools::hash(grid), MultiMoveTools::hash(other));
  MultiMoveTools::copy(grid, other);
  EXPECT_EQ(other, grid);
  EXPECT_EQ(MultiMoveTools::oppositeDirection(TiltDir::Left), TiltDir::Right);
  EXPECT_EQ(MultiMoveTools::oppositeDirection(TiltDir::None), TiltDir::None);
}

// One tilt on a board: the counters of a group move and a collision, a token held by a wall or
// the edge, one held by the tokens before a wall, and tokens entering and leaving targets.
TEST(MultiMoveTools, MoveCountsWhatHoldsEachToken) {
  const GridCell W = GridCell::Wall, T = GridCell::Token, G = GridCell::Target, B = GridCell::TokenAndTarget,
                 E = GridCell::Empty;
  const std::vector<MoveCase> cases{
      {"the rear token right behind the front one", {{{0, 0}, W}, {{2, 0}, T}, {{3, 0}, T}}, TiltDir::Left, true, 0, 1, 0, 0,
       {{{1, 0}, T}, {{2, 0}, T}, {{3, 0}, E}}},
      {"the rear token a cell behind", {{{0, 0}, W}, {{2, 0}, T}, {{4, 0}, T}}, TiltDir::Left, true, 1, 0, 0, 0,
       {{{1, 0}, T}, {{2, 0}, T}, {{4, 0}, E}}},
      {"a wall and the edge in front", {{{0, 1}, W}, {{1, 1}, T}, {{3, 0}, T}}, TiltDir::Left, true, 0, 0, 1, 0,
       {{{1, 1}, T}, {{0, 0}, T}, {{3, 0}, E}}},
      {"held by the tokens before a wall", {{{0, 2}, W}, {{1, 2}, T}, {{2, 2}, T}}, TiltDir::Left, false, 0, 0, 1, 1,
       {{{1, 2}, T}, {{2, 2}, T}}},
      {"at the edge", {{{5, 5}, T}}, TiltDir::Down, false, 0, 0, 1, 0, {{{5, 5}, T}}},
      {"off a target onto another", {{{2, 0}, B}, {{2, 5}, G}}, TiltDir::Down, true, 0, 0, 0, 0,
       {{{2, 0}, G}, {{2, 5}, B}}},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    GridBoard grid = boardOf(c.cells);
    std::vector<Vector2Int> newPositions{{9, 9}};
    std::vector<Vector2Int> oldPositions;
    int collisions = 7, groupMoves = 7, blocked = 7, blockedByTokens = 7;
    EXPECT_EQ(MultiMoveTools::move(c.direction, grid, newPositions, oldPositions, collisions, groupMoves, blocked,
                                   blockedByTokens),
              c.moved);
    EXPECT_EQ(collisions, c.collisions);
    EXPECT_EQ(groupMoves, c.groupMoves);
    EXPECT_EQ(blocked, c.blocked);
    EXPECT_EQ(blockedByTokens, c.blockedByTokens);
    EXPECT_EQ(newPositions.size(), oldPositions.size());
    for (const auto& [at, cell] : c.after) EXPECT_EQ(grid.at(at.x, at.y), cell) << at.x << "," << at.y;
  }
  EXPECT_TRUE(MultiMoveTools::solved(boardOf({{{0, 0}, B}, {{1, 1}, G}})));
  EXPECT_FALSE(MultiMoveTools::solved(boardOf({{{0, 0}, B}, {{1, 1}, T}})));
}

// A token whose cell has no free neighbour is lost, and the attempt gives nothing before any
// walk: the shuffle (one draw per cell, here moving (0,0) to place 30 and its neighbours to 31
// and 32), five walls from the list's end, then the corner for the first token.
TEST(MultiMoveTools, ALostTokenEndsTheAttempt) {
  testing_support::ScriptedRandomRange draws;
  for (int i = 0; i < 36; ++i) {
    const int j = i == 30 ? 0 : i == 31 ? 1 : i == 32 ? 6 : i;
    draws.expect(0, i + 1, j);
  }
  draws.expect(5, 15, 5);
  EXPECT_FALSE(MultiMoveTools::levelGenerator(draws.binding(), 7, 2).has_value());
}

// The curator searches as deep as the walk minus one (depths 0 to 6 for seven moves): a final
// board no tilts reach is explored to depth 6 and no further; one the tilts reach is found.
TEST(MultiMoveTools, TheCuratorSearchesOneTiltShortOfTheWalk) {
  testing_support::RecordingRandomRange random(5);
  Solution solution = MultiMoveTools::generate(random.binding());
  solution.moves.resize(7, TiltDir::Up);
  EXPECT_FALSE(MultiMoveTools::curator(solution));

  solution.solutionHash = MultiMoveTools::hash(GridBoard());  // no tokens: never reached
  CuratorNode root;
  EXPECT_TRUE(MultiMoveTools::curator(solution, root));
  int deepest = 0;
  std::vector<const CuratorNode*> level{&root};
  while (true) {
    std::vector<const CuratorNode*> next;
    for (const CuratorNode* node : level) {
      for (const std::unique_ptr<CuratorNode>& child : node->children) next.push_back(child.get());
    }
    if (next.empty()) break;
    level = std::move(next);
    ++deepest;
  }
  EXPECT_EQ(deepest, 6);
}

// A token that starts on one of the targets is still a token to the curator: the final board is
// found one tilt away (Up takes the token on 11 to 5; the one on 0 stays).
TEST(MultiMoveTools, TheCuratorKeepsATokenStartingOnATarget) {
  Solution solution;
  solution.tokens = {0, 11};
  solution.targets = {0, 5};
  solution.moves = {TiltDir::Up, TiltDir::Left, TiltDir::Up};
  GridBoard final;
  final.at(0, 0) = GridCell::TokenAndTarget;
  final.at(5, 0) = GridCell::TokenAndTarget;
  solution.solutionHash = MultiMoveTools::hash(final);
  EXPECT_FALSE(MultiMoveTools::curator(solution));
}

// `generate` and the test bench against the reference model (multi_move_reference.py): the boards
// and the number of draws, seeds 1 to 10.
TEST(MultiMoveTools, ToolsMakeTheReferenceBoards) {
  const std::vector<GenerateGolden> generated{
      {1, {24, 0, 23, 19, 5}, {35, 30}, {17, 35}, {0, 2, 1, 3, 0, 2, 1, 3}, 70},
      {2, {19, 12, 20, 9, 1, 5, 29, 4, 34, 27, 16, 35}, {15, 14}, {8, 11}, {0, 3, 1, 3, 0, 2, 1, 2, 0, 3}, 78},
      {3, {3, 23, 10, 19, 7, 16, 6, 1}, {12, 21}, {12, 8}, {1, 2, 0, 2, 0, 3, 0, 2}, 168},
      {4, {1, 4, 12, 29, 26, 0}, {25, 11}, {6, 18}, {2, 1, 3, 1, 2, 0, 3, 0, 2, 1, 2}, 82},
      {5, {10, 29, 1, 28, 9, 3, 2, 12, 8, 25, 22, 21}, {5, 0}, {32, 23}, {2, 1, 3, 1, 2, 0, 3, 1}, 70},
      {6, {12, 21, 23, 4, 11, 33, 10, 24, 13}, {25, 29}, {30, 32}, {1, 2, 0, 3, 0, 2, 1, 3, 1, 2, 1}, 135},
      {7, {6, 23, 0, 26, 21, 33}, {35, 12}, {30, 31}, {1, 2, 0, 3, 1, 2, 1}, 74},
      {8, {24, 35, 25, 13, 29}, {4, 31}, {18, 32}, {2, 1, 3, 0, 2, 1, 3, 1, 2, 1}, 155},
      {9, {1, 26, 11, 20, 31, 35, 15, 33}, {16, 14}, {30, 14}, {0, 2, 1, 3, 1, 2, 0, 2, 1}, 111},
      {10, {19, 15, 14, 24, 1, 9}, {4, 3}, {6, 2}, {3, 1, 2, 0, 3, 0, 2, 0, 2, 1, 2}, 82},
  };
  for (const GenerateGolden& g : generated) {
    SCOPED_TRACE("generate, seed " + std::to_string(g.seed));
    testing_support::RecordingRandomRange random(g.seed);
    const Solution s = MultiMoveTools::generate(random.binding());
    EXPECT_EQ(s.walls, g.walls);
    EXPECT_EQ(s.tokens, g.tokens);
    EXPECT_EQ(s.targets, g.targets);
    std::vector<int> moves;
    for (TiltDir d : s.moves) moves.push_back(static_cast<int>(d));
    EXPECT_EQ(moves, g.moves);
    EXPECT_EQ(random.draws().size(), g.draws);
    EXPECT_EQ(s.data(), (MultiMoveSet{g.walls, {g.tokens[0], g.tokens[1], g.targets[0], g.targets[1]}}));
  }
  const std::vector<TestGolden> benched{
      {1, {{3, 6, 7, 10, 12, 17, 23, 31}, {16, 13, 30, 25}}, 74060},
      {2, {{0, 14, 17, 22, 26, 28, 29, 30, 34}, {12, 19, 24, 33}}, 37998},
      {3, {{0, 3, 17, 18, 20, 22, 32, 35}, {34, 15, 14, 11}}, 7525},
      {4, {{7, 20, 24, 25, 26, 29, 33, 34}, {28, 21, 27, 18}}, 90566},
      {5, {{7, 9, 10, 12, 16, 22, 23, 30}, {27, 19, 5, 13}}, 27518},
      {6, {{5, 9, 17, 22, 24, 28, 29, 30, 35}, {7, 13, 4, 10}}, 981},
      {7, {{8, 19, 24, 26, 27, 29, 30, 33, 35}, {10, 13, 23, 13}}, 82727},
      {8, {{2, 4, 7, 8, 12, 18, 29, 34, 35}, {10, 17, 10, 3}}, 44801},
      {9, {{3, 5, 6, 9, 10, 11, 19, 21, 25}, {0, 12, 24, 30}}, 125582},
      {10, {{2, 5, 7, 12, 13, 14, 16, 22, 33}, {30, 3, 24, 34}}, 4901},
  };
  for (const TestGolden& g : benched) {
    SCOPED_TRACE("test bench, seed " + std::to_string(g.seed));
    testing_support::RecordingRandomRange random(g.seed);
    EXPECT_EQ(MultiMoveTools::test(random.binding()), g.board);
    EXPECT_EQ(random.draws().size(), g.draws);
  }
}

// The generator's walk replayed on the tilt board puts every token on a goal, and the board's
// solver needs no more tilts than the walk; the test bench's boards are solvable too.
TEST(MultiMoveTools, GeneratedBoardsAreSolvedByTheirWalk) {
  for (int seed = 11; seed < 61; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    testing_support::RecordingRandomRange random(seed);
    const Solution s = MultiMoveTools::generate(random.binding());
    MultiMoveBoard board = MultiMoveBoard::fromSet(s.data());
    for (TiltDir d : s.moves) board.apply(d);
    EXPECT_EQ(sorted(board.tokens), sorted(s.targets));
    const auto tilts = MultiMoveBoard::fromSet(s.data()).solve();
    ASSERT_TRUE(tilts.has_value());
    EXPECT_LE(tilts->size(), s.moves.size());
  }
}

// The command prints the boards it makes as rows of the table, and says which runs made none.
TEST(MultiMoveTools, TheCommandPrintsTableRows) {
  std::ostringstream rows;
  std::ostringstream notes;
  printTiltSets(rows, notes, TiltSetsOptions{6, 1, "test"});
  EXPECT_EQ(rows.str(), "{{5, 9, 17, 22, 24, 28, 29, 30, 35}, {7, 13, 4, 10}},\n");
  EXPECT_EQ(notes.str(), "");

  std::ostringstream generatedRows;
  std::ostringstream generatedNotes;
  printTiltSets(generatedRows, generatedNotes, TiltSetsOptions{1, 3, "generate"});
  testing_support::RecordingRandomRange random(1);
  std::string expectedRows;
  std::string expectedNotes;
  for (int run = 0; run < 3; ++run) {
    const Solution s = MultiMoveTools::generate(random.binding());
    if (MultiMoveTools::curator(s)) {
      expectedRows += formatTiltSet(s.data()) + "\n";
    } else {
      expectedNotes += "run " + std::to_string(run) + ": the curator found a short solution\n";
    }
  }
  EXPECT_EQ(generatedRows.str(), expectedRows);
  EXPECT_EQ(generatedNotes.str(), expectedNotes);
}
