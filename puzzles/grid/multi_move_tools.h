#pragma once
// Offline tools that make tilt boards in the built-in table's format: a level generator that
// places walls and tokens at random and moves the tokens by a random walk of tilts, whose end
// cells become the goals; a curator that searches a generated board for short solutions; and a
// test bench that makes two-token boards by a random walk with coverage and path-length tests.
// The game never calls them (its boards come from the table); they draw every number from the
// RandomRange they are given, in a fixed order, so one seed always gives the same boards.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/vector2int.h"
#include "puzzles/grid/multi_move_board.h"
#include "room/srand.h"

enum class GridCell : std::uint8_t { Empty = 0, Wall = 1, Target = 2, Token = 3, TokenAndTarget = 4 };

// A board of GridCells indexed [column, row].
class GridBoard {
 public:
  GridBoard(int width = MultiMoveBoard::SIDE, int height = MultiMoveBoard::SIDE)
      : width_(width), height_(height), cells_(static_cast<std::size_t>(width * height), GridCell::Empty) {}
  int width() const { return width_; }
  int height() const { return height_; }
  GridCell& at(int column, int row) { return cells_[static_cast<std::size_t>(column * height_ + row)]; }
  GridCell at(int column, int row) const { return cells_[static_cast<std::size_t>(column * height_ + row)]; }
  bool onBoard(int column, int row) const { return column >= 0 && column < width_ && row >= 0 && row < height_; }
  bool operator==(const GridBoard&) const = default;

 private:
  int width_;
  int height_;
  std::vector<GridCell> cells_;
};

// The result of the level generator.
struct Solution {
  std::vector<int> walls;    // in the order they were placed
  std::vector<int> tokens;   // the token start cells
  std::vector<int> targets;  // the cells the walk ends on, column by column
  std::vector<MoveTokenDirection> moves;
  int collisions = 0;        // tokens that slid and stopped behind a token not directly ahead
  int groupMoves = 0;        // tokens that slid with a token directly ahead
  int blocked = 0;           // tilts in which a wall or the edge held at least one token
  int allBlockedButOne = 0;  // tilts in which that held every token but one
  int blockedByTokens = 0;   // tokens held because tokens filled their way to the wall or edge
  int solutionHash = 0;      // of the final board, every token cell marked TokenAndTarget

  // {walls, tokens followed by targets}: a board of the table.
  MultiMoveSet data() const;
};

// A node of the curator's search tree. The search fills the counts; its answer does not use them.
// Children are held by pointer: the search queues them while their siblings are still added, and a
// container of the node's own incomplete type is not portable.
struct CuratorNode {
  std::vector<std::unique_ptr<CuratorNode>> children;
  float branching = 0.0f;
  int solutionPaths = 0;
  int hashBlockedPaths = 0;
};

namespace MultiMoveTools {

inline constexpr int CURATOR_MAX_EXPLORE_DEPTH = 8;
inline constexpr int CURATOR_REJECT_EARLY_SOLUTION_DEPTH = 5;
inline constexpr float CURATOR_BRANCHING_REPETITIVE_NODE_FACTOR = 0.7f;
inline constexpr int MIN_PATH_LENGTH = 6;
// The test bench's bounds: a board's pairs of token cells all within this many tilts, and its
// attempts.
inline constexpr int MAX_PATH_LENGTH = 10;
inline constexpr int TEST_ATTEMPTS = 9999;

// The cell number (row * 6 + column) of a board position.
int cellNumber(engine::Vector2Int columnRow);

std::int32_t hash(const GridBoard& grid);
void copy(const GridBoard& orig, GridBoard& target);
// No cell holds a token off a target.
bool solved(const GridBoard& grid);
MoveTokenDirection oppositeDirection(MoveTokenDirection direction);

// One tilt on the board; true when a token moved. The lists get the moved tokens' cells (cleared
// first), the counters this tilt's counts.
bool move(MoveTokenDirection direction, GridBoard& grid, std::vector<engine::Vector2Int>& newPositions,
          std::vector<engine::Vector2Int>& oldPositions, int& collisions, int& groupMoves, int& blocked,
          int& blockedByTokens);

// One attempt at a board of `tokensNum` tokens and a walk of up to `uniqueMoves` tilts; none when
// a token finds no room or the walk gets stuck.
std::optional<Solution> levelGenerator(const RandomRange& randomRange, int uniqueMoves, int tokensNum);
// A two-token board: `levelGenerator` with 7 to 11 tilts, repeated until it gives one.
Solution generate(const RandomRange& randomRange);
// True when no sequence of tilts within the explored depth reaches the solution's final board.
// `root` gets the search tree.
bool curator(const Solution& solution, CuratorNode& root);
bool curator(const Solution& solution);
// The test bench: the first accepted two-token board of up to 9,999 attempts, none without one.
std::optional<MultiMoveSet> test(const RandomRange& randomRange);

}  // namespace MultiMoveTools
