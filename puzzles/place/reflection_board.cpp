/*
 * Computes which gem pairs a board of mirrors lights and searches for the mirror steps that light
 * them all. The static tables and direction functions hold no board state; trace() chains them:
 * shootingDirection and the closest cell start a beam, firstLive finds its next mirror, reflect
 * turns it and exitSpot tells where it leaves. allLit() reduces a trace to one answer, and solve()
 * asks for that answer on a copy of the board, once per new arrangement. Spot, cell and line
 * numbers are worked out separately in several functions, so a change of numbering has to reach
 * all of them.
 */
#include "puzzles/place/reflection_board.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <unordered_map>

#include "engine/random.h"

const std::array<std::array<int, 2>, ReflectionBoard::LINES>& ReflectionBoard::pointLinesInitial() {
  static const std::array<std::array<int, 2>, LINES> lines = [] {
    std::array<std::array<int, 2>, LINES> made{};
    for (int row = 0; row < GRID; ++row) {
      for (int column = 0; column + 1 < GRID; ++column) {
        made[static_cast<std::size_t>(row * (GRID - 1) + column)] = {row * GRID + column, row * GRID + column + 1};
      }
    }
    for (int row = 0; row + 1 < GRID; ++row) {
      for (int column = 0; column < GRID; ++column) {
        // Vertical lines follow the 12 horizontal ones: the line from cell 6 down to cell 10 has
        // row 1 and column 2, so its index is 12 + 1 * 4 + 2 = 18. linesFromPoints repeats this
        // arithmetic and must agree with it.
        made[static_cast<std::size_t>(GRID * (GRID - 1) + row * GRID + column)] = {row * GRID + column,
                                                                                 (row + 1) * GRID + column};
      }
    }
    return made;
  }();
  return lines;
}

const std::vector<std::vector<int>>& ReflectionBoard::linesFromPoints() {
  static const std::vector<std::vector<int>> lines = [] {
    std::vector<std::vector<int>> made(CELLS);
    constexpr int vertical = GRID * (GRID - 1);
    for (int p = 0; p < CELLS; ++p) {
      const int row = p / GRID;
      const int column = p % GRID;
      std::vector<int>& at = made[static_cast<std::size_t>(p)];
      // Cell 5 gives {3, 13, 4, 17}, but corner cell 0 gives {0, 12}: missing neighbours leave no
      // gap, so a position in the list does not tell the direction.
      if (column > 0) at.push_back(row * (GRID - 1) + column - 1);
      if (row > 0) at.push_back(vertical + (row - 1) * GRID + column);
      if (column + 1 < GRID) at.push_back(row * (GRID - 1) + column);
      if (row + 1 < GRID) at.push_back(vertical + row * GRID + column);
    }
    return made;
  }();
  return lines;
}

const std::array<int, ReflectionBoard::SPOTS>& ReflectionBoard::gemPointsToClosestGridPoints() {
  // A corner cell lies beside two spots, so 0, 3, 12 and 15 appear twice: cell 3 serves spot 3
  // above it and spot 4 to its right.
  static const std::array<int, SPOTS> cells{0, 1, 2, 3, 3, 7, 11, 15, 15, 14, 13, 12, 12, 8, 4, 0};
  return cells;
}

const std::array<int, ReflectionBoard::SPOTS>& ReflectionBoard::gemsOnTheSameLine() {
  static const std::array<int, SPOTS> spots{11, 10, 9, 8, 15, 14, 13, 12, 3, 2, 1, 0, 7, 6, 5, 4};
  return spots;
}

ReflectionBoard::Direction ReflectionBoard::shootingDirection(int spot) {
  static constexpr Direction bySide[4] = {Direction::Down, Direction::Left, Direction::Up, Direction::Right};
  // spot / GRID is the side, clockwise from the top: spot 6 is on side 1, the right, and shoots
  // Left. The range test is needed because -1 / 4 truncates to side 0 and 16 / 4 would read past
  // the table.
  return spot >= 0 && spot < SPOTS ? bySide[spot / GRID] : Direction::None;
}

ReflectionBoard::Direction ReflectionBoard::entryDirection(int spot) {
  // The opposite of shootingDirection side by side, since a beam that lights an end gem is heading
  // out of the board there.
  static constexpr Direction bySide[4] = {Direction::Up, Direction::Right, Direction::Down, Direction::Left};
  return spot >= 0 && spot < SPOTS ? bySide[spot / GRID] : Direction::None;
}

int ReflectionBoard::exitSpot(int cell, Direction direction) {
  const int row = cell / GRID;
  const int column = cell % GRID;
  switch (direction) {
    case Direction::Up: return column;
    case Direction::Right: return GRID + row;
    // Numbers run clockwise, so they fall as the column grows along the bottom: leaving Down from
    // cell 9, column 1, gives 11 - 1 = 10. The cell need not touch the edge, as only its column or
    // row counts.
    case Direction::Down: return 3 * GRID - 1 - column;
    case Direction::Left: return 4 * GRID - 1 - row;
    default: return -1;
  }
}

int ReflectionBoard::nextCell(int cell, Direction direction) {
  const int row = cell / GRID;
  const int column = cell % GRID;
  switch (direction) {
    // Testing the column stops a step from wrapping into the next row: Right from cell 3 is -1,
    // not 4.
    case Direction::Right: return column + 1 < GRID ? cell + 1 : -1;
    case Direction::Left: return column > 0 ? cell - 1 : -1;
    case Direction::Down: return row + 1 < GRID ? cell + GRID : -1;
    case Direction::Up: return row > 0 ? cell - GRID : -1;
    default: return -1;
  }
}

ReflectionBoard::Direction ReflectionBoard::reflect(Direction arriving, int yaw) {
  static constexpr Direction positive[4] = {Direction::Up, Direction::Right, Direction::Down, Direction::Left};
  static constexpr Direction negative[4] = {Direction::Down, Direction::Left, Direction::Up, Direction::Right};
  const int d = static_cast<int>(arriving);
  if (d < 0 || d > 3) return arriving;
  // The yaw is compared exactly, so it must arrive as 45 or 315; -45 would match neither and the
  // beam would go straight on.
  if (yaw == reflection::YAW_POSITIVE) return positive[d];
  if (yaw == reflection::YAW_NEGATIVE) return negative[d];
  return arriving;
}

const std::array<std::array<ReflectionBoard::Entry, ReflectionBoard::ENTRIES>, ReflectionBoard::LEVELS>&
ReflectionBoard::levels() {
  // Pairs hold spots, the mirror lists hold cells. In the first entry the beam from spot 1 goes
  // Down to cell 1, Right to 2, Down to 10, Left to 9 and Down out at spot 10, as its first pair
  // says.
  static const std::array<std::array<Entry, ENTRIES>, LEVELS> table{{
      {{
          {{{1, 10}, {2, 4}, {6, 9}, {13, 15}}, {10, 9}, {1, 2}},
          {{{4, 13}, {6, 14}, {10, 9}}, {1, 9}, {10, 6}},
          {{{14, 13}, {1, 5}, {2, 9}, {3, 10}}, {11, 9}, {5}},
          {{{0, 9}, {1, 10}, {12, 14}, {3, 8}}, {12}, {6, 4}},
      }},
      {{
          {{{4, 8}, {2, 9}, {1, 3}, {12, 15}}, {13, 3}, {1}},
          {{{3, 2}, {12, 0}, {9, 1}, {14, 5}}, {11, 12}, {9, 10}},
          {{{1, 14}, {5, 6}, {9, 2}, {11, 10}}, {8, 5}, {9}},
          {{{11, 9}, {2, 4}, {15, 6}, {10, 5}}, {5, 8}, {2, 10}},
      }},
      {{
          {{{10, 5}, {13, 3}, {8, 6}, {2, 11}}, {0, 2, 5, 11}, {}},
          {{{1, 2}, {4, 11}, {9, 6}, {15, 0}}, {0, 10}, {9}},
          {{{5, 2}, {4, 13}, {10, 14}}, {1, 2, 10}, {5}},
          {{{3, 6}, {7, 12}, {10, 13}, {4, 14}}, {1, 5, 7}, {9}},
      }},
      {{
          {{{0, 13}, {2, 5}, {3, 9}, {11, 14}}, {10, 11}, {4, 6}},
          {{{11, 9}, {10, 6}, {1, 15}, {13, 0}}, {8, 9, 1}, {2}},
          {{{2, 0}, {4, 9}, {15, 1}, {10, 6}}, {1, 2, 9}, {8}},
          {{{2, 4}, {10, 14}, {0, 1}, {15, 11}}, {1, 6}, {0, 5}},
      }},
  }};
  return table;
}

ReflectionBoard::Fill ReflectionBoard::drawFill(const RandomRange& randomRange, int level) {
  Fill fill;
  // The level must be 0 to LEVELS - 1, as the table is indexed unchecked. The draws rely on
  // randomRange leaving out its upper bound, and their order fixes which board a given random
  // sequence yields.
  fill.entry = randomRange(0, ENTRIES);
  const Entry& entry = levels()[static_cast<std::size_t>(level)][static_cast<std::size_t>(fill.entry)];
  std::vector<GemColor> left;
  for (std::size_t i = 0; i < entry.pairs.size(); ++i) left.push_back(static_cast<GemColor>(i));
  for (std::size_t i = 0; i < entry.pairs.size(); ++i) {
    const int j = randomRange(0, static_cast<int>(left.size()));
    fill.colours.push_back(left[static_cast<std::size_t>(j)]);
    left.erase(left.begin() + j);
  }
  std::vector<int> solutions(entry.positive);
  solutions.insert(solutions.end(), entry.negative.begin(), entry.negative.end());
  for (const int own : solutions) {
    int c = 0;
    // Another mirror's solution cell is allowed as a start. With at most 4 mirrors in an entry, no
    // more than 4 of the 16 cells are barred (its own and 3 earlier starts), so a free one exists.
    do {
      c = randomRange(0, CELLS);
    } while (c == own || std::find(fill.starts.begin(), fill.starts.end(), c) != fill.starts.end());
    fill.starts.push_back(c);
  }
  return fill;
}

std::vector<int> ReflectionBoard::hiddenCells(const std::vector<int>& mirrorCells, int missing) {
  const int count = static_cast<int>(mirrorCells.size());
  // Asking for 6 of 4 mirrors hides 4, and a negative number hides none. The cells passed in must
  // be distinct, because the loop below ends only when it has h different ones.
  const int h = std::min(count, std::max(missing, 0));
  std::vector<int> chosen;
  while (static_cast<int>(chosen.size()) < h) {
    const int cell = mirrorCells[static_cast<std::size_t>(engine::Random::range(0, count))];
    if (std::find(chosen.begin(), chosen.end(), cell) == chosen.end()) chosen.push_back(cell);
  }
  return chosen;
}

int ReflectionBoard::mirrorAt(int cell) const {
  for (std::size_t i = 0; i < mirrors.size(); ++i) {
    if (mirrors[i].cell == cell) return static_cast<int>(i);
  }
  return -1;
}

bool ReflectionBoard::liveMirror(int cell, Direction direction) const {
  const int at = mirrorAt(cell);
  if (at < 0 || !mirrors[static_cast<std::size_t>(at)].visible) return false;
  // drag.index is compared with a cell; it is not an index into mirrors.
  if (cell != drag.index || !drag.coordinates) return true;
  const bool horizontal = direction == Direction::Right || direction == Direction::Left;
  // A mirror dragged along row 1 has coordinates (-1, 1): a horizontal beam checks the row and
  // still meets it, while a vertical beam checks the column, finds -1 and passes.
  return (*drag.coordinates)[horizontal ? 1 : 0] != -1;
}

int ReflectionBoard::firstLive(int cell, Direction direction) const {
  // A cell of -1 skips the loop, so trace can hand in nextCell's result unchecked.
  for (; cell >= 0; cell = nextCell(cell, direction)) {
    if (liveMirror(cell, direction)) return cell;
  }
  return -1;
}

ReflectionBoard::Trace ReflectionBoard::trace() const {
  Trace result;
  result.lit.assign(static_cast<std::size_t>(std::max(pairCount, 0)), false);
  for (int s = 0; s < SPOTS; ++s) {
    const Spot& start = spots[static_cast<std::size_t>(s)];
    if (!start.gem || start.type != GemType::Beginning) continue;
    Beam beam;
    beam.spot = s;
    beam.color = start.color;
    Direction d = shootingDirection(s);
    int from = gemPointsToClosestGridPoints()[static_cast<std::size_t>(s)];
    int last = from;  // the cell whose row or column the beam leaves by
    int m = firstLive(from, d);
    // With no drag this ends by itself: each arriving cell and direction has just one predecessor,
    // and the starting one has none on the board, so the beam cannot enter a cycle. It may meet
    // one mirror twice, once on each side.
    while (m >= 0) {
      beam.mirrors.push_back(m);
      // Between two points the dragged mirror swallows the beam, so exitSpot stays -1 and the pair
      // stays unlit.
      if (m == drag.index && drag.distance >= AT_POINT) {
        beam.endsAtDragged = true;
        break;
      }
      d = reflect(d, mirrors[static_cast<std::size_t>(mirrorAt(m))].yaw);
      last = m;
      m = firstLive(nextCell(m, d), d);
    }
    if (!beam.endsAtDragged) {
      beam.exitSpot = exitSpot(last, d);
      beam.exitDirection = d;
      const Spot& end = spots[static_cast<std::size_t>(beam.exitSpot)];
      // A start gem's entry is None, which no beam direction equals, so a beam leaving there
      // lights nothing.
      if (end.gem && end.color == beam.color && end.entry == d && end.solutionIndex >= 0 &&
          end.solutionIndex < static_cast<int>(result.lit.size())) {
        result.lit[static_cast<std::size_t>(end.solutionIndex)] = true;
      }
    }
    result.beams.push_back(std::move(beam));
  }
  return result;
}

bool ReflectionBoard::allLit() const {
  const std::vector<bool> lit = trace().lit;
  // With a pairCount of 0 the list is empty and the answer is true.
  return std::all_of(lit.begin(), lit.end(), [](bool on) { return on; });
}

std::optional<std::vector<ReflectionBoard::Move>> ReflectionBoard::solve() const {
  // A state is every mirror's cell, four bits each in placement order.
  const auto pack = [](const std::vector<Mirror>& at) {
    std::uint64_t key = 0;
    // Four bits hold a cell from 0 to 15, and 64 bits hold 16 mirrors. Cells 10 and 9 pack to 10 +
    // 9 * 16 = 154.
    for (std::size_t i = 0; i < at.size(); ++i) key |= static_cast<std::uint64_t>(at[i].cell) << (4 * i);
    return key;
  };
  ReflectionBoard probe = *this;
  probe.drag = Drag{};
  if (probe.allLit()) return std::vector<Move>{};
  struct Seen {
    std::uint64_t parent;
    Move move;
  };
  std::unordered_map<std::uint64_t, Seen> seen;  // a lookup only: the queue fixes the order
  std::deque<std::vector<Mirror>> queue{probe.mirrors};
  const std::uint64_t first = pack(probe.mirrors);
  // The first state is its own parent, and the walk back below stops at its key.
  seen.emplace(first, Seen{first, Move{}});
  constexpr Direction order[4] = {Direction::Right, Direction::Up, Direction::Left, Direction::Down};
  while (!queue.empty()) {
    const std::vector<Mirror> at = std::move(queue.front());
    queue.pop_front();
    const std::uint64_t key = pack(at);
    for (std::size_t i = 0; i < at.size(); ++i) {
      if (!at[i].visible) continue;
      for (const Direction d : order) {
        const int to = nextCell(at[i].cell, d);
        if (to < 0) continue;
        // Mirrors are told apart by address, so the lambda must take them by reference from the
        // same vector.
        const bool blocked = std::any_of(at.begin(), at.end(), [&](const Mirror& o) {
          return &o != &at[i] && o.visible && o.cell == to;
        });
        if (blocked) continue;
        std::vector<Mirror> next = at;
        next[i].cell = to;
        const std::uint64_t nextKey = pack(next);
        if (seen.count(nextKey)) continue;
        const Move move{static_cast<int>(i), at[i].cell, to, d};
        // Marking a state when it is found, not when it is taken from the queue, keeps it from
        // being queued twice.
        seen.emplace(nextKey, Seen{key, move});
        // This has to be a copy, as next is moved into the queue afterwards. Testing here still
        // gives the fewest steps, because states are found in order of their distance from the
        // start.
        probe.mirrors = next;
        if (probe.allLit()) {
          std::vector<Move> moves;
          for (std::uint64_t k = nextKey; k != first; k = seen.at(k).parent) moves.push_back(seen.at(k).move);
          std::reverse(moves.begin(), moves.end());
          return moves;
        }
        queue.push_back(std::move(next));
      }
    }
  }
  return std::nullopt;
}
