/*
 * Checks the sliding-token board, its solver and the table of built-in sets. Cells are numbered
 * row by row from 0 to 35; a set lists walls as pairs of cells and ends with one entry of start
 * and goal pairs, one pair per token. Boards are made by storing a set and calling setGrid, which
 * puts the tokens on their starts. The solver's answers are replayed slide by slide on a fresh
 * board, so solver and movement rules are tested against each other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "puzzles/picture/slide_puzzle_board.h"
#include "puzzles/picture/slide_puzzle_sets.h"
#include "tests/support/log_capture.h"

namespace {

using Dir = TokenMoveDirection;

SlidePuzzleBoard boardOf(const SlideSet& set) {
  SlidePuzzleBoard board;
  board.currentSet = set;
  // Must follow the assignment, since it reads the token starts from currentSet; it also makes
  // token 0 the active one.
  board.setGrid();
  return board;
}

// What every set of the game must be: walls between orthogonal neighbours, none twice, two or
// three tokens with distinct starts and distinct goals, all on the 6 x 6 board.
void expectWellFormed(const SlideSet& set, const std::string& where) {
  // The last entry holds the tokens, so the walls are all the entries before it.
  const std::size_t walls = set.size() - 1;
  EXPECT_GE(walls, 9u) << where;
  EXPECT_LE(walls, 17u) << where;
  std::set<std::pair<int, int>> seen;
  for (std::size_t w = 0; w < walls; ++w) {
    ASSERT_EQ(set[w].size(), 2u) << where;
    // A wall may be written either way round; sorting its cells makes 21/15 and 15/21 the same key
    // in the duplicate check.
    const int a = std::min(set[w][0], set[w][1]);
    const int b = std::max(set[w][0], set[w][1]);
    // A difference of 6 is the cell below. A difference of 1 is the cell to the right unless b
    // starts a row: 5/6 differ by 1 but lie at opposite ends of two rows.
    EXPECT_TRUE(b - a == 6 || (b - a == 1 && b % 6 != 0)) << where << ": wall " << a << "/" << b;
    EXPECT_TRUE(seen.insert({a, b}).second) << where << ": wall " << a << "/" << b << " twice";
  }
  const std::vector<int>& tokens = set.back();
  ASSERT_TRUE(tokens.size() == 4 || tokens.size() == 6) << where;
  std::set<int> starts;
  std::set<int> goals;
  // Even positions are starts and odd ones goals. They go into separate sets because a start may
  // equal a goal, even the token's own.
  for (std::size_t i = 0; i < tokens.size(); i += 2) {
    EXPECT_TRUE(starts.insert(tokens[i]).second) << where << ": two tokens start on " << tokens[i];
    EXPECT_TRUE(goals.insert(tokens[i + 1]).second) << where << ": two goals on " << tokens[i + 1];
  }
}

// Plays the slides on a fresh board of the set: it must end solved, and not before the last.
void expectSolvedBy(const SlideSet& set, const std::vector<SlidePuzzleBoard::Slide>& slides, const std::string& where) {
  SlidePuzzleBoard board = boardOf(set);
  for (const auto& slide : slides) {
    // Checked before every slide, so a plan that carries on after the board is solved fails.
    EXPECT_FALSE(board.isSolved()) << where;
    // slide returns the number of cells travelled; 0 would mean a wasted slide in the plan.
    EXPECT_GT(board.slide(slide.token, slide.direction), 0) << where;
  }
  EXPECT_TRUE(board.isSolved()) << where;
}

}  // namespace

TEST(SlidePuzzleSets, TheBuiltInTableHoldsSolvableSetsWithTheirFewestSlides) {
  // One row per level, one number per set in table order, so adding, removing or reordering sets
  // means updating this list too.
  const std::vector<std::vector<int>> fewest{
      {7, 10, 10, 8, 13, 14, 13, 12, 10, 9, 10, 11, 16, 14},
      {8, 10, 13, 9, 8, 7, 12, 14, 12, 10, 14},
      {14, 15, 13, 11, 11, 11, 12, 13, 11, 11},
  };
  const auto& table = SlidePuzzleSets::builtIn();
  ASSERT_TRUE(table.has_value());
  ASSERT_EQ(table->size(), 3u);
  for (std::size_t level = 0; level < 3; ++level) {
    ASSERT_EQ((*table)[level].size(), fewest[level].size()) << level;
    for (std::size_t s = 0; s < fewest[level].size(); ++s) {
      const SlideSet& set = (*table)[level][s];
      const std::string where = "level " + std::to_string(level) + " set " + std::to_string(s);
      expectWellFormed(set, where);
      const auto slides = boardOf(set).solve();
      ASSERT_TRUE(slides.has_value()) << where;
      // Replaying a plan shows that it works, not that it is the shortest; this count is what
      // catches a solver that returns a longer one.
      EXPECT_EQ(static_cast<int>(slides->size()), fewest[level][s]) << where;
      expectSolvedBy(set, *slides, where);
    }
  }
  // Level 2, set 2: the first token starts on its own goal, and the set is not solved yet.
  const SlideSet& onGoal = (*table)[2][2];
  EXPECT_EQ(onGoal.back()[0], onGoal.back()[1]);
  // One token at home is not enough: isSolved needs the others on their goals as well.
  EXPECT_FALSE(boardOf(onGoal).isSolved());
}

TEST(SlidePuzzleSets, DataThatDoesNotFitTheBoardIsRefused) {
  // A single set: one wall between 0 and 1, and two tokens going from 2 to 3 and from 4 to 5.
  const std::string good = R"([[0, 1], [2, 3, 4, 5]])";
  // Levels 1 and 2 get the good set every time, so a refusal can only come from what is passed for
  // level 0.
  const auto table = [&good](const std::string& level0) {
    return nlohmann::json::parse(R"({"levels": [)" + level0 + "," + "[" + good + "], [" + good + "]]}");
  };
  std::string error;
  // The control case: if the wrapper itself were refused, the refusals below would prove nothing.
  EXPECT_TRUE(SlidePuzzleSets::parse(table("[" + good + "]"), error).has_value()) << error;

  // The first two break the outer shape; the others keep three levels and spoil level 0 alone.
  const std::vector<nlohmann::json> bad{
      nlohmann::json::parse(R"({"levels": []})"),
      nlohmann::json::parse(R"([1, 2])"),
      table("[]"),                               // a level without sets
      table(R"([[[0, 36], [2, 3, 4, 5]]])"),     // a cell past the board
      table(R"([[[0, -1], [2, 3, 4, 5]]])"),     // a negative cell
      table(R"([[[0, 1, 2], [2, 3, 4, 5]]])"),   // a wall of three cells
      table(R"([[[0, 1], [2, 3, 4]]])"),         // an odd token entry
      table(R"([[[0, 1], [2, 3]]])"),            // one token
      table(R"([[[0, "1"], [2, 3, 4, 5]]])"),    // not a number
      table(R"([[[0, 1.5], [2, 3, 4, 5]]])"),
  };
  for (const auto& data : bad) {
    // Cleared so that the message of an earlier case cannot pass for this one's.
    error.clear();
    EXPECT_FALSE(SlidePuzzleSets::parse(data, error).has_value()) << data.dump();
    EXPECT_FALSE(error.empty()) << data.dump();
  }
}

TEST(SlidePuzzleBoard, MoveTokenStepsUntilAnEdgeAWallOrAToken) {
  // Walls 14/15 and 21/15 (the second written the other way round); token 1 on 9, token 2 on 20.
  const SlideSet set{{14, 15}, {21, 15}, {3, 30, 9, 31, 20, 32}};
  struct Case {
    const char* what;
    int cell;
    Dir direction;
    bool moves;
    int to;
  };
  // A vertical move changes the cell by 6 and a horizontal one by 1: 8 Up gives 2, 10 Right gives
  // 11. A blocked case repeats its own cell as the target.
  const Case cases[] = {
      {"top row, Up", 2, Dir::Up, false, 2},
      {"Up", 8, Dir::Up, true, 2},
      {"bottom row, Down", 33, Dir::Down, false, 33},
      {"Down", 27, Dir::Down, true, 33},
      {"left end, Left (the row above ends at 5)", 6, Dir::Left, false, 6},
      {"right end, Right (the next row starts at 12)", 11, Dir::Right, false, 11},
      {"Right", 10, Dir::Right, true, 11},
      {"wall a/b", 14, Dir::Right, false, 14},
      {"wall b/a", 15, Dir::Left, false, 15},
      {"wall written b/a, from its first cell", 21, Dir::Up, false, 21},
      {"wall written b/a, from its second cell", 15, Dir::Down, false, 15},
      {"a token blocks", 8, Dir::Right, false, 8},
      {"another token blocks", 26, Dir::Up, false, 26},
      {"another token's goal never blocks", 25, Dir::Down, true, 31},
      {"its own goal never blocks", 24, Dir::Down, true, 30},
      {"no direction", 24, Dir::None, false, 24},
  };
  for (const Case& c : cases) {
    SlidePuzzleBoard board = boardOf(set);
    // Token 0 is active after setGrid, so moving it to the case's cell is enough to choose what
    // moveToken acts on. The fresh board keeps cases independent.
    board.tokenIndexes[0] = c.cell;
    // Copied before the move, to show that the tokens which are not active stay where they are.
    const std::vector<int> others{board.tokenIndexes[1], board.tokenIndexes[2]};
    EXPECT_EQ(board.moveToken(c.direction), c.moves) << c.what;
    EXPECT_EQ(board.tokenIndexes[0], c.to) << c.what;
    EXPECT_EQ((std::vector<int>{board.tokenIndexes[1], board.tokenIndexes[2]}), others) << c.what;
  }
}

TEST(SlidePuzzleBoard, SlidesSolvedTestAndTwoTokenSets) {
  // Two tokens: 0 from 0 to 5 (slides right to the edge), 1 from 35 to 30.
  SlidePuzzleBoard board = boardOf({{12, 13}, {0, 5, 35, 30}});
  EXPECT_EQ(board.tokenCount(), 2);
  // From 0 to 5 is five cells; the slide ends at the right edge, not at cell 6 in the next row.
  EXPECT_EQ(board.slide(0, Dir::Right), 5);
  EXPECT_FALSE(board.isSolved());
  EXPECT_EQ(board.slide(1, Dir::Left), 5);
  // slide leaves the token it moved as the active one.
  EXPECT_EQ(board.activeTokenInd, 1);
  EXPECT_TRUE(board.isSolved());
  // A solved board gives an empty plan, which differs from the missing value returned when there
  // is no solution.
  EXPECT_EQ(board.solve(), std::vector<SlidePuzzleBoard::Slide>{});

  board.setGrid();
  EXPECT_EQ(board.tokenIndexes, (std::vector<int>{0, 35}));
  EXPECT_EQ(board.activeTokenInd, 0);
  // The two slides do not hinder each other and would work in either order; the expected plan
  // fixes token 0 first, so a change in search order shows up here.
  EXPECT_EQ(board.solve(), (std::vector<SlidePuzzleBoard::Slide>{{0, Dir::Right}, {1, Dir::Left}}));

  // A goal walled in on all four sides.
  EXPECT_FALSE(boardOf({{7, 1}, {7, 6}, {7, 8}, {7, 13}, {0, 7, 35, 30}}).solve().has_value());
}
