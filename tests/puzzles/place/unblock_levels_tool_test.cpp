/*
 * Generates a small level from a seed and a plan, writes it as text, and parses that text back to
 * check it against the plan. The layouts are solved again with the board's own solver instead of
 * trusting the generator's counts. Plans that contradict themselves must give no table and a note
 * that says why.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/unblock_levels/unblock_levels_tool.h"

namespace {

// Level 0, entry 0 of the game's table: 7 blocks, 9 moves.
const UnblockLayout kUnblockSevenBlocks{1, 4, 3, 1, 5, 4, 14, 4, 15, 0, 21, 2, 24, 1};

// One level of 20 layouts on crowded boards (their searches are short), one of them given.
UnblockLevelPlan smallUnblockPlan() {
  // Blocks, then moves, then given layouts by place. Both distributions add up to 20: 1 + 10 + 9
  // and 7 + 7 + 6. The given layout at place 5 uses up the single place for 7 blocks and one of
  // the seven for 9 moves.
  return {{{7, 1}, {13, 10}, {14, 9}}, {{8, 7}, {9, 7}, {10, 6}}, {{5, kUnblockSevenBlocks}}};
}

// Generates and writes in one go. If the generator gives nothing, the expectation fails with its
// notes and the text stays empty.
std::string writtenUnblockLevels(int seed) {
  std::ostringstream notes;
  const auto table = UnblockLevelsTool::generate(seed, {smallUnblockPlan()}, notes);
  EXPECT_TRUE(table.has_value()) << notes.str();
  std::ostringstream out;
  if (table) UnblockLevelsTool::write(out, seed, *table);
  return out.str();
}

}  // namespace

TEST(UnblockLevelsTool, OneSeedGivesOneLevelOfThePlannedLayouts) {
  const std::string written = writtenUnblockLevels(1);
  EXPECT_EQ(writtenUnblockLevels(1), written);
  EXPECT_NE(writtenUnblockLevels(2), written);
  // `rfind` from position 0 can match at the very start and nowhere else, so this asks for a
  // prefix.
  EXPECT_EQ(written.rfind("{\"seed\": 1, \"levels\": [\n", 0), 0u) << written;

  // The file reads back as the levels it holds.
  const nlohmann::json data = nlohmann::json::parse(written);
  ASSERT_EQ(data["levels"].size(), 1u);
  std::vector<UnblockLayout> level;
  for (const auto& entry : data["levels"][0]) level.push_back(entry.get<UnblockLayout>());
  ASSERT_EQ(level.size(), 20u);
  EXPECT_EQ(level[5], kUnblockSevenBlocks);

  std::map<int, int> blocks;
  std::map<int, int> moves;
  std::set<UnblockLayout> layouts(level.begin(), level.end());
  // The set drops duplicates, so equal sizes mean that the 20 layouts differ.
  EXPECT_EQ(layouts.size(), level.size());
  for (const UnblockLayout& layout : level) {
    std::string reason;
    EXPECT_TRUE(UnblockBoard::checkLayout(layout, reason)) << reason;
    UnblockBoard board = *UnblockBoard::fromLayout(layout);
    const auto solution = board.solve();
    ASSERT_TRUE(solution.has_value());
    ++blocks[static_cast<int>(layout.size() / 2)];
    ++moves[static_cast<int>(solution->size())];
    // No layout can be reached from another: at most one is taken from each board's reach.
    const auto reach = board.distances();
    ASSERT_TRUE(reach.has_value());
    int found = 0;
    for (const std::uint64_t state : reach->states) {
      board.setState(state);
      found += layouts.count(board.layout()) > 0 ? 1 : 0;
    }
    // The board's own arrangement is among the states it reaches, so the count is 1 and not 0. A
    // count of 2 would mean that sliding blocks turns one layout of the level into another.
    EXPECT_EQ(found, 1);
  }
  EXPECT_EQ(blocks, smallUnblockPlan().blocks);
  EXPECT_EQ(moves, smallUnblockPlan().moves);
}

TEST(UnblockLevelsTool, APlanThatDoesNotAddUpGivesNothing) {
  struct Case {
    const char* what;
    UnblockLevelPlan plan;
    const char* note;
  };
  // The given layout has 7 blocks and 9 moves. Each plan around it breaks one thing: its moves,
  // its blocks, its place (a level of 2 has places 0 and 1), or its being there once.
  const Case cases[] = {
      {"distributions of different sizes", {{{13, 3}}, {{8, 2}}, {}}, "3 layouts by blocks, 2 by moves"},
      {"six blocks", {{{6, 2}}, {{8, 2}}, {}}, "6 blocks cannot be made"},
      {"a given layout of other moves", {{{7, 2}}, {{10, 2}}, {{0, kUnblockSevenBlocks}}}, "does not fit the plan"},
      {"a given layout of other blocks", {{{8, 2}}, {{9, 2}}, {{0, kUnblockSevenBlocks}}}, "does not fit the plan"},
      {"a given layout past the level", {{{7, 2}}, {{9, 2}}, {{2, kUnblockSevenBlocks}}}, "does not fit the plan"},
      {"a given layout twice", {{{7, 2}}, {{9, 2}}, {{0, kUnblockSevenBlocks}, {1, kUnblockSevenBlocks}}},
       "does not fit the plan"},
      {"a bad given layout", {{{7, 2}}, {{9, 2}}, {{0, {1, 4}}}}, "1 blocks"},
  };
  for (const Case& c : cases) {
    std::ostringstream notes;
    EXPECT_FALSE(UnblockLevelsTool::generate(1, {c.plan}, notes).has_value()) << c.what;
    EXPECT_NE(notes.str().find(c.note), std::string::npos) << c.what << ": " << notes.str();
  }
}
