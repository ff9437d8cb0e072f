// Whole levels of the connect-the-colours generator: goldens from an independent model, the
// properties every level has over many seeds, and the refusal of boards it cannot make.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tests/puzzles/color_conn_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/random_range_recorder.h"

using color_conn_testing::Cell;
using Level = ColorConnBoard::Level;
using testing_support::digest;
using testing_support::RecordingRandomRange;

namespace {

// One recorded run: size, difficulty and seed go in, the rest must come out. The level lists cell
// numbers in pairs, padded with -1; on 5 x 5, the pair 17, 10 joins (2,3) and (0,2). The draw
// count and digest also catch a generator that reaches the same level by other draws.
struct Golden {
  int size;
  int difficulty;
  int seed;
  Level level;
  int attempts;
  std::size_t draws;
  std::uint64_t digest;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in readable
// form instead of as raw bytes.
void PrintTo(const Golden& golden, std::ostream* out) {
  *out << golden.size << "x" << golden.size << " difficulty " << golden.difficulty << " seed "
       << golden.seed;
}

// Printed by tests/puzzles/color_conn_reference.py, a model of the generator's steps written in
// Python from their description, drawing from the model of the seeded generator beside
// tests/room/srand_test.cpp.
// clang-format off
const Golden kGoldens[] = {
    {5, 3, 1, {17, 10, 0, 8, 13, 24, -1, -1, -1, -1, -1, -1, -1, -1}, 2, 236, 0xa53e456c692f0a9eull},
    {5, 3, 2024, {24, 0, 14, 3, 2, 11, -1, -1, -1, -1, -1, -1, -1, -1}, 4, 30004, 0x77e3c1b37efb9115ull},
    {5, 4, 7, {4, 17, 20, 0, 11, 2, -1, -1, -1, -1, -1, -1, -1, -1}, 3, 222, 0x7dc925b491a1b4eaull},
    {5, 4, 99, {24, 0, 12, 19, 14, 3, -1, -1, -1, -1, -1, -1, -1, -1}, 3, 7476, 0xf592a2889aaabe65ull},
    {6, 5, 11, {20, 2, 12, 35, 16, 5, 10, 29, -1, -1, -1, -1, -1, -1}, 5, 11743, 0x0662cbfa299364daull},
    {6, 5, 31337, {1, 22, 33, 0, 21, 3, 16, 5, -1, -1, -1, -1, -1, -1}, 2, 350, 0x8f2390cbcde69e76ull},
    {7, 6, 5, {6, 28, 31, 20, 25, 8, 13, 18, 29, 38, 41, 46, 45, 36}, 2, 61695, 0x2aeb403431b7f392ull},
    {7, 6, 424242, {13, 26, 9, 30, 34, 45, 44, 25, 6, 3, 42, 29, 22, 2}, 2, 634, 0x8d9805221ac8a3deull},
};
// clang-format on

}  // namespace

class ColorConnGolden : public testing::TestWithParam<Golden> {};

TEST_P(ColorConnGolden, LevelAndDrawsMatchTheModel) {
  const Golden& g = GetParam();
  RecordingRandomRange rr(g.seed);
  ColorConnBoard board;
  const std::optional<Level> level = board.generate(rr.binding(), g.size, g.difficulty);
  // Stops here on failure, because the next line dereferences the optional.
  ASSERT_TRUE(level.has_value());
  EXPECT_EQ(*level, g.level);
  EXPECT_EQ(board.attempts(), g.attempts);
  EXPECT_EQ(rr.draws().size(), g.draws);
  EXPECT_EQ(digest(rr.draws()), g.digest);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ColorConnGolden, testing::ValuesIn(kGoldens),
                         [](const testing::TestParamInfo<Golden>& info) {
                           // GoogleTest needs a unique name for each parameter, made of letters,
                           // digits and underscores, so the parts are joined without separators,
                           // as in Size5Difficulty3Seed1.
                           return "Size" + std::to_string(info.param.size) + "Difficulty" +
                                  std::to_string(info.param.difficulty) + "Seed" +
                                  std::to_string(info.param.seed);
                         });

namespace {

struct Config {
  int size;
  int difficulty;
};

void PrintTo(const Config& config, std::ostream* out) {
  *out << config.size << "x" << config.size << " difficulty " << config.difficulty;
}

// With the four boards below, this makes 400 levels, each generated and then solved.
constexpr int kSeedsPerConfig = 100;

// The inverse of x + y * size: on 5 x 5, number 13 is (3,2).
Cell cellOf(int id, int size) { return Cell(id % size, id / size); }

}  // namespace

class ColorConnProperties : public testing::TestWithParam<Config> {};

TEST_P(ColorConnProperties, EveryLevelIsWellFormedSolvableAndOnItsSide) {
  const Config config = GetParam();
  const int size = config.size;
  for (int seed = 1000; seed < 1000 + kSeedsPerConfig; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    RecordingRandomRange rr(seed);
    ColorConnBoard board;
    const std::optional<Level> found = board.generate(rr.binding(), size, config.difficulty);
    ASSERT_TRUE(found.has_value());
    const Level& level = *found;

    // Pairs: 3 on 5 x 5, 4 on 6 x 6, 6 or 7 on 7 x 7, then -1 only.
    int pairs = 0;
    while (pairs < 7 && level[static_cast<std::size_t>(2 * pairs)] >= 0) ++pairs;
    // A larger board may end with either number of pairs, so the count found here, not a constant,
    // drives the loops below.
    if (size == 7) {
      EXPECT_TRUE(pairs == 6 || pairs == 7) << pairs;
    } else {
      EXPECT_EQ(pairs, size == 5 ? 3 : 4);
    }
    std::set<int> ends;
    for (int i = 0; i < 14; ++i) {
      const int id = level[static_cast<std::size_t>(i)];
      // The count above stopped at the first negative entry; this makes sure that no pair follows
      // the padding.
      if (i >= 2 * pairs) {
        EXPECT_EQ(id, -1);
        continue;
      }
      EXPECT_TRUE(id >= 0 && id < size * size) << id;
      // insert reports false for a number already in the set, so a cell shared by two pairs, or
      // used for both ends of one, fails.
      EXPECT_TRUE(ends.insert(id).second) << "cell " << id << " ends two paths";
    }
    for (int pair = 0; pair < pairs; ++pair) {
      // A distance of 2 or more means that the two ends of a pair are never the same cell or side
      // by side. On 5 x 5, cells 0 and 8 are (0,0) and (3,1), a distance of 4.
      EXPECT_GE(
          GenUtils::manhattanDist(cellOf(level[2 * pair], size), cellOf(level[2 * pair + 1], size)),
          2);
    }

    // The generator's own solution: its snakes as paths cover every cell once.
    const ColorConnBoard::SnakeList& snakes = board.snakes();
    // Must hold before the loop below indexes the snakes by pair number.
    ASSERT_EQ(static_cast<int>(snakes.size()), pairs);
    std::vector<int> cover(static_cast<std::size_t>(size * size), 0);
    for (int s = 0; s < pairs; ++s) {
      std::string error;
      const std::vector<Cell> path = ColorConnBoard::snakePath(snakes[s], error);
      ASSERT_FALSE(path.empty()) << "snake " << s << ": " << error;
      // Snake s belongs to pair s, and its direction counts too: the path begins at the pair's
      // first number and finishes at its second.
      EXPECT_EQ(path.front().x + path.front().y * size, level[2 * s]);
      EXPECT_EQ(path.back().x + path.back().y * size, level[2 * s + 1]);
      for (Cell cell : path) ++cover[static_cast<std::size_t>(cell.x + cell.y * size)];
    }
    // A 0 would be a cell that no path visits, a 2 a cell visited twice.
    EXPECT_EQ(cover, std::vector<int>(cover.size(), 1));

    // Difficulty 3 has an upper limit on segmentation and the other difficulties have a lower one,
    // so the same figure is checked from opposite sides.
    const float segmentation = board.calculateSegmentation(snakes, board.polyominoMap());
    if (config.difficulty == 3) {
      EXPECT_LE(segmentation, ColorConnBoard::MAX_SEGMENTATION_FOR_TRIVIAL);
    } else {
      EXPECT_GE(segmentation, ColorConnBoard::MIN_SEGMENTATION);
    }

    // The solver knows nothing of the snakes, so this confirms that the numbers alone describe a
    // solvable puzzle.
    EXPECT_TRUE(color_conn_testing::solveLevel(size, level));
  }
}

INSTANTIATE_TEST_SUITE_P(Boards, ColorConnProperties,
                         testing::Values(Config{5, 3}, Config{5, 4}, Config{6, 5}, Config{7, 6}),
                         [](const testing::TestParamInfo<Config>& info) {
                           return "Size" + std::to_string(info.param.size) + "Difficulty" +
                                  std::to_string(info.param.difficulty);
                         });

TEST(ColorConnGenerate, TheSameSeedGivesTheSameLevelAndDraws) {
  for (int size : {5, 6, 7}) {
    SCOPED_TRACE(size);
    RecordingRandomRange first(77);
    RecordingRandomRange second(77);
    ColorConnBoard board;
    // The difficulty follows the size: 4 for 5, 5 for 6 and 6 for 7, each a combination that the
    // property test also covers.
    const std::optional<Level> a = board.generate(first.binding(), size, size == 5 ? 4 : size - 1);
    // The same board again: arenas left by the first level must not change the second.
    const std::optional<Level> b = board.generate(second.binding(), size, size == 5 ? 4 : size - 1);
    // Two empty results would compare equal as well, so the first must hold a level for the
    // comparison to mean anything.
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a, b);
    EXPECT_EQ(first.draws(), second.draws());
  }
}

TEST(ColorConnGenerate, AnUnsupportedSizeIsRefusedWithoutDrawing) {
  // 4 and 8 lie just outside the supported 5 to 7; zero and a negative size must be turned away in
  // the same manner.
  for (int size : {0, 4, 8, -5}) {
    SCOPED_TRACE(size);
    // Created before the call so that the error logged during generate is captured.
    testing_support::LogCapture log;
    RecordingRandomRange rr(3);
    ColorConnBoard board;
    EXPECT_EQ(board.generate(rr.binding(), size, 3), std::nullopt);
    // A refusal must leave the caller's random sequence where it was, or later draws from it would
    // shift.
    EXPECT_TRUE(rr.draws().empty());
    EXPECT_TRUE(log.contains("Unsupported colorconn size", engine::LogLevel::Error));
  }
}
