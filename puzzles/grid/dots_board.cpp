/*
 * Implements the board's rules on plain data: reading and writing digits, testing a chain,
 * clearing with gravity, searching for a solution and checking a board against its level. solve
 * flattens the board into cell numbers and lets DotsSearch recurse over shapes of two and three
 * cells, then turns the shape indices it found back into chains. The search has its own faster
 * gravity, which must leave the same board as clear does, or its solutions would not replay.
 */
#include "puzzles/grid/dots_board.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

namespace {

constexpr int kDotsSide = DotsBoard::SIDE;

// Relies on the five colours being consecutive enum values; Empty lies below the range and End
// above it.
bool isDotsGem(GemColor color) { return color >= GemColor::Blue && color <= GemColor::Purple; }

// Adds the row and column distances: (2,2) and (2,3) give 1, the diagonal (3,3) gives 2, and a
// cell compared with itself gives 0.
bool dotsNeighbours(DotsCell a, DotsCell b) { return std::abs(a.row - b.row) + std::abs(a.column - b.column) == 1; }

bool onDotsBoard(DotsCell cell) { return cell.row >= 0 && cell.row < kDotsSide && cell.column >= 0 && cell.column < kDotsSide; }

// Cell (2,3) is number 13; k / 5 and k % 5 turn it back into row 2, column 3.
int dotsCellNumber(DotsCell cell) { return cell.row * kDotsSide + cell.column; }

// Every chain of two cells and then every chain of three, as cell shapes: pairs by their first
// cell (the right neighbour before the lower one), triples ordered by their cells in cell order
// and laid out end, middle, end (in a grid three joined cells always have one middle).
std::vector<DotsChain> dotsChainShapes() {
  std::vector<DotsChain> pairs;
  std::vector<DotsChain> triples;
  for (int k = 0; k < DotsBoard::CELLS; ++k) {
    const DotsCell a{k / kDotsSide, k % kDotsSide};
    // Looking only right and down yields each pair once: 20 horizontal and 20 vertical ones.
    for (const DotsCell b : {DotsCell{a.row, a.column + 1}, DotsCell{a.row + 1, a.column}}) {
      if (onDotsBoard(b)) pairs.push_back({a, b});
    }
  }
  for (int k = 0; k < DotsBoard::CELLS; ++k) {
    const DotsCell middle{k / kDotsSide, k % kDotsSide};
    const DotsCell around[4] = {{middle.row - 1, middle.column},
                                {middle.row, middle.column - 1},
                                {middle.row, middle.column + 1},
                                {middle.row + 1, middle.column}};
    for (int i = 0; i < 4; ++i) {
      // Starting at i + 1 takes each pair of ends once. An inner cell is the middle of six
      // triples, a corner of one.
      for (int j = i + 1; j < 4; ++j) {
        if (onDotsBoard(around[i]) && onDotsBoard(around[j])) triples.push_back({around[i], middle, around[j]});
      }
    }
  }
  const auto sortedNumbers = [](const DotsChain& chain) {
    std::array<int, 3> numbers{};
    for (std::size_t i = 0; i < 3; ++i) numbers[i] = dotsCellNumber(chain[i]);
    std::sort(numbers.begin(), numbers.end());
    return numbers;
  };
  // Only the comparison uses sorted numbers; the chain keeps its end, middle, end order, so each
  // step still joins neighbours. Cells 1, 6, 5 are compared as 1, 5, 6. No two triples cover the
  // same cells, so there are no ties and the order is fully determined.
  std::sort(triples.begin(), triples.end(),
            [&](const DotsChain& a, const DotsChain& b) { return sortedNumbers(a) < sortedNumbers(b); });
  pairs.insert(pairs.end(), triples.begin(), triples.end());
  return pairs;
}

// The search's own form of a board: colour values in cell order.
using DotsFlat = std::array<std::uint8_t, DotsBoard::CELLS>;

// A board as 3 bits a cell: cells 0 to 20 in the first word, 21 to 24 in the second.
struct DotsBoardKey {
  std::uint64_t low = 0;
  std::uint64_t high = 0;
  bool operator==(const DotsBoardKey&) const = default;
};

// A collision costs only time, since the set still compares both words of the key for equality.
struct DotsBoardKeyHash {
  std::size_t operator()(const DotsBoardKey& key) const {
    std::uint64_t x = key.low ^ (key.high * 0xC2B2AE3D27D4EB4Full);
    x = (x ^ (x >> 31)) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(x ^ (x >> 29));
  }
};

// Each value must be below 8 to stay within its three bits. 21 cells fill 63 bits, so a 22nd would
// not fit in the first word. Cell 2 with colour 5 contributes 5 << 6, or 320. Different boards get
// different keys, so a hit among the failed boards is exact.
DotsBoardKey dotsKeyOf(const DotsFlat& flat) {
  DotsBoardKey key;
  for (int k = 0; k < 21; ++k) key.low |= static_cast<std::uint64_t>(flat[static_cast<std::size_t>(k)]) << (3 * k);
  for (int k = 21; k < DotsBoard::CELLS; ++k) {
    key.high |= static_cast<std::uint64_t>(flat[static_cast<std::size_t>(k)]) << (3 * (k - 21));
  }
  return key;
}

// The search tries millions of chains: each shape is kept as cell numbers too, and a clear only
// compacts the columns it touched (the same board as DotsBoard::clear leaves).
class DotsSearch {
 public:
  explicit DotsSearch(const std::vector<DotsChain>& shapes) {
    for (const DotsChain& shape : shapes) {
      Shape compact;
      compact.size = static_cast<int>(shape.size());
      for (std::size_t i = 0; i < shape.size(); ++i) {
        compact.cells[i] = static_cast<std::uint8_t>(dotsCellNumber(shape[i]));
        // One bit per column the shape touches: a pair lying in columns 1 and 2 gives binary 110,
        // or 6.
        compact.columns |= 1u << shape[i].column;
      }
      // Shapes are stored in the order given, so an index into this list is also an index into the
      // caller's shapes; solve depends on that.
      compact_.push_back(compact);
    }
  }

  // `loose`: the columns with a gap below a gem, which the first clear lets fall as well.
  bool clears(const DotsFlat& flat, unsigned loose = 0) {
    // An empty board ends the search with the path complete. Each clear removes at least two of at
    // most 25 gems, so the recursion goes no deeper than 12 clears.
    if (std::all_of(flat.begin(), flat.end(), [](std::uint8_t v) { return v == 0; })) return true;
    const DotsBoardKey key = dotsKeyOf(flat);
    if (failed_.contains(key)) return false;
    if (!hasLoneGem(flat)) {
      for (std::size_t s = 0; s < compact_.size(); ++s) {
        const Shape& shape = compact_[s];
        const std::uint8_t color = flat[shape.cells[0]];
        // The shape already guarantees that its cells are neighbours, so comparing colours is
        // enough to make it a chain. Empty cells have to be ruled out, as two of them would match
        // as well.
        if (color == 0 || flat[shape.cells[1]] != color || (shape.size == 3 && flat[shape.cells[2]] != color)) continue;
        DotsFlat next = flat;
        for (int i = 0; i < shape.size; ++i) next[shape.cells[static_cast<std::size_t>(i)]] = 0;
        // Columns outside the shape are already settled, except those in `loose` on the first
        // call. After that clear every column is settled, so the recursive call passes none.
        fall(next, shape.columns | loose);
        path.push_back(s);
        if (clears(next)) return true;
        // Takes back the choice that failed, so the path holds only the clears leading to the
        // current board.
        path.pop_back();
      }
    }
    // Different orders of clears often lead to the same board; remembering it here spares
    // searching it again.
    failed_.insert(key);
    return false;
  }

  std::vector<std::size_t> path;  // shape indices

 private:
  struct Shape {
    int size = 0;
    std::array<std::uint8_t, 3> cells{};
    unsigned columns = 0;
  };

  // Packs each chosen column downwards, with `to` as the next free row from the bottom. From top
  // to bottom, 1 0 2 0 0 becomes 0 0 0 1 2.
  static void fall(DotsFlat& flat, unsigned columns) {
    for (int c = 0; c < kDotsSide; ++c) {
      if ((columns >> c & 1u) == 0) continue;
      int to = kDotsSide - 1;
      for (int r = kDotsSide - 1; r >= 0; --r) {
        const std::uint8_t value = flat[static_cast<std::size_t>(r * kDotsSide + c)];
        if (value == 0) continue;
        // The source is emptied before the target is written because both may be the same cell;
        // the other order would erase a gem that does not move.
        flat[static_cast<std::size_t>(r * kDotsSide + c)] = 0;
        flat[static_cast<std::size_t>(to * kDotsSide + c)] = value;
        --to;
      }
    }
  }

  // A colour with one gem can never be cleared.
  static bool hasLoneGem(const DotsFlat& flat) {
    // Eight slots cover every index the mask with 7 can produce.
    std::array<int, 8> counts{};
    for (std::uint8_t value : flat) ++counts[value & 7u];
    for (int color = 1; color <= DotsBoard::COLORS; ++color) {
      if (counts[static_cast<std::size_t>(color)] == 1) return true;
    }
    return false;
  }

  std::vector<Shape> compact_;
  std::unordered_set<DotsBoardKey, DotsBoardKeyHash> failed_;
};

}  // namespace

std::optional<DotsBoard> DotsBoard::fromDigits(std::string_view digits) {
  if (digits.size() != CELLS) return std::nullopt;
  DotsBoard board;
  for (int k = 0; k < CELLS; ++k) {
    const char digit = digits[static_cast<std::size_t>(k)];
    // A '0' is refused too, so the digits of a board with empty cells cannot be read back here.
    if (digit < '1' || digit > '5') return std::nullopt;
    board.cells[static_cast<std::size_t>(k / SIDE)][static_cast<std::size_t>(k % SIDE)] = static_cast<GemColor>(digit - '0');
  }
  return board;
}

std::string DotsBoard::digits() const {
  std::string text;
  text.reserve(CELLS);
  for (const auto& row : cells) {
    for (GemColor color : row) text += static_cast<char>('0' + static_cast<int>(color));
  }
  return text;
}

bool DotsBoard::isChain(const DotsChain& chain) const {
  if (chain.size() < 2) return false;
  for (std::size_t i = 0; i < chain.size(); ++i) {
    // All cells are checked before the first use of at, which indexes without a range check.
    if (!onDotsBoard(chain[i])) return false;
  }
  const GemColor color = at(chain.front());
  if (!isDotsGem(color)) return false;
  for (std::size_t i = 1; i < chain.size(); ++i) {
    if (at(chain[i]) != color || !dotsNeighbours(chain[i - 1], chain[i])) return false;
    // Stepping forward and back, A B A, passes the neighbour test, so repeats need their own
    // search among the earlier cells.
    if (std::find(chain.begin(), chain.begin() + static_cast<std::ptrdiff_t>(i), chain[i]) !=
        chain.begin() + static_cast<std::ptrdiff_t>(i)) {
      return false;
    }
  }
  return true;
}

// The chain is not validated here: cells off the board are skipped and the rest are emptied
// whatever their colours. Callers that need a legal move have to ask isChain first.
std::vector<DotsFall> DotsBoard::clear(const DotsChain& chain) {
  for (const DotsCell& cell : chain) {
    if (onDotsBoard(cell)) at(cell) = GemColor::Empty;
  }
  std::vector<DotsFall> falls;
  for (int column = 0; column < SIDE; ++column) {
    const auto c = static_cast<std::size_t>(column);
    bool gap = false;
    for (const auto& row : cells) gap = gap || row[c] == GemColor::Empty;
    if (!gap) continue;
    int k = SIDE - 1;
    for (int d = SIDE - 1; d >= 0; --d) {
      if (cells[static_cast<std::size_t>(d)][c] == GemColor::Empty) continue;
      while (k >= 0 && cells[static_cast<std::size_t>(k)][c] != GemColor::Empty) --k;
      // With gems in rows 0 and 2 only, the gem in row 2 falls to 4 and then the one in row 0
      // falls to 3. A target is empty when its fall is recorded, so the falls can be replayed one
      // by one in list order. If k is above d, the gem already rests in place.
      if (k > d) {
        cells[static_cast<std::size_t>(k)][c] = cells[static_cast<std::size_t>(d)][c];
        cells[static_cast<std::size_t>(d)][c] = GemColor::Empty;
        falls.push_back({{d, column}, {k, column}});
      }
    }
  }
  return falls;
}

bool DotsBoard::isEmpty() const {
  for (const auto& row : cells) {
    for (GemColor color : row) {
      if (color != GemColor::Empty) return false;
    }
  }
  return true;
}

std::optional<std::vector<DotsChain>> DotsBoard::solve() const {
  // The shapes are the same for every board, so they are built once, on the first call.
  static const std::vector<DotsChain> shapes = dotsChainShapes();
  DotsSearch search(shapes);
  DotsFlat flat{};
  for (int k = 0; k < CELLS; ++k) {
    const GemColor color = cells[static_cast<std::size_t>(k / SIDE)][static_cast<std::size_t>(k % SIDE)];
    // Anything but a gem is a hole the search cannot clear.
    if (color == GemColor::End) return std::nullopt;
    flat[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(color);
  }
  unsigned loose = 0;
  for (int c = 0; c < SIDE; ++c) {
    for (int r = 1; r < SIDE; ++r) {
      // Marks a column in which a gem stands directly above an empty cell. clear lets every column
      // with a gap fall, touched or not, so the search must do the same on its first clear. A full
      // board leaves this at 0.
      if (flat[static_cast<std::size_t>((r - 1) * SIDE + c)] != 0 && flat[static_cast<std::size_t>(r * SIDE + c)] == 0) {
        loose |= 1u << c;
      }
    }
  }
  // A board that is already empty succeeds with an empty list of chains, which differs from the
  // nothing returned on failure.
  if (!search.clears(flat, loose)) return std::nullopt;
  std::vector<DotsChain> chains;
  for (std::size_t s : search.path) chains.push_back(shapes[s]);
  return chains;
}

int DotsBoard::isolatedGems() const {
  int isolated = 0;
  for (int r = 0; r < SIDE; ++r) {
    for (int c = 0; c < SIDE; ++c) {
      const DotsCell cell{r, c};
      const GemColor color = at(cell);
      if (!isDotsGem(color)) continue;
      bool alone = true;
      for (const DotsCell next : {DotsCell{r - 1, c}, DotsCell{r + 1, c}, DotsCell{r, c - 1}, DotsCell{r, c + 1}}) {
        // The range test comes first, so at is not called for a neighbour beyond the edge.
        alone = alone && !(onDotsBoard(next) && at(next) == color);
      }
      isolated += alone ? 1 : 0;
    }
  }
  return isolated;
}

std::vector<std::string> DotsBoard::properties(int level) const {
  // An unknown level returns this one reason at once, as the limits below exist only for levels 0
  // and 1.
  if (level < 0 || level >= LEVEL_COUNT) return {"no level " + std::to_string(level)};
  std::vector<std::string> broken;
  std::array<int, COLORS + 1> counts{};
  int holes = 0;
  for (const auto& row : cells) {
    for (GemColor color : row) {
      if (isDotsGem(color)) {
        ++counts[static_cast<std::size_t>(color)];
      } else {
        ++holes;
      }
    }
  }
  if (holes > 0) broken.push_back("cells without a gem: " + std::to_string(holes));
  const int most = level == 0 ? 11 : 12;
  int odd = 0;
  for (int color = 1; color <= COLORS; ++color) {
    const int count = counts[static_cast<std::size_t>(color)];
    if (count < 2 || count > most) {
      broken.push_back("colour " + std::to_string(color) + ": " + std::to_string(count) + " gems (2 to " +
                       std::to_string(most) + " allowed)");
    }
    // On a full board the counts add up to 25, so the number of odd ones is itself odd: 1, 3 or 5.
    // Counts of 6 6 5 4 4 have one and pass; five colours of 5 each have five and are refused
    // below.
    odd += count % 2;
  }
  const int isolated = isolatedGems();
  if (level == 0 && isolated > 1) {
    broken.push_back("isolated gems: " + std::to_string(isolated) + " (at most 1 allowed)");
  } else if (level == 1 && (isolated < 2 || isolated > 12)) {
    broken.push_back("isolated gems: " + std::to_string(isolated) + " (2 to 12 allowed)");
  }
  if (odd != 1 && odd != 3) {
    broken.push_back("colours occurring an odd number of times: " + std::to_string(odd) + " (1 or 3 allowed)");
  }
  return broken;
}
