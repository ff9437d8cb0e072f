#pragma once
// The authoring tool that writes the block-sliding level table (puzzles/place/unblock_levels.h).
// It draws random legal boards from one seeded source, finds every arrangement's fewest moves
// over each board's whole set of reachable arrangements, and takes at most one arrangement from
// each such set, for a level that still lacks layouts of its block count and its move count,
// until every level holds exactly the layouts its plan asks for. Taking one per set keeps two
// layouts of the table from being steps of one solution (and makes no layout twice). One seed
// always gives one table: the draws come from CorvelUtils::Srand alone, in a fixed order, and no
// step depends on an unordered container's order.
#include <map>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "puzzles/place/unblock_levels.h"

struct UnblockLevelPlan {
  std::map<int, int> blocks;  // blocks per layout (the main block counted) -> layouts
  std::map<int, int> moves;   // fewest moves -> layouts
  // Layouts fixed at their places in the level; they count in both distributions.
  std::vector<std::pair<int, UnblockLayout>> given;
};

struct UnblockLevelsTool {
  // Boards drawn before the tool gives up.
  static constexpr long long MAX_CANDIDATES = 20'000'000;

  // The game's table: 500 layouts per level with the block and move counts of the game's design,
  // and the four layouts that the design fixes.
  static std::vector<UnblockLevelPlan> tablePlan();

  // The levels of the plans, drawn from the seed; progress and the table's statistics go to
  // `notes`. Nothing, with the reason on `notes`, when a plan does not add up (its two
  // distributions of different sizes, a given layout that is not a good layout or does not fit
  // them) or the tool gives up.
  static std::optional<UnblockLevels::Table> generate(int seed, const std::vector<UnblockLevelPlan>& plans,
                                                      std::ostream& notes);

  // The table file: {"seed": S, "levels": [...]}, one layout a line.
  static void write(std::ostream& out, int seed, const UnblockLevels::Table& table);

  // Per level, the blocks of each kind but the main one and the main block's columns, summed
  // over its layouts, beside the design's own sums.
  static void printKindSums(std::ostream& notes, const UnblockLevels::Table& table);
};
