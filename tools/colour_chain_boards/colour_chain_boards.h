#pragma once
// The tool that makes the colour-chain board table (data/resources/Puzzles/DotsBoards.json).
// Random boards rarely meet the table's rules and, of those that do, few clear with short
// chains, so each candidate is built backwards: from an empty grid, same-colour chains of two or
// three cells are inserted into the columns (each column filled from the bottom, the gems above
// an inserted cell pushed up) until the grid is full; clearing the chains in the reverse order
// empties it again. A candidate joins a level when it meets the level's rules, equals no board
// already there and the board's own search clears it. Every draw comes from one seeded source,
// so a seed always gives the same table.
#include <filesystem>
#include <ostream>
#include <vector>

#include "puzzles/grid/dots_boards.h"
#include "room/srand.h"

class ColourChainBoardMaker {
 public:
  // The insertions a candidate is built from: pairs across and down, straight triples across and
  // down, and the four bent triples, as cell offsets from the shape's top-left corner.
  static const std::vector<DotsChain>& shapes();

  explicit ColourChainBoardMaker(int seed);

  // One full board. Per insertion: every (shape, corner) that fits the grid as it stands, shapes
  // in the order above and corners in cell order, is listed, one is drawn over the list, then its
  // colour over 1 to 5. A shape fits where each column it touches has room for its cells and its
  // cells lie within the column's new height. When nothing fits the space left, the grid starts
  // over empty.
  DotsBoard candidate();

  // The next `count` boards of the level that meet its rules, are not among `taken` (nor each
  // other) and clear, in the order drawn. `tried` counts the candidates built.
  std::vector<DotsBoard> boards(int level, int count, const std::vector<DotsBoard>& taken);

  int tried = 0;

 private:
  CorvelUtils::Srand srand_;
};

// The boards the table must hold at these places: level 0 boards 0, 1 and 499, then level 1's.
struct GivenDotsBoard {
  int level;
  int place;
  const char* digits;
};
const std::vector<GivenDotsBoard>& givenDotsBoards();

// The whole table from a seed: the given boards at their places and the rest, level 0 first, in
// draw order from one source.
DotsBoards::Table makeColourChainTable(int seed, std::ostream& notes);

// Makes the table and writes it to `out`; 0 on success.
int writeColourChainBoards(int seed, const std::filesystem::path& out, std::ostream& notes);
