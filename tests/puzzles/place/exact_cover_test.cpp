// The exact-cover solver on small problems whose covers are known: every cover in the fixed
// order, its rows ascending, the search counters, and the problems without a cover.
#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "puzzles/place/exact_cover.h"

namespace {

using Rows = std::vector<std::vector<int>>;

Rows allCovers(ExactCover& solver) {
  Rows covers;
  while (const std::optional<std::span<const int>> cover = solver.next()) {
    covers.emplace_back(cover->begin(), cover->end());
  }
  // The end stays the end.
  EXPECT_FALSE(solver.next().has_value());
  return covers;
}

// Knuth's example: columns A to G, six rows, one cover.
const Rows kKnuthRows{{2, 4, 5}, {0, 3, 6}, {1, 2, 5}, {0, 3}, {1, 6}, {3, 4, 6}};

TEST(ExactCover, KnuthsSevenColumnExample) {
  ExactCover solver(7, kKnuthRows);
  EXPECT_EQ(allCovers(solver), (Rows{{0, 3, 4}}));
  EXPECT_EQ(solver.searchNodes(), 5u);
  EXPECT_EQ(solver.linkUpdates(), 17u);

  std::vector<std::vector<int>> matrix(kKnuthRows.size(), std::vector<int>(7, 0));
  for (std::size_t r = 0; r < kKnuthRows.size(); ++r) {
    for (const int c : kKnuthRows[r]) matrix[r][static_cast<std::size_t>(c)] = r == 2 ? -3 : 1;  // non-zero covers
  }
  ExactCover fromMatrix = ExactCover::fromMatrix(matrix);
  EXPECT_EQ(allCovers(fromMatrix), (Rows{{0, 3, 4}}));
}

TEST(ExactCover, CoversComeByTheFewestRowsColumnAndRowOrder) {
  // Both columns hold three rows, so column 0 goes first; each cover is reported ascending even
  // where its rows were taken in another order ({3, 1}).
  ExactCover solver(2, {{0}, {1}, {0, 1}, {0}, {1}});
  EXPECT_EQ(allCovers(solver), (Rows{{0, 1}, {0, 4}, {2}, {1, 3}, {3, 4}}));
  EXPECT_EQ(solver.searchNodes(), 7u);
  EXPECT_EQ(solver.linkUpdates(), 1u);

  // Column 1 has the fewest rows, so its rows set the order (column 0 first would give
  // {0, 3}, {1}, {2, 3}).
  ExactCover fewest(2, {{0}, {0, 1}, {0}, {1}});
  EXPECT_EQ(allCovers(fewest), (Rows{{1}, {0, 3}, {2, 3}}));
  EXPECT_EQ(fewest.searchNodes(), 4u);
}

TEST(ExactCover, ProblemsWithoutACover) {
  struct Case {
    const char* name;
    int columns;
    Rows rows;
  };
  const Case cases[] = {
      {"overlapping rows", 3, {{0, 1}, {1, 2}}},
      {"a column no row covers", 3, {{0}, {1}, {0, 1}}},
      {"no rows", 2, {}},
  };
  for (const Case& c : cases) {
    ExactCover solver(c.columns, c.rows);
    EXPECT_TRUE(allCovers(solver).empty()) << c.name;
  }
}

TEST(ExactCover, EmptyProblemsAndRowsCoveringNothing) {
  // No columns: the empty set is the one cover, whatever rows there are.
  ExactCover none(0, {});
  EXPECT_EQ(allCovers(none), (Rows{{}}));
  ExactCover emptyMatrix = ExactCover::fromMatrix({});
  EXPECT_EQ(allCovers(emptyMatrix), (Rows{{}}));
  ExactCover emptyRows(0, {{}, {}});
  EXPECT_EQ(allCovers(emptyRows), (Rows{{}}));

  // A row covering nothing is in no cover; the others keep their indices.
  ExactCover withEmpty(2, {{}, {0}, {}, {1}, {0, 1}});
  EXPECT_EQ(allCovers(withEmpty), (Rows{{1, 3}, {4}}));
  ExactCover zeroRow = ExactCover::fromMatrix({{0, 0}, {1, 0}, {0, 1}});
  EXPECT_EQ(allCovers(zeroRow), (Rows{{1, 2}}));
}

TEST(ExactCover, RejectsRowsThatAreNotAscendingColumns) {
  const Rows bad[] = {{{1, 0}}, {{0, 0}}, {{0, 3}}, {{-1}}};
  for (const Rows& rows : bad) EXPECT_THROW(ExactCover(3, rows), std::invalid_argument);
  EXPECT_THROW(ExactCover(-1, {}), std::invalid_argument);
}

}  // namespace
