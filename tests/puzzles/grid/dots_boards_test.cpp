// The built-in colour-chain board table: every one of its 1,000 boards meets its level's rules and
// is cleared by the board's own search, the given boards stand at their places, the file agrees
// with an independent model's digest, and a bad or missing file is refused with its first fault.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "match/room_digest.h"
#include "puzzles/grid/dots_boards.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

// Printed by tests/puzzles/grid/dots_reference.py, which checks the same rules and clearability
// with a search of its own: the FNV-1a 64 digest of the table's digits, level 0 first.
constexpr std::uint64_t kDotsTableDigest = 0x3922ed66c1a2c663ull;

// Both levels hold the same board in every place. The count must not be 2: the JSON library reads
// a braced list of two-element arrays that start with a string as an object, and "levels" would no
// longer be an array.
nlohmann::json dotsTableOf(const std::string& board, int boards = DotsBoards::BOARDS_PER_LEVEL) {
  nlohmann::json level = nlohmann::json::array();
  for (int i = 0; i < boards; ++i) level.push_back(board);
  return nlohmann::json{{"seed", 1}, {"levels", {level, level}}};
}

}  // namespace

// DotsBoards::parse checks the shape of the data alone, so this test is what holds the shipped
// boards to their level's rules, to being different and to being clearable.
TEST(DotsBoards, EveryBoardMeetsItsLevelsRulesOnceAndClearsByItsWitness) {
  const auto& table = DotsBoards::builtIn();
  ASSERT_TRUE(table);
  ASSERT_EQ(table->size(), 2u);
  const char* given[2][3] = {
      {"5131151331544245433433222", "4233541135441354213522111", "2442122421522345523452211"},
      {"3515231122514555145515544", "2321343115444252222333222", "2313325355453344133422144"}};
  for (int level = 0; level < 2; ++level) {
    const std::vector<DotsBoard>& boards = (*table)[static_cast<std::size_t>(level)];
    ASSERT_EQ(boards.size(), 500u);
    EXPECT_EQ(boards[0].digits(), given[level][0]);
    EXPECT_EQ(boards[1].digits(), given[level][1]);
    EXPECT_EQ(boards[499].digits(), given[level][2]);
    // A set for each level is enough to find repeats. No board can pass in both, since level 0
    // allows at most one isolated gem and level 1 needs at least two.
    std::set<std::string> seen;
    for (std::size_t b = 0; b < boards.size(); ++b) {
      const DotsBoard& board = boards[b];
      EXPECT_EQ(board.properties(level), std::vector<std::string>{}) << "level " << level << " board " << b;
      EXPECT_TRUE(seen.insert(board.digits()).second) << "level " << level << " board " << b << " twice";
      const auto witness = board.solve();
      ASSERT_TRUE(witness) << "level " << level << " board " << b;
      // The table's boards are const and shared by every caller of builtIn(), so the witness is
      // played on a copy.
      DotsBoard played = board;
      for (const DotsChain& chain : *witness) {
        ASSERT_TRUE(played.isChain(chain)) << "level " << level << " board " << b;
        played.clear(chain);
      }
      EXPECT_TRUE(played.isEmpty()) << "level " << level << " board " << b;
    }
  }
}

// The digits are joined without separators in table order, so a changed digit or two boards that
// swap places alter the digest.
TEST(DotsBoards, TheTableMatchesTheReferenceModelsDigest) {
  const auto& table = DotsBoards::builtIn();
  ASSERT_TRUE(table);
  std::string digits;
  for (const auto& level : *table) {
    for (const DotsBoard& board : level) digits += board.digits();
  }
  // 2 levels of 500 boards of 25 digits. Checking the length first tells a table of the wrong size
  // from one with wrong digits.
  ASSERT_EQ(digits.size(), 25000u);
  EXPECT_EQ(RoomDigest::fnv1a64(digits), kDotsTableDigest);
}

TEST(DotsBoards, ABadTableIsRefusedNamingItsFirstBadBoard) {
  const std::string good = "5131151331544245433433222";
  nlohmann::json digitSix = dotsTableOf(good);
  digitSix["levels"][1][3] = "5131151331544245433433226";
  nlohmann::json number = dotsTableOf(good);
  // A JSON number where a string belongs must be refused with the same message as bad digits, not
  // end in a type exception.
  number["levels"][0][7] = 5131151331544245;
  nlohmann::json shortBoard = dotsTableOf(good);
  // The last place of a level, so the check has to run through to the end of the list.
  shortBoard["levels"][0][499] = "513115133154424543343322";
  nlohmann::json oneLevel = dotsTableOf(good);
  oneLevel["levels"].erase(1);
  struct Case {
    nlohmann::json data;
    std::string error;
  };
  // Parsing stops at the first fault: with 499 boards in both levels, only level 0 is named. A
  // root that is an array gives the same message as a missing level.
  const Case cases[] = {
      {digitSix, "level 1, board 3 is not 25 digits 1 to 5"},
      {number, "level 0, board 7 is not 25 digits 1 to 5"},
      {shortBoard, "level 0, board 499 is not 25 digits 1 to 5"},
      {dotsTableOf(good, 499), "level 0 does not hold 500 boards"},
      {oneLevel, "expected \"levels\" with 2 levels"},
      {nlohmann::json::array(), "expected \"levels\" with 2 levels"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(DotsBoards::parse(c.data, error));
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  // This table is accepted although it repeats one board 1,000 times and that board breaks level
  // 1's rule on isolated gems: parse judges neither.
  const auto parsed = DotsBoards::parse(dotsTableOf(good), error);
  ASSERT_TRUE(parsed);
  EXPECT_EQ((*parsed)[1][499].digits(), good);
}

// The temporary root, the bad file and the log capture must all be in place before the first
// builtIn() call, which reads the asset and reports the fault. The second call returns no table
// again but must not log again.
TEST(DotsBoards, TheBuiltInTableLogsOneErrorNamingTheAssetWhenRefused) {
  testing_support::TempDataRoot root("dots-boards");
  nlohmann::json bad = dotsTableOf("5131151331544245433433222");
  bad["levels"][0][2] = "51311";
  root.write("resources/Puzzles/DotsBoards.json", bad.dump());
  testing_support::LogCapture log;
  EXPECT_FALSE(DotsBoards::builtIn());
  EXPECT_FALSE(DotsBoards::builtIn());
  std::vector<std::string> errors;
  for (const auto& entry : log.entries()) {
    if (entry.level >= engine::LogLevel::Error) errors.push_back(entry.message);
  }
  // The message is the asset's name followed by the error text that parse gives for the five-digit
  // board.
  EXPECT_EQ(errors, std::vector<std::string>{
                        "Dots: the board table \"Puzzles/DotsBoards\": level 0, board 2 is not 25 digits 1 to 5"});
}

// The root is left empty, so there is no file to load, and the table itself reports the missing
// asset.
TEST(DotsBoards, TheBuiltInTableIsMissingWithoutItsAsset) {
  testing_support::TempDataRoot root("dots-boards");
  testing_support::LogCapture log;
  EXPECT_FALSE(DotsBoards::builtIn());
  EXPECT_TRUE(log.contains("Dots: the board table \"Puzzles/DotsBoards\" is missing", engine::LogLevel::Error));
}

// The text breaks off inside the array. The loader has already logged why it failed, so the table
// must not add its own "is missing" error; comparing the whole list of errors would show a second
// one.
TEST(DotsBoards, ATableThatHoldsNoJsonLogsOnlyTheLoadersError) {
  testing_support::TempDataRoot root("dots-boards");
  root.write("resources/Puzzles/DotsBoards.json", "{\"levels\": [");
  testing_support::LogCapture log;
  EXPECT_FALSE(DotsBoards::builtIn());
  std::vector<std::string> errors;
  for (const auto& entry : log.entries()) {
    if (entry.level >= engine::LogLevel::Error) errors.push_back(entry.message);
  }
  EXPECT_EQ(errors, std::vector<std::string>{"Data asset 'Puzzles/DotsBoards' is not valid JSON"});
}
