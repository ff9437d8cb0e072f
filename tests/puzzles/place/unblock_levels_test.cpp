/*
 * Solves each layout of the built-in level table and compares the results with a fixed design:
 * counts by blocks and by moves, and digests over the bytes. The rest works on spoilt JSON. One
 * set of cases goes through the file loader, with a temporary data root holding the bad copy, and
 * reads the log. The other hands altered JSON straight to the parser and reads its error text.
 * Both start from the real table, so one changed value is the one thing wrong.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/resources.h"
#include "match/room_digest.h"
#include "puzzles/place/unblock_levels.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

// Each level's design: its range of fewest moves and its layouts by blocks and by moves.
struct UnblockLevelDesign {
  // Both ends count as allowed: a level of 8 to 10 takes layouts of exactly 8 and exactly 10
  // moves.
  int fewest;
  int most;
  // Number of blocks to number of layouts. The counts add up to the level's 500, as do those of
  // `moves`: for level 0, 113 + 180 + 207 = 500.
  std::map<int, int> blocks;
  std::map<int, int> moves;
};

const std::vector<UnblockLevelDesign> kUnblockDesign{
    {8, 10, {{7, 23}, {8, 86}, {9, 164}, {10, 133}, {11, 75}, {12, 15}, {13, 4}}, {{8, 113}, {9, 180}, {10, 207}}},
    {8, 10, {{8, 49}, {9, 175}, {10, 171}, {11, 69}, {12, 31}, {13, 5}}, {{8, 109}, {9, 169}, {10, 222}}},
    {11, 13, {{7, 1}, {8, 21}, {9, 67}, {10, 128}, {11, 155}, {12, 95}, {13, 28}, {14, 5}},
     {{11, 198}, {12, 162}, {13, 140}}},
    {15, 19, {{8, 1}, {9, 34}, {10, 110}, {11, 166}, {12, 120}, {13, 53}, {14, 15}, {15, 1}},
     {{15, 143}, {16, 135}, {17, 88}, {18, 81}, {19, 53}}},
    {15, 19, {{8, 3}, {9, 22}, {10, 80}, {11, 165}, {12, 163}, {13, 63}, {14, 4}},
     {{15, 136}, {16, 121}, {17, 98}, {18, 88}, {19, 57}}},
};

// From tests/puzzles/place/unblock_reference.py: the table's numbers, one byte each, level 0
// first and layouts in order; and every layout's fewest moves, one byte each, in the same order.
constexpr std::uint64_t kUnblockTableDigest = 0x81cb3c017c209a41ull;
constexpr std::uint64_t kUnblockMovesDigest = 0x0c0fc2546b585883ull;

// Has to name the same file as the loader's "Puzzles/UnblockPuzzleLevels". Otherwise the spoilt
// copy would lie unread in the temporary root.
constexpr const char* kUnblockTableFile = "resources/Puzzles/UnblockPuzzleLevels.json";

// Reads the file as raw JSON, past the parser under test. If it cannot be loaded, the expectation
// fails and the caller goes on with a null value.
nlohmann::json unblockTableData() {
  const auto data = engine::Resources::loadData("Puzzles/UnblockPuzzleLevels");
  EXPECT_TRUE(data.has_value());
  return data.value_or(nlohmann::json{});
}

}  // namespace

TEST(UnblockLevels, TheBuiltInTableHoldsTheDesignedLevels) {
  const auto& table = UnblockLevels::builtIn();
  ASSERT_TRUE(table.has_value());
  ASSERT_EQ(table->size(), kUnblockDesign.size());
  std::string numbers;
  std::string fewestMoves;
  std::set<UnblockLayout> seen;
  for (std::size_t l = 0; l < table->size(); ++l) {
    const UnblockLevelDesign& design = kUnblockDesign[l];
    // Stops the test on any other size, because the lookup of the given layouts further down
    // counts 500 entries to a level.
    ASSERT_EQ((*table)[l].size(), 500u) << l;
    std::map<int, int> blocks;
    std::map<int, int> moves;
    for (std::size_t e = 0; e < (*table)[l].size(); ++e) {
      const UnblockLayout& layout = (*table)[l][e];
      const std::string where = "level " + std::to_string(l) + ", entry " + std::to_string(e);
      std::string reason;
      EXPECT_TRUE(UnblockBoard::checkLayout(layout, reason)) << where << ": " << reason;
      // The set spans the levels, so a layout repeated in another level is caught as well.
      EXPECT_TRUE(seen.insert(layout).second) << where << " twice";
      const auto solution = UnblockBoard::fromLayout(layout)->solve();
      ASSERT_TRUE(solution.has_value()) << where;
      const int count = static_cast<int>(solution->size());
      EXPECT_GE(count, design.fewest) << where;
      EXPECT_LE(count, design.most) << where;
      // A block takes two numbers, its first cell and its kind: 14 numbers are 7 blocks.
      ++blocks[static_cast<int>(layout.size() / 2)];
      ++moves[count];
      numbers.append(layout.begin(), layout.end());
      fewestMoves.push_back(static_cast<char>(count));
    }
    // Whole maps are compared, so a block count the design does not list fails too, even for one
    // layout.
    EXPECT_EQ(blocks, design.blocks) << l;
    EXPECT_EQ(moves, design.moves) << l;
  }
  // Two bytes a block: the design's counts come to 26184 blocks over the five levels, and 2 *
  // 26184 = 52368.
  EXPECT_EQ(numbers.size(), 52368u);
  // The digest depends on the order of the bytes. Two layouts that swap places leave the counts
  // above unchanged but alter this value.
  EXPECT_EQ(RoomDigest::hashText(RoomDigest::fnv1a64(numbers)), RoomDigest::hashText(kUnblockTableDigest));
  EXPECT_EQ(RoomDigest::hashText(RoomDigest::fnv1a64(fewestMoves)), RoomDigest::hashText(kUnblockMovesDigest));

  // The four layouts the design fixes, at their places, with their moves; level 3's one layout
  // of 15 blocks is its entry 121.
  struct Given {
    std::size_t level;
    std::size_t entry;
    UnblockLayout layout;
    int moves;
  };
  const Given given[] = {
      {0, 0, {1, 4, 3, 1, 5, 4, 14, 4, 15, 0, 21, 2, 24, 1}, 9},
      {2, 0, {0, 4, 1, 3, 4, 1, 7, 2, 10, 1, 14, 2, 16, 0, 21, 3, 29, 2, 30, 3, 33, 1}, 12},
      {4, 6, {0, 1, 2, 1, 4, 2, 6, 2, 9, 2, 13, 4, 16, 0, 18, 2, 21, 1, 23, 2, 27, 1, 34, 1}, 19},
      {3, 121, {0, 1, 2, 1, 4, 2, 5, 4, 6, 1, 8, 2, 13, 2, 15, 0, 18, 2, 20, 1, 23, 2, 25, 1, 27, 1, 32, 1, 34, 1}, 16},
  };
  for (const Given& g : given) {
    EXPECT_EQ((*table)[g.level][g.entry], g.layout) << g.level << "/" << g.entry;
    // The moves lie in one run over the levels: level 3, entry 121 is at 3 * 500 + 121 = 1621.
    EXPECT_EQ(fewestMoves[g.level * 500 + g.entry], g.moves) << g.level << "/" << g.entry;
  }
}

namespace {

// A copy of the table file spoilt one way, and what the one error must say. The table is read
// once a process, so each case is a test of its own.
struct UnblockBrokenCopy {
  // Becomes the last part of the test's name, so it must be unique among the cases and hold no
  // spaces or punctuation.
  const char* name;
  std::function<std::optional<std::string>(nlohmann::json&)> spoil;  // the file's text; nothing: no file
  const char* error;
};

// GoogleTest finds this by the argument's type and prints the name for the parameter instead of
// its raw bytes.
void PrintTo(const UnblockBrokenCopy& copy, std::ostream* out) { *out << copy.name; }

}  // namespace

class UnblockBrokenTable : public testing::TestWithParam<UnblockBrokenCopy> {};

// The order matters: the good data is loaded before the temporary root takes the place of the real
// one, and the copy is written before the first call of `builtIn`.
TEST_P(UnblockBrokenTable, GivesNothingAndOneError) {
  nlohmann::json data = unblockTableData();
  const auto text = GetParam().spoil(data);
  testing_support::TempDataRoot root("quorvia-unblock-levels");
  if (text) root.write(kUnblockTableFile, *text);
  testing_support::LogCapture log;
  EXPECT_FALSE(UnblockLevels::builtIn().has_value());
  // The second call must give nothing again without logging anew; the count of errors below would
  // otherwise be 2.
  EXPECT_FALSE(UnblockLevels::builtIn().has_value());
  int errors = 0;
  for (const auto& entry : log.entries()) {
    if (entry.level != engine::LogLevel::Error) continue;
    ++errors;
    EXPECT_NE(entry.message.find(GetParam().error), std::string::npos) << entry.message;
  }
  EXPECT_EQ(errors, 1);
}

INSTANTIATE_TEST_SUITE_P(
    UnblockLevels, UnblockBrokenTable,
    testing::Values(
        UnblockBrokenCopy{"BadKind",
                          [](nlohmann::json& d) -> std::optional<std::string> {
                            // The second number of the first pair is block 0's kind. Kinds run
                            // from 0 to 4, so 5 is the first one past them.
                            d["levels"][2][7][1] = 5;
                            return d.dump();
                          },
                          "\"Puzzles/UnblockPuzzleLevels\": level 2, entry 7: block 0: kind 5"},
        UnblockBrokenCopy{"LevelOf499",
                          [](nlohmann::json& d) -> std::optional<std::string> {
                            d["levels"][4].erase(0);
                            return d.dump();
                          },
                          "\"Puzzles/UnblockPuzzleLevels\": level 4 does not hold 500 layouts"},
        UnblockBrokenCopy{"NotJson", [](nlohmann::json&) -> std::optional<std::string> { return "{\"levels\": ["; },
                          "'Puzzles/UnblockPuzzleLevels' is not valid JSON"},
        UnblockBrokenCopy{"Missing", [](nlohmann::json&) -> std::optional<std::string> { return std::nullopt; },
                          "\"Puzzles/UnblockPuzzleLevels\" is missing"}),
    [](const testing::TestParamInfo<UnblockBrokenCopy>& info) { return std::string(info.param.name); });

TEST(UnblockLevels, ParseNamesTheFirstBadLevelOrLayout) {
  const nlohmann::json good = unblockTableData();
  std::string error;
  EXPECT_TRUE(UnblockLevels::parse(good, error).has_value()) << error;
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> spoil;
    const char* error;
  };
  // The number past a byte is 256 + 13 = 269, which would turn into 13, a proper cell, if it were
  // narrowed before its range was checked. The negative number and the text are refused with the
  // same entry named.
  const Case cases[] = {
      {"a level of 499", [](nlohmann::json& d) { d["levels"][4].erase(499); }, "level 4 does not hold 500 layouts"},
      {"a level of 501", [](nlohmann::json& d) { d["levels"][1].push_back(d["levels"][1][0]); },
       "level 1 does not hold 500 layouts"},
      {"four levels", [](nlohmann::json& d) { d["levels"].erase(4); }, "5 levels"},
      {"no levels", [](nlohmann::json& d) { d.erase("levels"); }, "5 levels"},
      {"a number past a byte", [](nlohmann::json& d) { d["levels"][0][3][0] = 256 + 13; },
       "level 0, entry 3 holds a value that is not a byte"},
      {"a negative number", [](nlohmann::json& d) { d["levels"][0][3][0] = -1; }, "level 0, entry 3 holds"},
      {"a text", [](nlohmann::json& d) { d["levels"][0][3][0] = "1"; }, "level 0, entry 3 holds"},
      {"a layout that is no list", [](nlohmann::json& d) { d["levels"][3][9] = 4; }, "level 3, entry 9 is not"},
      {"the first of two bad layouts", [](nlohmann::json& d) {
         // Level 1's layout loses one number and level 3's gets a kind that does not exist. The
         // error must name level 1, the earlier of the two.
         d["levels"][1][5].erase(0);
         d["levels"][3][0][1] = 9;
       }, "level 1, entry 5: an odd number of bytes"},
  };
  for (const Case& c : cases) {
    // Each case spoils its own copy, so the changes of one do not reach the next.
    nlohmann::json data = good;
    c.spoil(data);
    // Without this a message left by the case before could satisfy the search below.
    error.clear();
    EXPECT_FALSE(UnblockLevels::parse(data, error).has_value()) << c.what;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
  }
}
