// The packing bench's shapes and placements: the turns of the tetrominoes, the orientations
// kept, and the placements read lazily off a board, with and without obstacles.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "puzzles/place/polyomino.h"

// Named, so that its short names stay apart from those of the other tests built in one batch.
namespace polyomino_test {
namespace {

using Cell = PolyominoGeneration::Cell;
using Cells = PolyominoGeneration::Cells;
using Polyomino = PolyominoGeneration::Polyomino;

// Built once on first use and kept until the program ends, so the references shapeNamed hands out
// stay valid in every test.
const std::vector<Polyomino>& tetrominoShapes() {
  static const std::vector<Polyomino> shapes = PolyominoGeneration::createTetrominoes();
  return shapes;
}

const Polyomino& shapeNamed(const std::string& name) {
  for (const Polyomino& shape : tetrominoShapes()) {
    if (shape.name == name) return shape;
  }
  // A misspelt name throws, which GoogleTest reports as a failure of the calling test, instead of
  // giving back a dangling or wrong shape.
  throw std::out_of_range(name);
}

// A quarter turn in whole numbers, (x, y) -> (-y, x), then moved off the negative side.
Cells quarterTurns(Cells cells, int turns) {
  for (int t = 0; t < turns; ++t) {
    // The new cell is built from the old x and y before it is assigned, so no temporary is needed.
    // The order of the cells is kept, which the comparisons below depend on.
    for (Cell& cell : cells) cell = {-cell.y, cell.x};
  }
  // Starting from 0 and not from the first cell means that a shape lying wholly on the positive
  // side gets a shift of 0 and stays where it is.
  int minX = 0;
  int minY = 0;
  for (const Cell& cell : cells) {
    minX = std::min(minX, cell.x);
    minY = std::min(minY, cell.y);
  }
  for (Cell& cell : cells) cell = {cell.x - minX, cell.y - minY};
  return cells;
}

// Copies the placements out in reading order, starting from a new begin() on each call, so a test
// can compare complete reads or index into them.
std::vector<Cells> readAll(const PolyominoGeneration::Placements& placements) {
  std::vector<Cells> read;
  for (const Cells& placement : placements) read.push_back(placement);
  return read;
}

bool covers(const Cells& placement, Cell cell) {
  return std::find(placement.begin(), placement.end(), cell) != placement.end();
}

// Makes a shape by hand, without the turning and the duplicate check, so a test can use
// orientations no tetromino has. The list must not be empty, since its front becomes the base.
Polyomino shapeWith(std::vector<Cells> orientations) {
  Polyomino shape;
  shape.name = "test";
  // Must come before the move below, which leaves the parameter without its cells.
  shape.baseCoordinates = orientations.front();
  shape.allCoordinates = std::move(orientations);
  return shape;
}

TEST(PolyominoShapes, TetrominoesKeepTheirDefinedCellsAndDistinctTurns) {
  struct Expected {
    const char* name;
    std::size_t orientations;
  };
  // The count drops where a turn lands on cells already held: the O looks the same after each
  // turn, and I, S and Z repeat after a half turn.
  const Expected expected[] = {{"I", 2}, {"J", 4}, {"L", 4}, {"O", 1}, {"S", 2}, {"T", 4}, {"Z", 2}};
  const std::vector<Polyomino>& shapes = tetrominoShapes();
  ASSERT_EQ(shapes.size(), std::size(expected));
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(shapes[i].name, expected[i].name);
    EXPECT_EQ(shapes[i].allCoordinates.size(), expected[i].orientations);
    ASSERT_FALSE(shapes[i].allCoordinates.empty());
    EXPECT_EQ(shapes[i].allCoordinates.front(), shapes[i].baseCoordinates);
    // Every orientation kept is a whole turn of the shape, and none holds another's cells.
    for (std::size_t k = 1; k < shapes[i].allCoordinates.size(); ++k) {
      const Cells& turn = shapes[i].allCoordinates[k];
      // Compares the cells in order, so an orientation must list them in the order of the turned
      // base, not just hold the same set.
      const bool isTurn = turn == quarterTurns(shapes[i].baseCoordinates, 1) ||
                          turn == quarterTurns(shapes[i].baseCoordinates, 2) ||
                          turn == quarterTurns(shapes[i].baseCoordinates, 3);
      EXPECT_TRUE(isTurn) << k;
      // Holds orientations 0 to k - 1, so the kept ones are checked pairwise without comparing a
      // turn with itself.
      const std::vector<Cells> before(shapes[i].allCoordinates.begin(), shapes[i].allCoordinates.begin() + k);
      EXPECT_FALSE(PolyominoGeneration::checkIfCoordinateArrayInList(before, turn)) << k;
    }
  }
  // The second orientation runs from x = 3 down to 0 because the turn keeps the cell order; the
  // placements of the flat bar inherit that order.
  EXPECT_EQ(shapeNamed("I").allCoordinates,
            (std::vector<Cells>{{{0, 0}, {0, 1}, {0, 2}, {0, 3}}, {{3, 0}, {2, 0}, {1, 0}, {0, 0}}}));
}

TEST(PolyominoShapes, TurnsByTheAngleEqualTheWholeQuarterTurns) {
  for (const Polyomino& shape : tetrominoShapes()) {
    for (int turns = 1; turns <= 3; ++turns) {
      // The function takes degrees while the helper counts turns. The helper works in integers
      // alone, so a coordinate rounded to the wrong cell would show up here.
      EXPECT_EQ(PolyominoGeneration::getRotatedCoordinates(shape.baseCoordinates, 90 * turns),
                quarterTurns(shape.baseCoordinates, turns))
          << shape.name << " by " << 90 * turns;
    }
  }
  // A shape away from the origin: only the side that turned negative is moved back.
  EXPECT_EQ(PolyominoGeneration::getRotatedCoordinates({{2, 3}, {3, 3}}, 90), (Cells{{0, 2}, {0, 3}}));
  // An angle of 0 does not pull the shape to the origin: nothing is negative, so nothing moves.
  EXPECT_EQ(PolyominoGeneration::getRotatedCoordinates({{2, 3}, {3, 3}}, 0), (Cells{{2, 3}, {3, 3}}));
}

TEST(PolyominoShapes, NormalisationMovesOnlyNegativeCoordinates) {
  struct Case {
    Cells cells;
    Cells normalised;
  };
  // The axes are handled apart. In the second case the lowest x is -2, so x grows by 2, while the
  // lowest y of 1 stays as it is. No cells in gives no cells out.
  const Case cases[] = {
      {{{2, 1}, {3, 4}}, {{2, 1}, {3, 4}}},
      {{{-2, 1}, {0, 4}}, {{0, 1}, {2, 4}}},
      {{{1, -3}, {2, -1}}, {{1, 0}, {2, 2}}},
      {{{-1, -1}, {0, 0}}, {{0, 0}, {1, 1}}},
      {{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(PolyominoGeneration::getMinimalNonNegativeCoordinates(c.cells), c.normalised);
}

TEST(PolyominoShapes, ArrayInListWhenOneEntryHoldsAllItsCells) {
  const std::vector<Cells> list{{{0, 0}, {1, 0}}, {{0, 0}, {0, 1}, {0, 2}}};
  EXPECT_TRUE(PolyominoGeneration::checkIfCoordinateArrayInList(list, {{0, 2}, {0, 0}}));  // order free, shorter
  // An array without cells is held by any entry, as there is no cell to miss.
  EXPECT_TRUE(PolyominoGeneration::checkIfCoordinateArrayInList(list, {}));
  EXPECT_FALSE(PolyominoGeneration::checkIfCoordinateArrayInList(list, {{1, 0}, {0, 1}}));  // split over two
  // With no entry in the list there is nothing to hold even the empty array, so the answer flips
  // to false.
  EXPECT_FALSE(PolyominoGeneration::checkIfCoordinateArrayInList({}, {}));
}

TEST(PolyominoShapes, BoundsAreInsideThemselves) {
  struct Case {
    Cells cells;
    bool out;
  };
  // The limits 0 and 5 belong to the board, so (5, 5) is inside and 6 is outside on either axis.
  // One stray cell puts the whole shape out, as (3, 6) does beside (3, 3).
  const Case cases[] = {
      {{}, false},          {{{0, 0}, {5, 5}}, false}, {{{-1, 0}}, true}, {{{0, -1}}, true},
      {{{6, 0}}, true},     {{{0, 6}}, true},          {{{3, 3}, {3, 6}}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PolyominoGeneration::checkIfCoordinatesOutOfBounds(c.cells, 0, 0, 5, 5), c.out) << c.cells.size();
  }
  // Translation does not check or clamp: (2, 0) moved by (3, -1) becomes (5, -1), off the board.
  // The bounds check is a separate step.
  EXPECT_EQ(PolyominoGeneration::getTranslatedCoordinates({{0, 1}, {2, 0}}, 3, -1), (Cells{{3, 0}, {5, -1}}));
}

TEST(PolyominoPlacements, EmptyBoardCountsAndOrder) {
  const SetsCreation::Board board = SetsCreation::createNewBoard(6, 6);
  struct Expected {
    const char* name;
    std::vector<std::size_t> perOrientation;
  };
  const Expected expected[] = {{"I", {18, 18}}, {"J", {20, 20, 20, 20}}, {"L", {20, 20, 20, 20}}, {"O", {25}}};
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    const Polyomino& shape = shapeNamed(e.name);
    const std::vector<Cells> read = readAll(PolyominoGeneration::generateAllPossibleConfigurations(shape, board));
    // Orientation by orientation, each placement a shift of its orientation in row-major order.
    std::size_t at = 0;
    ASSERT_EQ(shape.allCoordinates.size(), e.perOrientation.size());
    for (std::size_t k = 0; k < e.perOrientation.size(); ++k) {
      std::vector<Cells> shifts;
      // Builds the expected list by brute force, trying 36 shifts and keeping those that fit. With
      // dy outside and dx inside, the list comes out row by row.
      for (int dy = 0; dy < 6; ++dy) {
        for (int dx = 0; dx < 6; ++dx) {
          const Cells moved = PolyominoGeneration::getTranslatedCoordinates(shape.allCoordinates[k], dx, dy);
          if (!PolyominoGeneration::checkIfCoordinatesOutOfBounds(moved, 0, 0, 5, 5)) shifts.push_back(moved);
        }
      }
      ASSERT_EQ(shifts.size(), e.perOrientation[k]) << k;
      // The three-iterator std::equal below does not know where the read list ends, so a list that
      // is too short must stop the test here.
      ASSERT_LE(at + shifts.size(), read.size());
      EXPECT_TRUE(std::equal(shifts.begin(), shifts.end(), read.begin() + static_cast<std::ptrdiff_t>(at))) << k;
      at += shifts.size();
    }
    // Catches extra placements after the last orientation, which the piecewise comparison would
    // not see.
    EXPECT_EQ(read.size(), at);
  }

  const std::vector<Cells> squares =
      readAll(PolyominoGeneration::generateAllPossibleConfigurations(shapeNamed("O"), board));
  ASSERT_EQ(squares.size(), 25u);
  EXPECT_EQ(squares[0], (Cells{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
  EXPECT_EQ(squares[1], (Cells{{1, 0}, {2, 0}, {1, 1}, {2, 1}}));
  // Five squares fit in a row, so index 5 is the first one of the second row.
  EXPECT_EQ(squares[5], (Cells{{0, 1}, {1, 1}, {0, 2}, {1, 2}}));
  const std::vector<Cells> bars = readAll(PolyominoGeneration::generateAllPossibleConfigurations(shapeNamed("I"), board));
  ASSERT_EQ(bars.size(), 36u);
  // Six upright bars per row: 17 = 2 x 6 + 5 is the shift by 5 columns and 2 rows, the last of the
  // 18. Index 18 then opens the flat orientation.
  EXPECT_EQ(bars[17], (Cells{{5, 2}, {5, 3}, {5, 4}, {5, 5}}));
  EXPECT_EQ(bars[18], (Cells{{3, 0}, {2, 0}, {1, 0}, {0, 0}}));
}

TEST(PolyominoPlacements, AnObstacleRemovesExactlyThePlacementsOverIt) {
  const SetsCreation::Board empty = SetsCreation::createNewBoard(6, 6);
  const Cell obstacles[] = {{0, 0}, {2, 3}, {5, 5}, {4, 1}};
  for (const char* name : {"I", "J", "L", "O"}) {
    const std::vector<Cells> all = readAll(PolyominoGeneration::generateAllPossibleConfigurations(shapeNamed(name), empty));
    for (const Cell obstacle : obstacles) {
      // A new board for each obstacle; copies of a board share their tiles, so marking a common
      // one would let the obstacles pile up.
      SetsCreation::Board board = SetsCreation::createNewBoard(6, 6);
      // Tiles are indexed by column first, then by row.
      board.tiles[obstacle.x][static_cast<std::size_t>(obstacle.y)].obstacle = true;
      std::vector<Cells> expected;
      // copy_if keeps the order, so the comparison also shows that an obstacle does not reorder
      // the placements that remain.
      std::copy_if(all.begin(), all.end(), std::back_inserter(expected),
                   [obstacle](const Cells& placement) { return !covers(placement, obstacle); });
      // Guards against an empty check: the obstacle must really cost this shape a placement.
      EXPECT_LT(expected.size(), all.size());
      EXPECT_EQ(readAll(PolyominoGeneration::generateAllPossibleConfigurations(shapeNamed(name), board)), expected)
          << name << " with an obstacle at " << obstacle.x << ", " << obstacle.y;
    }
  }
}

TEST(PolyominoPlacements, ObstaclesSetBetweenReadsAreSeen) {
  const SetsCreation::Board board = SetsCreation::createNewBoard(6, 6);
  const PolyominoGeneration::Placements placements =
      PolyominoGeneration::generateAllPossibleConfigurations(shapeNamed("O"), board);
  // Read in full before the obstacle is set, to serve as the reference for the unobstructed board.
  const std::vector<Cells> all = readAll(placements);

  // This read already stands on the first square when the board changes, so the change falls in
  // the middle of it.
  auto it = placements.begin();
  ASSERT_EQ(*it, all[0]);
  // The board's copy in the range shares its tiles with this one.
  const Cell obstacle{2, 0};
  // The board is const, yet its tile can be marked, since constness does not reach the shared
  // tiles.
  board.tiles[obstacle.x][static_cast<std::size_t>(obstacle.y)].obstacle = true;
  std::vector<Cells> rest;
  for (++it; it != placements.end(); ++it) rest.push_back(*it);
  std::vector<Cells> expected;
  std::copy_if(all.begin() + 1, all.end(), std::back_inserter(expected),
               [obstacle](const Cells& placement) { return !covers(placement, obstacle); });
  EXPECT_EQ(rest, expected);
  // 25 squares, less the one read before the change and the two over (2, 0), those shifted by 1
  // and by 2 columns in the top row.
  EXPECT_EQ(rest.size(), 22u);
}

TEST(PolyominoPlacements, OrientationsThatFitNowhereOrStartOffTheOriginAreShiftedOnly) {
  const SetsCreation::Board board = SetsCreation::createNewBoard(6, 6);
  // Seven rows tall: no place on the board; then a single cell one column off the origin.
  const Polyomino shape = shapeWith({{{0, 0}, {0, 6}}, {{1, 0}}});
  const std::vector<Cells> read = readAll(PolyominoGeneration::generateAllPossibleConfigurations(shape, board));
  // The tall orientation adds nothing. The single cell starts at x = 1 and is never shifted left,
  // so it reaches 5 columns in 6 rows and column 0 stays unused.
  ASSERT_EQ(read.size(), 30u);
  for (std::size_t i = 0; i < read.size(); ++i) {
    // Five placements per row: index 7 gives x = 1 + 2 = 3 and y = 1.
    EXPECT_EQ(read[i], (Cells{{1 + static_cast<int>(i % 5), static_cast<int>(i / 5)}})) << i;
  }
  // A shape with no orientations, or a board with no cells, has no placements.
  EXPECT_TRUE(readAll(PolyominoGeneration::generateAllPossibleConfigurations(Polyomino{}, board)).empty());
  EXPECT_TRUE(readAll(PolyominoGeneration::generateAllPossibleConfigurations(shapeNamed("O"),
                                                                              SetsCreation::createNewBoard(0, 0)))
                  .empty());
}

TEST(PolyominoPlacements, EachReadStartsOverInTheSameOrder) {
  const SetsCreation::Board board = SetsCreation::createNewBoard(6, 6);
  const PolyominoGeneration::Placements placements =
      PolyominoGeneration::generateAllPossibleConfigurations(shapeNamed("J"), board);
  // Taken before the two full reads, so that a position kept in the range instead of in the
  // iterator would show.
  auto early = placements.begin();
  ++early;
  const std::vector<Cells> first = readAll(placements);
  const std::vector<Cells> second = readAll(placements);
  EXPECT_EQ(first.size(), 80u);
  EXPECT_EQ(first, second);
  // A read left half-way goes on where it stopped, whatever other reads did meanwhile.
  EXPECT_EQ(*early, first[1]);
}

TEST(PolyominoPlacements, PackingMatrixHasOneRowPerPlacementOfEachPiece) {
  const std::vector<Polyomino>& shapes = tetrominoShapes();
  const std::vector<const Polyomino*> pieces = PolyominoGeneration::createPieceList(shapes);
  const std::vector<std::string> names{"I", "I", "J", "J", "L", "L", "O", "O", "O"};
  ASSERT_EQ(pieces.size(), names.size());
  for (std::size_t p = 0; p < pieces.size(); ++p) EXPECT_EQ(pieces[p]->name, names[p]) << p;
  // Compares pointers, not cells: the list repeats the address of one shape, so the shapes must
  // outlive it.
  EXPECT_EQ(pieces[0], pieces[1]);  // copies are the same shape
  EXPECT_EQ(pieces[6], pieces[8]);

  const SetsCreation::Board board = SetsCreation::createNewBoard(6, 6);
  const std::vector<std::vector<int>> matrix = PolyominoGeneration::createPackingMatrix(pieces, board);
  ASSERT_EQ(matrix.size(), 467u);
  // Runs on across the pieces, so the rows must be grouped by piece in list order, and copies of a
  // shape get rows of their own.
  std::size_t row = 0;
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    for (const Cells& placement : PolyominoGeneration::generateAllPossibleConfigurations(*pieces[p], board)) {
      // Nine piece columns followed by 36 cell columns.
      std::vector<int> expected(45, 0);
      expected[p] = 1;
      // Cells are numbered row by row after the piece columns: (2, 1) sets column 9 + 6 + 2 = 17.
      for (const Cell& cell : placement) expected[static_cast<std::size_t>(9 + cell.y * 6 + cell.x)] = 1;
      ASSERT_LT(row, matrix.size());
      EXPECT_EQ(matrix[row], expected) << "row " << row;
      ++row;
    }
  }
  EXPECT_EQ(row, matrix.size());
}

}  // namespace
}  // namespace polyomino_test
