#include "puzzles/place/tetromino_board.h"

#include <algorithm>
#include <bit>
#include <functional>

#include "room/seeded_draws.h"

using engine::Vector2Int;

namespace {

struct BaseShape {
  Tetromino::Cells cells;
  int weight;
};

// The seven shapes in kind order, the anchor first.
constexpr BaseShape kBaseShapes[TetrominoBoard::TETRO_VARIANTS_COUNT] = {
    {{{{0, 0}, {1, 0}, {2, 0}, {3, 0}}}, 1},
    {{{{0, 0}, {1, 0}, {1, -1}, {1, -2}}}, 2},
    {{{{0, 0}, {-1, 0}, {-1, -1}, {-1, -2}}}, 2},
    {{{{0, 0}, {1, 0}, {0, -1}, {1, -1}}}, 1},
    {{{{0, 0}, {1, 0}, {1, -1}, {2, -1}}}, 3},
    {{{{0, 0}, {1, 0}, {2, 0}, {1, 1}}}, 3},
    {{{{0, 0}, {-1, 0}, {-1, -1}, {-2, -1}}}, 3},
};

bool turnFits(const TetrominoGrid& grid, const Tetromino::Cells& cells, int row, int column) {
  for (const Vector2Int& cell : cells) {
    if (!grid.free(row + cell.y, column + cell.x)) return false;
  }
  return true;
}

// The generator's board: the cells with a border of three around them (no piece reaches further
// from its anchor), so a piece's four cells are read without bounds checks and the four turns at
// an anchor are tested without a branch per cell. The border blocks a piece but counts as free
// around a dead end, as off the board does.
class GeneratorBoard {
 public:
  static constexpr std::uint8_t FREE = 0;
  static constexpr std::uint8_t COVERED = 1;
  static constexpr std::uint8_t OFF = 2;

  GeneratorBoard(int boardWidth, int boardHeight)
      : width(std::max(boardWidth, 0)),
        height(std::max(boardHeight, 0)),
        stride(width + 2 * BORDER),
        cells(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height + 2 * BORDER), OFF) {
    const auto& pieces = TetrominoBoard::baseTetrominoes();
    for (std::size_t kind = 0; kind < pieces.size(); ++kind) {
      weights[kind] = pieces[kind].weight;
      for (std::size_t turn = 0; turn < 4; ++turn) {
        for (std::size_t c = 0; c < 4; ++c) {
          const Vector2Int cell = pieces[kind].rotatedCoordinates[turn][c];
          offsets[kind][turn][c] = cell.y * stride + cell.x;
        }
      }
    }
    placed.reserve(2 * TetrominoBoard::TETRO_VARIANTS_COUNT);
    clear();
  }

  int width;
  int height;
  // The (kind, turn) pairs placed in this attempt; kept between calls, as the cells are, so that
  // a call allocates nothing until it yields.
  std::vector<int> placed;

  // Every board cell free again.
  void clear() {
    for (int row = 0; row < height; ++row) std::fill_n(cells.begin() + index(row, 0), width, FREE);
  }
  bool free(int row, int column) const { return cells[static_cast<std::size_t>(index(row, column))] == FREE; }
  // Bit t set when turn t of the piece fits with its anchor at `at`.
  unsigned fittingTurns(int kind, int at) const {
    unsigned fitting = 0;
    for (std::size_t turn = 0; turn < 4; ++turn) {
      const auto& offset = offsets[static_cast<std::size_t>(kind)][turn];
      const unsigned taken = cells[static_cast<std::size_t>(at + offset[0])] | cells[static_cast<std::size_t>(at + offset[1])] |
                             cells[static_cast<std::size_t>(at + offset[2])] | cells[static_cast<std::size_t>(at + offset[3])];
      fitting |= static_cast<unsigned>(taken == FREE) << turn;
    }
    return fitting;
  }
  void cover(int kind, int turn, int at) {
    for (int offset : offsets[static_cast<std::size_t>(kind)][static_cast<std::size_t>(turn)]) {
      cells[static_cast<std::size_t>(at + offset)] = COVERED;
    }
  }
  // The covered cells with exactly one covered orthogonal neighbour.
  int deadEnds() const {
    int count = 0;
    for (int row = 0; row < height; ++row) {
      for (int at = index(row, 0), end = at + width; at < end; ++at) {
        const int around = covered(at - stride) + covered(at + stride) + covered(at - 1) + covered(at + 1);
        count += covered(at) & static_cast<int>(around == 1);
      }
    }
    return count;
  }
  int index(int row, int column) const { return (row + BORDER) * stride + column + BORDER; }
  int weight(int kind) const { return weights[static_cast<std::size_t>(kind)]; }
  // Bit k set when kind k is still acceptable: its weight within what is left of the budget, and
  // used fewer than twice.
  unsigned acceptableKinds(int budgetLeft, const std::array<int, TetrominoBoard::TETRO_VARIANTS_COUNT>& uses) const {
    unsigned acceptable = 0;
    for (std::size_t kind = 0; kind < uses.size(); ++kind) {
      const bool ok = weights[kind] <= budgetLeft && uses[kind] < TetrominoBoard::MAX_KIND_USES;
      acceptable |= static_cast<unsigned>(ok) << kind;
    }
    return acceptable;
  }

 private:
  static constexpr int BORDER = 3;

  int covered(int at) const { return static_cast<int>(cells[static_cast<std::size_t>(at)] == COVERED); }

  int stride;
  std::vector<std::uint8_t> cells;
  std::array<std::array<std::array<int, 4>, 4>, TetrominoBoard::TETRO_VARIANTS_COUNT> offsets{};  // flat, per kind and turn
  std::array<int, TetrominoBoard::TETRO_VARIANTS_COUNT> weights{};
};

// One generator call on `board` (left as the last attempt covered it): see levelGenerator.
// `randomRange` is the room's binding or, where the seeded source itself is at hand, a direct
// draw from it: the same values in the same order, without a call through the binding per draw.
template <class Draw>
std::optional<std::vector<int>> generateLevel(const Draw& randomRange, GeneratorBoard& board, int difficulty,
                                              int* attempts) {
  const TetrominoDifficulty target = TetrominoBoard::parameters(difficulty);
  const int width = board.width;
  const int height = board.height;
  std::vector<int>& placed = board.placed;
  for (int a = 0;; ++a) {
    if (attempts) *attempts = a + 1;
    board.clear();
    placed.clear();
    std::array<int, TetrominoBoard::TETRO_VARIANTS_COUNT> uses{};
    int n = target.pieces;
    int w = target.budget;
    unsigned acceptable = board.acceptableKinds(w, uses);
    // The steps ran out (s = 99) with pieces and budget left: the dead ends then count as none.
    // A 100th step that places the last piece is counted as it is.
    bool stepsRanOut = false;
    for (int s = 0;; ++s) {
      int row = 0;
      int column = 0;
      for (int anchorDraws = 1;; ++anchorDraws) {
        row = randomRange(0, height);
        column = randomRange(0, width);
        // The 100th pair ends the whole call, even on a free cell.
        if (anchorDraws == TetrominoBoard::STEP_DRAW_LIMIT) return std::nullopt;
        if (row >= 0 && row < height && column >= 0 && column < width && board.free(row, column)) break;
      }
      int kind = -1;
      for (int kindDraws = 1;; ++kindDraws) {
        const int k = randomRange(0, TetrominoBoard::TETRO_VARIANTS_COUNT);
        // The 100th kind ends the attempt's steps whatever it was; this step is not counted.
        if (kindDraws == TetrominoBoard::STEP_DRAW_LIMIT) break;
        if (acceptable >> k & 1u) {
          kind = k;
          break;
        }
      }
      if (kind < 0) break;
      // The turn order: four draws, each taking out the element at the drawn place of what is
      // left of (0, 1, 2, 3); the last, over one element, still draws. Both lists are held four
      // bits an element, the first element lowest.
      unsigned left = 0x3210;
      unsigned order = 0;
      for (unsigned taken = 0; taken < 4; ++taken) {
        const int at = randomRange(0, static_cast<int>(4 - taken));
        const unsigned shift = 4u * static_cast<unsigned>(at);
        order |= (left >> shift & 0xFu) << (4u * taken);
        left = (left & ((1u << shift) - 1u)) | (left >> (shift + 4u) << shift);
      }
      // The first turn of the order that fits is placed; none fitting places nothing.
      const int anchor = board.index(row, column);
      const unsigned fitting = board.fittingTurns(kind, anchor);
      unsigned fittingInOrder = 0;
      for (unsigned p = 0; p < 4; ++p) fittingInOrder |= (fitting >> (order >> (4u * p) & 0xFu) & 1u) << p;
      if (fittingInOrder != 0) {
        const int turn = static_cast<int>(order >> (4u * static_cast<unsigned>(std::countr_zero(fittingInOrder))) & 0xFu);
        placed.push_back(kind);
        placed.push_back(turn);
        ++uses[static_cast<std::size_t>(kind)];
        w -= board.weight(kind);
        n -= 1;
        acceptable = board.acceptableKinds(w, uses);
        board.cover(kind, turn, anchor);
      }
      if (n < 1 || w < 1) break;
      if (s == TetrominoBoard::MAX_STEPS - 1) {
        stepsRanOut = true;
        break;
      }
    }
    const int deadEnds = stepsRanOut ? 0 : board.deadEnds();
    const bool lastAttempt = a > TetrominoBoard::MAX_ATTEMPTS - 2;
    if (n >= 1 && w >= 1 && !lastAttempt && deadEnds != target.deadEnds) continue;
    if (n > 0 || w > 0 || lastAttempt || deadEnds != target.deadEnds) return std::nullopt;
    std::vector<int> level = placed;
    for (int row = 0; row < height; ++row) {
      for (int column = 0; column < width; ++column) {
        if (!board.free(row, column)) continue;
        level.push_back(-1);
        level.push_back(row * width + column);
      }
    }
    return level;
  }
}

}  // namespace

TetrominoGrid::TetrominoGrid(int gridWidth, int gridHeight)
    : width(gridWidth), height(gridHeight), cells(static_cast<std::size_t>(std::max(gridWidth * gridHeight, 0)), 0) {}

int TetrominoGrid::deadEnds() const {
  int count = 0;
  for (int i = 0; i < height; ++i) {
    for (int j = 0; j < width; ++j) {
      if (covered(i, j) && TetrominoBoard::oneWayOut(*this, i, j)) ++count;
    }
  }
  return count;
}

const std::array<Tetromino, TetrominoBoard::TETRO_VARIANTS_COUNT>& TetrominoBoard::baseTetrominoes() {
  static const std::array<Tetromino, TETRO_VARIANTS_COUNT> pieces = [] {
    std::array<Tetromino, TETRO_VARIANTS_COUNT> made;
    for (int kind = 0; kind < TETRO_VARIANTS_COUNT; ++kind) {
      Tetromino& piece = made[static_cast<std::size_t>(kind)];
      piece.coordinates = kBaseShapes[kind].cells;
      piece.weight = kBaseShapes[kind].weight;
      for (int turn = 0; turn < 4; ++turn) {
        for (std::size_t c = 0; c < 4; ++c) {
          piece.rotatedCoordinates[static_cast<std::size_t>(turn)][c] = quarterTurn(piece.coordinates[c], turn);
        }
      }
    }
    return made;
  }();
  return pieces;
}

TetrominoDifficulty TetrominoBoard::parameters(int difficulty) {
  switch (difficulty) {
    case 4: return {5, 8, 2};
    case 5: return {6, 12, 1};
    case 6: return {5, 11, 0};
    case 7: return {7, 12, 1};
    case 8: return {7, 15, 0};
    default: return {};
  }
}

bool TetrominoBoard::fits(int width, int height, int difficulty) {
  if (width < 1 || height < 1) return false;
  return static_cast<long long>(width) * height >= 4LL * parameters(difficulty).pieces;
}

bool TetrominoBoard::oneWayOut(const TetrominoGrid& grid, int i, int j) {
  int covered = 0;
  const int around[4][2] = {{i - 1, j}, {i + 1, j}, {i, j - 1}, {i, j + 1}};
  for (const auto& cell : around) {
    if (grid.onGrid(cell[0], cell[1]) && grid.covered(cell[0], cell[1])) ++covered;
  }
  return covered == 1;
}

bool TetrominoBoard::containsSameCoordinates(const std::vector<Vector2Int>& occupiedCoordinates,
                                             Vector2Int newCoordinate) {
  return std::find(occupiedCoordinates.begin(), occupiedCoordinates.end(), newCoordinate) !=
         occupiedCoordinates.end();
}

std::optional<std::vector<int>> TetrominoBoard::levelGenerator(const ScriptableInitInfo& info, int width, int height,
                                                               int difficulty, int* attempts) {
  GeneratorBoard board(width, height);
  return generateLevel(info.randomRange, board, difficulty, attempts);
}

namespace {

// The set-up's loop over one board with `draw` as the generator's source.
template <class Draw>
void generateUntilALevel(const Draw& draw, int width, int height, int difficulty, TetrominoBoard::Generation& generation) {
  // One board for all the calls: a call clears what the last one left.
  GeneratorBoard board(width, height);
  while (!generation.tetrominoSet && generation.calls < TetrominoBoard::MAX_CALLS) {
    ++generation.calls;
    int attempts = 0;
    generation.tetrominoSet = generateLevel(draw, board, difficulty, &attempts);
    generation.attempts += attempts;
  }
}

}  // namespace

TetrominoBoard::Generation TetrominoBoard::generate(const ScriptableInitInfo& info, int width, int height,
                                                    int difficulty) {
  Generation generation;
  if (!fits(width, height, difficulty)) return generation;
  // A hard level takes over a million draws: a call through the binding for each would cost
  // more than the draws and the rest of the generator together.
  if (CorvelUtils::Srand* source = SeededDraws::sourceOf(info.randomRange)) {
    const auto draw = [source](int min, int max) { return CorvelUtils::Srand::next(*source, min, max); };
    generateUntilALevel(draw, width, height, difficulty, generation);
  } else {
    generateUntilALevel(info.randomRange, width, height, difficulty, generation);
  }
  return generation;
}

std::optional<std::vector<int>> TetrominoBoard::solve(const std::vector<int>& level, int width, int height) {
  if (width < 1 || height < 1 || level.size() % 2 != 0) return std::nullopt;
  TetrominoGrid grid(width, height);
  struct Piece {
    const Tetromino::Cells* cells;
    Vector2Int lead;  // the cell that comes first in row-major order
  };
  std::vector<Piece> pieces;
  const auto& base = baseTetrominoes();
  for (std::size_t p = 0; p < level.size(); p += 2) {
    const int a = level[p];
    const int b = level[p + 1];
    if (a == -1) {
      if (b < 0 || b >= width * height || grid.cells[static_cast<std::size_t>(b)]) return std::nullopt;
      grid.cells[static_cast<std::size_t>(b)] = 1;
      continue;
    }
    if (a < 0 || a >= TETRO_VARIANTS_COUNT || b < 0 || b > 3) return std::nullopt;
    const Tetromino::Cells& cells = base[static_cast<std::size_t>(a)].rotatedCoordinates[static_cast<std::size_t>(b)];
    Vector2Int lead = cells[0];
    for (const Vector2Int& cell : cells) {
      if (cell.y < lead.y || (cell.y == lead.y && cell.x < lead.x)) lead = cell;
    }
    pieces.push_back({&cells, lead});
  }

  std::vector<int> anchors(pieces.size(), -1);
  // The first free cell, row-major, must be some unused piece's lead cell: try them in level
  // order, a piece of the same shape as one already tried here only once.
  const std::function<bool(std::size_t)> pack = [&](std::size_t from) -> bool {
    const auto firstFree = std::find(grid.cells.begin() + static_cast<std::ptrdiff_t>(from), grid.cells.end(), 0);
    const bool piecesLeft = std::find(anchors.begin(), anchors.end(), -1) != anchors.end();
    if (firstFree == grid.cells.end() || !piecesLeft) return firstFree == grid.cells.end() && !piecesLeft;
    const int cell = static_cast<int>(firstFree - grid.cells.begin());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if (anchors[i] != -1) continue;
      bool tried = false;
      for (std::size_t j = 0; j < i && !tried; ++j) tried = anchors[j] == -1 && pieces[j].cells == pieces[i].cells;
      if (tried) continue;
      const int row = cell / width - pieces[i].lead.y;
      const int column = cell % width - pieces[i].lead.x;
      if (!turnFits(grid, *pieces[i].cells, row, column)) continue;
      const auto mark = [&](std::uint8_t value) {
        for (const Vector2Int& c : *pieces[i].cells) {
          grid.cells[static_cast<std::size_t>((row + c.y) * width + column + c.x)] = value;
        }
      };
      mark(1);
      anchors[i] = row * width + column;
      if (pack(static_cast<std::size_t>(cell))) return true;
      anchors[i] = -1;
      mark(0);
    }
    return false;
  };
  if (!pack(0)) return std::nullopt;
  return anchors;
}
