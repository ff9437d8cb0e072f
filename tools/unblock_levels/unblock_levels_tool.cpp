#include "tools/unblock_levels/unblock_levels_tool.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <tuple>

#include "room/srand.h"

namespace {

using CorvelUtils::Srand;

// The row of the exit, which the main block lies along.
constexpr int kExitRow = 2;
// Tries at placing one more block on a drawn board before the board is given up.
constexpr int kPlacementTries = 200;
// Boards between two progress lines.
constexpr long long kProgressEvery = 20'000;

// What a level still lacks, by block count and by move count.
struct UnblockNeeds {
  std::map<int, int> blocks;
  std::map<int, int> moves;
  int missing = 0;

  bool wants(int blockCount, int moveCount) const {
    const auto b = blocks.find(blockCount);
    const auto m = moves.find(moveCount);
    return b != blocks.end() && b->second > 0 && m != moves.end() && m->second > 0;
  }
  void take(int blockCount, int moveCount) {
    --blocks[blockCount];
    --moves[moveCount];
    --missing;
  }
};

// The board of a layout with its blocks in the order of their lines: those along rows first, row
// by row, then those along columns, column by column, each line's blocks in order along it.
// Blocks never pass each other on a line, so every arrangement a board can reach gives the same
// order, and a packed state means the same arrangement whichever of them the search began from.
std::optional<UnblockBoard> lineOrderedBoard(const UnblockLayout& layout) {
  const int side = UnblockBoard::SIDE;
  std::vector<std::tuple<bool, int, int, int>> pairs;
  for (std::size_t p = 0; p + 1 < layout.size(); p += 2) {
    const int first = layout[p];
    const int kind = layout[p + 1];
    const bool vertical = kind == UnblockBoard::COLUMN2 || kind == UnblockBoard::COLUMN3;
    pairs.emplace_back(vertical, vertical ? first % side : first / side, first, kind);
  }
  std::sort(pairs.begin(), pairs.end());
  UnblockLayout ordered;
  for (const auto& [vertical, line, first, kind] : pairs) {
    ordered.push_back(static_cast<std::uint8_t>(first));
    ordered.push_back(static_cast<std::uint8_t>(kind));
  }
  return UnblockBoard::fromLayout(ordered);
}

// Names the set of arrangements that a line-ordered board reaches: its blocks' kinds and lines,
// and the lowest packed state of the set.
std::string reachKey(const UnblockBoard& board, const UnblockBoard::Distances& reach) {
  std::string key;
  for (const UnblockBoard::Block& block : board.blocks) {
    key += static_cast<char>(block.kind);
    key += static_cast<char>(block.vertical ? block.firstCell % board.width : block.firstCell / board.width);
  }
  const std::uint64_t lowest = *std::min_element(reach.states.begin(), reach.states.end());
  for (int byte = 0; byte < 8; ++byte) key += static_cast<char>((lowest >> (8 * byte)) & 0xFF);
  return key;
}

// A board of `count` blocks: the main block on row 2, columns 1 to 4, then blocks of a drawn kind
// at a drawn place inside the board until `count` stand without sharing a cell. A block along
// row 2 left of the main block would bar the exit for good, so none is placed there. Nothing when
// the blocks do not fit in so many tries.
std::optional<UnblockLayout> drawLayout(Srand& srand, int count) {
  const int side = UnblockBoard::SIDE;
  const int mainColumn = Srand::next(srand, 1, side - 1);
  const int mainFirst = kExitRow * side + mainColumn;
  UnblockLayout layout{static_cast<std::uint8_t>(mainFirst), static_cast<std::uint8_t>(UnblockBoard::MAIN)};
  std::uint64_t covered = std::uint64_t{3} << mainFirst;
  for (int tries = 0; static_cast<int>(layout.size()) < 2 * count && tries < kPlacementTries; ++tries) {
    const int kind = Srand::next(srand, 1, UnblockBoard::KIND_COUNT);
    const bool vertical = kind == UnblockBoard::COLUMN2 || kind == UnblockBoard::COLUMN3;
    const int size = kind == UnblockBoard::ROW3 || kind == UnblockBoard::COLUMN3 ? 3 : 2;
    const int row = Srand::next(srand, 0, vertical ? side - size + 1 : side);
    const int column = Srand::next(srand, 0, vertical ? side : side - size + 1);
    if (!vertical && row == kExitRow && column < mainColumn) continue;
    std::uint64_t cells = 0;
    for (int c = 0; c < size; ++c) cells |= std::uint64_t{1} << (row * side + column + c * (vertical ? side : 1));
    if ((cells & covered) != 0) continue;
    covered |= cells;
    layout.push_back(static_cast<std::uint8_t>(row * side + column));
    layout.push_back(static_cast<std::uint8_t>(kind));
  }
  if (static_cast<int>(layout.size()) < 2 * count) return std::nullopt;
  return layout;
}

// A block count drawn in proportion to the layouts all levels still lack of it.
int drawBlockCount(Srand& srand, const std::vector<UnblockNeeds>& needs) {
  std::map<int, int> lacking;
  int total = 0;
  for (const UnblockNeeds& level : needs) {
    for (const auto& [count, layouts] : level.blocks) {
      lacking[count] += layouts;
      total += layouts;
    }
  }
  int pick = Srand::next(srand, 0, total);
  for (const auto& [count, layouts] : lacking) {
    if (pick < layouts) return count;
    pick -= layouts;
  }
  return lacking.rbegin()->first;
}

bool mainOnStartCell(const UnblockBoard& board, std::uint64_t state) {
  const int first = kExitRow * board.width + UnblockBoard::placeIn(state, board.mainBlock);
  return first >= UnblockBoard::MAIN_FIRST_MIN && first <= UnblockBoard::MAIN_FIRST_MAX;
}

std::string missingText(const std::vector<UnblockNeeds>& needs) {
  std::string text;
  for (const UnblockNeeds& level : needs) text += (text.empty() ? "" : " ") + std::to_string(level.missing);
  return text;
}

// The design's sums over each level's layouts: blocks of kinds 1 to 4, and the main block in
// columns 1 to 4.
constexpr std::array<std::array<int, 8>, UnblockLevels::LEVEL_COUNT> kDesignKindSums{{
    {1379, 1524, 647, 662, 13, 81, 127, 279},
    {1550, 1745, 518, 560, 16, 91, 113, 280},
    {1733, 1724, 666, 714, 21, 97, 150, 232},
    {1794, 1947, 624, 729, 33, 88, 140, 239},
    {1836, 2157, 513, 662, 33, 105, 131, 231},
}};

}  // namespace

std::vector<UnblockLevelPlan> UnblockLevelsTool::tablePlan() {
  return {
      {{{7, 23}, {8, 86}, {9, 164}, {10, 133}, {11, 75}, {12, 15}, {13, 4}},
       {{8, 113}, {9, 180}, {10, 207}},
       {{0, {1, 4, 3, 1, 5, 4, 14, 4, 15, 0, 21, 2, 24, 1}}}},
      {{{8, 49}, {9, 175}, {10, 171}, {11, 69}, {12, 31}, {13, 5}}, {{8, 109}, {9, 169}, {10, 222}}, {}},
      {{{7, 1}, {8, 21}, {9, 67}, {10, 128}, {11, 155}, {12, 95}, {13, 28}, {14, 5}},
       {{11, 198}, {12, 162}, {13, 140}},
       {{0, {0, 4, 1, 3, 4, 1, 7, 2, 10, 1, 14, 2, 16, 0, 21, 3, 29, 2, 30, 3, 33, 1}}}},
      {{{8, 1}, {9, 34}, {10, 110}, {11, 166}, {12, 120}, {13, 53}, {14, 15}, {15, 1}},
       {{15, 143}, {16, 135}, {17, 88}, {18, 81}, {19, 53}},
       {{121, {0, 1, 2, 1, 4, 2, 5, 4, 6, 1, 8, 2, 13, 2, 15, 0, 18, 2, 20, 1, 23, 2, 25, 1, 27, 1, 32, 1, 34, 1}}}},
      {{{8, 3}, {9, 22}, {10, 80}, {11, 165}, {12, 163}, {13, 63}, {14, 4}},
       {{15, 136}, {16, 121}, {17, 98}, {18, 88}, {19, 57}},
       {{6, {0, 1, 2, 1, 4, 2, 6, 2, 9, 2, 13, 4, 16, 0, 18, 2, 21, 1, 23, 2, 27, 1, 34, 1}}}},
  };
}

std::optional<UnblockLevels::Table> UnblockLevelsTool::generate(int seed, const std::vector<UnblockLevelPlan>& plans,
                                                                std::ostream& notes) {
  std::vector<UnblockNeeds> needs;
  std::set<std::string> used;
  int fewestMoves = 0;
  int mostMoves = 0;
  for (std::size_t l = 0; l < plans.size(); ++l) {
    const UnblockLevelPlan& plan = plans[l];
    const std::string level = "level " + std::to_string(l);
    UnblockNeeds& need = needs.emplace_back(UnblockNeeds{plan.blocks, plan.moves, 0});
    int byMoves = 0;
    for (const auto& [count, layouts] : plan.blocks) {
      if (count < UnblockBoard::MIN_BLOCKS || count > UnblockBoard::MAX_BLOCKS || layouts < 0) {
        notes << level << ": " << layouts << " layouts of " << count << " blocks cannot be made\n";
        return std::nullopt;
      }
      need.missing += layouts;
    }
    for (const auto& [count, layouts] : plan.moves) {
      if (count < 1 || layouts < 0) {
        notes << level << ": " << layouts << " layouts of " << count << " moves cannot be made\n";
        return std::nullopt;
      }
      byMoves += layouts;
      fewestMoves = fewestMoves == 0 ? count : std::min(fewestMoves, count);
      mostMoves = std::max(mostMoves, count);
    }
    if (byMoves != need.missing || need.missing == 0) {
      notes << level << ": " << need.missing << " layouts by blocks, " << byMoves << " by moves\n";
      return std::nullopt;
    }
    const int size = need.missing;
    std::set<int> places;
    for (const auto& [index, layout] : plan.given) {
      const std::string entry = level + ", given entry " + std::to_string(index);
      std::string reason;
      if (!UnblockBoard::checkLayout(layout, reason)) {
        notes << entry << ": " << reason << "\n";
        return std::nullopt;
      }
      const auto board = lineOrderedBoard(layout);
      const auto reach = board->distances();
      const int blockCount = static_cast<int>(layout.size() / 2);
      const int moveCount = reach ? reach->moves[0] : 0;
      if (!reach || !need.wants(blockCount, moveCount) || index < 0 || index >= size || !places.insert(index).second ||
          !used.insert(reachKey(*board, *reach)).second) {
        notes << entry << " (" << blockCount << " blocks, " << moveCount << " moves) does not fit the plan\n";
        return std::nullopt;
      }
      need.take(blockCount, moveCount);
    }
  }

  Srand srand;
  Srand::init(srand, seed);
  std::vector<std::vector<UnblockLayout>> drawn(plans.size());
  int missing = 0;
  for (const UnblockNeeds& need : needs) missing += need.missing;
  // Per move count, the arrangements of one set with the main block on a start cell.
  std::vector<std::vector<int>> starts(mostMoves + 1);
  long long candidates = 0;
  for (; missing > 0; ++candidates) {
    if (candidates == MAX_CANDIDATES) {
      notes << "gave up after " << candidates << " boards; layouts still missing per level: " << missingText(needs)
            << "\n";
      return std::nullopt;
    }
    if (candidates > 0 && candidates % kProgressEvery == 0) {
      notes << candidates << " boards; layouts still missing per level: " << missingText(needs) << "\n";
    }
    const int blockCount = drawBlockCount(srand, needs);
    const auto layout = drawLayout(srand, blockCount);
    if (!layout) continue;
    UnblockBoard board = *lineOrderedBoard(*layout);
    const auto reach = board.distances();
    if (!reach) continue;
    for (std::vector<int>& list : starts) list.clear();
    for (std::size_t s = 0; s < reach->states.size(); ++s) {
      const int moves = reach->moves[s];
      if (moves >= fewestMoves && moves <= mostMoves && mainOnStartCell(board, reach->states[s])) {
        starts[moves].push_back(static_cast<int>(s));
      }
    }
    // The hardest arrangement a level still lacks: hard sets are the rare ones.
    int level = -1;
    int moves = mostMoves;
    for (; moves >= fewestMoves; --moves) {
      if (starts[moves].empty()) continue;
      for (std::size_t l = 0; l < needs.size() && level < 0; ++l) {
        if (needs[l].wants(blockCount, moves)) level = static_cast<int>(l);
      }
      if (level >= 0) break;
    }
    if (level < 0 || !used.insert(reachKey(board, *reach)).second) continue;
    const std::vector<int>& choice = starts[moves];
    board.setState(reach->states[choice[Srand::next(srand, 0, static_cast<int>(choice.size()))]]);
    drawn[level].push_back(board.layout());
    needs[level].take(blockCount, moves);
    --missing;
  }
  notes << "made from " << candidates << " boards\n";

  UnblockLevels::Table table(plans.size());
  for (std::size_t l = 0; l < plans.size(); ++l) {
    std::map<int, UnblockLayout> given(plans[l].given.begin(), plans[l].given.end());
    auto next = drawn[l].begin();
    const std::size_t size = drawn[l].size() + given.size();
    for (std::size_t index = 0; index < size; ++index) {
      const auto fixed = given.find(static_cast<int>(index));
      table[l].push_back(fixed != given.end() ? fixed->second : *next++);
    }
  }
  return table;
}

void UnblockLevelsTool::write(std::ostream& out, int seed, const UnblockLevels::Table& table) {
  out << "{\"seed\": " << seed << ", \"levels\": [\n";
  for (std::size_t l = 0; l < table.size(); ++l) {
    out << "  [\n";
    for (std::size_t e = 0; e < table[l].size(); ++e) {
      out << "    [";
      for (std::size_t b = 0; b < table[l][e].size(); ++b) out << (b > 0 ? ", " : "") << int{table[l][e][b]};
      out << (e + 1 < table[l].size() ? "],\n" : "]\n");
    }
    out << (l + 1 < table.size() ? "  ],\n" : "  ]\n");
  }
  out << "]}\n";
}

void UnblockLevelsTool::printKindSums(std::ostream& notes, const UnblockLevels::Table& table) {
  notes << "level: kinds 1 / 2 / 3 / 4, main block in columns 1 / 2 / 3 / 4 (the design's in brackets)\n";
  for (std::size_t l = 0; l < table.size(); ++l) {
    std::array<int, 8> sums{};
    for (const UnblockLayout& layout : table[l]) {
      for (std::size_t p = 0; p + 1 < layout.size(); p += 2) {
        const int kind = layout[p + 1];
        if (kind == UnblockBoard::MAIN) {
          ++sums[3 + layout[p] % UnblockBoard::SIDE];
        } else {
          ++sums[kind - 1];
        }
      }
    }
    notes << l << ":";
    for (std::size_t s = 0; s < sums.size(); ++s) {
      notes << (s == 4 ? ", " : " ") << sums[s];
      if (l < kDesignKindSums.size()) notes << " (" << kDesignKindSums[l][s] << ")";
    }
    notes << "\n";
  }
}
