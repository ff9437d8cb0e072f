/*
 * Builds boards from byte layouts, slides blocks on them and searches their arrangements breadth
 * first. A board keeps its blocks' first cells and an occupancy mask in step whenever a block
 * moves. The searches leave the board untouched: they work out once which cells each block covers
 * at each place of its line, then handle only packed states and those masks. Both take their moves
 * from one generator and keep the states met in a set whose insertion-ordered list doubles as the
 * search queue. They need a main block, which building from a layout ensures.
 */
#include "puzzles/place/unblock_board.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr int kUnblockPlaceBits = UnblockBoard::PLACE_BITS;
// 64 bits wide because it is shifted up to a block's bits and then inverted. Blocks of two or more
// cells number at most 18 on 36 cells, so a state needs at most 54 bits.
constexpr std::uint64_t kUnblockPlaceMask = (1u << kUnblockPlaceBits) - 1;
// Marks an arrangement that distances() has not reached yet on its way out from the solved ones.
constexpr std::uint16_t kUnblockNoDistance = 0xFFFF;

// What the search keeps of one block: the first cell of its line, the step from one place to the
// next (1 along a row, the width along a column), how many places it has, the cells it covers at
// each.
struct UnblockLane {
  int base = 0;
  int step = 1;
  int places = 0;
  // Entries from `places` on stay 0 and must not be tested as places: an empty mask collides with
  // nothing.
  std::array<std::uint64_t, 1 << kUnblockPlaceBits> cells{};
};

// On a board 6 wide, cell 9 is place 1 for a column block (row 1) and place 3 for a row block
// (column 3).
int unblockPlaceOnLine(const UnblockBoard::Block& block, int width) {
  return block.vertical ? block.firstCell / width : block.firstCell % width;
}

std::vector<UnblockLane> unblockLanes(const UnblockBoard& board) {
  std::vector<UnblockLane> lanes;
  lanes.reserve(board.blocks.size());
  for (const UnblockBoard::Block& block : board.blocks) {
    UnblockLane& lane = lanes.emplace_back();
    const int row = block.firstCell / board.width;
    const int column = block.firstCell % board.width;
    lane.base = block.vertical ? column : row * board.width;
    lane.step = block.vertical ? board.width : 1;
    lane.places = (block.vertical ? board.height : board.width) - block.size + 1;
    for (int place = 0; place < lane.places; ++place) {
      for (int c = 0; c < block.size; ++c) {
        // A 2-long block in column 4 at place 1 sets bits 10 and 16: 4 + 1 * 6 and 4 + 2 * 6.
        lane.cells[place] |= std::uint64_t{1} << (lane.base + (place + c) * lane.step);
      }
    }
  }
  return lanes;
}

std::uint64_t unblockWithPlace(std::uint64_t state, int block, int place) {
  const int shift = kUnblockPlaceBits * block;
  // The old bits are cleared first: or-ing place 2 over place 5 would give 7.
  return (state & ~(kUnblockPlaceMask << shift)) | (static_cast<std::uint64_t>(place) << shift);
}

std::uint64_t unblockCoveredCells(const std::vector<UnblockLane>& lanes, std::uint64_t state) {
  std::uint64_t covered = 0;
  for (std::size_t b = 0; b < lanes.size(); ++b) {
    covered |= lanes[b].cells[UnblockBoard::placeIn(state, static_cast<int>(b))];
  }
  return covered;
}

// Calls visit(block, place, next state) for every move from the state: blocks in order, then
// places ascending; stops as soon as visit returns true.
template <class Visit>
void forEachUnblockMove(const std::vector<UnblockLane>& lanes, std::uint64_t state, Visit&& visit) {
  const std::uint64_t covered = unblockCoveredCells(lanes, state);
  for (std::size_t b = 0; b < lanes.size(); ++b) {
    const UnblockLane& lane = lanes[b];
    const int block = static_cast<int>(b);
    const int place = UnblockBoard::placeIn(state, block);
    // Without its own cells, or a slide by one place would collide with the cells the block is
    // leaving.
    const std::uint64_t others = covered & ~lane.cells[place];
    // The range grows one place at a time and ends at the first collision, so a block cannot jump
    // over another.
    int low = place;
    while (low > 0 && (lane.cells[low - 1] & others) == 0) --low;
    int high = place;
    while (high + 1 < lane.places && (lane.cells[high + 1] & others) == 0) ++high;
    for (int to = low; to <= high; ++to) {
      if (to != place && visit(block, to, unblockWithPlace(state, block, to))) return;
    }
  }
}

// The states met by a search, in the order met, with an open-addressed index over them.
class UnblockStateSet {
 public:
  // The slot count is a power of two and shift_ is 64 minus its exponent; grow() must change both
  // together.
  UnblockStateSet() : slots_(1024, 0), shift_(64 - 10) {}

  const std::vector<std::uint64_t>& states() const { return states_; }
  // The states, leaving the set empty.
  std::vector<std::uint64_t> release() {
    slots_.assign(slots_.size(), 0);
    return std::move(states_);
  }

  // The state's position in states(), or -1.
  int find(std::uint64_t state) const {
    // The probe ends because insert() keeps at least half of the slots free. Wrapping with & needs
    // the power-of-two size.
    for (std::size_t s = slotOf(state);; s = (s + 1) & (slots_.size() - 1)) {
      if (slots_[s] == 0) return -1;
      if (states_[slots_[s] - 1] == state) return static_cast<int>(slots_[s] - 1);
    }
  }

  // Adds the state; false when it was there already.
  bool insert(std::uint64_t state) {
    // Grows before the slot is computed, since the slot depends on the table's size. With 1024
    // slots, the 513th state triggers it.
    if (2 * (states_.size() + 1) > slots_.size()) grow();
    std::size_t s = slotOf(state);
    for (; slots_[s] != 0; s = (s + 1) & (slots_.size() - 1)) {
      if (states_[slots_[s] - 1] == state) return false;
    }
    states_.push_back(state);
    slots_[s] = static_cast<std::uint32_t>(states_.size());
    return true;
  }

 private:
  std::size_t slotOf(std::uint64_t state) const {
    // The product wraps at 64 bits and its top bits are kept, so the result is below the slot
    // count.
    return static_cast<std::size_t>((state * 0x9E3779B97F4A7C15ull) >> shift_);
  }

  void grow() {
    slots_.assign(slots_.size() * 2, 0);
    --shift_;
    // Refills from states_, whose order does not change, so positions handed out earlier stay
    // valid. The states are all different, so no comparison is needed.
    for (std::size_t i = 0; i < states_.size(); ++i) {
      std::size_t s = slotOf(states_[i]);
      while (slots_[s] != 0) s = (s + 1) & (slots_.size() - 1);
      slots_[s] = static_cast<std::uint32_t>(i + 1);
    }
  }

  std::vector<std::uint64_t> states_;
  std::vector<std::uint32_t> slots_;  // position in states_ plus one; 0 for a free slot
  int shift_;
};

bool unblockMainOnExit(const std::vector<UnblockLane>& lanes, int mainBlock, int exitCell, std::uint64_t state) {
  // The main block keeps to its row: with base 12, only place 0 gives exit cell 12.
  const UnblockLane& lane = lanes[mainBlock];
  return lane.base + UnblockBoard::placeIn(state, mainBlock) * lane.step == exitCell;
}

}  // namespace

std::optional<UnblockBoard> UnblockBoard::fromLayout(const UnblockLayout& layout, std::string* reason) {
  const auto fail = [reason](std::string why) -> std::optional<UnblockBoard> {
    if (reason) *reason = std::move(why);
    return std::nullopt;
  };
  if (layout.size() % 2 != 0) return fail("an odd number of bytes (" + std::to_string(layout.size()) + ")");
  UnblockBoard board;
  const int cellCount = board.width * board.height;
  std::vector<int> owner(cellCount, -1);
  for (std::size_t pair = 0; pair < layout.size(); pair += 2) {
    const int b = static_cast<int>(pair / 2);
    const std::string which = "block " + std::to_string(b);
    const int first = layout[pair];
    const int kind = layout[pair + 1];
    if (first >= cellCount) return fail(which + ": first cell " + std::to_string(first) + " is off the board");
    if (kind >= KIND_COUNT) return fail(which + ": kind " + std::to_string(kind) + " is no kind of block");
    Block block{first, kind, kind == ROW3 || kind == COLUMN3 ? 3 : 2, kind == COLUMN2 || kind == COLUMN3};
    const int row = first / board.width;
    const int column = first % board.width;
    // Without this test a block could wrap into the next row: a 2-long row block at cell 17
    // (column 5) would also take cell 18.
    if (block.vertical ? row + block.size > board.height : column + block.size > board.width) {
      return fail(which + " at " + std::to_string(first) + " reaches past the board's edge");
    }
    const int step = block.vertical ? board.width : 1;
    for (int c = 0; c < block.size; ++c) {
      const int cell = first + c * step;
      if (owner[cell] >= 0) {
        return fail("blocks " + std::to_string(owner[cell]) + " and " + std::to_string(b) + " share cell " +
                    std::to_string(cell));
      }
      owner[cell] = b;
      board.occupancy |= std::uint64_t{1} << cell;
    }
    if (kind == MAIN) {
      if (board.mainBlock >= 0) {
        return fail("two main blocks (blocks " + std::to_string(board.mainBlock) + " and " + std::to_string(b) + ")");
      }
      board.mainBlock = b;
    }
    board.blocks.push_back(block);
  }
  if (board.mainBlock < 0) return fail("no main block");
  return board;
}

bool UnblockBoard::checkLayout(const UnblockLayout& layout, std::string& reason) {
  // Tested before the division below, which would drop the odd byte.
  if (layout.size() % 2 != 0) {
    reason = "an odd number of bytes (" + std::to_string(layout.size()) + ")";
    return false;
  }
  const std::size_t count = layout.size() / 2;
  if (count < MIN_BLOCKS || count > MAX_BLOCKS) {
    reason = std::to_string(count) + " blocks, not " + std::to_string(MIN_BLOCKS) + " to " + std::to_string(MAX_BLOCKS);
    return false;
  }
  const auto board = fromLayout(layout, &reason);
  if (!board) return false;
  for (std::size_t b = 1; b < count; ++b) {
    if (board->blocks[b].firstCell <= board->blocks[b - 1].firstCell) {
      reason = "block " + std::to_string(b) + " does not follow block " + std::to_string(b - 1) +
               " in ascending order of first cell";
      return false;
    }
  }
  // These limits keep the main block in row 2 and off cell 12, where the board would already be
  // solved.
  const int mainFirst = board->blocks[board->mainBlock].firstCell;
  if (mainFirst < MAIN_FIRST_MIN || mainFirst > MAIN_FIRST_MAX) {
    reason = "the main block's first cell " + std::to_string(mainFirst) + " is not " + std::to_string(MAIN_FIRST_MIN) +
             " to " + std::to_string(MAIN_FIRST_MAX);
    return false;
  }
  return true;
}

bool UnblockBoard::slide(int block, int firstCell) {
  if (block < 0 || block >= static_cast<int>(blocks.size())) return false;
  Block& moving = blocks[block];
  const int step = moving.vertical ? width : 1;
  const int from = unblockPlaceOnLine(moving, width);
  const int lineStart = moving.firstCell - from * step;
  const int places = (moving.vertical ? height : width) - moving.size + 1;
  const int offset = firstCell - lineStart;
  // For a column block, a target in another column leaves a remainder: with line start 2, target
  // 21 gives offset 19, and 19 % 6 is 1.
  if (offset < 0 || offset % step != 0 || offset / step >= places || offset / step == from) return false;
  const int to = offset / step;
  // Every cell the block enters on the way must be free: those past its leading end.
  const int direction = to > from ? 1 : -1;
  for (int place = from + direction; place != to + direction; place += direction) {
    // A 3-long column block sliding from cell 8 to 20 enters 26, then 32; its other cells were its
    // own or already tested. Nothing has been written yet, so a refusal leaves the board as it
    // was.
    const int entered = lineStart + (direction > 0 ? place + moving.size - 1 : place) * step;
    if ((occupancy >> entered) & 1) return false;
  }
  // All old cells are cleared before new ones are set, as the two can overlap: from 8 to 20, cell
  // 20 is in both.
  for (int c = 0; c < moving.size; ++c) occupancy &= ~(std::uint64_t{1} << (moving.firstCell + c * step));
  moving.firstCell = firstCell;
  for (int c = 0; c < moving.size; ++c) occupancy |= std::uint64_t{1} << (moving.firstCell + c * step);
  return true;
}

std::uint64_t UnblockBoard::state() const {
  // Only places are packed, not lines or sizes, so states compare only between boards with the
  // same blocks in the same order.
  std::uint64_t packed = 0;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    packed = unblockWithPlace(packed, static_cast<int>(b), unblockPlaceOnLine(blocks[b], width));
  }
  return packed;
}

void UnblockBoard::setState(std::uint64_t packed) {
  occupancy = 0;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    Block& block = blocks[b];
    const int step = block.vertical ? width : 1;
    // Shifting by the difference of places keeps the block on its line. Range and overlap are not
    // checked here.
    block.firstCell += (UnblockBoard::placeIn(packed, static_cast<int>(b)) - unblockPlaceOnLine(block, width)) * step;
    for (int c = 0; c < block.size; ++c) occupancy |= std::uint64_t{1} << (block.firstCell + c * step);
  }
}

UnblockLayout UnblockBoard::layout() const {
  std::vector<std::pair<int, int>> pairs;
  for (const Block& block : blocks) pairs.emplace_back(block.firstCell, block.kind);
  // Sorting can change the order, so a pair's index in the result need not be the block's index.
  std::sort(pairs.begin(), pairs.end());
  UnblockLayout bytes;
  for (const auto& [first, kind] : pairs) {
    bytes.push_back(static_cast<std::uint8_t>(first));
    bytes.push_back(static_cast<std::uint8_t>(kind));
  }
  return bytes;
}

std::optional<std::vector<UnblockBoard::Move>> UnblockBoard::solve() const {
  const std::vector<UnblockLane> lanes = unblockLanes(*this);
  if (isSolved()) return std::vector<Move>{};
  UnblockStateSet met;
  met.insert(state());
  // parent and reachedBy run parallel to met.states(): a successful insert adds one entry to each.
  // The start's parent of -1 ends the walk back, which leaves out its placeholder move.
  std::vector<int> parent{-1};
  std::vector<Move> reachedBy{Move{-1, -1}};
  int solved = -1;
  for (std::size_t head = 0; solved < 0 && head < met.states().size(); ++head) {
    // The state is passed by value, since inserting may reallocate the list it is read from.
    forEachUnblockMove(lanes, met.states()[head], [&](int block, int place, std::uint64_t next) {
      if (!met.insert(next)) return false;
      parent.push_back(static_cast<int>(head));
      reachedBy.push_back(Move{block, lanes[block].base + place * lanes[block].step});
      // States are met in order of distance, so the first solved one met is at the fewest moves
      // and the search can stop there.
      if (!unblockMainOnExit(lanes, mainBlock, exitCell(), next)) return false;
      solved = static_cast<int>(met.states().size()) - 1;
      return true;
    });
  }
  if (solved < 0) return std::nullopt;
  std::vector<Move> moves;
  for (int at = solved; parent[at] >= 0; at = parent[at]) moves.push_back(reachedBy[at]);
  std::reverse(moves.begin(), moves.end());
  return moves;
}

std::optional<UnblockBoard::Distances> UnblockBoard::distances() const {
  const std::vector<UnblockLane> lanes = unblockLanes(*this);
  UnblockStateSet met;
  met.insert(state());
  // Collects the whole reachable set first, going on past solved arrangements; positions then stay
  // fixed for the second pass.
  for (std::size_t head = 0; head < met.states().size(); ++head) {
    forEachUnblockMove(lanes, met.states()[head], [&met](int, int, std::uint64_t next) {
      met.insert(next);
      return false;
    });
  }
  const std::vector<std::uint64_t>& states = met.states();
  std::vector<std::uint16_t> moves(states.size(), kUnblockNoDistance);
  std::vector<int> queue;
  // All solved arrangements start at 0, so each count is to the nearest of them.
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (unblockMainOnExit(lanes, mainBlock, exitCell(), states[i])) {
      moves[i] = 0;
      queue.push_back(static_cast<int>(i));
    }
  }
  if (queue.empty()) return std::nullopt;
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const int from = queue[head];
    forEachUnblockMove(lanes, states[from], [&](int, int, std::uint64_t next) {
      // Always found, because the set already holds whatever its states can reach.
      const int to = met.find(next);
      // The first visit gives the fewest moves. As slides can be undone, counting outward from the
      // solved states equals counting towards them.
      if (moves[to] == kUnblockNoDistance) {
        moves[to] = static_cast<std::uint16_t>(moves[from] + 1);
        queue.push_back(to);
      }
      return false;
    });
  }
  // Released last, because `states` refers to the list being handed over. Index i means the same
  // arrangement in both vectors.
  return Distances{met.release(), std::move(moves)};
}
