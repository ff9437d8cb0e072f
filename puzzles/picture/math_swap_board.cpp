/*
 * Builds one level of the swap grid from a random source, tests its equations and searches for the
 * shortest solution. levelGenerator runs the steps of one MathSwapGeneration in a fixed order:
 * values, column choice and skips, equations, fixed cells, scramble. They share a running score,
 * compared with the goal to choose harder or easier draws, so moving a step or adding a draw
 * changes the levels a seed yields. When values, equations or scramble run out of tries, the call
 * returns an empty set. Equation tests, here and in solve, share one line layout and one
 * left-to-right evaluation.
 */
#include "puzzles/picture/math_swap_board.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "engine/log.h"

namespace {

// The operator pairs an equation can take (after its first and after its second number) and what
// each adds to the score: minus signs make a level harder.
struct MathSwapOperatorPair {
  int first;
  int second;
  int score;
};
// The order matters: drawEquation picks by index, 1 to 3 below the goal (each with a minus) and 0
// or 1 otherwise.
constexpr std::array<MathSwapOperatorPair, 4> kMathSwapOperatorPairs{{
    {MathSwapBoard::PLUS, MathSwapBoard::PLUS, -2},
    {MathSwapBoard::MINUS, MathSwapBoard::MINUS, 1},
    {MathSwapBoard::MINUS, MathSwapBoard::PLUS, 3},
    {MathSwapBoard::PLUS, MathSwapBoard::MINUS, 3},
}};

// Tries per cell, value attempts, equation tries and tries per swap before the generator gives up.
constexpr int kMathSwapCellDraws = 100;
constexpr int kMathSwapValueAttempts = 100;
constexpr int kMathSwapEquationTries = 100;
constexpr int kMathSwapSwapTries = 99;
// Compared with a counter that rises by 2 per fixed cell and 1 per redraw, not with a number of
// cells.
constexpr int kMathSwapFixedTries = 100;
// Past this try count a fixed cell drawn again is taken as it is (listed twice, which is harmless).
constexpr int kMathSwapFixedRedrawLimit = 99;
// The smallest number of swaps; scramble adds one at a time while the score is below the goal.
constexpr int kMathSwapPlannedSwaps = 3;
constexpr int kMathSwapHideDraws = 101;
constexpr int kMathSwapValueKinds = MathSwapBoard::MAX_VARIABLE_VALUE + 1;

// Left to right: plus for code 2, minus for any other.
int mathSwapEvaluate(int a, int op1, int b, int op2, int c) {
  int sum = op1 == MathSwapBoard::PLUS ? a + b : a - b;
  return op2 == MathSwapBoard::PLUS ? sum + c : sum - c;
}

// Cells and operator places of row r (row) or column r (!row).
struct MathSwapLine {
  int cells[3];
  int places[2];
};
// Row 1 gives cells 3, 4, 5 and places 5, 6; column 1 gives cells 1, 4, 7 and places 3, 8.
MathSwapLine mathSwapLineOf(bool row, int r) {
  if (row) return {{3 * r, 3 * r + 1, 3 * r + 2}, {5 * r, 5 * r + 1}};
  return {{r, r + 3, r + 6}, {r + 2, r + 7}};
}

// Means something only for a line that has an equation: a skipped one keeps operator code 0, which
// evaluates as minus, and result -1. Callers test the skip flags first.
bool mathSwapLineHolds(const MathSwapSet& set, const MathSwapCells& cells, bool row, int r) {
  const MathSwapLine line = mathSwapLineOf(row, r);
  const std::vector<int>& ops = set[MathSwapBoard::OPERATORS];
  const int result = row ? set[MathSwapBoard::ROW_RESULTS][static_cast<std::size_t>(r)]
                         : set[MathSwapBoard::COLUMN_RESULTS][static_cast<std::size_t>(r)];
  return mathSwapEvaluate(cells[static_cast<std::size_t>(line.cells[0])], ops[static_cast<std::size_t>(line.places[0])],
                  cells[static_cast<std::size_t>(line.cells[1])], ops[static_cast<std::size_t>(line.places[1])],
                  cells[static_cast<std::size_t>(line.cells[2])]) == result;
}

// The generator's working state of one call.
struct MathSwapGeneration {
  MathSwapGeneration(const RandomRange& randomRange, int difficulty, int goal)
      : randomRange(randomRange), difficulty(difficulty), goal(goal) {}

  // Held by reference, so the caller's source must outlive this object.
  const RandomRange& randomRange;
  int difficulty;
  int goal;
  int score = 0;
  std::vector<int> values;
  std::vector<int> rowSkips = std::vector<int>(3, 0);
  std::vector<int> columnSkips = std::vector<int>(3, 0);
  std::vector<int> operators = std::vector<int>(MathSwapBoard::OPERATOR_PLACES, 0);
  // -1 stays for a line without an equation; drawEquation refuses negative results, so no real
  // result can be mistaken for it.
  std::vector<int> rowResults = std::vector<int>(3, -1);
  std::vector<int> columnResults = std::vector<int>(3, -1);
  std::vector<int> fixedCells;
  // Runs on across all rows and columns of the level, not per line.
  int equationTries = 0;

  // With a goal of 10 this is true up to a score of 8; 9 already counts as reached.
  bool belowGoal() const { return score < goal - 1; }

  // Step 1: the nine values; false on a give-up.
  bool drawValues() {
    // Each attempt fixes how many different values must appear and how often the commonest one
    // must, both 3 to 5, then draws nine cells and keeps them if both came out. The score is
    // assigned anew, so a failed attempt leaves nothing behind: 5 kinds with a top count of 4
    // start at 13 - 7 = 6.
    for (int attempt = 1;; ++attempt) {
      const int kinds = randomRange(3, 6);
      score = kinds == 5 ? 13 : kinds == 4 ? 6 : 0;
      const int most = randomRange(3, 6);
      if (most == 5) score -= 15;
      if (most == 4) score -= 7;
      std::array<int, kMathSwapValueKinds> counts{};
      values.clear();
      for (int cell = 0; cell < MathSwapBoard::CELLS; ++cell) {
        int x = 0;
        for (int draw = 1;; ++draw) {
          x = randomRange(0, kMathSwapValueKinds);
          // Tested before the fit, so the 100th draw for a cell gives up even if its value would
          // have been allowed.
          if (draw == kMathSwapCellDraws) return false;
          if (counts[static_cast<std::size_t>(x)] < most) break;
        }
        values.push_back(x);
        ++counts[static_cast<std::size_t>(x)];
      }
      if (attempt == kMathSwapValueAttempts) {
        engine::log(std::to_string(attempt) + ", generatorScoreValue: " + std::to_string(score));
        return false;
      }
      const auto present = std::count_if(counts.begin(), counts.end(), [](int n) { return n > 0; });
      if (present == kinds && *std::max_element(counts.begin(), counts.end()) == most) {
        engine::log(std::to_string(attempt) + ", generatorScoreValue: " + std::to_string(score));
        return true;
      }
    }
  }

  // Step 2: whether the level gets column equations, and the skipped rows and columns.
  bool drawColumnsAndSkips() {
    if (difficulty < 7) return false;
    bool columns = false;
    // The skips below are drawn whether or not this adds columns, so a level without column
    // equations can still carry column skip flags.
    if (belowGoal()) {
      score += 7;
      columns = true;
    }
    if (difficulty == 7 || difficulty == 8) {
      // Repeats until two different columns are flagged, which leaves one shown.
      while (std::count(columnSkips.begin(), columnSkips.end(), 1) < 2) {
        columnSkips[static_cast<std::size_t>(randomRange(0, 3))] = 1;
      }
    } else if (difficulty == 9) {
      rowSkips[static_cast<std::size_t>(randomRange(0, 3))] = 1;
      columnSkips[static_cast<std::size_t>(randomRange(0, 3))] = 1;
    }
    return columns;
  }

  // Steps 3 and 4: one line's operators and result; false on a give-up. A try is counted before
  // its draw, so the 101st try gives up without drawing.
  bool drawEquation(bool row, int r) {
    const MathSwapLine line = mathSwapLineOf(row, r);
    for (;;) {
      if (++equationTries > kMathSwapEquationTries) return false;
      const int drawn = belowGoal() ? randomRange(1, 4) : randomRange(0, 2);
      const MathSwapOperatorPair& pair = kMathSwapOperatorPairs[static_cast<std::size_t>(drawn)];
      operators[static_cast<std::size_t>(line.places[0])] = pair.first;
      operators[static_cast<std::size_t>(line.places[1])] = pair.second;
      const int result = mathSwapEvaluate(values[static_cast<std::size_t>(line.cells[0])], pair.first,
                                  values[static_cast<std::size_t>(line.cells[1])], pair.second,
                                  values[static_cast<std::size_t>(line.cells[2])]);
      score += pair.score;
      // A refused pair must not count in the score. Values 1, 3, 2 with minus, minus give -4 and
      // are drawn again; minus, plus gives 0 and is kept. The refused operators are overwritten by
      // the next try.
      if (result < 0) {
        score -= pair.score;
        continue;
      }
      (row ? rowResults : columnResults)[static_cast<std::size_t>(r)] = result;
      return true;
    }
  }

  // Step 5: at least one fixed cell; every one lowers the score.
  void drawFixedCells() {
    int t = 0;
    do {
      // With goal 10 and score 20, the first cell leaves 12 and the second 4, so two cells are
      // fixed. The counter ends the loop when the score stays high.
      t += 2;
      int cell = randomRange(0, MathSwapBoard::CELLS);
      while (t - 1 <= kMathSwapFixedRedrawLimit && std::find(fixedCells.begin(), fixedCells.end(), cell) != fixedCells.end()) {
        t += 1;
        cell = randomRange(0, MathSwapBoard::CELLS);
      }
      fixedCells.push_back(cell);
      score -= 8;
    } while (!belowGoal() && t < kMathSwapFixedTries);
  }

  // Step 6: the layout reached by swaps of movable cells; empty on a give-up.
  std::vector<int> scramble() {
    std::vector<int> pool(MathSwapBoard::CELLS);
    for (int c = 0; c < MathSwapBoard::CELLS; ++c) pool[static_cast<std::size_t>(c)] = c;
    // -1 marks a fixed cell so that no swap can pick it; real entries are 0 to 8.
    for (int c : fixedCells) pool[static_cast<std::size_t>(c)] = -1;
    // The pairs hold the pool entries that moved, yet they are compared with cell numbers: a
    // level's layout is fixed by that comparison, so it stays as it is.
    std::vector<std::pair<int, int>> recorded;
    int planned = kMathSwapPlannedSwaps;
    for (int swap = 0; swap < planned; ++swap) {
      int a = 0;
      int b = 0;
      for (int tries = 1;; ++tries) {
        a = randomRange(0, MathSwapBoard::CELLS);
        b = randomRange(0, MathSwapBoard::CELLS);
        if (tries > kMathSwapSwapTries) return {};
        const int pa = pool[static_cast<std::size_t>(a)];
        const int pb = pool[static_cast<std::size_t>(b)];
        // Both cells must be movable and share neither row nor column: 0 with 4 passes, 0 with 2
        // does not. This must come before the next test, which would otherwise index values with
        // -1.
        if (pa == -1 || pb == -1 || a == b || a / 3 == b / 3 || a % 3 == b % 3) continue;
        if (values[static_cast<std::size_t>(pa)] == values[static_cast<std::size_t>(pb)]) continue;
        const bool taken = std::any_of(recorded.begin(), recorded.end(), [a, b](const std::pair<int, int>& p) {
          return (p.first == a && p.second == b) || (p.first == b && p.second == a);
        });
        if (!taken) break;
      }
      std::swap(pool[static_cast<std::size_t>(a)], pool[static_cast<std::size_t>(b)]);
      recorded.emplace_back(pool[static_cast<std::size_t>(a)], pool[static_cast<std::size_t>(b)]);
      score += 2;
      // Asked only at the last planned swap. With goal 10 and score 1, three swaps give 7, so a
      // fourth is added; it gives 9 and the loop ends.
      if (swap == planned - 1 && belowGoal()) ++planned;
    }
    // Puts the fixed cells back as themselves, so the layout is a full permutation of 0 to 8
    // again.
    for (int c : fixedCells) pool[static_cast<std::size_t>(c)] = c;
    engine::log("difficulty: " + std::to_string(difficulty) + ", generatorScoreGoal: " + std::to_string(goal) +
                ", generatorScoreValue: " + std::to_string(score) + " , shuffleCount: " + std::to_string(planned));
    return pool;
  }
};

}  // namespace

MathSwapSet MathSwapBoard::levelGenerator(const RandomRange& randomRange, int difficulty, int scoreGoal) {
  MathSwapGeneration g(randomRange, difficulty, scoreGoal);
  if (!g.drawValues()) return {};
  const bool columns = g.drawColumnsAndSkips();
  for (int r = 0; r < SIDE; ++r) {
    if (!g.rowSkips[static_cast<std::size_t>(r)] && !g.drawEquation(true, r)) return {};
  }
  if (columns) {
    for (int k = 0; k < SIDE; ++k) {
      if (!g.columnSkips[static_cast<std::size_t>(k)] && !g.drawEquation(false, k)) return {};
    }
  }
  engine::log("generatorScoreValue: " + std::to_string(g.score));
  g.drawFixedCells();
  std::vector<int> layout = g.scramble();
  if (layout.empty()) return {};
  // The order must match the Entry enum, whose values index the set.
  MathSwapSet set{g.rowResults, g.columnResults, g.rowSkips,  g.columnSkips,
                  g.values,     std::move(layout), g.fixedCells, g.operators};
  // The swaps can land on another arrangement that satisfies every shown equation; that level
  // would start solved, so it is dropped.
  if (checkForSolution(set, layoutCells(set))) return {};
  return set;
}

MathSwapCells MathSwapBoard::layoutCells(const MathSwapSet& set) {
  MathSwapCells cells{};
  for (std::size_t c = 0; c < cells.size(); ++c) {
    // If layout[0] is 4, cell 0 starts with values[4].
    cells[c] = set[VALUES][static_cast<std::size_t>(set[LAYOUT][c])];
  }
  return cells;
}

bool MathSwapBoard::hasColumnEquations(const MathSwapSet& set) {
  const std::vector<int>& results = set[COLUMN_RESULTS];
  return std::any_of(results.begin(), results.end(), [](int result) { return result != -1; });
}

bool MathSwapBoard::rowHolds(const MathSwapSet& set, const MathSwapCells& cells, int row) {
  return mathSwapLineHolds(set, cells, true, row);
}

bool MathSwapBoard::columnHolds(const MathSwapSet& set, const MathSwapCells& cells, int column) {
  return mathSwapLineHolds(set, cells, false, column);
}

bool MathSwapBoard::checkForSolution(const MathSwapSet& set, const MathSwapCells& cells) {
  bool solved = true;
  for (int r = 0; r < SIDE; ++r) {
    if (!set[ROW_SKIPS][static_cast<std::size_t>(r)] && !rowHolds(set, cells, r)) solved = false;
  }
  // Without column equations the results are all -1, and comparing the columns with them could
  // fail a solved grid.
  if (!hasColumnEquations(set)) return solved;
  for (int k = 0; k < SIDE; ++k) {
    if (!set[COLUMN_SKIPS][static_cast<std::size_t>(k)] && !columnHolds(set, cells, k)) solved = false;
  }
  return solved;
}

bool MathSwapBoard::isFixed(const MathSwapSet& set, int cell) {
  const std::vector<int>& fixed = set[FIXED_CELLS];
  return std::find(fixed.begin(), fixed.end(), cell) != fixed.end();
}

int MathSwapBoard::drawHiddenCell(const RandomRange& randomRange, const std::vector<int>& hidden) {
  int cell = randomRange(0, CELLS);
  // The limit also ends the loop when `hidden` already holds all nine cells.
  for (int draws = 1; draws < kMathSwapHideDraws && std::find(hidden.begin(), hidden.end(), cell) != hidden.end(); ++draws) {
    cell = randomRange(0, CELLS);
  }
  return cell;
}

std::vector<std::pair<int, int>> MathSwapBoard::solve(const MathSwapSet& set, const MathSwapCells& cells) {
  // A generator give-up has no entries, so the size is tested before any is read.
  if (set.size() != ENTRIES || checkForSolution(set, cells)) return {};
  // Nine numbers of 0..4 as one base-5 key; each arrangement remembers the one it came from and
  // the swap that led there.
  auto key = [](const MathSwapCells& state) {
    // Unique only while the numbers stay within 0 to 4. The largest key, 5^9 - 1 = 1953124, fits
    // an int.
    int k = 0;
    for (int value : state) k = k * 5 + value;
    return k;
  };
  std::vector<int> movable;
  for (int c = 0; c < CELLS; ++c) {
    if (!isFixed(set, c)) movable.push_back(c);
  }
  struct Visit {
    int from;
    int a;
    int b;
  };
  // Keys are never negative, so a `from` of -1 marks the start and nothing else.
  std::unordered_map<int, Visit> seen{{key(cells), Visit{-1, -1, -1}}};
  std::vector<MathSwapCells> frontier{cells};
  // Each pass handles arrangements one swap further away, so the first solution met uses the
  // fewest swaps. Swaps only rearrange the same nine numbers, so the search runs dry if no
  // arrangement fits.
  while (!frontier.empty()) {
    std::vector<MathSwapCells> next;
    for (const MathSwapCells& state : frontier) {
      const int from = key(state);
      for (std::size_t i = 0; i < movable.size(); ++i) {
        for (std::size_t j = i + 1; j < movable.size(); ++j) {
          const auto a = static_cast<std::size_t>(movable[i]);
          const auto b = static_cast<std::size_t>(movable[j]);
          if (state[a] == state[b]) continue;
          MathSwapCells moved = state;
          std::swap(moved[a], moved[b]);
          const int k = key(moved);
          // An arrangement seen before was reached in as few swaps or fewer, so its first path is
          // kept.
          if (!seen.emplace(k, Visit{from, movable[i], movable[j]}).second) continue;
          if (checkForSolution(set, moved)) {
            std::vector<std::pair<int, int>> swaps;
            // Walks from the solution back to the start, which lists the last swap first; hence
            // the reverse.
            for (int at = k; seen.at(at).from != -1; at = seen.at(at).from) {
              swaps.emplace_back(seen.at(at).a, seen.at(at).b);
            }
            std::reverse(swaps.begin(), swaps.end());
            return swaps;
          }
          next.push_back(moved);
        }
      }
    }
    frontier = std::move(next);
  }
  return {};
}
