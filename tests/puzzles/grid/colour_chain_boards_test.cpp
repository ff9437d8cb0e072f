// The tool that makes the colour-chain board table: a seed always gives the same boards, the
// backwards build gives full boards that the board's own search clears, and the table the game
// ships is what the tool makes from the seed the file records.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "engine/resources.h"
#include "tools/colour_chain_boards/colour_chain_boards.h"

TEST(ColourChainBoards, OneSeedGivesOneSequenceOfBoardsAndAnotherSeedAnother) {
  for (int level = 0; level < 2; ++level) {
    const std::vector<DotsBoard> first = ColourChainBoardMaker(7).boards(level, 20, {});
    const std::vector<DotsBoard> again = ColourChainBoardMaker(7).boards(level, 20, {});
    const std::vector<DotsBoard> other = ColourChainBoardMaker(8).boards(level, 20, {});
    ASSERT_EQ(first.size(), 20u);
    EXPECT_EQ(first, again) << level;
    EXPECT_NE(first, other) << level;
    for (std::size_t b = 0; b < first.size(); ++b) {
      EXPECT_EQ(first[b].properties(level), std::vector<std::string>{}) << level << " " << b;
      EXPECT_EQ(std::count(first.begin(), first.end(), first[b]), 1) << level << " " << b;
    }
  }
  // Boards already taken are never made again.
  const std::vector<DotsBoard> made = ColourChainBoardMaker(7).boards(1, 3, {});
  const std::vector<DotsBoard> after = ColourChainBoardMaker(7).boards(1, 2, {made[0]});
  EXPECT_EQ(after, (std::vector<DotsBoard>{made[1], made[2]}));
}

TEST(ColourChainBoards, EveryCandidateIsFullAndClearsByChainsOfTwoOrThree) {
  ColourChainBoardMaker maker(3);
  for (int i = 0; i < 40; ++i) {
    const DotsBoard board = maker.candidate();
    const std::string digits = board.digits();
    EXPECT_EQ(digits.find('0'), std::string::npos) << digits;
    EXPECT_TRUE(board.solve()) << digits;
  }
}

TEST(ColourChainBoards, TheShippedTableIsWhatTheToolMakesFromItsSeed) {
  const auto data = engine::Resources::loadData(DotsBoards::ASSET);
  ASSERT_TRUE(data && data->contains("seed"));
  const auto& table = DotsBoards::builtIn();
  ASSERT_TRUE(table);
  std::ostringstream notes;
  EXPECT_TRUE(makeColourChainTable((*data)["seed"].get<int>(), notes) == *table)
      << "run quorvia colour-chain-boards --seed " << (*data)["seed"] << " to write it again";
}
