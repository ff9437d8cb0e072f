/*
 * Tilt boards are made along two separate routes that share only small helpers. On the first,
 * levelGenerator scatters walls and tokens over a GridBoard, walks the tokens with move and marks
 * the cells they end on as targets; curator then rebuilds that board from the Solution and
 * searches it breadth first with the same move, comparing boards by hash. On the second, test
 * repeats benchAttempt, which walks two tokens over a plain array, measures the walk and hands the
 * result to benchPathCheck. Nothing is kept between calls except the state of the caller's
 * RandomRange, so adding, dropping or reordering a draw changes the boards that follow.
 */
#include "puzzles/grid/multi_move_tools.h"

#include <algorithm>
#include <array>
#include <map>
#include <queue>
#include <set>
#include <utility>

using engine::Vector2Int;

namespace {

// The order in which both breadth-first searches queue their tilts. In levelGenerator it only
// lists the four neighbours, where order has no effect.
constexpr std::array<MoveTokenDirection, 4> kCuratorOrder = {MoveTokenDirection::Up, MoveTokenDirection::Down,
                                                             MoveTokenDirection::Left, MoveTokenDirection::Right};

// One step of a tilt as (column, row).
Vector2Int toolStep(MoveTokenDirection direction) {
  switch (direction) {
    case MoveTokenDirection::Up: return {0, -1};
    case MoveTokenDirection::Down: return {0, 1};
    case MoveTokenDirection::Left: return {-1, 0};
    case MoveTokenDirection::Right: return {1, 0};
    default: return {0, 0};
  }
}

// A token resting on a target must still slide and block like any other, so both values count.
bool isToken(GridCell cell) { return cell == GridCell::Token || cell == GridCell::TokenAndTarget; }

// The inverse of cellNumber: cell 15 gives column 15 % 6 = 3 and row 15 / 6 = 2, and 2 * 6 + 3 is
// 15 again.
Vector2Int positionOf(int cell) { return {cell % MultiMoveBoard::SIDE, cell / MultiMoveBoard::SIDE}; }

// The test bench's board: [row][column], 0 free, 1 wall, 2 token.
using BenchBoard = std::array<std::array<int, MultiMoveBoard::SIDE>, MultiMoveBoard::SIDE>;
using BenchPair = std::array<Vector2Int, 2>;  // (column, row) of token 0 and token 1

// The bounds are tested before the array is indexed, so a caller may pass a cell one step off the
// board. A token's mark blocks just as a wall does.
bool benchFree(const BenchBoard& board, Vector2Int at) {
  return at.x >= 0 && at.x < MultiMoveBoard::SIDE && at.y >= 0 && at.y < MultiMoveBoard::SIDE &&
         board[static_cast<std::size_t>(at.y)][static_cast<std::size_t>(at.x)] == 0;
}

int& benchAt(BenchBoard& board, Vector2Int at) {
  return board[static_cast<std::size_t>(at.y)][static_cast<std::size_t>(at.x)];
}

// A token slid cell by cell until the next cell is off the board, a wall or a token; the board
// keeps it marked. Its new cell.
Vector2Int benchSlide(BenchBoard& board, Vector2Int from, MoveTokenDirection direction) {
  // The direction must be one of the four real ones. None gives a zero step, and the loop below
  // would then test the cell just cleared for ever.
  const Vector2Int step = toolStep(direction);
  Vector2Int at = from;
  // The old mark goes before the slide; a token that cannot move gets it back when its final cell
  // is marked.
  benchAt(board, from) = 0;
  while (benchFree(board, at + step)) at = at + step;
  benchAt(board, at) = 2;
  return at;
}

// Both tokens tilted, the one ahead in the tilt's line first.
BenchPair benchTilt(BenchBoard& board, BenchPair tokens, MoveTokenDirection direction) {
  const bool sameColumn = tokens[0].x == tokens[1].x;
  const bool sameRow = tokens[0].y == tokens[1].y;
  // The token ahead has to slide first, or the one behind would stop against its old cell and
  // leave a gap. Tilting Up with token 0 in row 4 and token 1 in row 1 of a free column, token 1
  // goes first to row 0 and token 0 then stops in row 1; the other way round token 0 would stop in
  // row 2. Tokens in different lines cannot meet, so their order is free.
  bool secondFirst = false;
  switch (direction) {
    case MoveTokenDirection::Up: secondFirst = sameColumn && tokens[1].y < tokens[0].y; break;
    case MoveTokenDirection::Down: secondFirst = sameColumn && tokens[1].y > tokens[0].y; break;
    case MoveTokenDirection::Left: secondFirst = sameRow && tokens[1].x < tokens[0].x; break;
    case MoveTokenDirection::Right: secondFirst = sameRow && tokens[1].x > tokens[0].x; break;
    default: break;
  }
  const std::size_t first = secondFirst ? 1 : 0;
  tokens[first] = benchSlide(board, tokens[first], direction);
  tokens[1 - first] = benchSlide(board, tokens[1 - first], direction);
  return tokens;
}

// A random free cell: row, then column, drawn again while the cell is taken.
Vector2Int benchFreeCell(const RandomRange& randomRange, const BenchBoard& board) {
  // Ends only if a free cell exists. The callers place at most nine walls and two tokens on 36
  // cells. The number of draws depends on how often a taken cell comes up.
  while (true) {
    const int row = randomRange(0, MultiMoveBoard::SIDE);
    const int column = randomRange(0, MultiMoveBoard::SIDE);
    if (board[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] == 0) return {column, row};
  }
}

// Every pair of token cells reachable from `start` by tilts is reached within MAX_PATH_LENGTH
// tilts, and the walk's end pair (in either order) in no fewer than MIN_PATH_LENGTH.
bool benchPathCheck(const BenchBoard& walls, BenchPair start, BenchPair end) {
  // The key keeps the tokens apart, so the same two cells with the tokens swapped are a separate
  // state with a depth of its own.
  const auto key = [](const BenchPair& p) { return std::make_tuple(p[0].x, p[0].y, p[1].x, p[1].y); };
  std::map<std::tuple<int, int, int, int>, int> tilts;
  std::queue<BenchPair> open;
  // The map serves both as the visited set and as the depth table. The queue is first in, first
  // out, so the depth stored at a pair's first visit is its fewest tilts.
  tilts[key(start)] = 0;
  open.push(start);
  while (!open.empty()) {
    const BenchPair from = open.front();
    open.pop();
    const int depth = tilts[key(from)];
    for (const MoveTokenDirection d : kCuratorOrder) {
      // Each tilt starts from a fresh copy of the walls, because benchTilt changes the board it is
      // given.
      BenchBoard board = walls;
      benchAt(board, from[0]) = 2;
      benchAt(board, from[1]) = 2;
      const BenchPair to = benchTilt(board, from, d);
      if (to == from || tilts.count(key(to))) continue;
      tilts[key(to)] = depth + 1;
      open.push(to);
    }
  }
  // The limit covers the whole reachable set, not just the way to the end pair: one pair that
  // takes 11 tilts rejects the board.
  for (const auto& [pair, n] : tilts) {
    if (n > MultiMoveTools::MAX_PATH_LENGTH) return false;
  }
  // Goals are not tied to tokens, so the swapped end pair solves the board too and must not be a
  // shortcut. A swapped pair that was never reached passes.
  for (const BenchPair& p : {end, BenchPair{end[1], end[0]}}) {
    const auto found = tilts.find(key(p));
    if (found != tilts.end() && found->second < MultiMoveTools::MIN_PATH_LENGTH) return false;
  }
  return true;
}

// One attempt of the test bench; the board when it is accepted.
std::optional<MultiMoveSet> benchAttempt(const RandomRange& randomRange) {
  constexpr int side = MultiMoveBoard::SIDE;
  BenchBoard board{};
  // The upper bound is exclusive, so this is 8 or 9 walls.
  const int wallCount = randomRange(8, 10);
  for (int w = 0; w < wallCount; ++w) benchAt(board, benchFreeCell(randomRange, board)) = 1;
  // Copied before the tokens are marked: the path search and the output need the walls alone.
  const BenchBoard walls = board;
  // 5 to 9 tilts. A walk needs at least 6 to be accepted, since its end is never further from the
  // start than its own length and benchPathCheck asks for MIN_PATH_LENGTH.
  const int tiltCount = randomRange(5, 10);
  BenchPair tokens{};
  for (Vector2Int& token : tokens) {
    token = benchFreeCell(randomRange, board);
    benchAt(board, token) = 2;
  }
  const BenchPair start = tokens;

  // The walk: the tokens' cells before each tilt, and the tilts.
  std::vector<BenchPair> before;
  std::vector<MoveTokenDirection> moves;
  bool stuck = false;
  for (int t = 0; t < tiltCount && !stuck; ++t) {
    // Holds the distinct directions drawn for this tilt. Repeated draws add nothing to it, so the
    // walk gives up only once all four have been refused, and what it has walked so far is still
    // judged below.
    std::set<int> tried;
    while (true) {
      const int drawn = randomRange(0, 4);
      tried.insert(drawn);
      const auto direction = static_cast<MoveTokenDirection>(drawn);
      // The same tilt twice running would move nothing, as both tokens already rest against
      // something on that side.
      const bool repeats = t > 0 && direction == moves.back();
      if (!repeats) {
        // benchTilt marks the board as it slides, so a refused tilt has to be undone from this
        // copy.
        const BenchBoard saved = board;
        const BenchPair after = benchTilt(board, tokens, direction);
        if (t > 0 && after == before.back()) {
          board = saved;  // straight back to where the previous tilt started
        } else {
          // A tilt that moves neither token is still recorded here; bothStay rejects such a board
          // after the walk.
          before.push_back(tokens);
          moves.push_back(direction);
          tokens = after;
          break;
        }
      }
      if (tried.size() == 4) {
        stuck = true;
        break;
      }
    }
  }
  const BenchPair end = tokens;

  // The walk replayed on the board as it stood at each tilt: per token, the cells it enters over
  // the walk and how far each tilt moves it.
  std::array<std::set<std::pair<int, int>>, 2> entered;
  std::array<int, 2> stays{};
  bool bothStay = false;
  for (std::size_t t = 0; t < moves.size(); ++t) {
    const BenchPair& from = before[t];
    // The last tilt has no following entry in before, so its destination is the walk's end.
    const BenchPair to = t + 1 < before.size() ? before[t + 1] : end;
    std::array<int, 2> moved{};
    for (std::size_t i = 0; i < 2; ++i) {
      const Vector2Int step = toolStep(moves[t]);
      // A tilt moves along one straight line, so stepping from the old cell must meet the new one.
      // The cell a token starts on counts only if it is entered again later.
      for (Vector2Int at = from[i]; at != to[i]; at = at + step) {
        entered[i].insert({(at + step).x, (at + step).y});
        ++moved[i];
      }
      if (moved[i] == 0) ++stays[i];
    }
    bothStay = bothStay || (moved[0] == 0 && moved[1] == 0);
  }
  std::set<std::pair<int, int>> either = entered[0];
  either.insert(entered[1].begin(), entered[1].end());
  const double freeCells = static_cast<double>(side * side - wallCount);
  const double tilts = static_cast<double>(moves.size());
  // With 8 walls there are 28 free cells: the tokens together must enter at least 12 (more than
  // 11.2) and each alone at least 8 (more than 7). The tilts that leave a token standing, summed
  // over both tokens, must stay under 0.3 of the walk: 2 of 7 pass, 3 of 7 do not. The empty test
  // comes first to keep the divisions from zero, and the costly path search last.
  const bool accepted = !moves.empty() && static_cast<double>(either.size()) > 0.4 * freeCells &&
                        static_cast<double>(entered[0].size()) > 0.25 * freeCells &&
                        static_cast<double>(entered[1].size()) > 0.25 * freeCells && !bothStay &&
                        static_cast<double>(stays[0]) / tilts + static_cast<double>(stays[1]) / tilts < 0.3 &&
                        benchPathCheck(walls, start, end);
  if (!accepted) return std::nullopt;
  MultiMoveSet set{{}, {}};
  // Read row by row, so the walls come out in ascending cell number.
  for (int row = 0; row < side; ++row) {
    for (int column = 0; column < side; ++column) {
      if (walls[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] == 1) {
        set[0].push_back(MultiMoveTools::cellNumber({column, row}));
      }
    }
  }
  // Start cells first, then end cells: the table format tells tokens from goals only by their half
  // of the list.
  set[1] = {MultiMoveTools::cellNumber(start[0]), MultiMoveTools::cellNumber(start[1]), MultiMoveTools::cellNumber(end[0]),
            MultiMoveTools::cellNumber(end[1])};
  return set;
}

}  // namespace

MultiMoveSet Solution::data() const {
  std::vector<int> cells = tokens;
  cells.insert(cells.end(), targets.begin(), targets.end());
  return {walls, cells};
}

namespace MultiMoveTools {

int cellNumber(Vector2Int columnRow) { return columnRow.y * MultiMoveBoard::SIDE + columnRow.x; }

// Mixes the cells column by column, so position counts as well as content. Tokens have no identity
// here: two tokens that swap cells give the same hash. Different boards can share a value, and the
// generator and curator would then take them for the same board.
std::int32_t hash(const GridBoard& grid) {
  // Wrapping 32-bit arithmetic, done unsigned.
  std::uint32_t h = 23;
  for (int column = 0; column < grid.width(); ++column) {
    for (int row = 0; row < grid.height(); ++row) h = h * 17u + static_cast<std::uint32_t>(grid.at(column, row));
  }
  return static_cast<std::int32_t>(h);
}

// The target takes over the size of the original as well as its cells.
void copy(const GridBoard& orig, GridBoard& target) { target = orig; }

// Targets without a token are ignored, so a board with no tokens counts as solved.
bool solved(const GridBoard& grid) {
  for (int column = 0; column < grid.width(); ++column) {
    for (int row = 0; row < grid.height(); ++row) {
      if (grid.at(column, row) == GridCell::Token) return false;
    }
  }
  return true;
}

MoveTokenDirection oppositeDirection(MoveTokenDirection direction) {
  switch (direction) {
    case MoveTokenDirection::Up: return MoveTokenDirection::Down;
    case MoveTokenDirection::Down: return MoveTokenDirection::Up;
    case MoveTokenDirection::Left: return MoveTokenDirection::Right;
    case MoveTokenDirection::Right: return MoveTokenDirection::Left;
    default: return MoveTokenDirection::None;
  }
}

// Works in two phases. First each token's travel is measured on the untouched board, which makes
// the scan order irrelevant; then the moved tokens are lifted and set down. When it returns false
// the board is unchanged. The direction must not be None, whose zero step would never leave a
// token's own cell.
bool move(MoveTokenDirection direction, GridBoard& grid, std::vector<Vector2Int>& newPositions,
          std::vector<Vector2Int>& oldPositions, int& collisions, int& groupMoves, int& blocked, int& blockedByTokens) {
  collisions = 0;
  groupMoves = 0;
  blocked = 0;
  blockedByTokens = 0;
  newPositions.clear();
  oldPositions.clear();
  const Vector2Int step = toolStep(direction);
  for (int column = 0; column < grid.width(); ++column) {
    for (int row = 0; row < grid.height(); ++row) {
      if (!isToken(grid.at(column, row))) continue;
      const Vector2Int from{column, row};
      int free = 0;    // cells before the wall or edge
      int passed = 0;  // token cells among them
      int firstToken = 0;
      // Looks through other tokens up to the wall or edge, since they slide too and only take up
      // room at the far end.
      for (Vector2Int at = from + step; grid.onBoard(at.x, at.y) && grid.at(at.x, at.y) != GridCell::Wall; at = at + step) {
        ++free;
        if (isToken(grid.at(at.x, at.y))) {
          if (passed == 0) firstToken = free;
          ++passed;
        }
      }
      if (free == 0) {
        ++blocked;
        continue;
      }
      // Tokens ahead fill the last cells of the line. Tilting Right with tokens in columns 0 and 3
      // of a free row, the first has 5 cells ahead with 1 token among them and travels 4 to column
      // 4; the other travels 2 to column 5.
      const int travel = free - passed;
      if (travel == 0) {
        ++blockedByTokens;
        continue;
      }
      // Both lists grow together, so equal indexes belong to the same token.
      oldPositions.push_back(from);
      newPositions.push_back({from.x + step.x * travel, from.y + step.y * travel});
      // The nearest token ahead decides the count. From column 0 with a token in column 3 it is 3
      // steps away, a collision; from column 2 it would be 1 step away, a group move.
      if (passed > 0 && firstToken == 1) {
        ++groupMoves;
      } else if (passed > 0) {
        ++collisions;
      }
    }
  }
  // All old cells are emptied before any new one is filled, because a token may land on a cell
  // another has just left: with tokens in columns 2 and 4 tilted Right, the first moves to 4 while
  // the second moves to 5. Emptying afterwards would erase the first.
  for (const Vector2Int& at : oldPositions) {
    GridCell& cell = grid.at(at.x, at.y);
    cell = cell == GridCell::TokenAndTarget ? GridCell::Target : GridCell::Empty;
  }
  for (const Vector2Int& at : newPositions) {
    GridCell& cell = grid.at(at.x, at.y);
    cell = cell == GridCell::Target ? GridCell::TokenAndTarget : GridCell::Token;
  }
  return !newPositions.empty();
}

std::optional<Solution> levelGenerator(const RandomRange& randomRange, int uniqueMoves, int tokensNum) {
  GridBoard grid;
  std::vector<Vector2Int> cells;
  for (int column = 0; column < grid.width(); ++column) {
    for (int row = 0; row < grid.height(); ++row) cells.push_back({column, row});
  }
  // Taking cells from the back of one shuffled list gives distinct cells without redrawing.
  GenUtils::shuffle(randomRange, cells);
  Solution solution;
  // 5 to 14 walls, the upper bound being exclusive.
  const int wallCount = randomRange(5, 15);
  for (int w = 0; w < wallCount && !cells.empty(); ++w) {
    const Vector2Int at = cells.back();
    cells.pop_back();
    grid.at(at.x, at.y) = GridCell::Wall;
    solution.walls.push_back(cellNumber(at));
  }
  // A token needs a free neighbour to move at all; its cell is taken even when it has none.
  for (int t = 0; t < tokensNum && !cells.empty(); ++t) {
    const Vector2Int at = cells.back();
    cells.pop_back();
    // Judged against the board as it stands now. A neighbour already holding a token does not
    // count as room.
    bool room = false;
    for (const MoveTokenDirection d : kCuratorOrder) {
      const Vector2Int next = at + toolStep(d);
      room = room || (grid.onBoard(next.x, next.y) && grid.at(next.x, next.y) == GridCell::Empty);
    }
    if (!room) continue;
    grid.at(at.x, at.y) = GridCell::Token;
    solution.tokens.push_back(cellNumber(at));
  }
  // Each pass of the loop adds at most one token, so a single token without room is enough to end
  // the attempt.
  if (static_cast<int>(solution.tokens.size()) < tokensNum) return std::nullopt;

  // Holds the start board too, so the walk can neither return to it nor visit a board twice.
  std::vector<std::int32_t> known{hash(grid)};
  // Shuffled in place before each tilt, each time from the order the last shuffle left, so this
  // first order also shapes the result.
  std::array<MoveTokenDirection, 4> directions = {MoveTokenDirection::Down, MoveTokenDirection::Left,
                                                  MoveTokenDirection::Up, MoveTokenDirection::Right};
  GridBoard boardBefore = grid;
  bool wentBack = false;
  std::vector<Vector2Int> newPositions;
  std::vector<Vector2Int> oldPositions;
  for (int stepCount = 0; stepCount < uniqueMoves;) {
    GenUtils::shuffle(randomRange, directions);
    bool accepted = false;
    for (const MoveTokenDirection d : directions) {
      if (!solution.moves.empty() && d == oppositeDirection(solution.moves.back())) continue;
      // move works on the board itself, so a tilt onto a known board is undone from this copy. A
      // tilt that moves nothing needs no undoing.
      const GridBoard saved = grid;
      int collisions = 0;
      int groupMoves = 0;
      int blocked = 0;
      int blockedByTokens = 0;
      if (!move(d, grid, newPositions, oldPositions, collisions, groupMoves, blocked, blockedByTokens)) continue;
      const std::int32_t h = hash(grid);
      if (std::find(known.begin(), known.end(), h) != known.end()) {
        grid = saved;
        continue;
      }
      known.push_back(h);
      solution.moves.push_back(d);
      solution.collisions += collisions;
      solution.groupMoves += groupMoves;
      // Counts tilts, while blockedByTokens adds up tokens. With two tokens, a tilt in which one
      // is held by a wall raises both this and allBlockedButOne.
      solution.blocked += blocked > 0 ? 1 : 0;
      solution.allBlockedButOne += blocked == tokensNum - 1 ? 1 : 0;
      solution.blockedByTokens += blockedByTokens;
      boardBefore = saved;
      accepted = true;
      break;
    }
    if (accepted) {
      wentBack = false;
      ++stepCount;
      continue;
    }
    // Only one earlier board is kept, so the walk can step back once and must then find a new tilt
    // before it may step back again.
    if (stepCount < 2 || wentBack) return std::nullopt;
    // Back one tilt; the step count stays, so the walk ends one tilt short.
    solution.moves.pop_back();
    // The board just left stays in known, so the walk cannot simply take the same tilt again.
    grid = boardBefore;
    wentBack = true;
  }
  // The walk ran without targets. They are listed in board order, so a target's index says nothing
  // about which token ended there.
  for (int column = 0; column < grid.width(); ++column) {
    for (int row = 0; row < grid.height(); ++row) {
      if (!isToken(grid.at(column, row))) continue;
      grid.at(column, row) = GridCell::TokenAndTarget;
      solution.targets.push_back(cellNumber({column, row}));
    }
  }
  // Taken after the marking, so it equals the hash of curator's board once its tokens fill the
  // targets.
  solution.solutionHash = hash(grid);
  return solution;
}

// The length is drawn once and kept for all retries; there is no limit on their number.
Solution generate(const RandomRange& randomRange) {
  const int uniqueMoves = randomRange(7, 12);
  while (true) {
    if (std::optional<Solution> solution = levelGenerator(randomRange, uniqueMoves, 2)) return *solution;
  }
}

// A breadth-first search whose queue holds tilts still to be made: the board before, the direction
// and the node that takes the outcome. Several tilts may write to the tree before the answer is
// known, so on false it is only partly filled.
bool curator(const Solution& solution, CuratorNode& root) {
  GridBoard start;
  for (int cell : solution.walls) {
    const Vector2Int at = positionOf(cell);
    start.at(at.x, at.y) = GridCell::Wall;
  }
  for (int cell : solution.tokens) {
    const Vector2Int at = positionOf(cell);
    start.at(at.x, at.y) = GridCell::Token;
  }
  // A token that starts on a target stays a token: marking the cell a plain target would take
  // the token off the board, and the final board could never be reached.
  for (int cell : solution.targets) {
    const Vector2Int at = positionOf(cell);
    GridCell& c = start.at(at.x, at.y);
    c = c == GridCell::Token ? GridCell::TokenAndTarget : GridCell::Target;
  }
  const int moves = static_cast<int>(solution.moves.size());
  // Depth 0 is the first tilt, so depth 8 means nine. A solution of 11 moves gives maxDepth min(8,
  // 10) = 8 and rejectDepth max(5, 12) = 12. With no moves maxDepth is -1, yet the four first
  // tilts are still tried.
  const int maxDepth = std::min(CURATOR_MAX_EXPLORE_DEPTH, moves - 1);
  const int rejectDepth = std::max(CURATOR_REJECT_EARLY_SOLUTION_DEPTH, moves + 1);

  struct Step {
    GridBoard grid;
    MoveTokenDirection direction;
    CuratorNode* node;
    int depth;
  };
  std::queue<Step> queue;
  for (const MoveTokenDirection d : kCuratorOrder) queue.push({start, d, &root, 0});
  std::set<std::int32_t> known{hash(start)};
  std::set<std::int32_t> ledOn;  // boards from which a tilt has led to a new board
  std::vector<Vector2Int> newPositions;
  std::vector<Vector2Int> oldPositions;
  while (!queue.empty()) {
    // Moved out before the pop, which destroys the front element.
    Step step = std::move(queue.front());
    queue.pop();
    GridBoard grid = step.grid;
    int collisions = 0;
    int groupMoves = 0;
    int blocked = 0;
    int blockedByTokens = 0;
    if (!move(step.direction, grid, newPositions, oldPositions, collisions, groupMoves, blocked, blockedByTokens)) continue;
    const std::int32_t h = hash(grid);
    CuratorNode& node = *step.node;
    // Tested before the known boards, and the solution's board is never added to them, so it is
    // recognised however it is reached.
    if (h == solution.solutionHash) {
      ++node.solutionPaths;
      if (step.depth <= rejectDepth) return false;
    } else if (known.count(h)) {
      ++node.hashBlockedPaths;
      // A repeat adds to the branching only if the board it lands on has already led somewhere
      // new.
      if (ledOn.count(h)) node.branching += CURATOR_BRANCHING_REPETITIVE_NODE_FACTOR;
    } else {
      known.insert(h);
      ledOn.insert(hash(step.grid));
      node.branching += 1.0f;
      // A new board at the last depth is counted but not expanded.
      if (step.depth >= maxDepth) continue;
      for (const MoveTokenDirection d : kCuratorOrder) {
        if (d == oppositeDirection(step.direction)) continue;
        // The child exists before its tilt is tried, so a tilt that moves nothing leaves a node of
        // zeros. The queued pointer stays valid while children grows, as only the owning pointers
        // are moved.
        CuratorNode& child = *node.children.emplace_back(std::make_unique<CuratorNode>());
        queue.push({grid, d, &child, step.depth + 1});
      }
    }
  }
  return true;
}

bool curator(const Solution& solution) {
  CuratorNode root;
  return curator(solution, root);
}

std::optional<MultiMoveSet> test(const RandomRange& randomRange) {
  // Each attempt starts an empty board but goes on drawing where the last one stopped.
  for (int attempt = 0; attempt < TEST_ATTEMPTS; ++attempt) {
    if (std::optional<MultiMoveSet> set = benchAttempt(randomRange)) return set;
  }
  return std::nullopt;
}

}  // namespace MultiMoveTools
