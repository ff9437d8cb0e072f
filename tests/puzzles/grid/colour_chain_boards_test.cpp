// The tool that makes the colour-chain board table: a seed always gives the same boards, and the
// backwards build gives full boards that the board's own search clears.
#include <gtest/gtest.h>

#include <algorithm>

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
