/*
 * Builds a knight-move level from a stream of random draws and then plays it by cell number. A run
 * walks the knight leg by leg from a random start, counts the cells offered but not walked, and
 * turns the most offered ones into obstacles. The result goes into currentSet, which the play
 * methods read, so generate has to succeed before them. move changes the play state, while solve
 * plays on a copy. The order of the draws is part of the result: the same stream gives the same
 * level.
 */
#include "puzzles/grid/knight_move_board.h"

#include <algorithm>
#include <string>

#include "engine/log.h"

using engine::Vector2Int;

namespace {

bool amongCells(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

bool hasRepeat(const std::vector<int>& list) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    for (std::size_t j = i + 1; j < list.size(); ++j) {
      if (list[i] == list[j]) return true;
    }
  }
  return false;
}

}  // namespace

bool KnightMoveBoard::supports(int width, int height) {
  return width == height && width >= 4 && width <= 6;
}

void KnightMoveBoard::logUnsupported(int width, int height) {
  engine::logError("Unsupported KnightMove size (" + std::to_string(width) + "x" +
                   std::to_string(height) + ")");
}

// The values are waypoints, steps and limit: difficulty 4 means a start and three goals, legs of 3
// steps and a limit of 5. The supported sizes lead to 4 through 7; the default has no waypoints
// and would give a start without goals.
KnightMoveBoard::Parameters KnightMoveBoard::parameters(int difficulty) {
  switch (difficulty) {
    case 4: return {4, 3, 5};
    case 5: return {4, 0, 5};
    case 6: return {5, 5, 5};
    case 7: return {5, 0, 5};
    default: return {};
  }
}

int KnightMoveBoard::difficultyFor(int cells, int roomDifficulty, const RandomRange& randomRange) {
  switch (cells) {
    case 16: return 4;
    // The upper bound is exclusive, as it is where a draw indexes a list, so this gives 5 or 6.
    case 25: return randomRange(5, 7);
    case 36: return 7;
    default: return roomDifficulty;
  }
}

bool KnightMoveBoard::generate(const RandomRange& randomRange, int width, int height,
                               int roomDifficulty) {
  if (!supports(width, height)) {
    logUnsupported(width, height);
    return false;
  }
  n = width;
  difficulty = difficultyFor(n * n, roomDifficulty, randomRange);
  // Runs repeat until one gives a level: each starts over on the same stream of draws.
  runs_ = 1;
  while (!levelGenerator(randomRange)) ++runs_;
  restart();
  return true;
}

bool KnightMoveBoard::levelGenerator(const RandomRange& randomRange) {
  const int cells = n * n;
  const Parameters params = parameters(difficulty);
  std::vector<int> alternatives(static_cast<std::size_t>(cells), 0);
  std::vector<bool> onPath(static_cast<std::size_t>(cells), false);
  std::vector<int> waypoints{randomRange(0, cells)};
  std::vector<int> seen;
  std::vector<int> leg;

  for (int w = 1; w < params.waypoints; ++w) {
    int steps = params.steps;
    // Drawn once per leg, ahead of the attempts, so retries keep the length: 3 or 4 steps here, 5
    // or 6 at difficulty 7.
    if (difficulty == 5) steps = randomRange(3, 5);
    if (difficulty == 7) steps = randomRange(5, 7);
    for (int attempt = 1;; ++attempt) {
      // The leg's first cell is not put in the list, so a walk may cross it again; the waypoint
      // test below just forbids ending there.
      seen.clear();
      leg.clear();
      int position = waypoints.back();
      for (int s = 0; s < steps; ++s) {
        position = getNextRandomPosition(position, seen, randomRange);
        if (position < 0) break;
        leg.push_back(position);
      }
      // A dead end gives -1 and has to fail before the neighbour check, which needs a real cell.
      bool failed = position < 0 || amongCells(waypoints, position) || hasRepeat(leg);
      if (!failed) {
        // An end next to a cell offered on the way but not walked would leave a short cut.
        for (int c : getAllPossibilities(position)) {
          if (amongCells(seen, c) && !amongCells(leg, c)) failed = true;
        }
      }
      // The last attempt ends the run whatever it gave.
      if (attempt == MAX_LEG_ATTEMPTS) return false;
      if (!failed) break;
    }
    // Marked before the counting, so the cells just walked become -1 below and cannot turn into
    // obstacles. That keeps the generated walk open and the level solvable.
    for (int c : leg) onPath[static_cast<std::size_t>(c)] = true;
    // A cell is in seen once, so its count is the number of legs that offered it unwalked. Once a
    // leg has walked it, it ends at -1, whichever leg came first.
    for (int c : seen) {
      int& count = alternatives[static_cast<std::size_t>(c)];
      if (onPath[static_cast<std::size_t>(c)]) {
        count = -1;
      } else if (count >= 0) {
        ++count;
      }
    }
    waypoints.push_back(leg.back());
  }

  int sum = 0;
  std::string counts;
  for (int count : alternatives) {
    if (count != -1) sum += count;
    counts += std::to_string(count) + " ";
  }
  engine::log("unreachable tiles limit: " + std::to_string(params.alternativesLimit) +
              ", alternatives sum: " + std::to_string(sum) + ", alternatives: " + counts);

  const std::vector<int> obstacles =
      chooseObstacles(alternatives, waypoints, params.alternativesLimit, sum);
  engine::log("alternativeSum: " + std::to_string(sum));

  currentSet[0] = {waypoints.front()};
  currentSet[0].insert(currentSet[0].end(), obstacles.begin(), obstacles.end());
  currentSet[1].assign(waypoints.begin() + 1, waypoints.end());
  return true;
}

std::vector<int> KnightMoveBoard::chooseObstacles(std::vector<int>& alternatives,
                                                  const std::vector<int>& waypoints, int limit,
                                                  int& sum) {
  const int cells = static_cast<int>(alternatives.size());
  std::vector<int> obstacles;
  // With counts 3, 3 and 2 and a limit of 5 the sum starts at 8: the first 3 becomes an obstacle,
  // the sum drops to 5 and the loop ends.
  for (int pass = 0; pass < cells && sum > limit; ++pass) {
    int best = -1;
    for (int c = 0; c < cells; ++c) {
      const int count = alternatives[static_cast<std::size_t>(c)];
      // The start is not marked as walked just for being the start, so it may hold a count; the
      // waypoint test keeps an obstacle off it.
      if (count == -1 || amongCells(waypoints, c)) continue;
      if (best < 0 || count > alternatives[static_cast<std::size_t>(best)]) best = c;
    }
    if (best < 0) continue;
    obstacles.push_back(best);
    sum -= alternatives[static_cast<std::size_t>(best)];
    alternatives[static_cast<std::size_t>(best)] = -1;
  }
  return obstacles;
}

// The order of the candidates decides which cell a draw picks, so changing it changes the level a
// seed gives.
std::vector<int> KnightMoveBoard::getAllPossibilities(int c) const {
  const int x = c % n;
  const int y = c / n;
  const std::array<Vector2Int, 8> candidates{{{x - 2, y - 1}, {x - 2, y + 1}, {x + 2, y - 1},
                                              {x + 2, y + 1}, {x - 1, y - 2}, {x - 1, y + 2},
                                              {x + 1, y - 2}, {x + 1, y + 2}}};
  std::vector<int> cells;
  for (Vector2Int at : candidates) {
    if (at.x >= 0 && at.y >= 0 && at.x < n && at.y < n) cells.push_back(cellAt(at));
  }
  return cells;
}

int KnightMoveBoard::getNextRandomPosition(int c, std::vector<int>& seen,
                                           const RandomRange& randomRange) const {
  std::vector<int> candidates = getAllPossibilities(c);
  std::erase_if(candidates, [&](int cell) { return amongCells(seen, cell); });
  // The cells not chosen join too: levelGenerator counts them as alternatives, and later steps of
  // the attempt cannot take them.
  seen.insert(seen.end(), candidates.rbegin(), candidates.rend());
  if (candidates.empty()) return -1;
  // One draw also when a single candidate remains.
  return candidates[static_cast<std::size_t>(randomRange(0, static_cast<int>(candidates.size())))];
}

// On a board of 4, cell 6 is (2, 1): 2 + 1 + 4 = 7 is odd, so it is white.
bool KnightMoveBoard::obstacleIsBlack(int c) const { return (c % n + c / n + n) % 2 == 0; }

bool KnightMoveBoard::isObstacle(int c) const {
  // Entry 0 begins with the start, which is skipped; the list must hold at least that.
  return std::find(currentSet[0].begin() + 1, currentSet[0].end(), c) != currentSet[0].end();
}

void KnightMoveBoard::restart() {
  knight = start();
  endTileIndex = 0;
  finished = false;
}

std::vector<int> KnightMoveBoard::markers(int from) const {
  const Vector2Int at = coordinates(from);
  std::vector<int> cells;
  for (Vector2Int pattern : movePatterns) {
    const Vector2Int t = at - pattern;
    // The bounds come before cellAt, which would wrap: with n = 4, (-1, 2) gives 7, a real cell on
    // another row.
    if (t.x < 0 || t.y < 0 || t.x >= n || t.y >= n || isObstacle(cellAt(t))) continue;
    cells.push_back(cellAt(t));
  }
  return cells;
}

// The target is taken as given, so the caller passes a marker cell. A later goal entered early
// does not count, and the index stays on the last goal once finished.
bool KnightMoveBoard::move(int target) {
  knight = target;
  if (finished || endTileIndex >= static_cast<int>(goals().size()) ||
      target != goals()[static_cast<std::size_t>(endTileIndex)]) {
    return false;
  }
  if (endTileIndex + 1 < static_cast<int>(goals().size())) {
    ++endTileIndex;
  } else {
    finished = true;
  }
  return true;
}

Vector2Int KnightMoveBoard::corner(Vector2Int from, Vector2Int to) {
  // From (1, 1) to (2, 3) both grow, so the turn is at (1, 3); to (0, 3) they differ, so it is at
  // (0, 1).
  const bool sameSense = (to.x > from.x) == (to.y > from.y);
  return sameSense ? Vector2Int{from.x, to.y} : Vector2Int{to.x, from.y};
}

std::vector<int> KnightMoveBoard::solve() const {
  KnightMoveBoard play = *this;
  std::vector<int> taps;
  // The current goal is not the knight's own cell here, since waypoints differ and move advances
  // on landing. So a leg has at least one tap and the loop makes progress.
  while (!play.finished && play.endTileIndex < static_cast<int>(play.goals().size())) {
    const int goal = play.goals()[static_cast<std::size_t>(play.endTileIndex)];
    std::vector<int> from(static_cast<std::size_t>(n * n), -1);
    std::vector<int> queue{play.knight};
    // The knight's cell is its own predecessor, which marks it as visited and ends the trace back
    // from the goal.
    from[static_cast<std::size_t>(play.knight)] = play.knight;
    for (std::size_t head = 0; head < queue.size() && from[static_cast<std::size_t>(goal)] < 0;
         ++head) {
      for (int next : markers(queue[head])) {
        if (from[static_cast<std::size_t>(next)] >= 0) continue;
        from[static_cast<std::size_t>(next)] = queue[head];
        queue.push_back(next);
      }
    }
    // Taps already found for earlier goals are dropped too, so a partial solution is not returned.
    if (from[static_cast<std::size_t>(goal)] < 0) return {};
    std::vector<int> leg{goal};
    while (from[static_cast<std::size_t>(leg.back())] != leg.back()) {
      leg.push_back(from[static_cast<std::size_t>(leg.back())]);
    }
    leg.pop_back();  // the knight's own cell
    for (auto it = leg.rbegin(); it != leg.rend(); ++it) {
      play.move(*it);
      taps.push_back(*it);
    }
  }
  return taps;
}
