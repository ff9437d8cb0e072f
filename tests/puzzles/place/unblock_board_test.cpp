#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "puzzles/place/unblock_board.h"

namespace {

// Level 0, entry 0 of the table, drawn row by row (blocks A to F in pair order, M the main one):
//   . A . B B C
//   . A . . . C
//   . A D M M C
//   . . D E . .
//   F F D E . .
//   . . . . . .
const UnblockLayout kUnblockFirstEntry{1, 4, 3, 1, 5, 4, 14, 4, 15, 0, 21, 2, 24, 1};

UnblockBoard unblockBoardOf(const UnblockLayout& layout) {
  std::string reason;
  auto board = UnblockBoard::fromLayout(layout, &reason);
  EXPECT_TRUE(board.has_value()) << reason;
  return board.value_or(UnblockBoard{});
}

// Plays the moves on a fresh board of the layout: each must be legal, and the board solved after
// the last and not before.
void expectUnblockSolvedBy(const UnblockLayout& layout, const std::vector<UnblockBoard::Move>& moves) {
  UnblockBoard board = unblockBoardOf(layout);
  for (const UnblockBoard::Move& move : moves) {
    EXPECT_FALSE(board.isSolved());
    EXPECT_TRUE(board.slide(move.block, move.firstCell)) << "block " << move.block << " to " << move.firstCell;
  }
  EXPECT_TRUE(board.isSolved());
}

// Every row but row 2 filled with blocks along rows, the main block on `mainFirst`: `count`
// blocks in all, in pair order.
UnblockLayout unblockRowsOf(int count, int mainFirst) {
  UnblockLayout layout;
  for (int row = 0, made = 1; row < 6; ++row) {
    if (row == 2) {
      layout.insert(layout.end(), {static_cast<std::uint8_t>(mainFirst), UnblockBoard::MAIN});
      continue;
    }
    for (int column = 0; column < 6 && made < count; column += 2, ++made) {
      layout.insert(layout.end(), {static_cast<std::uint8_t>(row * 6 + column), UnblockBoard::ROW2});
    }
  }
  return layout;
}

}  // namespace

TEST(UnblockBoard, CheckLayoutRefusesWhatTheTableMayNotHold) {
  // Seven blocks, the main one on 13: a good layout of the table.
  const UnblockLayout good{0, 2, 2, 1, 4, 4, 13, 0, 20, 2, 22, 1, 33, 3};
  struct Case {
    const char* what;
    UnblockLayout layout;
    const char* reason;  // part of the reason, or nothing for a good layout
  };
  const Case cases[] = {
      {"good", good, nullptr},
      {"the main block on 16", {0, 2, 2, 1, 4, 2, 16, 0, 20, 2, 22, 1, 33, 3}, nullptr},
      {"fifteen blocks", unblockRowsOf(15, 13), nullptr},
      {"a row block from column 5 wrapping", {0, 2, 2, 1, 4, 4, 13, 0, 20, 2, 23, 1, 33, 3}, "edge"},
      {"a column 3-block starting on row 4", {0, 2, 2, 1, 4, 4, 13, 0, 20, 2, 22, 1, 27, 4}, "edge"},
      {"a first cell off the board", {0, 2, 2, 1, 4, 4, 13, 0, 20, 2, 22, 1, 36, 1}, "off the board"},
      {"two blocks on a cell", {0, 2, 2, 1, 4, 4, 13, 0, 20, 1, 21, 1, 33, 3}, "share cell 21"},
      {"pairs out of order", {2, 1, 0, 2, 4, 4, 13, 0, 20, 2, 22, 1, 33, 3}, "ascending"},
      {"no main block", {0, 2, 2, 1, 4, 4, 13, 1, 20, 2, 22, 1, 33, 3}, "no main block"},
      {"two main blocks", {0, 2, 2, 1, 4, 4, 13, 0, 20, 2, 22, 0, 33, 3}, "two main blocks"},
      {"the main block on 12", {0, 2, 2, 1, 4, 4, 12, 0, 20, 2, 22, 1, 33, 3}, "13 to 16"},
      {"the main block on 17", {0, 2, 2, 1, 4, 4, 17, 0, 20, 2, 22, 1, 33, 3}, "edge"},
      {"kind 5", {0, 2, 2, 1, 4, 4, 13, 0, 20, 2, 22, 5, 33, 3}, "kind 5"},
      {"six blocks", {0, 2, 2, 1, 4, 4, 13, 0, 20, 2, 22, 1}, "6 blocks"},
      {"sixteen blocks", unblockRowsOf(16, 13), "16 blocks"},
      {"an odd length", {0, 2, 2, 1, 4, 4, 13, 0, 20, 2, 22, 1, 33}, "odd"},
  };
  for (const Case& c : cases) {
    std::string reason;
    EXPECT_EQ(UnblockBoard::checkLayout(c.layout, reason), c.reason == nullptr) << c.what << ": " << reason;
    if (c.reason) {
      EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
    }
  }
}

TEST(UnblockBoard, SlideMovesOneBlockAlongItsLineOverFreeCells) {
  struct Case {
    const char* what;
    int block;
    int firstCell;
    bool moves;
  };
  const Case cases[] = {
      {"B one cell left", 1, 2, true},
      {"B onto A", 1, 1, false},
      {"B past A", 1, 0, false},
      {"B onto C", 1, 4, false},
      {"B to its own place", 1, 3, false},
      {"B to the next row's start (no wrap)", 1, 6, false},
      {"B off its row", 1, 9, false},
      {"A one row down", 0, 7, true},
      {"A onto F", 0, 13, false},
      {"A past F", 0, 19, false},
      {"C to the bottom, three rows at once", 2, 23, true},
      {"D up to the top", 3, 2, true},
      {"D down", 3, 20, true},
      {"D off its column", 3, 15, false},
      {"M left onto D", 4, 14, false},
      {"M right onto C", 4, 16, false},
      {"E down to the bottom", 5, 27, true},
      {"E below the board", 5, 33, false},
      {"F right onto D", 6, 25, false},
      {"a block that is not there", 7, 0, false},
      {"a negative block", -1, 0, false},
  };
  for (const Case& c : cases) {
    UnblockBoard board = unblockBoardOf(kUnblockFirstEntry);
    const UnblockLayout before = board.layout();
    EXPECT_EQ(board.slide(c.block, c.firstCell), c.moves) << c.what;
    if (!c.moves) {
      EXPECT_EQ(board.layout(), before) << c.what;
      continue;
    }
    EXPECT_EQ(board.blocks[c.block].firstCell, c.firstCell) << c.what;
    // The occupancy follows the block: the same as a fresh board of the new arrangement's.
    EXPECT_EQ(board.occupancy, unblockBoardOf(board.layout()).occupancy) << c.what;
  }
}

TEST(UnblockBoard, SolveFindsTheFewestMovesInAFixedOrder) {
  // From the reference model: blocks in pair order, then first cells ascending.
  const std::vector<UnblockBoard::Move> expected{{2, 23}, {1, 4}, {3, 2},  {4, 16}, {5, 3},
                                                 {6, 27}, {0, 19}, {3, 20}, {4, 12}};
  const UnblockBoard board = unblockBoardOf(kUnblockFirstEntry);
  const auto moves = board.solve();
  ASSERT_TRUE(moves.has_value());
  EXPECT_EQ(*moves, expected);
  EXPECT_EQ(board.solve(), moves);
  expectUnblockSolvedBy(kUnblockFirstEntry, *moves);
  // The other layouts the table fixes, with their fewest moves.
  const std::vector<std::pair<UnblockLayout, std::size_t>> given{
      {{0, 4, 1, 3, 4, 1, 7, 2, 10, 1, 14, 2, 16, 0, 21, 3, 29, 2, 30, 3, 33, 1}, 12},
      {{0, 1, 2, 1, 4, 2, 6, 2, 9, 2, 13, 4, 16, 0, 18, 2, 21, 1, 23, 2, 27, 1, 34, 1}, 19},
      {{0, 1, 2, 1, 4, 2, 5, 4, 6, 1, 8, 2, 13, 2, 15, 0, 18, 2, 20, 1, 23, 2, 25, 1, 27, 1, 32, 1, 34, 1}, 16},
  };
  for (const auto& [layout, fewest] : given) {
    const auto solution = unblockBoardOf(layout).solve();
    ASSERT_TRUE(solution.has_value());
    EXPECT_EQ(solution->size(), fewest);
    expectUnblockSolvedBy(layout, *solution);
  }
}

TEST(UnblockBoard, SmallBoardsSolveOrNot) {
  struct Case {
    const char* what;
    UnblockLayout layout;
    int fewest;  // -1: cannot be solved
  };
  const Case cases[] = {
      {"the main block on the exit", {12, 0}, 0},
      {"a free row", {15, 0}, 1},
      {"a column block on the exit, free above", {6, 2, 13, 0}, 2},
      {"column 0 filled by two column 3-blocks", {0, 4, 13, 0, 18, 4}, -1},
      {"the main block off the exit row", {19, 0}, -1},
      {"a row block between the main block and the exit", {12, 1, 14, 0}, -1},
  };
  for (const Case& c : cases) {
    const UnblockBoard board = unblockBoardOf(c.layout);
    const auto moves = board.solve();
    const auto reach = board.distances();
    if (c.fewest < 0) {
      EXPECT_FALSE(moves.has_value()) << c.what;
      EXPECT_FALSE(reach.has_value()) << c.what;
      continue;
    }
    ASSERT_TRUE(moves.has_value()) << c.what;
    EXPECT_EQ(static_cast<int>(moves->size()), c.fewest) << c.what;
    expectUnblockSolvedBy(c.layout, *moves);
    ASSERT_TRUE(reach.has_value()) << c.what;
    EXPECT_EQ(reach->moves[0], c.fewest) << c.what;
  }
}

TEST(UnblockBoard, DistancesGiveEveryReachableArrangementItsFewestMoves) {
  UnblockBoard board = unblockBoardOf(kUnblockFirstEntry);
  const auto reach = board.distances();
  ASSERT_TRUE(reach.has_value());
  ASSERT_EQ(reach->states.size(), reach->moves.size());
  EXPECT_EQ(reach->states[0], board.state());
  EXPECT_EQ(reach->moves[0], 9);
  int solved = 0;
  for (std::size_t s = 0; s < reach->states.size(); ++s) {
    board.setState(reach->states[s]);
    EXPECT_EQ(reach->moves[s] == 0, board.isSolved()) << s;
    solved += board.isSolved() ? 1 : 0;
    // A sample of the arrangements, each solved from scratch.
    if (s % 41 == 0) {
      const auto moves = board.solve();
      ASSERT_TRUE(moves.has_value()) << s;
      EXPECT_EQ(moves->size(), reach->moves[s]) << s;
    }
  }
  EXPECT_GT(solved, 0);
}
