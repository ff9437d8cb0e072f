#pragma once
// The rules of the tetromino packing puzzle, apart from its scene objects: the seven pieces with
// their weights and quarter turns, the difficulty table, the level generator that packs pieces
// into the empty board from the room's seeded draws, the set-up's loop that calls it until it
// yields, and a packing of a level's free cells by its pieces (what tests and a bot play).
//
// Both players build the same level from one seed: every draw below is in a fixed order, and one
// draw more or less moves every later draw of the room.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/vector2int.h"
#include "engine/object/object.h"
#include "room/scriptable_init_info.h"

namespace engine {
class GameObject;
}
namespace CorvelTween {
struct TweenPos;
struct TweenScale;
}  // namespace CorvelTween

// One piece: a base piece (its shape and weight) or a piece in play (a base piece's turns, its
// turn and its object). In a pair (x, y), x is a column offset and y a row offset from the anchor.
struct Tetromino {
  using Cells = std::array<engine::Vector2Int, 4>;

  Cells coordinates{};                        // base pieces only; the anchor (0, 0) first
  std::array<Cells, 4> rotatedCoordinates{};  // turned by 0, 1, 2 and 3 quarter turns
  int currentRotation = 0;
  engine::Ref<engine::GameObject> gameObject;  // pieces in play only
  bool assigned = false;                       // stands on the board (the play)
  std::array<int, 4> placeIndexes{};           // the cells of the play's last placement test
  int weight = 0;                              // base pieces only
  std::shared_ptr<CorvelTween::TweenPos> posTween;  // the play's running animations
  std::shared_ptr<CorvelTween::TweenScale> scaTween;
};

struct TetrominoDifficulty {
  int pieces = 0;
  int budget = 0;    // the pieces' weights add up to exactly this
  int deadEnds = 0;  // covered cells with exactly one covered neighbour
};

// The generator's grid: `height` rows of `width` cells, each free or covered.
struct TetrominoGrid {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> cells;  // row * width + column; 1: covered

  TetrominoGrid(int width, int height);
  bool onGrid(int row, int column) const { return row >= 0 && row < height && column >= 0 && column < width; }
  bool covered(int row, int column) const { return cells[static_cast<std::size_t>(row * width + column)] != 0; }
  bool free(int row, int column) const { return onGrid(row, column) && !covered(row, column); }
  // The covered cells with exactly one covered neighbour.
  int deadEnds() const;
};

struct TetrominoBoard {
  static constexpr int TETRO_VARIANTS_COUNT = 7;
  static constexpr int MAX_KIND_USES = 2;
  // Anchor draws (row and column) and kind draws of one step.
  static constexpr int STEP_DRAW_LIMIT = 100;
  static constexpr int MAX_STEPS = 100;
  static constexpr int MAX_ATTEMPTS = 100;
  // The set-up gives up after this many calls: a board of exactly the cells a level needs can
  // take millions. Both players make the same draws, so both stop at the same call.
  static constexpr int MAX_CALLS = 100000;

  // A cell turned by `turns` quarter turns: (x, y), (-y, x), (-x, -y), (y, -x).
  static constexpr engine::Vector2Int quarterTurn(engine::Vector2Int cell, int turns) {
    switch (turns & 3) {
      case 1: return {-cell.y, cell.x};
      case 2: return {-cell.x, -cell.y};
      case 3: return {cell.y, -cell.x};
      default: return cell;
    }
  }
  // The seven base pieces in kind order, with their weights and turns.
  static const std::array<Tetromino, TETRO_VARIANTS_COUNT>& baseTetrominoes();
  // Pieces, budget and dead ends; none of them outside difficulties 4 to 8.
  static TetrominoDifficulty parameters(int difficulty);
  // A level covers four cells per piece: the board must have them, and some cell at all.
  static bool fits(int width, int height, int difficulty);

  // Cell (i, j) (row, column) has exactly one covered orthogonal neighbour on the grid.
  static bool oneWayOut(const TetrominoGrid& grid, int i, int j);
  // The cell is among a placed piece's cells.
  static bool containsSameCoordinates(const std::vector<engine::Vector2Int>& occupiedCoordinates,
                                      engine::Vector2Int newCoordinate);

  // One generator call, every draw through `info.randomRange`: the level (a (kind, turn) pair per
  // piece in placement order, then (-1, cell) for every free cell, row-major), or none. Counts the
  // attempts it ran into `attempts` when given.
  static std::optional<std::vector<int>> levelGenerator(const ScriptableInitInfo& info, int width, int height,
                                                        int difficulty, int* attempts = nullptr);

  struct Generation {
    std::optional<std::vector<int>> tetrominoSet;  // none: the board does not fit, or MAX_CALLS ran out
    int calls = 0;
    int attempts = 0;  // over all calls
  };
  // The set-up's loop: generator calls until one yields, at most MAX_CALLS; none and no draw for a
  // board that does not fit the difficulty. Draws from the seeded source itself when
  // `info.randomRange` is a SeededDraws over it (the values the binding would give).
  static Generation generate(const ScriptableInitInfo& info, int width, int height, int difficulty);

  // A packing of the level's free cells by its pieces in their turns: each piece's anchor cell, in
  // level order; none when the level cannot be packed or is malformed.
  static std::optional<std::vector<int>> solve(const std::vector<int>& level, int width, int height);
};
