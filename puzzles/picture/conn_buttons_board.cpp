/*
 * Makes the target picture by pressing a two-cell stamp at random on a dark grid, and works out
 * the presses that turn one picture into another. draw() picks stamp and press count, and
 * generateSolution() applies the presses through AddOperator(). stampCells() is the one place that
 * turns a press into cells, shared by the making, the solving and the lock's own presses, so they
 * cannot disagree at the border.
 */
#include "puzzles/picture/conn_buttons_board.h"

#include <algorithm>
#include <numeric>

// Each stamp sets entry 4 and exactly one other; solve() depends on that.
const std::array<ConnButtonsBoard::Stamp, ConnButtonsBoard::PATTERN_COUNT> ConnButtonsBoard::patterns{{
    {0, 1, 0, 0, 1, 0, 0, 0, 0},
    {0, 0, 0, 1, 1, 0, 0, 0, 0},
    {0, 0, 0, 0, 1, 0, 0, 1, 0},
    {0, 0, 0, 0, 1, 1, 0, 0, 0},
    {0, 0, 0, 0, 1, 0, 0, 0, 1},
    {0, 0, 1, 0, 1, 0, 0, 0, 0},
    {1, 0, 0, 0, 1, 0, 0, 0, 0},
    {0, 0, 0, 0, 1, 0, 1, 0, 0},
}};

// Indexed like patterns. Stamps 0 to 3 mirror along one axis, 4 to 7 along both.
const std::array<engine::Vector2Int, ConnButtonsBoard::PATTERN_COUNT> ConnButtonsBoard::patternSymmetries{{
    {0, -1},
    {-1, 0},
    {0, 1},
    {1, 0},
    {1, 1},
    {1, -1},
    {-1, -1},
    {-1, 1},
}};

int ConnButtonsBoard::clampDifficulty(int difficulty) {
  return std::clamp(difficulty, MIN_DIFFICULTY, MAX_DIFFICULTY);
}

void ConnButtonsBoard::draw(const RandomRange& randomRange, int difficulty) {
  int patternIndex = 0;
  int presses = 0;
  if (difficulty == 6) {
    // Upper bounds are exclusive: this gives 0 or 1, and the stamps below come from 4 to 7 or from
    // 0 to 3.
    if (randomRange(0, 2) != 0) {
      patternIndex = randomRange(4, 8);
      presses = randomRange(8, 10);
    } else {
      patternIndex = randomRange(0, 4);
      presses = randomRange(9, 12);
    }
  } else {
    patternIndex = randomRange(0, 4);
    presses = randomRange(7, 9);
  }
  generateSolution(randomRange, patternIndex, presses);
}

// For n = 4 a part of -1 gives 0 to 2, a part of 1 gives only 3, and 0 leaves the whole side.
std::array<int, 2> ConnButtonsBoard::pressBounds(int n, int mirror) {
  std::array<int, 2> bounds{0, n};
  if (mirror < 0) bounds[1] = mirror + n / 2 + 2;
  if (mirror > 0) bounds[0] = mirror + n / 2;
  return bounds;
}

void ConnButtonsBoard::generateSolution(const RandomRange& randomRange, int patternIndex,
                                        int uniqueMovesCount) {
  const Stamp& stamp = patterns[patternIndex];
  currentPattern = std::make_shared<std::vector<int>>(stamp.begin(), stamp.end());
  const engine::Vector2Int mirror = patternSymmetries[patternIndex];
  const auto rows = pressBounds(n, mirror.x);
  const auto columns = pressBounds(n, mirror.y);

  std::vector<int> picture(static_cast<std::size_t>(n * n), 0);
  // The dark grid counts as seen, so a press that leads back to it is tried again.
  std::vector<std::uint32_t> seen{Hash(picture)};
  for (int press = 0; press < uniqueMovesCount; ++press) {
    const std::vector<int> base = picture;
    for (int attempt = 1;; ++attempt) {
      picture = base;
      // Row and column are drawn in separate statements because C++ does not fix the order in
      // which call arguments are evaluated, and both players must draw alike.
      const int r = randomRange(rows[0], rows[1]);
      const int c = randomRange(columns[0], columns[1]);
      AddOperator(picture, n, *currentPattern, {r, c});
      // Row 0 mirrors to row n, outside the grid, where stampCells() cuts the stamp. With n = 4
      // and only the row part set, r = 2 mirrors onto itself: the two stamps cancel, the picture
      // is a seen one and another attempt follows.
      if (USE_SYMMETRY && mirror.x != 0) AddOperator(picture, n, *currentPattern, {n - r, c});
      if (USE_SYMMETRY && mirror.y != 0) AddOperator(picture, n, *currentPattern, {r, n - c});
      const std::uint32_t hash = Hash(picture);
      if (attempt == PRESS_ATTEMPTS || std::find(seen.begin(), seen.end(), hash) == seen.end()) {
        seen.push_back(hash);
        break;
      }
    }
  }
  currentSet = picture;
  currentSet.push_back(patternIndex);
}

std::vector<int> ConnButtonsBoard::stampCells(int n, const std::vector<int>& pattern, int row, int column) {
  std::vector<int> cells;
  for (int i = 0; i < patternWidth * patternHeight && i < static_cast<int>(pattern.size()); ++i) {
    if (pattern[i] == 0) continue;
    const int r = row + i / patternWidth - 1;
    const int c = column + i % patternWidth - 1;
    // Without the column test, a cell past the right edge would be taken for the first one of the
    // next row.
    if (r >= 0 && r < n && c >= 0 && c < n) cells.push_back(r * n + c);
  }
  return cells;
}

void ConnButtonsBoard::AddOperator(std::vector<int>& picture, int n, const std::vector<int>& pattern,
                                   engine::Vector2Int startPos) {
  for (int cell : stampCells(n, pattern, startPos.x, startPos.y)) picture[cell] = (picture[cell] + 1) % 2;
}

// Position matters: {0, 1} gives 6648 and {1, 0} gives 6664. A collision between two pictures
// costs just another attempt.
std::uint32_t ConnButtonsBoard::Hash(const std::vector<int>& picture) {
  std::uint32_t h = 23;
  for (int v : picture) h = h * 17u + static_cast<std::uint32_t>(v);
  return h;
}

bool ConnButtonsBoard::matches(const std::vector<bool>& states, const std::vector<bool>& solution) {
  // std::equal reads one target entry per state, so a shorter target must be turned away first;
  // extra entries are ignored.
  if (solution.size() < states.size()) return false;
  return std::equal(states.begin(), states.end(), solution.begin());
}

std::vector<int> ConnButtonsBoard::solve(int n, const std::vector<int>& pattern, std::vector<bool> states,
                                         const std::vector<bool>& target) {
  // The stamp's second cell, (dr, dc) from the pressed one.
  int dr = 0;
  int dc = 0;
  for (int i = 0; i < patternWidth * patternHeight && i < static_cast<int>(pattern.size()); ++i) {
    if (i == 4 || pattern[i] == 0) continue;
    dr = i / patternWidth - 1;
    dc = i % patternWidth - 1;
  }
  std::vector<int> order(static_cast<std::size_t>(n * n));
  std::iota(order.begin(), order.end(), 0);
  // The second cell's key is larger than the pressed cell's by dr * dr + dc * dc, so no press
  // disturbs a cell already passed. With n = 2, stamp 0 and only cell 2 wanted lit, the order is
  // 2, 3, 0, 1: pressing 2 also lights 0, and pressing 0 puts it out again.
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return dr * (a / n) + dc * (a % n) < dr * (b / n) + dc * (b % n); });
  std::vector<int> presses;
  for (int cell : order) {
    if (states[cell] == target[cell]) continue;
    presses.push_back(cell);
    for (int toggled : stampCells(n, pattern, cell / n, cell % n)) states[toggled] = !states[toggled];
  }
  return presses;
}
