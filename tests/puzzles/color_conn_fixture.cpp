/*
 * Builds piece graphs by hand on a ColorConnBoard and decides by search whether a level can be
 * solved. Layout records pieces on the board and in its cell map, so both cells must be covered by
 * piece before connect looks them up. Independently of that, solveLevel gives a level to a Solver,
 * which draws the colours one after another, backtracks from dead ends and accepts a result only
 * when no cell stays empty.
 */
#include "tests/puzzles/color_conn_fixture.h"

#include <array>
#include <cstdlib>

namespace color_conn_testing {

Layout::Layout(int width, int height) {
  board.width = width;
  board.height = height;
  board.clearPieces();
  board.editPolyominoMap().reset(width, height);
}

// Each cell is recorded twice, in the piece's positions and in the board's map, and the two must
// agree.
Polyomino* Layout::piece(std::initializer_list<Cell> cells) {
  Polyomino* made = board.newPolyomino();
  for (Cell cell : cells) {
    made->positions.push_back(cell);
    board.editPolyominoMap().set(cell, made);
  }
  return made;
}

Connection* Layout::connect(Cell a, Cell b) {
  const ColorConnBoard::PolyominoMap& map = board.polyominoMap();
  return board.newConnection(a, b, map.at(a), map.at(b));
}

namespace {

// The board as the solver sees it: each cell's colour (-1 empty) and each colour's two ends.
class Solver {
 public:
  Solver(int size, const ColorConnBoard::Level& level) : size_(size) {
    grid_.fill(-1);
    for (int pair = 0; pair < 7; ++pair) {
      const int a = level[static_cast<std::size_t>(2 * pair)];
      const int b = level[static_cast<std::size_t>(2 * pair + 1)];
      if (a < 0 || b < 0) continue;
      starts_.push_back(a);
      ends_.push_back(b);
      // Both ends are occupied from the start, so no other path can run through them. Colours are
      // numbered by the pairs kept, which leaves no gaps when a pair of -1 is skipped.
      grid_[static_cast<std::size_t>(a)] = grid_[static_cast<std::size_t>(b)] =
          static_cast<int>(starts_.size()) - 1;
    }
  }

  bool solve() { return extend(0, starts_.empty() ? -1 : starts_[0]); }

 private:
  int neighbours(int cell, std::array<int, 4>& out) const {
    const int x = cell % size_;
    const int y = cell / size_;
    int count = 0;
    // The tests on x stop a step from wrapping into the next row: with size 5, cell 4 has no
    // neighbour 5.
    if (x > 0) out[static_cast<std::size_t>(count++)] = cell - 1;
    if (x + 1 < size_) out[static_cast<std::size_t>(count++)] = cell + 1;
    if (y > 0) out[static_cast<std::size_t>(count++)] = cell - size_;
    if (y + 1 < size_) out[static_cast<std::size_t>(count++)] = cell + size_;
    return count;
  }

  int& at(int cell) { return grid_[static_cast<std::size_t>(cell)]; }

  // The colour being drawn is `colour`, its path's head at `head`.
  bool extend(std::size_t colour, int head) {
    if (colour == starts_.size()) {
      for (int cell = 0; cell < size_ * size_; ++cell) {
        if (at(cell) < 0) return false;
      }
      return true;
    }
    if (!promising(colour, head)) return false;
    std::array<int, 4> next{};
    const int count = neighbours(head, next);
    for (int i = 0; i < count; ++i) {
      const int cell = next[static_cast<std::size_t>(i)];
      // The end cell already carries a colour, so it is tested before the check for emptiness. If
      // the later colours fail, the loop goes on, since a longer path may fill cells that this one
      // left empty.
      if (cell == ends_[colour]) {
        const std::size_t following = colour + 1;
        if (extend(following, following < starts_.size() ? starts_[following] : -1)) return true;
      } else if (at(cell) < 0) {
        at(cell) = static_cast<int>(colour);
        if (extend(colour, cell)) return true;
        // The cell is emptied again so that the next branch starts from the same grid.
        at(cell) = -1;
      }
    }
    return false;
  }

  // A cell some unfinished path may still use as its next cell.
  bool open(int cell, std::size_t colour, int head) const {
    if (grid_[static_cast<std::size_t>(cell)] < 0 || cell == head) return true;
    for (std::size_t c = colour; c < starts_.size(); ++c) {
      // The start of the colour being drawn does not count: its path has already left it, unless
      // it is still the head.
      if (cell == ends_[c] || (c > colour && cell == starts_[c])) return true;
    }
    return false;
  }

  // Every empty cell can still be passed through, and every unfinished colour can still reach
  // its end through empty cells.
  bool promising(std::size_t colour, int head) const {
    std::array<int, 4> next{};
    for (int cell = 0; cell < size_ * size_; ++cell) {
      if (grid_[static_cast<std::size_t>(cell)] >= 0) continue;
      int openCount = 0;
      const int count = neighbours(cell, next);
      for (int i = 0; i < count; ++i)
        openCount += open(next[static_cast<std::size_t>(i)], colour, head);
      // A path must both enter and leave an empty cell, so one with fewer than two open neighbours
      // can never be filled.
      if (openCount < 2) return false;
    }
    // Each colour is tested alone, so passing does not prove that the paths fit together; failing
    // does rule the position out.
    for (std::size_t c = colour; c < starts_.size(); ++c) {
      if (!reachable(c == colour ? head : starts_[c], ends_[c])) return false;
    }
    return true;
  }

  bool reachable(int from, int to) const {
    std::array<bool, ColorConnBoard::kMaxCells> seen{};
    std::vector<int> queue{from};
    seen[static_cast<std::size_t>(from)] = true;
    std::array<int, 4> next{};
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const int count = neighbours(queue[head], next);
      for (int i = 0; i < count; ++i) {
        const int cell = next[static_cast<std::size_t>(i)];
        // The target is occupied in the grid, so it has to be recognised before occupied cells are
        // skipped.
        if (cell == to) return true;
        if (seen[static_cast<std::size_t>(cell)] || grid_[static_cast<std::size_t>(cell)] >= 0)
          continue;
        seen[static_cast<std::size_t>(cell)] = true;
        queue.push_back(cell);
      }
    }
    return false;
  }

  int size_;
  std::array<int, ColorConnBoard::kMaxCells> grid_{};
  std::vector<int> starts_;
  std::vector<int> ends_;
};

}  // namespace

bool solveLevel(int size, const ColorConnBoard::Level& level) {
  return Solver(size, level).solve();
}

}  // namespace color_conn_testing
