/*
 * Holds the sliding rules, finds a shortest solution and generates new sets. A set is a list of
 * walls followed by one entry of start and goal cells, and cells are numbered row by row. Moves
 * and the solver share one test for a blocked step, so they agree on what stops a token. The
 * generator works on its own wall list, treats the other tokens as closed cells and stores a set
 * only on success; setGrid must follow to bring the tokens onto it.
 */
#include "puzzles/picture/slide_puzzle_board.h"

#include <algorithm>
#include <deque>
#include <string>

#include "engine/log.h"

namespace {

// The solver uses these values as indexes 0 to 3 into its step table.
constexpr TokenMoveDirection kSlideDirections[] = {TokenMoveDirection::Up, TokenMoveDirection::Down,
                                                   TokenMoveDirection::Left, TokenMoveDirection::Right};

// A wall has no direction: 3-4 and 4-3 are the same.
bool sameWall(const SlidePuzzleBoard::Wall& wall, int a, int b) {
  return (wall[0] == a && wall[1] == b) || (wall[0] == b && wall[1] == a);
}

}  // namespace

// The last entry holds pairs of start and goal: 7 20 3 31 puts token 0 on 7 with goal 20 and token
// 1 on 3 with goal 31. currentSet must not be empty.
void SlidePuzzleBoard::setGrid() {
  const std::vector<int>& tokens = currentSet.back();
  const std::size_t count = tokens.size() / 2;
  tokenIndexes.assign(count, 0);
  goalIndexes.assign(count, 0);
  for (std::size_t i = 0; i < count; ++i) {
    tokenIndexes[i] = tokens[2 * i];
    goalIndexes[i] = tokens[2 * i + 1];
  }
  activeTokenInd = 0;
}

// Tests a single step and writes the cell it would lead to into target, even when the answer is
// blocked, so callers use target only after false.
bool SlidePuzzleBoard::stepBlocked(const std::vector<int>& cells, int token, TokenMoveDirection direction,
                                   int& target) const {
  const int c = cells[static_cast<std::size_t>(token)];
  switch (direction) {
    case TokenMoveDirection::Up: target = c - width; break;
    case TokenMoveDirection::Down: target = c + width; break;
    case TokenMoveDirection::Left: target = c - 1; break;
    case TokenMoveDirection::Right: target = c + 1; break;
    default: target = c; break;
  }
  if (target < 0 || target >= cellCount()) return true;
  // Row ends need their own tests because the numbers run on. With width 6, Right from 5 gives 6,
  // which starts the next row, and Left from 6 gives 5, which ends the previous one.
  if (direction == TokenMoveDirection::Left && c % width == 0) return true;
  if (direction == TokenMoveDirection::Right && target % width == 0) return true;
  // A token's own cell counts too, so a direction that names no step is refused.
  if (std::find(cells.begin(), cells.end(), target) != cells.end()) return true;
  // The last entry is left out, as it holds tokens and not a wall.
  for (std::size_t w = 0; w + 1 < currentSet.size(); ++w) {
    const std::vector<int>& wall = currentSet[w];
    if ((wall[0] == c && wall[1] == target) || (wall[0] == target && wall[1] == c)) return true;
  }
  return false;
}

// Moves the active token by one cell; a full slide comes from calling it until it returns false. A
// refused step leaves the cells untouched.
bool SlidePuzzleBoard::moveToken(TokenMoveDirection moveDirection) {
  int target = 0;
  if (stepBlocked(tokenIndexes, activeTokenInd, moveDirection, target)) return false;
  tokenIndexes[static_cast<std::size_t>(activeTokenInd)] = target;
  return true;
}

// Makes the token the active one and keeps it so afterwards. The result is 0 when the first step
// is blocked.
int SlidePuzzleBoard::slide(int token, TokenMoveDirection direction) {
  activeTokenInd = token;
  int steps = 0;
  while (moveToken(direction)) ++steps;
  return steps;
}

// Compared index by index, so a token standing on another token's goal does not count.
bool SlidePuzzleBoard::isSolved() const { return tokenIndexes == goalIndexes; }

// Searches breadth first over the arrangements in which slides come to rest, so the first way
// found uses the fewest slides. An already solved board gives an empty list, and nullopt means no
// sequence of slides reaches the goals. The board itself is not changed.
std::optional<std::vector<SlidePuzzleBoard::Slide>> SlidePuzzleBoard::solve() const {
  // The sides a token cannot step through (the board's edges, row ends and the set's walls) are
  // looked up once per cell and direction, so a slide only asks where the other tokens stand.
  const int cells = cellCount();
  std::vector<std::array<int, 4>> next(static_cast<std::size_t>(cells));
  for (int cell = 0; cell < cells; ++cell) {
    for (TokenMoveDirection direction : kSlideDirections) {
      int target = 0;
      // The token is passed alone, so other tokens cannot block the step here; they are looked at
      // during the search.
      const bool blocked = stepBlocked(std::vector<int>{cell}, 0, direction, target);
      next[static_cast<std::size_t>(cell)][static_cast<std::size_t>(direction)] = blocked ? -1 : target;
    }
  }
  // An arrangement of the tokens' cells as one number, base cellCount(); each reached arrangement
  // remembers the arrangement and the slide it came from.
  const int count = tokenCount();
  // The first token is the lowest digit. With 36 cells, 7 and 3 become 3 * 36 + 7 = 115, and unkey
  // gets 7 back as the remainder and 3 as the quotient.
  const auto key = [cells](const std::vector<int>& at) {
    int value = 0;
    for (auto cell = at.rbegin(); cell != at.rend(); ++cell) value = value * cells + *cell;
    return value;
  };
  const auto unkey = [cells, count](int value) {
    std::vector<int> at(static_cast<std::size_t>(count));
    for (int& cell : at) {
      cell = value % cells;
      value /= cells;
    }
    return at;
  };
  struct Step {
    int from = -1;
    Slide slide{-1, TokenMoveDirection::None};
    bool reached = false;
  };
  int arrangements = 1;
  // The table has a place for each key: 1296 for two tokens on 36 cells, 46656 for three.
  for (int k = 0; k < count; ++k) arrangements *= cells;
  std::vector<Step> steps(static_cast<std::size_t>(arrangements));
  const int first = key(tokenIndexes);
  const int goal = key(goalIndexes);
  steps[static_cast<std::size_t>(first)].reached = true;
  std::deque<int> queue{first};
  while (!queue.empty()) {
    const int atKey = queue.front();
    queue.pop_front();
    if (atKey == goal) {
      std::vector<Slide> slides;
      // The links lead from the goal back to the start, so the slides are collected last first and
      // then reversed.
      for (int back = atKey; back != first; back = steps[static_cast<std::size_t>(back)].from) {
        slides.push_back(steps[static_cast<std::size_t>(back)].slide);
      }
      std::reverse(slides.begin(), slides.end());
      return slides;
    }
    const std::vector<int> at = unkey(atKey);
    std::vector<int> after;
    for (int token = 0; token < count; ++token) {
      for (TokenMoveDirection direction : kSlideDirections) {
        after = at;
        // A reference into after, so the search below sees the token at its current cell while it
        // slides. The target is a neighbouring cell, so a match there is another token.
        int& cell = after[static_cast<std::size_t>(token)];
        for (;;) {
          const int target = next[static_cast<std::size_t>(cell)][static_cast<std::size_t>(direction)];
          if (target == -1 || std::find(after.begin(), after.end(), target) != after.end()) break;
          cell = target;
        }
        if (cell == at[static_cast<std::size_t>(token)]) continue;
        Step& step = steps[static_cast<std::size_t>(key(after))];
        // Marked when queued, not when taken out, so an arrangement enters the queue once and
        // keeps its shortest way.
        if (step.reached) continue;
        step = Step{atKey, {token, direction}, true};
        queue.push_back(key(after));
      }
    }
  }
  return std::nullopt;
}

bool SlidePuzzleBoard::hasWall(const std::vector<Wall>& walls, int a, int b) {
  return std::any_of(walls.begin(), walls.end(), [a, b](const Wall& wall) { return sameWall(wall, a, b); });
}

// Picks a cell and then one of its neighbours on the board. With width 6, cell 5 can pair with 4
// or 11, as it has nothing to its right or above. Dividing by height gives the row because the
// generator accepts only square boards.
SlidePuzzleBoard::Wall SlidePuzzleBoard::getWallIndexes(const ScriptableInitInfo& info) const {
  const int a = info.randomRange(0, width * height);
  std::vector<int> candidates;
  if (a % width < width - 1) candidates.push_back(a + 1);
  if (a % width > 0) candidates.push_back(a - 1);
  if (a / height < height - 1) candidates.push_back(a + height);
  if (a / height > 0) candidates.push_back(a - height);
  const int b = candidates[static_cast<std::size_t>(info.randomRange(0, static_cast<int>(candidates.size())))];
  return {a, b};
}

// Steps by two to compare the start cells and pass over the goals between them.
bool SlidePuzzleBoard::tokenIndexesAreSame(const std::vector<int>& tokens) {
  for (std::size_t i = 0; i < tokens.size(); i += 2) {
    for (std::size_t j = i + 2; j < tokens.size(); j += 2) {
      if (tokens[i] == tokens[j]) return true;
    }
  }
  return false;
}

// A goal of -1 is what findLongestPath returns when no path is long enough.
bool SlidePuzzleBoard::endingTokensArePassable(const std::vector<int>& tokens) {
  for (std::size_t i = 1; i < tokens.size(); i += 2) {
    if (tokens[i] == -1) return false;
  }
  return true;
}

// Makes a cell unreachable by walling its four sides, which is how another token's place becomes
// an obstacle. Cells beyond the first or last row are skipped, and walls already present are not
// added twice.
void SlidePuzzleBoard::closeIndexWithWalls(int index, std::vector<Wall>& walls) const {
  const Wall candidates[] = {{index, index + 1}, {index, index - 1}, {index, index + height}, {index, index - height}};
  for (const Wall& candidate : candidates) {
    if (candidate[1] < 0 || candidate[1] / height >= height) continue;
    if (hasWall(walls, candidate[0], candidate[1])) continue;
    walls.push_back(candidate);
  }
}

// Gives the cells where a slide from the start would stop, up to one per direction, tagged with
// the given path length. A direction blocked at once adds nothing.
std::vector<SlidePuzzleBoard::Node> SlidePuzzleBoard::getInLineCells(Node startCoords, const std::vector<Wall>& walls,
                                                                     int pathLength) const {
  struct Direction {
    int dx;
    int dy;
  };
  constexpr Direction kDirections[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};  // right, left, down, up
  std::vector<Node> ends;
  for (const Direction& d : kDirections) {
    int x = startCoords.x;
    int y = startCoords.y;
    int moved = 0;
    // The bounds are tested before the wall, so no cell number is formed for a place off the
    // board.
    while (x + d.dx >= 0 && x + d.dx < width && y + d.dy >= 0 && y + d.dy < height &&
           !hasWall(walls, x + y * height, (x + d.dx) + (y + d.dy) * height)) {
      x += d.dx;
      y += d.dy;
      ++moved;
    }
    if (moved > 0) ends.push_back({x, y, pathLength});
  }
  return ends;
}

// Finds the cell that takes the most slides to reach when each is reached by its shortest way. The
// start is included in the node count, as are repeats of a cell at the same depth. pathLength is
// set even when the path is too short and -1 is returned.
int SlidePuzzleBoard::findLongestPath(int startIndex, const std::vector<Wall>& walls, int minLength, int& pathLength,
                                      int* nodes) const {
  std::vector<Node> list{{startIndex % width, startIndex / height, 0}};
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Copied because adding to the list below may move its storage; the loop runs by index for the
    // same reason.
    const Node node = list[i];
    for (const Node& end : getInLineCells(node, walls, node.depth + 1)) {
      // Only a strictly shorter way rejects a cell, which is enough to end the search, since
      // coming back to a cell costs more slides.
      const bool reachedSooner = std::any_of(list.begin(), list.end(), [&end](const Node& listed) {
        return listed.x == end.x && listed.y == end.y && listed.depth < end.depth;
      });
      if (!reachedSooner) list.push_back(end);
    }
  }
  if (nodes != nullptr) *nodes = static_cast<int>(list.size());
  const auto deepest =
      std::max_element(list.begin(), list.end(), [](const Node& a, const Node& b) { return a.depth < b.depth; });
  pathLength = deepest->depth;
  if (pathLength < minLength) return -1;
  return deepest->x + deepest->y * height;
}

// Draws walls once, then tries random starts until every token has a long enough path in each
// segment or the attempts run out. The result holds path lengths by segment and token. On failure
// currentSet is left as it was.
std::optional<std::vector<std::vector<int>>> SlidePuzzleBoard::levelGenerator(const ScriptableInitInfo& info,
                                                                              int segments, int* longestSearch) {
  if (width != height) {
    engine::logError("SlidePuzzle levelGenerator: the board is " + std::to_string(width) + " x " +
                     std::to_string(height) + ", and only square boards can be generated");
    return std::nullopt;
  }
  const RandomRange& randomRange = info.randomRange;
  if (longestSearch != nullptr) *longestSearch = 0;

  std::vector<Wall> walls;
  // The upper bound is exclusive, so this gives 9 to 17 walls; repeats are drawn again below.
  const int wallCount = randomRange(9, 18);
  for (int w = 0; w < wallCount; ++w) {
    Wall wall = getWallIndexes(info);
    while (hasWall(walls, wall[0], wall[1])) wall = getWallIndexes(info);
    walls.push_back(wall);
  }

  const int tokenCount = randomRange(2, 4);
  std::vector<int> tokens(static_cast<std::size_t>(2 * tokenCount), 0);
  std::vector<int> firstStarts(static_cast<std::size_t>(tokenCount), 0);
  std::vector<std::vector<int>> result(static_cast<std::size_t>(segments),
                                       std::vector<int>(static_cast<std::size_t>(tokenCount), 0));
  const auto start = [&tokens](int k) -> int& { return tokens[static_cast<std::size_t>(2 * k)]; };
  const auto end = [&tokens](int k) -> int& { return tokens[static_cast<std::size_t>(2 * k + 1)]; };

  int attempts = 0;
  bool failed = true;
  while (failed && attempts < MAX_ATTEMPTS) {
    do {
      for (int k = 0; k < tokenCount; ++k) start(k) = randomRange(0, width * height);
    } while (tokenIndexesAreSame(tokens));
    for (int k = 0; k < tokenCount; ++k) firstStarts[static_cast<std::size_t>(k)] = start(k);

    failed = false;
    for (int s = 0; s < segments && !failed; ++s) {
      if (s > 0) {
        // A later segment begins where the previous one ended.
        for (int k = 0; k < tokenCount; ++k) start(k) = end(k);
      }
      for (int k = 0; k < tokenCount; ++k) {
        std::vector<Wall> working = walls;
        for (int j = 0; j < tokenCount; ++j) {
          // Tokens are moved in number order, so lower ones already stand on their goals and
          // higher ones are still at their starts. For token 1 of three, token 0 blocks its end
          // cell and token 2 its start cell.
          if (j != k) closeIndexWithWalls(j < k ? end(j) : start(j), working);
        }
        const int minLength = randomRange(1, 3);
        int pathLength = 0;
        int nodes = 0;
        end(k) = findLongestPath(start(k), working, minLength, pathLength, &nodes);
        if (longestSearch != nullptr) *longestSearch = std::max(*longestSearch, nodes);
        result[static_cast<std::size_t>(s)][static_cast<std::size_t>(k)] = pathLength;
        if (end(k) == -1) {
          failed = true;
          break;
        }
      }
    }
    // Later segments overwrote the starts, so the first ones are put back; the stored set then
    // runs from the first start to the last goal.
    for (int k = 0; k < tokenCount; ++k) start(k) = firstStarts[static_cast<std::size_t>(k)];
    ++attempts;
  }
  // A -1 can remain only if the last attempt failed, since a successful one overwrites each goal.
  if (!endingTokensArePassable(tokens)) return std::nullopt;

  std::vector<int> entry;
  std::vector<int> remaining = GenUtils::createArrayIndices(tokenCount);
  while (!remaining.empty()) {
    // The loop relies on the drawn number being taken out of remaining; the pairs thus land in the
    // entry in random order.
    const int k = GenUtils::nextRandomIndex(randomRange, remaining);
    entry.push_back(start(k));
    entry.push_back(end(k));
  }
  currentSet.clear();
  for (const Wall& wall : walls) currentSet.push_back({wall[0], wall[1]});
  // The token entry must come last, because setGrid reads it from the back and the wall loops stop
  // before it.
  currentSet.push_back(entry);
  return result;
}
