/*
 * Makes full boards by running clears backwards: single-colour shapes are pushed one at a time
 * into an empty grid, lifting the gems above them, so taking them out in reverse order empties it
 * again. Candidates drawn this way are kept when they pass the level's tests and repeat no board
 * of that level. The table puts the given boards at their fixed places, fills the rest with made
 * ones and is written as JSON. One random state runs through all levels, so changing the number or
 * order of draws changes the boards that follow.
 */
#include "tools/colour_chain_boards/colour_chain_boards.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace {

constexpr int kChainSide = DotsBoard::SIDE;

// The corner is the origin the shape's offsets are added to, and the shape need not cover it: {0,
// 1}, {1, 1}, {1, 0} leaves it out. The pointer refers to the static list of shapes, which
// outlives the placement.
struct Placement {
  const DotsChain* shape;
  DotsCell corner;
};

// The grid while a candidate is built: columns compacted to the bottom, as after any clear.
struct GrowingGrid {
  DotsBoard board;
  // Gems in each column, counted from the bottom row, which has the highest row index. filled is
  // their sum.
  std::array<int, kChainSide> heights{};
  int filled = 0;

  // The cells added per column are counted first, because how high a cell may lie depends on the
  // column's height after the whole insert. With a side of 5, a column of 2 gems that gains 2
  // reaches height 4, so new cells may use rows 1 to 4; one in row 0 would float above a gap.
  bool fits(const DotsChain& shape, DotsCell corner) const {
    std::array<int, kChainSide> added{};
    for (const DotsCell& offset : shape) {
      const DotsCell cell{corner.row + offset.row, corner.column + offset.column};
      if (cell.row >= kChainSide || cell.column >= kChainSide) return false;
      ++added[static_cast<std::size_t>(cell.column)];
    }
    for (const DotsCell& offset : shape) {
      const auto column = static_cast<std::size_t>(corner.column + offset.column);
      const int height = heights[column] + added[column];
      if (height > kChainSide || corner.row + offset.row < kChainSide - height) return false;
    }
    return true;
  }

  // The shape's cells get the colour; in each column it touches, the other cells of the new
  // height take the column's gems in their order from the bottom.
  void insert(const DotsChain& shape, DotsCell corner, GemColor color) {
    // Relies on fits having accepted the placement: the rows left over in each touched column then
    // match its old gems exactly.
    std::array<std::vector<int>, kChainSide> rows;
    for (const DotsCell& offset : shape) {
      rows[static_cast<std::size_t>(corner.column + offset.column)].push_back(corner.row + offset.row);
    }
    for (int column = 0; column < kChainSide; ++column) {
      const auto c = static_cast<std::size_t>(column);
      if (rows[c].empty()) continue;
      std::vector<GemColor> old;
      // The old gems are copied out before the column is overwritten. With a side of 5, gems A and
      // B in rows 4 and 3 and new cells in rows 3 and 2, A stays in row 4 and B moves up to row 1.
      for (int r = kChainSide - 1; r >= kChainSide - heights[c]; --r) old.push_back(board.cells[static_cast<std::size_t>(r)][c]);
      const int height = heights[c] + static_cast<int>(rows[c].size());
      std::size_t next = 0;
      for (int r = kChainSide - 1; r >= kChainSide - height; --r) {
        const bool inserted = std::find(rows[c].begin(), rows[c].end(), r) != rows[c].end();
        board.cells[static_cast<std::size_t>(r)][c] = inserted ? color : old[next++];
      }
      heights[c] = height;
    }
    filled += static_cast<int>(shape.size());
  }
};

}  // namespace

// Each shape lists its cells as a path of neighbours: two pairs, two straight threes and the four
// bent threes. Their order decides the order of the placements and so which one a given draw
// picks.
const std::vector<DotsChain>& ColourChainBoardMaker::shapes() {
  static const std::vector<DotsChain> all = {
      {{0, 0}, {0, 1}},          {{0, 0}, {1, 0}},          {{0, 0}, {0, 1}, {0, 2}},  {{0, 0}, {1, 0}, {2, 0}},
      {{0, 1}, {0, 0}, {1, 0}},  {{0, 0}, {0, 1}, {1, 1}},  {{0, 0}, {1, 0}, {1, 1}},  {{0, 1}, {1, 1}, {1, 0}},
  };
  return all;
}

ColourChainBoardMaker::ColourChainBoardMaker(int seed) { CorvelUtils::Srand::init(srand_, seed); }

// Every fitting placement of every shape is listed anew before each insert, since the last one
// changed the heights. Each insert takes two draws, the placement and then the colour.
DotsBoard ColourChainBoardMaker::candidate() {
  std::vector<Placement> placements;
  for (;;) {
    GrowingGrid grid;
    while (grid.filled < DotsBoard::CELLS) {
      placements.clear();
      for (const DotsChain& shape : shapes()) {
        for (int k = 0; k < DotsBoard::CELLS; ++k) {
          const DotsCell corner{k / kChainSide, k % kChainSide};
          if (grid.fits(shape, corner)) placements.push_back({&shape, corner});
        }
      }
      // A grid can get stuck before it is full, for instance with one free cell, as the smallest
      // shape needs two. It is then dropped and a new one started, with the random state carrying
      // on from where it was.
      if (placements.empty()) break;
      const Placement& chosen =
          placements[static_cast<std::size_t>(CorvelUtils::Srand::next(srand_, 0, static_cast<int>(placements.size())))];
      const auto color = static_cast<GemColor>(CorvelUtils::Srand::next(srand_, 1, DotsBoard::COLORS + 1));
      grid.insert(*chosen.shape, chosen.corner, color);
    }
    if (grid.filled == DotsBoard::CELLS) return grid.board;
  }
}

// Rejected candidates still count in tried. Solving comes last, so it runs only on boards that
// passed the other tests.
std::vector<DotsBoard> ColourChainBoardMaker::boards(int level, int count, const std::vector<DotsBoard>& taken) {
  std::vector<DotsBoard> made;
  while (static_cast<int>(made.size()) < count) {
    const DotsBoard board = candidate();
    ++tried;
    if (!board.properties(level).empty()) continue;
    if (std::find(taken.begin(), taken.end(), board) != taken.end()) continue;
    if (std::find(made.begin(), made.end(), board) != made.end()) continue;
    if (!board.solve()) continue;
    made.push_back(board);
  }
  return made;
}

// Each entry is level, place and digits. A place indexes the level's list directly and may appear
// once per level, because the number of boards to make is worked out from the number of entries.
const std::vector<GivenDotsBoard>& givenDotsBoards() {
  static const std::vector<GivenDotsBoard> given = {
      {0, 0, "5131151331544245433433222"},   {0, 1, "4233541135441354213522111"},
      {0, 499, "2442122421522345523452211"}, {1, 0, "3515231122514555145515544"},
      {1, 1, "2321343115444252222333222"},   {1, 499, "2313325355453344133422144"},
  };
  return given;
}

DotsBoards::Table makeColourChainTable(int seed, std::ostream& notes) {
  ColourChainBoardMaker maker(seed);
  DotsBoards::Table table;
  for (int level = 0; level < DotsBoards::LEVEL_COUNT; ++level) {
    // Starts empty for each level, so boards are kept distinct within a level but not between
    // levels.
    std::vector<DotsBoard> taken;
    std::vector<bool> givenAt(DotsBoards::BOARDS_PER_LEVEL, false);
    std::vector<DotsBoard>& boards = table.emplace_back(DotsBoards::BOARDS_PER_LEVEL);
    for (const GivenDotsBoard& given : givenDotsBoards()) {
      if (given.level != level) continue;
      boards[static_cast<std::size_t>(given.place)] = *DotsBoard::fromDigits(given.digits);
      givenAt[static_cast<std::size_t>(given.place)] = true;
      taken.push_back(boards[static_cast<std::size_t>(given.place)]);
    }
    const int before = maker.tried;
    const std::vector<DotsBoard> made =
        maker.boards(level, DotsBoards::BOARDS_PER_LEVEL - static_cast<int>(taken.size()), taken);
    std::size_t next = 0;
    // Made boards fill the free places in order: level 0 has 0, 1 and 499 given, so its first made
    // board goes to place 2.
    for (std::size_t place = 0; place < boards.size(); ++place) {
      if (!givenAt[place]) boards[place] = made[next++];
    }
    notes << "level " << level << ": " << made.size() << " boards from " << maker.tried - before << " candidates\n";
  }
  return table;
}

// The whole table is made before the output file is opened. Returns 0 on success and 1 when
// writing fails.
int writeColourChainBoards(int seed, const std::filesystem::path& out, std::ostream& notes) {
  const DotsBoards::Table table = makeColourChainTable(seed, notes);
  if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path());
  std::ofstream file(out);
  file << DotsBoards::toJson(table, seed).dump(1) << "\n";
  if (!file) {
    notes << out.string() << ": cannot be written\n";
    return 1;
  }
  notes << out.string() << "\n";
  return 0;
}
