// The piece graph of the connect-the-colours generator on hand-built layouts: piece shapes, the
// snake search, the cover of a board with snakes and the segmentation measure.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "tests/puzzles/color_conn_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/random_range_script.h"

using color_conn_testing::Cell;
using color_conn_testing::Layout;
using color_conn_testing::Polyomino;
using color_conn_testing::Snake;
using testing_support::LogCapture;

namespace {

struct ShapeCase {
  const char* name;
  std::vector<Cell> cells;
  Cell pos;
  bool middle;
  Cell opposite;
};

Polyomino pieceOf(const std::vector<Cell>& cells) {
  Polyomino piece;
  for (Cell cell : cells) piece.positions.push_back(cell);
  return piece;
}

}  // namespace

TEST(ColorConnShapes, MiddleAndOppositeCellOfEveryShape) {
  const ShapeCase cases[] = {
      {"domino, first cell", {{0, 0}, {1, 0}}, {0, 0}, false, {1, 0}},
      {"domino, second cell", {{0, 0}, {1, 0}}, {1, 0}, false, {0, 0}},
      {"straight tromino, end", {{1, 0}, {2, 0}, {0, 0}}, {2, 0}, false, {0, 0}},
      {"straight tromino, middle", {{1, 0}, {2, 0}, {0, 0}}, {1, 0}, true, {1000, 1000}},
      {"L tromino, end", {{0, 1}, {1, 1}, {0, 0}}, {0, 0}, false, {1, 1}},
      {"L tromino, other end", {{0, 1}, {1, 1}, {0, 0}}, {1, 1}, false, {0, 0}},
      {"L tromino, middle", {{0, 1}, {1, 1}, {0, 0}}, {0, 1}, true, {1000, 1000}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Polyomino piece = pieceOf(c.cells);
    EXPECT_EQ(ColorConnBoard::isTrominoMiddle(piece, c.pos), c.middle);
    EXPECT_EQ(ColorConnBoard::oppositePoint(piece, c.pos), c.opposite);
  }
}

TEST(ColorConnShapes, AnyOtherSizeIsLoggedAndAnswersFarAway) {
  for (const std::vector<Cell>& cells : {std::vector<Cell>{}, std::vector<Cell>{{0, 0}}}) {
    LogCapture log;
    const Polyomino piece = pieceOf(cells);
    EXPECT_FALSE(ColorConnBoard::isTrominoMiddle(piece, {1, 0}));
    EXPECT_EQ(ColorConnBoard::oppositePoint(piece, {0, 0}), Cell(1000, 1000));
    const std::string line =
        "Unkown shape in polyomino list (size: " + std::to_string(cells.size()) + ")";
    EXPECT_TRUE(log.contains(line, engine::LogLevel::Error)) << line;
  }
}

namespace {

// A strip of horizontal dominoes joined end to end: (0,0)-(1,0), (2,0)-(3,0), ...
Layout chainOfDominoes(int dominoes, int width) {
  Layout layout(width, 1);
  for (int i = 0; i < dominoes; ++i) layout.piece({{2 * i, 0}, {2 * i + 1, 0}});
  for (int i = 0; i + 1 < dominoes; ++i) layout.connect({2 * i + 1, 0}, {2 * i + 2, 0});
  return layout;
}

struct Search {
  ColorConnBoard::SnakeStack stack;
  ColorConnBoard::Explored explored;
  Snake snake;
};

bool search(Layout& layout, Search& s, Cell start, int minLength, int maxLength) {
  return layout.board.dfsFindSnake(start, minLength, maxLength, layout.board.polyominoMap(),
                                   s.stack, s.explored, s.snake);
}

}  // namespace

TEST(ColorConnSnakeSearch, RunsToADeadEndOrItsLengthLimit) {
  struct Case {
    int minLength;
    int maxLength;
    bool found;
    std::size_t pieces;
    Cell end;
  };
  const Case cases[] = {
      {2, 100, true, 3, {5, 0}},      // to the dead end
      {3, 100, true, 3, {5, 0}},      // just long enough
      {4, 100, false, 0, {}},         // the dead end comes too soon
      {2, 3, true, 2, {3, 0}},        // stops at maxLength - 1 pieces
      {2, INT_MAX, true, 3, {5, 0}},  // the largest int is no limit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "min " << c.minLength << ", max " << c.maxLength);
    Layout layout = chainOfDominoes(3, 6);
    Search s;
    ASSERT_EQ(search(layout, s, {0, 0}, c.minLength, c.maxLength), c.found);
    if (!c.found) continue;
    EXPECT_EQ(s.snake.size(), c.pieces);
    EXPECT_EQ(s.snake.startingPosition, Cell(0, 0));
    EXPECT_EQ(s.snake.endingPosition, c.end);
    std::string error;
    EXPECT_FALSE(ColorConnBoard::snakePath(s.snake, error).empty()) << error;
  }
}

TEST(ColorConnSnakeSearch, NeverEndsNextToItsStart) {
  // A U: (0,0)-(1,0) below, (1,1)-(0,1) above; the only path ends beside its start.
  Layout layout(2, 2);
  layout.piece({{0, 0}, {1, 0}});
  layout.piece({{1, 1}, {0, 1}});
  layout.connect({1, 0}, {1, 1});
  Search s;
  EXPECT_FALSE(search(layout, s, {0, 0}, 1, 100));
}

TEST(ColorConnSnakeSearch, BacktrackingDropsTheFailedBranchWhichStaysExplored) {
  // From A's exit (1,1) two branches: B-D upwards (too short for 4 pieces), C-E-F downwards.
  Layout layout(7, 3);
  Polyomino* a = layout.piece({{0, 1}, {1, 1}});
  Polyomino* b = layout.piece({{1, 2}, {2, 2}});
  Polyomino* c = layout.piece({{1, 0}, {2, 0}});
  Polyomino* d = layout.piece({{3, 2}, {4, 2}});
  Polyomino* e = layout.piece({{3, 0}, {4, 0}});
  Polyomino* f = layout.piece({{5, 0}, {6, 0}});
  ColorConnBoard::Connection* toC = layout.connect({1, 1}, {1, 0});
  layout.connect({1, 1}, {1, 2});  // pushed last: the upper branch is tried first
  layout.connect({2, 2}, {3, 2});
  layout.connect({2, 0}, {3, 0});
  layout.connect({4, 0}, {5, 0});

  Search s;
  ASSERT_TRUE(search(layout, s, {0, 1}, 4, 100));
  EXPECT_EQ(std::vector<Polyomino*>(s.snake.begin(), s.snake.end()),
            (std::vector<Polyomino*>{a, c, e, f}));
  EXPECT_EQ(a->nextConnection, toC);
  EXPECT_EQ(s.snake.endingPosition, Cell(6, 0));
  EXPECT_TRUE(s.explored.contains(*b));
  EXPECT_TRUE(s.explored.contains(*d));
  std::string error;
  EXPECT_EQ(ColorConnBoard::snakePath(s.snake, error).size(), 8u) << error;
}

TEST(ColorConnSnakeSearch, TakenPiecesAreNeverEntered) {
  Layout layout = chainOfDominoes(4, 8);
  Search s;
  s.explored.add(layout.board.polyominos()[2]);  // the third domino is taken
  ASSERT_TRUE(search(layout, s, {0, 0}, 2, 100));
  EXPECT_EQ(s.snake.size(), 2u);
  EXPECT_EQ(s.snake.endingPosition, Cell(3, 0));
}

namespace {

// Answers the lowest value of every range and counts the draws: a stream whose choices a test
// can follow by hand (every shuffle swaps each element with the first).
struct LowestDraw {
  int draws = 0;
  RandomRange binding() {
    return [this](int min, int) {
      ++draws;
      return min;
    };
  }
};

// Dominoes (0,0)-(1,0), ..., joined end to end, on a strip `width` long; `chained` of them are
// joined, the rest stand alone.
Layout strip(int dominoes, int chained, int width) {
  Layout layout(width, 1);
  for (int i = 0; i < dominoes; ++i) layout.piece({{2 * i, 0}, {2 * i + 1, 0}});
  for (int i = 0; i + 1 < chained; ++i) layout.connect({2 * i + 1, 0}, {2 * i + 2, 0});
  return layout;
}

}  // namespace

TEST(ColorConnFindSnakes, ALoneLeftoverDominoFailsAfterEveryRepetition) {
  // Four chained dominoes make the first snake from (0,0); the fifth domino can never be one.
  Layout layout = strip(5, 4, 10);
  LowestDraw rr;
  ColorConnBoard::SnakeList result;
  for (int colors : {2, 3}) {
    SCOPED_TRACE(colors);
    rr.draws = 0;
    EXPECT_FALSE(layout.board.findSnakes(rr.binding(), layout.board.polyominoMap(),
                                         layout.board.polyominos(), colors, 5, result));
    // First snake: x and y. Then 128 repetitions: the two free cells shuffled each time, and
    // from the second on the six connection ends of the pieces shuffled piece by piece.
    EXPECT_EQ(rr.draws, 2 + 128 * 2 + 127 * 6);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].size(), 4u);
  }
}

TEST(ColorConnFindSnakes, TheLastSnakeTakesEveryPieceLeft) {
  // A serpentine of twelve dominoes on a 4 x 6 board. The first snake takes five from (0,0); the
  // seven left are more than width + 1, so a snake that is not the last stops at two pieces.
  Layout layout(4, 6);
  for (int row = 0; row < 6; ++row) {
    const bool rightwards = row % 2 == 0;
    for (int half = 0; half < 2; ++half) {
      const int x = rightwards ? 2 * half : 3 - 2 * half;
      const int step = rightwards ? 1 : -1;
      layout.piece({{x, row}, {x + step, row}});
    }
  }
  for (int row = 0; row < 6; ++row) {
    const bool rightwards = row % 2 == 0;
    layout.connect({rightwards ? 1 : 2, row}, {rightwards ? 2 : 1, row});
    if (row + 1 < 6) layout.connect({rightwards ? 3 : 0, row}, {rightwards ? 3 : 0, row + 1});
  }
  struct Case {
    int colors;
    bool found;
    std::vector<std::size_t> pieces;
  };
  // With three colours the second snake is held to two pieces, the third (the last) takes five.
  for (const Case& c : {Case{2, true, {5, 7}}, Case{3, true, {5, 2, 5}}}) {
    SCOPED_TRACE(c.colors);
    LowestDraw rr;
    ColorConnBoard::SnakeList result;
    EXPECT_EQ(layout.board.findSnakes(rr.binding(), layout.board.polyominoMap(),
                                      layout.board.polyominos(), c.colors, 12, result),
              c.found);
    std::vector<std::size_t> sizes;
    for (const Snake& snake : result) sizes.push_back(snake.size());
    EXPECT_EQ(sizes, c.pieces);
    for (const Snake& snake : result) {
      std::string error;
      EXPECT_FALSE(ColorConnBoard::snakePath(snake, error).empty()) << error;
    }
  }
}

TEST(ColorConnFindSnakes, ALastSnakeOfOneTrominoRunsFromItsFirstEndCell) {
  // Four chained dominoes, then a straight tromino standing alone whose cells are listed middle
  // first: the snake found from (8,0) is turned to run from (10,0), its first end cell.
  Layout layout = strip(4, 4, 11);
  layout.piece({{9, 0}, {10, 0}, {8, 0}});
  testing_support::ScriptedRandomRange rr;
  rr.expect(0, 11, 0).expect(0, 1, 0);  // the first snake from (0,0)
  // The free cells (8,0), (9,0), (10,0) shuffled to (10,0), (9,0), (8,0): no piece hangs at an
  // edge, so the last free cell that is no middle, (8,0), is the only start.
  rr.expect(0, 1, 0).expect(0, 2, 1).expect(0, 3, 0);
  ColorConnBoard::SnakeList result;
  ASSERT_TRUE(layout.board.findSnakes(rr.binding(), layout.board.polyominoMap(),
                                      layout.board.polyominos(), 2, 5, result));
  ASSERT_EQ(result.size(), 2u);
  EXPECT_EQ(result[1].size(), 1u);
  EXPECT_EQ(result[1].startingPosition, Cell(10, 0));
  EXPECT_EQ(result[1].endingPosition, Cell(8, 0));
}

TEST(ColorConnSegmentation, CountsForeignNeighboursOfPathCellsOnly) {
  // 4 x 2: snake 0 is the two vertical dominoes on the left, (0,0) up, over, down to (1,0);
  // snakes 1 and 2 are the horizontal dominoes on the right, all of whose cells are ends.
  Layout layout(4, 2);
  Polyomino* left = layout.piece({{0, 0}, {0, 1}});
  Polyomino* middle = layout.piece({{1, 1}, {1, 0}});
  Polyomino* lower = layout.piece({{2, 0}, {3, 0}});
  Polyomino* upper = layout.piece({{2, 1}, {3, 1}});
  ColorConnBoard::SnakeList snakes;
  Polyomino* first[] = {left, middle};
  Snake snake(first);
  snake.startingPosition = {0, 0};
  snake.endingPosition = {1, 0};
  snakes.push_back(snake);
  for (Polyomino* piece : {lower, upper}) {
    Polyomino* only[] = {piece};
    Snake single(only);
    single.startingPosition = piece->positions[0];
    single.endingPosition = piece->positions[1];
    snakes.push_back(single);
  }
  // Only (1,1) counts: its right neighbour (2,1) is in another snake. The end (1,0) has a foreign
  // neighbour too but counts nothing; (0,1) sees its own piece and its own snake's other piece.
  // The path cells that are not ends: 8 - 2 x 3.
  EXPECT_EQ(layout.board.calculateSegmentation(snakes, layout.board.polyominoMap()), 0.5f);
}

TEST(ColorConnAccept, CountAndSegmentationAtTheEdges) {
  const float edge = ColorConnBoard::MIN_SEGMENTATION;
  const float above = std::nextafter(edge, 1.0f);
  const float below = std::nextafter(edge, 0.0f);
  struct Case {
    int difficulty;
    int snakes;
    int colors;
    float segmentation;
    bool accepted;
  };
  const Case cases[] = {
      {3, 3, 3, edge, true},   {3, 3, 3, below, true}, {3, 3, 3, above, false},
      {4, 3, 3, edge, true},   {4, 3, 3, above, true}, {4, 3, 3, below, false},
      {6, 7, 7, below, false}, {2, 3, 3, above, true}, {2, 3, 3, 0.0f, true},
      {5, 3, 4, edge, false},  {5, 5, 4, edge, false}, {5, 4, 4, 2.0f, true},
      {6, 6, 7, edge, true},   {6, 7, 7, edge, true},  {6, 5, 7, edge, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << ", " << c.snakes
                                    << " snakes of " << c.colors << ", s " << c.segmentation);
    ColorConnBoard board;
    board.difficulty = c.difficulty;
    EXPECT_EQ(board.acceptsLevel(c.snakes, c.colors, c.segmentation), c.accepted);
  }
}
