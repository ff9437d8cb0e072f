// The colour-chain rules on the board record alone: chains, a clear with its gravity, the search
// that empties a board, and the table's rules for a board.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "puzzles/grid/dots_board.h"

namespace {

// The digits run row by row, so k = 7 lands on row 1, column 2. Nothing is checked: the string
// must hold at least 25 characters. Unlike DotsBoard::fromDigits it takes 0 for an empty cell,
// which lets a test start from a half-cleared board.
DotsBoard dotsBoard(const std::string& digits) {
  DotsBoard made;
  for (int k = 0; k < DotsBoard::CELLS; ++k) made.at({k / 5, k % 5}) = static_cast<GemColor>(digits[static_cast<std::size_t>(k)] - '0');
  return made;
}

// The witness, cleared chain by chain: each must be a chain where it is played.
bool dotsReplayEmpties(DotsBoard played, const std::vector<DotsChain>& chains) {
  // The board comes in by value, so clearing it here leaves the caller's board as it was.
  for (const DotsChain& chain : chains) {
    // Each chain names cells as they stand after the clears before it, so it can be judged only at
    // its turn, not against the starting board.
    if (!played.isChain(chain)) return false;
    played.clear(chain);
  }
  return played.isEmpty();
}

}  // namespace

TEST(DotsBoard, ChainsAreJoinedCellsOfOneColourEachOnce) {
  //   0 1 2 3 4
  // 0 1 1 2 3 3
  // 1 4 1 2 2 3
  // 2 4 4 5 2 3
  // 3 0 0 5 5 1
  // 4 0 0 0 1 1
  const DotsBoard b = dotsBoard("1123341223445230055100011");
  struct Case {
    DotsChain chain;
    bool expected;
    const char* why;
  };
  // Most refused chains break a single rule, so that rule alone must stop them. The repeated cell
  // steps between two neighbouring 1s, the diagonal joins two 1s, and the two empty cells are
  // neighbours with equal values.
  const Case cases[] = {
      {{{0, 0}, {0, 1}}, true, "a pair across"},
      {{{0, 2}, {1, 2}, {1, 3}, {2, 3}}, true, "a bent chain of four"},
      {{{0, 4}, {1, 4}, {2, 4}}, true, "a straight triple"},
      {{{0, 0}}, false, "one cell"},
      {{}, false, "no cell"},
      {{{0, 1}, {1, 1}, {0, 1}}, false, "a cell twice"},
      {{{0, 0}, {1, 1}}, false, "a diagonal step"},
      {{{0, 1}, {0, 2}}, false, "two colours"},
      {{{3, 4}, {4, 4}, {4, 3}}, true, "the bottom corner"},
      {{{0, 1}, {3, 4}}, false, "a jump within one colour"},
      {{{3, 0}, {3, 1}}, false, "empty cells"},
      {{{4, 4}, {4, 5}}, false, "a cell off the board"},
  };
  for (const Case& c : cases) EXPECT_EQ(b.isChain(c.chain), c.expected) << c.why;
}

// Falls are listed column by column, and within a column from the bottom up, whatever order the
// chain was drawn in: this chain ends in column 0, yet that column comes first. Each fall is a
// pair of from and to cells.
TEST(DotsBoard, AClearClosesEveryGapOfAColumnInOneFallFromTheBottomUp) {
  //   0 1 2 3 4            0 1 2 3 4
  // 0 2 3 4 5 2          0 . . 4 5 2
  // 1 1 1 4 5 2   clear  1 . . 4 5 2
  // 2 3 1 4 5 3   the U  2 2 . 4 5 3
  // 3 1 1 5 4 3   ---->  3 3 3 5 4 3
  // 4 4 2 5 4 3          4 4 2 5 4 3
  DotsBoard b = dotsBoard("2345211452314531154342543");
  const DotsChain u = {{3, 0}, {3, 1}, {2, 1}, {1, 1}, {1, 0}};
  ASSERT_TRUE(b.isChain(u));
  // The order matters to whoever replays the falls: the 3 leaves (2, 0) for (3, 0) first, and the
  // 2 from (0, 0) then lands on the cell it left.
  const std::vector<DotsFall> falls = b.clear(u);
  // Column 0 had gaps at rows 1 and 3: both close at once; full columns 2 to 4 stay.
  EXPECT_EQ(falls, (std::vector<DotsFall>{{{2, 0}, {3, 0}}, {{0, 0}, {2, 0}}, {{0, 1}, {3, 1}}}));
  EXPECT_EQ(b.digits(), "0045200452204533354342543");
  EXPECT_FALSE(b.isEmpty());
}

// A gap in the bottom row moves every gem above it, so the two columns give four falls each, all
// by one cell.
TEST(DotsBoard, AClearedBottomPairDropsBothColumnsAndAClearedColumnLeavesNothingToFall) {
  DotsBoard b = dotsBoard("1234523451345124512311234");
  EXPECT_EQ(b.clear({{4, 0}, {4, 1}}), (std::vector<DotsFall>{{{3, 0}, {4, 0}},
                                                               {{2, 0}, {3, 0}},
                                                               {{1, 0}, {2, 0}},
                                                               {{0, 0}, {1, 0}},
                                                               {{3, 1}, {4, 1}},
                                                               {{2, 1}, {3, 1}},
                                                               {{1, 1}, {2, 1}},
                                                               {{0, 1}, {1, 1}}}));
  EXPECT_EQ(b.digits(), "0034512451235123412345234");

  // All five 3s of column 2 go at once. No gem is left above to fall, and columns 3 and 4 do not
  // slide sideways into the gap.
  DotsBoard column = dotsBoard("1234512345123451234512345");
  EXPECT_TRUE(column.clear({{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}).empty());
  EXPECT_EQ(column.digits(), "1204512045120451204512045");
}

// The witness is compared chain for chain, so a change in the order in which the search tries
// cells or chain lengths fails here even if the new witness also empties the board.
TEST(DotsBoard, TheSearchTriesPairsBeforeTriplesAndItsWitnessEmptiesTheBoard) {
  struct Case {
    const char* digits;
    std::optional<std::vector<DotsChain>> expected;
    const char* why;
  };
  // In the loose column a 1 hangs at (2, 0) over an empty cell. Clearing the 2s touches columns 1
  // and 2, yet the 1 drops to (3, 0) as well, because a clear settles the whole board; the second
  // chain is valid only after that fall. An expected nullopt means that no order of chains empties
  // the board.
  const Case cases[] = {
      // Either pair leaves a lone gem, which fails at once: only the triple clears.
      {"0000000000000000000011100", std::vector<DotsChain>{{{4, 0}, {4, 1}, {4, 2}}}, "a bottom triple"},
      // The pair across lets the loose gem above the gap in column 0 fall onto its partner.
      {"0000000000100000000012200", std::vector<DotsChain>{{{4, 1}, {4, 2}}, {{3, 0}, {4, 0}}}, "a loose column"},
      {"1234523451345124512351234", std::nullopt, "no two neighbours alike"},
      {"0000000000000000000011000", std::vector<DotsChain>{{{4, 0}, {4, 1}}}, "one pair"},
      {"0000000000000000000011120", std::nullopt, "a lone gem"},
  };
  for (const Case& c : cases) {
    const DotsBoard b = dotsBoard(c.digits);
    const auto witness = b.solve();
    EXPECT_EQ(witness, c.expected) << c.why;
    if (witness) {
      EXPECT_TRUE(dotsReplayEmpties(b, *witness)) << c.why;
    }
  }
}

// The whole list is compared, so the wording and the order of the messages count: empty cells,
// colour counts, isolated gems, then odd colours. An unknown level gives its one message.
TEST(DotsBoard, PropertiesNameEveryRuleABoardBreaksForItsLevel) {
  struct Case {
    const char* digits;
    int level;
    std::vector<std::string> expected;
  };
  // The first board's one isolated gem is the 2 at (2, 3), with no 2 beside it: level 0 allows it,
  // level 1 wants at least two. Emptying its first cell leaves three 5s instead of four, so 5
  // joins 1, 3 and 4 as an odd colour and the count rises from three to four.
  const Case cases[] = {
      {"5131151331544245433433222", 0, {}},
      {"5131151331544245433433222", 1, {"isolated gems: 1 (2 to 12 allowed)"}},
      {"1221155131411244111432112", 1, {}},
      {"1221155131411244111432112", 0, {"colour 1: 12 gems (2 to 11 allowed)", "isolated gems: 6 (at most 1 allowed)"}},
      {"3411141451111451131311225", 1, {"colour 1: 13 gems (2 to 12 allowed)"}},
      {"1234523451345124512351234", 1,
       {"isolated gems: 25 (2 to 12 allowed)", "colours occurring an odd number of times: 5 (1 or 3 allowed)"}},
      {"1111122222333334444411111", 0, {"colour 5: 0 gems (2 to 11 allowed)"}},
      {"0131151331544245433433222", 0,
       {"cells without a gem: 1", "colours occurring an odd number of times: 4 (1 or 3 allowed)"}},
      {"5131151331544245433433222", 2, {"no level 2"}},
      {"5131151331544245433433222", -1, {"no level -1"}},
  };
  for (const Case& c : cases) EXPECT_EQ(dotsBoard(c.digits).properties(c.level), c.expected) << c.digits << " " << c.level;
}

TEST(DotsBoard, DigitsReadOnlyTwentyFiveColours) {
  const auto read = DotsBoard::fromDigits("5131151331544245433433222");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->at({0, 0}), GemColor::Purple);
  EXPECT_EQ(read->at({4, 4}), GemColor::Cyan);
  EXPECT_EQ(read->digits(), "5131151331544245433433222");
  // In turn: 24 digits, 26 digits, a 0, a 6 and a letter. The 0 is refused although digits()
  // writes it for an empty cell, so a partly cleared board cannot be read back this way.
  for (const char* bad : {"513115133154424543343322", "51311513315442454334332221", "5131151331544245433433220",
                          "5131151331544245433433226", "513115133154424543343322x"}) {
    EXPECT_FALSE(DotsBoard::fromDigits(bad)) << bad;
  }
}
