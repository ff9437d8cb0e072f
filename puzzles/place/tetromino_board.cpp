#include "puzzles/place/tetromino_board.h"

#include <algorithm>
#include <functional>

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
  const RandomRange& randomRange = info.randomRange;
  const TetrominoDifficulty target = parameters(difficulty);
  const auto& pieces = baseTetrominoes();
  // The grid marks the cells of the pieces placed in this attempt, so one look-up tells a free
  // cell (containsSameCoordinates over the placed cells gives the same answer, slower).
  TetrominoGrid grid(width, height);
  std::vector<int> placed;  // (kind, turn) pairs
  for (int a = 0;; ++a) {
    if (attempts) *attempts = a + 1;
    std::fill(grid.cells.begin(), grid.cells.end(), 0);
    placed.clear();
    std::array<int, TETRO_VARIANTS_COUNT> uses{};
    int n = target.pieces;
    int w = target.budget;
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
        if (anchorDraws == STEP_DRAW_LIMIT) return std::nullopt;
        if (grid.free(row, column)) break;
      }
      int kind = -1;
      for (int kindDraws = 1;; ++kindDraws) {
        const int k = randomRange(0, TETRO_VARIANTS_COUNT);
        // The 100th kind ends the attempt's steps whatever it was; this step is not counted.
        if (kindDraws == STEP_DRAW_LIMIT) break;
        if (pieces[static_cast<std::size_t>(k)].weight <= w && uses[static_cast<std::size_t>(k)] < MAX_KIND_USES) {
          kind = k;
          break;
        }
      }
      if (kind < 0) break;
      // The turn order: four draws, each taking out the element at the drawn place of what is
      // left of (0, 1, 2, 3); the last, over one element, still draws.
      std::array<int, 4> left{0, 1, 2, 3};
      std::array<int, 4> order{};
      for (int taken = 0; taken < 4; ++taken) {
        const int at = randomRange(0, 4 - taken);
        order[static_cast<std::size_t>(taken)] = left[static_cast<std::size_t>(at)];
        std::copy(left.begin() + at + 1, left.begin() + (4 - taken), left.begin() + at);
      }
      const Tetromino& piece = pieces[static_cast<std::size_t>(kind)];
      for (int turn : order) {
        const Tetromino::Cells& cells = piece.rotatedCoordinates[static_cast<std::size_t>(turn)];
        if (!turnFits(grid, cells, row, column)) continue;
        placed.push_back(kind);
        placed.push_back(turn);
        ++uses[static_cast<std::size_t>(kind)];
        w -= piece.weight;
        n -= 1;
        for (const Vector2Int& cell : cells) {
          grid.cells[static_cast<std::size_t>((row + cell.y) * width + column + cell.x)] = 1;
        }
        break;
      }
      if (n < 1 || w < 1) break;
      if (s == MAX_STEPS - 1) {
        stepsRanOut = true;
        break;
      }
    }
    const int deadEnds = stepsRanOut ? 0 : grid.deadEnds();
    const bool lastAttempt = a > MAX_ATTEMPTS - 2;
    if (n >= 1 && w >= 1 && !lastAttempt && deadEnds != target.deadEnds) continue;
    if (n > 0 || w > 0 || lastAttempt || deadEnds != target.deadEnds) return std::nullopt;
    std::vector<int> level = placed;
    for (int row = 0; row < height; ++row) {
      for (int column = 0; column < width; ++column) {
        if (grid.covered(row, column)) continue;
        level.push_back(-1);
        level.push_back(row * width + column);
      }
    }
    return level;
  }
}

TetrominoBoard::Generation TetrominoBoard::generate(const ScriptableInitInfo& info, int width, int height,
                                                    int difficulty) {
  Generation generation;
  if (!fits(width, height, difficulty)) return generation;
  while (!generation.tetrominoSet && generation.calls < MAX_CALLS) {
    ++generation.calls;
    int attempts = 0;
    generation.tetrominoSet = levelGenerator(info, width, height, difficulty, &attempts);
    generation.attempts += attempts;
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
