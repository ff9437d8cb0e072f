/*
 * Works out tilts on plain cell numbers, without scene objects. tilt finds where the tokens end
 * and changes nothing, apply writes those cells back, and isSolved compares them with the goals.
 * solve runs the same apply on a scratch copy, so the path it finds obeys the rules of play.
 */
#include "puzzles/grid/multi_move_board.h"

#include <algorithm>
#include <map>
#include <queue>

// Entry 0 lists the obstacles, entry 1 the starts followed by the goals: six numbers make three
// tokens and three goals.
MultiMoveBoard MultiMoveBoard::fromSet(const MultiMoveSet& set) {
  MultiMoveBoard board;
  if (!set.empty()) board.obstacleIndexes = set[0];
  if (set.size() > 1) {
    const std::vector<int>& cells = set[1];
    const std::size_t n = cells.size() / 2;
    board.tokens.assign(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(n));
    board.goalIndexes.assign(cells.begin() + static_cast<std::ptrdiff_t>(n),
                             cells.begin() + static_cast<std::ptrdiff_t>(2 * n));
  }
  return board;
}

int MultiMoveBoard::step(MoveTokenDirection direction) {
  switch (direction) {
    case MoveTokenDirection::Up: return -SIDE;
    case MoveTokenDirection::Down: return SIDE;
    case MoveTokenDirection::Left: return -1;
    case MoveTokenDirection::Right: return 1;
    default: return 0;
  }
}

bool MultiMoveBoard::isObstacle(int cell) const {
  return std::find(obstacleIndexes.begin(), obstacleIndexes.end(), cell) != obstacleIndexes.end();
}

// Column and row are checked separately, so a step over the side gives -1 instead of a cell in the
// next row: Right from 5 is column 6, not cell 6.
int MultiMoveBoard::cellAway(int cell, MoveTokenDirection direction, int k) const {
  int column = cell % width;
  int row = cell / width;
  switch (direction) {
    case MoveTokenDirection::Up: row -= k; break;
    case MoveTokenDirection::Down: row += k; break;
    case MoveTokenDirection::Left: column -= k; break;
    case MoveTokenDirection::Right: column += k; break;
    default: return -1;
  }
  if (column < 0 || column >= width || row < 0 || row >= height) return -1;
  return column + row * height;
}

// Targets are worked out from the positions before the tilt, so token order does not matter. With
// tokens at 0 and 2 on an otherwise empty row, Right gives the first a run of 5 with one token
// ahead, target 4, and the second a run of 3, target 5.
std::vector<MultiMoveBoard::TokenTilt> MultiMoveBoard::tilt(MoveTokenDirection direction) const {
  std::vector<TokenTilt> result;
  result.reserve(tokens.size());
  const int reach = std::max(width, height);
  for (std::size_t t = 0; t < tokens.size(); ++t) {
    const int cell = tokens[t];
    // The free run ignores other tokens; those ahead within it then shorten it one cell each.
    int run = 0;
    for (int k = 1; k < reach; ++k) {
      const int next = cellAway(cell, direction, k);
      if (next < 0 || isObstacle(next)) break;
      run = k;
    }
    int ahead = 0;
    if (run > 0) {
      for (std::size_t o = 0; o < tokens.size(); ++o) {
        if (o == t) continue;
        for (int k = 1; k <= run; ++k) {
          if (cellAway(cell, direction, k) == tokens[o]) ++ahead;
        }
      }
    }
    // When tokens fill the whole run, run minus ahead is 0 and the token stays, which makes it a
    // nudge.
    const int target = run > 0 ? cellAway(cell, direction, run - ahead) : cell;
    if (target != cell) {
      result.push_back({target, false});
    } else {
      // This plain sum may leave the board or the row; it tells where the nudge pushes and is not
      // a cell to move to.
      result.push_back({cell + step(direction), true});
    }
  }
  return result;
}

bool MultiMoveBoard::counted(const std::vector<TokenTilt>& tilts) {
  return std::any_of(tilts.begin(), tilts.end(), [](const TokenTilt& t) { return !t.nudge; });
}

bool MultiMoveBoard::apply(MoveTokenDirection direction) {
  const std::vector<TokenTilt> tilts = tilt(direction);
  for (std::size_t t = 0; t < tilts.size(); ++t) {
    if (!tilts[t].nudge) tokens[t] = tilts[t].target;
  }
  return counted(tilts);
}

bool MultiMoveBoard::isSolved() const {
  return std::all_of(tokens.begin(), tokens.end(), [this](int cell) {
    return std::find(goalIndexes.begin(), goalIndexes.end(), cell) != goalIndexes.end();
  });
}

// The search is breadth-first, so the first solved state it meets takes the fewest tilts. An empty
// path means already solved; nullopt means the reachable states ran out without a win.
std::optional<std::vector<MoveTokenDirection>> MultiMoveBoard::solve() const {
  if (isSolved()) return std::vector<MoveTokenDirection>{};
  // Which token stands where does not matter to a tilt or to the win test: a state is the sorted
  // set of token cells, with the state it was first reached from and the tilt that led there.
  using State = std::vector<int>;
  const auto key = [](std::vector<int> cells) {
    std::sort(cells.begin(), cells.end());
    return cells;
  };
  std::map<State, std::pair<State, MoveTokenDirection>> cameFrom;
  std::queue<State> open;
  const State start = key(tokens);
  cameFrom.emplace(start, std::make_pair(start, MoveTokenDirection::None));
  open.push(start);
  MultiMoveBoard probe = *this;
  while (!open.empty()) {
    const State from = open.front();
    open.pop();
    for (const MoveTokenDirection d :
         {MoveTokenDirection::Up, MoveTokenDirection::Down, MoveTokenDirection::Left, MoveTokenDirection::Right}) {
      probe.tokens = from;
      if (!probe.apply(d)) continue;
      State to = key(probe.tokens);
      // emplace refuses a state seen before, which keeps the shortest way into it and lets the
      // search end.
      if (!cameFrom.emplace(to, std::make_pair(from, d)).second) continue;
      if (probe.isSolved()) {
        std::vector<MoveTokenDirection> path;
        // Walks back from the win to the start, collecting the tilts last to first, hence the
        // reversal.
        for (State at = to; at != start; at = cameFrom.at(at).first) path.push_back(cameFrom.at(at).second);
        std::reverse(path.begin(), path.end());
        return path;
      }
      open.push(std::move(to));
    }
  }
  return std::nullopt;
}
