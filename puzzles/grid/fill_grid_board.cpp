/*
 * Generates a level, lays it out and applies strokes to it. The generator draws lit cells until a
 * depth-first search finds one path through the remaining cells, or gives way to a fixed level;
 * layOut then turns the record in currentSet into states that the stroke methods change. Sets of
 * cells are bits of a 32-bit word, which 25 cells fit. generate sets n, and the other members that
 * read n depend on that having happened.
 */
#include "puzzles/grid/fill_grid_board.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <string>

#include "engine/log.h"

namespace {

using Graph = std::array<std::uint32_t, FillGridBoard::kMaxCells>;

bool inCells(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Depth-first: extends the path whose head is `head` and which holds `visited`, by the head's
// unvisited neighbours in ascending order, until it holds `length` cells ending on `end`.
bool extendPath(const Graph& graph, int head, std::uint32_t visited, int placed, int end,
                int length, std::int64_t& nodes) {
  // The end cell is tested only at full length. A path that runs through it too early is not cut
  // off at once; it fails later, because the visited end cannot be its last cell.
  if (placed == length) return head == end;
  // Clearing the lowest set bit on each pass gives the ascending order. visited is passed by
  // value, so backing out of a branch needs no undo.
  for (std::uint32_t next = graph[static_cast<std::size_t>(head)] & ~visited; next != 0;
       next &= next - 1) {
    const int v = std::countr_zero(next);
    ++nodes;
    if (extendPath(graph, v, visited | (1u << v), placed + 1, end, length, nodes)) return true;
  }
  return false;
}

// Depth-first over dark cells: the stroke grows by a dark cell next to its head, ascending.
bool extendStroke(const FillGridBoard& board, std::uint32_t dark, std::vector<int>& stroke) {
  if (dark == 0) return true;
  const int head = stroke.back();
  const int cells = board.n * board.n;
  for (int v = 0; v < cells; ++v) {
    if (!((dark >> v) & 1u) || !board.adjacent(head, v)) continue;
    stroke.push_back(v);
    // On success the stroke is left complete for the caller; on failure the cell pushed above is
    // taken off again before the next candidate.
    if (extendStroke(board, dark & ~(1u << v), stroke)) return true;
    stroke.pop_back();
  }
  return false;
}

}  // namespace

bool FillGridBoard::supports(int width, int height) {
  // A further size would also need its own fallbackLevel, a count of further cells in
  // levelGenerator and room within kMaxCells.
  return width == height && (width == 4 || width == 5);
}

void FillGridBoard::logUnsupported(int width, int height) {
  engine::logError("Unsupported FillGrid size (" + std::to_string(width) + "x" +
                   std::to_string(height) + ")");
}

std::array<std::vector<int>, 2> FillGridBoard::fallbackLevel(int n) {
  // Rows walked as a snake from cell 0; the last row's unwalked cells start lit.
  if (n == 4) return {{{12, 13, 0, 14}, {-1}}};
  return {{{22, 23, 24, 0, 21}, {-1}}};
}

bool FillGridBoard::generate(const RandomRange& randomRange, int width, int height) {
  if (!supports(width, height)) {
    logUnsupported(width, height);
    return false;
  }
  n = width;
  switch (levelGenerator(randomRange)) {
    case Outcome::Level: break;
    case Outcome::Stopped:
      engine::logError("FillGrid: no cell left to light after " + std::to_string(MAX_REJECTIONS) +
                       " draws; laying out the fixed level");
      currentSet = fallbackLevel(n);
      break;
    case Outcome::NoPath:
      engine::logError("FillGrid: no level with one path in " + std::to_string(MAX_ATTEMPTS) +
                       " attempts; laying out the fixed level");
      currentSet = fallbackLevel(n);
      break;
  }
  layOut();
  return true;
}

FillGridBoard::Outcome FillGridBoard::levelGenerator(const RandomRange& randomRange) {
  const int cells = n * n;
  // Two of 16 or three of 25 leaves 14 or 22 cells for the path, both even, so the start and the
  // end must differ in colour.
  const int furtherCount = cells > 16 ? 3 : 2;
  const Graph neighbours = adjacentGridPoints(n);
  attempts_ = 0;
  nodes_ = 0;
  std::vector<int> further;
  for (int attempt = 1; attempt <= MAX_ATTEMPTS; ++attempt) {
    attempts_ = attempt;
    // The source is seeded, so the order and number of these draws decide the level and what later
    // users of the source receive.
    const int start = randomRange(0, cells);
    int end = randomRange(0, cells);
    while (end == start) end = randomRange(0, cells);
    further.clear();
    for (int i = 0; i < furtherCount; ++i) {
      for (int rejections = 0;;) {
        const int c = randomRange(0, cells);
        if (c != start && c != end && !inCells(further, c)) {
          further.push_back(c);
          break;
        }
        if (++rejections == MAX_REJECTIONS) {
          // The result is dropped, but the draw still advances the source; without it later draws
          // would shift by one.
          randomRange(0, cells);
          currentSet = {};
          return Outcome::Stopped;
        }
      }
    }
    std::sort(further.begin(), further.end());
    Graph graph = neighbours;
    for (int c : further) {
      // A cut works both ways: the cell loses its own neighbours and disappears from the other
      // rows. The empty row is also how isSetValid knows not to count it.
      graph[static_cast<std::size_t>(c)] = 0;
      for (std::uint32_t& row : graph) row &= ~(1u << c);
    }
    currentSet[0] = further;
    currentSet[0].push_back(start);
    currentSet[0].push_back(end);
    currentSet[1] = {-1};
    if (isSetValid(graph, n, start, end, cells - furtherCount, &nodes_)) return Outcome::Level;
  }
  return Outcome::NoPath;
}

bool FillGridBoard::isSetValidSearch(const Graph& graph, int cells, int start, int end,
                                     int length, std::int64_t* nodes) {
  // The start is already placed, so the count begins at 1. It is added to nodes, which lets
  // levelGenerator total its attempts.
  std::int64_t placed = 1;
  const bool found =
      cells > 0 && extendPath(graph, start, 1u << start, 1, end, length, placed);
  if (nodes) *nodes += placed;
  return found;
}

bool FillGridBoard::isSetValid(const Graph& graph, int n, int start, int end, int length,
                               std::int64_t* nodes) {
  // A path alternates the chequerboard's colours: of even length it ends on the other colour and
  // holds as many of each; of odd length it starts and ends on the colour it holds one more of.
  // The cells counted are the start and the cells with a neighbour; a cell left with none and
  // not the start is one no path reaches.
  int colour[2] = {0, 0};
  for (int c = 0; c < n * n; ++c) {
    if (c == start || graph[static_cast<std::size_t>(c)] != 0) ++colour[(c % n + c / n) % 2];
  }
  // On a 4 x 4 board, cutting 1 and 4 strands corner 0: unless 0 is the start, 13 cells are
  // counted against a length of 14 and the set is refused.
  if (colour[0] + colour[1] != length) return false;
  const int startColour = (start % n + start / n) % 2;
  const int endColour = (end % n + end / n) % 2;
  if (length % 2 == 0) {
    // Cutting 0 and 2 from a 4 x 4 board takes two cells of one colour and leaves 6 against 8, so
    // the search is spared.
    if (colour[0] != colour[1] || startColour == endColour) return false;
  } else if (startColour != endColour || colour[startColour] != colour[1 - startColour] + 1) {
    return false;
  }
  return isSetValidSearch(graph, n * n, start, end, length, nodes);
}

Graph FillGridBoard::adjacentGridPoints(int n) {
  Graph graph{};
  for (int c = 0; c < n * n; ++c) {
    const int x = c % n;
    const int y = c / n;
    std::uint32_t row = 0;
    if (x > 0) row |= 1u << (c - 1);
    if (x < n - 1) row |= 1u << (c + 1);
    if (y > 0) row |= 1u << (c - n);
    if (y < n - 1) row |= 1u << (c + n);
    graph[static_cast<std::size_t>(c)] = row;
  }
  return graph;
}

void FillGridBoard::layOut() {
  boardStates.assign(static_cast<std::size_t>(n * n), FillGridTileState::Dark);
  for (int c : currentSet[0]) boardStates[static_cast<std::size_t>(c)] = FillGridTileState::Lit;
  baseBoardStates = boardStates;
  // Marks the board as already at its start, so returnToStart does nothing until a touch down
  // clears the flag.
  boardReset = true;
  activeIndex = -1;
}

bool FillGridBoard::touchDown(int cell) {
  // The stroke starts even on a lit cell, where the result is false. The path's start is lit from
  // the beginning, so a stroke from there needs this.
  activeIndex = cell;
  boardReset = false;
  FillGridTileState& state = boardStates[static_cast<std::size_t>(cell)];
  if (state != FillGridTileState::Dark) return false;
  state = FillGridTileState::Lit;
  return true;
}

bool FillGridBoard::touchMove(int cell) {
  // A refused move leaves the head where it was, so after skipping a cell the stroke goes on only
  // from a dark cell next to the old head.
  if (activeIndex < 0 || cell == activeIndex || !adjacent(activeIndex, cell)) return false;
  FillGridTileState& state = boardStates[static_cast<std::size_t>(cell)];
  if (state != FillGridTileState::Dark) return false;
  state = FillGridTileState::Lit;
  activeIndex = cell;
  return true;
}

bool FillGridBoard::returnToStart() {
  if (activeIndex != -1 || boardReset || !hasDark()) return false;
  boardStates = baseBoardStates;
  boardReset = true;
  return true;
}

bool FillGridBoard::adjacent(int a, int b) const {
  // The row test matters at the edges: on a 4 x 4 board 3 and 4 are one apart but lie in different
  // rows.
  return (a / n == b / n && std::abs(a - b) == 1) || (a % n == b % n && std::abs(a - b) == n);
}

bool FillGridBoard::hasDark() const {
  return std::find(boardStates.begin(), boardStates.end(), FillGridTileState::Dark) !=
         boardStates.end();
}

std::vector<int> FillGridBoard::solve() const {
  std::uint32_t dark = 0;
  for (int c = 0; c < n * n; ++c) {
    if (boardStates[static_cast<std::size_t>(c)] == FillGridTileState::Dark) dark |= 1u << c;
  }
  std::vector<int> stroke;
  for (int head = 0; head < n * n; ++head) {
    stroke.assign(1, head);
    // The first cell may be lit or dark, so its bit is cleared either way. With no dark cell on
    // the board the answer is the single cell 0.
    if (extendStroke(*this, dark & ~(1u << head), stroke)) return stroke;
  }
  return {};
}
