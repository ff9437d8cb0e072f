// The packing bench's run: the tetrominoes and the piece list, the exact-cover rows of every
// placement, and every cover written to the engine log as the solver finds it.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/log.h"
#include "puzzles/place/exact_cover.h"
#include "puzzles/place/polyomino.h"

ENGINE_DEFINE_COMPONENT(PolyominoGeneration)

namespace {

constexpr int kBoardWidth = 6;
constexpr int kBoardHeight = 6;

// Writes `prefix` and the number as one log line, without building a string on the heap.
void logNumber(std::string_view prefix, long long value) {
  // The copy is unchecked, so the prefix must leave room for the number: a long long takes up to
  // 20 characters, which allows a prefix of 44.
  char line[64];
  char* end = std::copy(prefix.begin(), prefix.end(), line);
  end = std::to_chars(end, line + sizeof line, value).ptr;
  engine::log(std::string_view(line, static_cast<std::size_t>(end - line)));
}

}  // namespace

// The order is fixed, because createPieceList picks its shapes by index.
std::vector<PolyominoGeneration::Polyomino> PolyominoGeneration::createTetrominoes() {
  return {
      createNewPolyomino("I", {{0, 0}, {0, 1}, {0, 2}, {0, 3}}),
      createNewPolyomino("J", {{1, 0}, {1, 1}, {0, 2}, {1, 2}}),
      createNewPolyomino("L", {{0, 0}, {0, 1}, {0, 2}, {1, 2}}),
      createNewPolyomino("O", {{0, 0}, {1, 0}, {0, 1}, {1, 1}}),
      createNewPolyomino("S", {{0, 0}, {0, 1}, {1, 1}, {1, 2}}),
      createNewPolyomino("T", {{0, 0}, {0, 1}, {1, 1}, {0, 2}}),
      createNewPolyomino("Z", {{1, 0}, {0, 1}, {1, 1}, {0, 2}}),
  };
}

std::vector<const PolyominoGeneration::Polyomino*> PolyominoGeneration::createPieceList(
    const std::vector<Polyomino>& tetrominoes) {
  const Polyomino& i = tetrominoes.at(0);
  const Polyomino& j = tetrominoes.at(1);
  const Polyomino& l = tetrominoes.at(2);
  const Polyomino& o = tetrominoes.at(3);
  // The entries point into the caller's vector, which must neither go away nor reallocate while
  // they are used. Nine pieces of four cells fill exactly 36 cells. Equal pieces still get
  // separate columns, so each tiling comes up once per exchange of equal pieces: 2 x 2 x 2 x 6 =
  // 48 covers.
  return {&i, &i, &j, &j, &l, &l, &o, &o, &o};
}

std::vector<std::vector<int>> PolyominoGeneration::createPackingMatrix(const std::vector<const Polyomino*>& pieces,
                                                                       const SetsCreation::Board& board) {
  const int pieceCount = static_cast<int>(pieces.size());
  const std::size_t columnCount = pieces.size() + static_cast<std::size_t>(board.width) * static_cast<std::size_t>(board.height);
  std::vector<std::vector<int>> rows;
  for (int p = 0; p < pieceCount; ++p) {
    for (const Cells& placement : generateAllPossibleConfigurations(*pieces[static_cast<std::size_t>(p)], board)) {
      std::vector<int>& row = rows.emplace_back(columnCount, 0);
      row[static_cast<std::size_t>(p)] = 1;
      // Cell columns follow the piece columns: with 9 pieces and width 6, cell (2, 1) is column 9
      // + 6 + 2 = 17.
      for (const Cell& cell : placement) row[static_cast<std::size_t>(pieceCount + cell.y * board.width + cell.x)] = 1;
    }
  }
  return rows;
}

void PolyominoGeneration::start() {
  // The member is filled before the piece list is made, so the pointers refer to shapes that
  // outlast this call.
  tetrominoes = createTetrominoes();
  const std::vector<const Polyomino*> pieces = createPieceList(tetrominoes);
  const SetsCreation::Board board = SetsCreation::createNewBoard(kBoardWidth, kBoardHeight);
  logNumber("", static_cast<long long>(pieces.size()) + board.width * board.height);

  ExactCover solver = ExactCover::fromMatrix(createPackingMatrix(pieces, board));
  long long count = 0;
  // Each cover is logged before next() is called again, because the span it returns views a buffer
  // the solver reuses.
  while (const auto cover = solver.next()) {
    logNumber("Solution: ", ++count);
    for (const int row : *cover) logNumber("", row);
  }
}
