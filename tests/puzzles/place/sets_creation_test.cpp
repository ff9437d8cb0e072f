// The obstacle board bench's rules: its board records, the flattening and the seeded shuffle, the
// rotating tile queue and the mirrors, the connectivity test, and what generation makes of every
// setting, including those outside the board's limits.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/host.h"
#include "tests/puzzles/place/sets_creation_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using Tile = SetsCreation::Tile;
using obstacle_bench::Settings;

// Keeps the front-to-back order of the queue, so comparing two results checks how far the queue
// has turned as well as which tiles it holds. Index and obstacle flag are dropped.
std::vector<std::pair<int, int>> benchPlaces(const std::deque<Tile>& tiles) {
  std::vector<std::pair<int, int>> places;
  for (const Tile& tile : tiles) places.emplace_back(tile.x, tile.y);
  return places;
}

int benchRandomTileLines(const testing_support::LogCapture& log) {
  int lines = 0;
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test: a message with the words further in does not count.
  for (const auto& entry : log.entries()) lines += entry.message.rfind("Random tile: ", 0) == 0 ? 1 : 0;
  return lines;
}

// Every free tile reached from the first free one through edge neighbours.
bool benchFreeTilesConnected(const std::vector<std::string>& rows) {
  const int height = static_cast<int>(rows.size());
  // The first row stands for the width of all of them, so the rows must be equally long. With no
  // rows at all the width is 0 and rows[0] is not touched.
  const int width = height == 0 ? 0 : static_cast<int>(rows[0].size());
  std::vector<std::string> seen = rows;
  std::vector<std::pair<int, int>> stack;
  int free = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (rows[y][x] != '.') continue;
      ++free;
      // Nothing is popped during this scan, so the stack is empty only until the first free tile
      // is found. That tile alone becomes the start, while the count goes on over the whole board.
      if (stack.empty() && seen[y][x] == '.') {
        seen[y][x] = 'o';
        stack.emplace_back(x, y);
      }
    }
  }
  int reached = 0;
  while (!stack.empty()) {
    const auto [x, y] = stack.back();
    stack.pop_back();
    ++reached;
    // The bounds are tested before the lookup, so a neighbour off the board never indexes a row.
    // Tiles are marked when pushed, not when popped; otherwise a tile with two reached neighbours
    // could be pushed twice and `reached` would come out too high.
    for (const auto& [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
      if (nx < 0 || ny < 0 || nx >= width || ny >= height || seen[ny][nx] != '.') continue;
      seen[ny][nx] = 'o';
      stack.emplace_back(nx, ny);
    }
  }
  // A board without any free tile counts as connected, since 0 equals 0.
  return reached == free;
}

}  // namespace

TEST(SetsCreationRecords, TilesAreEqualByPlaceAloneAndBoardCopiesShareTheirTiles) {
  // Index and obstacle flag both differ here and the tiles are still equal. Tests that care about
  // those two fields therefore have to compare them by name.
  EXPECT_EQ((Tile{2, 3, 15, false}), (Tile{2, 3, -1, true}));
  EXPECT_NE((Tile{2, 3, 15, false}), (Tile{3, 2, 15, false}));
  EXPECT_NE((Tile{2, 3, 15, false}), (Tile{2, 4, 15, false}));

  const SetsCreation::Board board = SetsCreation::createNewBoard(4, 3);
  ASSERT_EQ(board.width, 4);
  ASSERT_EQ(board.height, 3);
  ASSERT_EQ(board.tiles.getLength(0), 4);
  ASSERT_EQ(board.tiles.getLength(1), 3);
  for (int x = 0; x < 4; ++x) {
    for (int y = 0; y < 3; ++y) {
      const Tile& tile = board.tiles[x][y];
      EXPECT_EQ(tile.x, x);
      EXPECT_EQ(tile.y, y);
      // The index runs along the rows although the tiles are addressed [x][y]: on this board, 4
      // wide, tile (1, 2) has index 2 * 4 + 1 = 9.
      EXPECT_EQ(tile.index, y * 4 + x);
      EXPECT_FALSE(tile.obstacle);
    }
  }

  SetsCreation::Board copy = board;
  copy.tiles[1][2].obstacle = true;
  EXPECT_TRUE(board.tiles[1][2].obstacle) << "a copy of a board shares its tiles";
  Tile taken = board.tiles[3][0];
  taken.obstacle = true;
  EXPECT_NE(taken.obstacle, board.tiles[3][0].obstacle) << "a tile taken out is a copy";
  EXPECT_FALSE(SetsCreation::createNewBoard(4, 3).tiles[1][2].obstacle) << "a new board has tiles of its own";
}

TEST(SetsCreationRecords, FlatteningPutsElementIJAtIPlusJTimesTheFirstLength) {
  const std::vector<std::vector<int>> array{{0, 1}, {10, 11}, {20, 21}};  // 3 x 2, [i][j] = 10i + j
  // With a first length of 3, element [2][1] = 21 lands at 2 + 1 * 3 = 5, the last place.
  EXPECT_EQ(SetsCreation::flattenArray(array), (std::vector<int>{0, 10, 20, 1, 11, 21}));
  EXPECT_TRUE(SetsCreation::flattenArray(std::vector<std::vector<int>>{}).empty());

  // Flattening a board addressed [x][y] puts a tile at x + y * width, which is its own index, so
  // the list comes out in index order. The generation test below builds its expected queue on
  // this.
  const std::vector<Tile> tiles = SetsCreation::flattenArray(SetsCreation::createNewBoard(4, 3).tiles.columns());
  ASSERT_EQ(tiles.size(), 12u);
  for (int k = 0; k < 12; ++k) EXPECT_EQ(tiles[static_cast<std::size_t>(k)].index, k);
}

TEST(SetsCreationRecords, TheShuffleIsTheRoomsSeededShuffle) {
  // Reference: the "shuffleArray(0..9, ...)" lines of tests/room/srand_reference.py.
  std::vector<int> a{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  // The shuffle works in place and hands back the same vector, hence the comparison of addresses.
  EXPECT_EQ(&SetsCreation::shuffleArray(a, 7), &a);
  EXPECT_EQ(a, (std::vector<int>{3, 8, 7, 0, 6, 1, 4, 9, 2, 5}));
  std::vector<int> one{4};
  EXPECT_EQ(SetsCreation::shuffleArray(one, 7), std::vector<int>{4});
}

TEST(SetsCreationRecords, TheQueueCyclesAndTheMirrorsUseTheBenchsOwnSize) {
  std::deque<Tile> queue{{0, 0, 0, false}, {1, 0, 1, false}, {2, 0, 2, true}};
  // Each call returns the front tile and sends it to the tail, obstacles included. Five calls on
  // three tiles are one full turn and two more, which leaves tile 2 in front.
  for (int expected : {0, 1, 2, 0, 1}) EXPECT_EQ(SetsCreation::getRandomTile(queue).index, expected);
  EXPECT_EQ(benchPlaces(queue), (std::vector<std::pair<int, int>>{{2, 0}, {0, 0}, {1, 0}}));
  EXPECT_EQ(queue.size(), 3u);

  SetsCreation& bench = obstacle_bench::idleBench({.width = 7, .height = 4});
  const Tile tile{1, 0, 1, true};
  // The vertical mirror keeps x and turns y into height - 1 - y, here 4 - 1 - 0 = 3. The
  // horizontal one keeps y and turns x into width - 1 - x, here 7 - 1 - 1 = 5. Only the place is
  // carried over: the source's index 1 and obstacle flag come back as -1 and false.
  const Tile vertical = bench.getVerticalMirroredTile(tile);
  const Tile horizontal = bench.getHorizontalMirroredTile(tile);
  EXPECT_EQ(std::make_tuple(vertical.x, vertical.y, vertical.index, vertical.obstacle), std::make_tuple(1, 3, -1, false));
  EXPECT_EQ(std::make_tuple(horizontal.x, horizontal.y, horizontal.index, horizontal.obstacle),
            std::make_tuple(5, 0, -1, false));
  // With an odd width the middle column is its own mirror image: 7 - 1 - 3 = 3. The differing
  // index does not matter to the comparison.
  EXPECT_EQ(bench.getHorizontalMirroredTile({3, 2, 17, false}), (Tile{3, 2, 0, false})) << "the middle column";
}

TEST(SetsCreationConnectivity, RegionsMeetingAtACornerAreApartAndTheStartIsTheQueuesNextFreeTile) {
  SetsCreation& bench = obstacle_bench::idleBench({.width = 3, .height = 3});
  // This is a reference to the bench's own queue, so refilling it below decides which tile the
  // connectivity test starts from.
  std::deque<Tile>& queue = SetsCreationAccess::shuffledTiles(bench);
  SetsCreation::Board board = SetsCreation::createNewBoard(3, 3);
  // . # .
  // # . .
  // . . .     (0, 0) touches the rest only at the corner of (1, 1)
  board.tiles[1][0].obstacle = true;
  board.tiles[0][1].obstacle = true;
  struct Case {
    std::vector<std::pair<int, int>> queue;
    int obstacleCount;
    bool connected;
    const char* line;
    std::vector<std::pair<int, int>> queueAfter;
  };
  // Two obstacles on nine tiles leave seven free. From (0, 0) only that one tile is reached, from
  // (2, 2) the other six, so both starts must report a board that is not connected.
  const Case cases[] = {
      {{{0, 0}, {2, 2}}, 2, false, "Random tile: 0, 0", {{2, 2}, {0, 0}}},
      // Obstacles are passed over, and sent round to the tail with the start.
      {{{1, 0}, {0, 1}, {2, 2}, {0, 0}}, 2, false, "Random tile: 2, 2", {{0, 0}, {1, 0}, {0, 1}, {2, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    queue.clear();
    // The queue stores copies, obstacle flag included, so the walls have to be set on the board
    // before this line; a wall set later would not be seen in the queue.
    for (const auto& [x, y] : c.queue) queue.push_back(board.tiles[x][y]);
    testing_support::LogCapture log;
    EXPECT_EQ(SetsCreationAccess::boardIsFullyConnected(bench, board, c.obstacleCount), c.connected);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].message, c.line);
    EXPECT_EQ(benchPlaces(queue), c.queueAfter);
  }

  // With the corner opened up every free tile is reached.
  board.tiles[0][1].obstacle = false;
  // The queue is filled again after the wall is removed, with the corner as the only start. One
  // obstacle is left, so all eight other tiles must be reached.
  queue.assign({board.tiles[0][0]});
  testing_support::LogCapture log;
  EXPECT_TRUE(SetsCreationAccess::boardIsFullyConnected(bench, board, 1));
}

namespace {

struct ObstacleBenchEdge {
  const char* name;
  Settings settings;
  int walls;  // exactly, or at most with `wallsAtMost`
  bool wallsAtMost;
  // Each connectivity test logs one such line for its start, so this is the number of tests the
  // generation ran, not the number of tiles it took.
  int randomTileLines;
  bool drawn;
};

}  // namespace

// What generation makes of settings at and beyond its limits; past them nothing is drawn and an
// error names the settings.
TEST(SetsCreationGeneration, EdgeSettingsEndWithTheirOwnBoards) {
  // Settings a case does not name keep their defaults, which include a 6 x 6 board: that is why 36
  // obstacles leave no free tile.
  const ObstacleBenchEdge cases[] = {
      {"no obstacles wanted", {.obstacleCount = 0}, 0, false, 0, true},
      {"a negative count asks for none", {.obstacleCount = -3}, 0, false, 0, true},
      {"groups of four never fit three", {.obstacleCount = 3, .verticalSymmetry = true, .horizontalSymmetry = true},
       0, false, 0, true},
      // Single tiles: every attempt is tested, and twelve end the generation.
      {"twenty wanted without mirrors", {.obstacleCount = 20}, 12, true, 12, true},
      {"one free tile left", {.width = 1, .height = 2, .obstacleCount = 1}, 1, false, 1, true},
      {"no columns", {.width = 0}, 0, false, 0, false},
      {"no rows", {.height = -1}, 0, false, 0, false},
      {"no free tile left", {.obstacleCount = 36}, 0, false, 0, false},
      {"more obstacles than tiles", {.width = 2, .height = 3, .obstacleCount = 7}, 0, false, 0, false},
  };
  for (const ObstacleBenchEdge& c : cases) {
    SCOPED_TRACE(c.name);
    SetsCreation& bench = obstacle_bench::idleBench(c.settings);
    // The capture starts after the bench is set up, so only what generation logs is counted.
    testing_support::LogCapture log;
    bench.generateBoard();
    EXPECT_EQ(benchRandomTileLines(log), c.randomTileLines);
    EXPECT_EQ(log.contains("", engine::LogLevel::Error), !c.drawn);
    if (!c.drawn) {
      EXPECT_EQ(bench.holder(), nullptr);
      // For the last case this reads "width 2 and height 3 with 7 obstacles".
      const std::string named = "width " + std::to_string(c.settings.width) + " and height " +
                                std::to_string(c.settings.height) + " with " +
                                std::to_string(c.settings.obstacleCount) + " obstacles";
      EXPECT_TRUE(log.contains(named, engine::LogLevel::Error)) << named;
      continue;
    }
    const std::vector<std::string> rows = obstacle_bench::drawnRows(bench);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.settings.height));
    if (c.wallsAtMost) {
      // Twelve attempts with single tiles can leave twelve walls at most; each one rejected for
      // cutting the board lowers the number, so only the ceiling is fixed.
      EXPECT_LE(obstacle_bench::wallCount(rows), c.walls);
    } else {
      EXPECT_EQ(obstacle_bench::wallCount(rows), c.walls);
    }
    EXPECT_TRUE(benchFreeTilesConnected(rows));
  }
}

TEST(SetsCreationGeneration, AGroupTooLargeTakesOneTileAndAHundredEndTheGeneration) {
  SetsCreation& bench =
      obstacle_bench::idleBench({.seed = 10, .obstacleCount = 3, .verticalSymmetry = true, .horizontalSymmetry = true});
  bench.generateBoard();
  // The expected queue is rebuilt from the public steps: tiles in index order, then shuffled with
  // the bench's seed.
  std::vector<Tile> order = SetsCreation::flattenArray(SetsCreation::createNewBoard(6, 6).tiles.columns());
  SetsCreation::shuffleArray(order, 10);
  // No tile ever becomes an obstacle, so each attempt takes one tile: 100 turns of 36.
  std::deque<Tile> expected(order.begin(), order.end());
  // 100 is two full turns of 36 and 28 more, so the tile shuffled to place 28 ends in front. One
  // attempt more or less would shift the whole queue and fail the comparison.
  for (int i = 0; i < 100; ++i) SetsCreation::getRandomTile(expected);
  EXPECT_EQ(benchPlaces(SetsCreationAccess::shuffledTiles(bench)), benchPlaces(expected));
}

namespace {

struct ObstacleBenchSweep {
  const char* name;
  Settings settings;
  std::uint64_t digest;
};

// The test library finds this by argument-dependent lookup, so it must stay in the namespace of
// the struct. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const ObstacleBenchSweep& sweep, std::ostream* out) { *out << sweep.name; }

// Printed by tests/puzzles/place/sets_creation_reference.py: FNV-1a (64 bits) over seeds 1 to
// 500 of each seed's log lines and board rows, every line ended by "\n".
const ObstacleBenchSweep kObstacleBenchSweeps[] = {
    {"NoMirror6x6", {.width = 6, .height = 6, .obstacleCount = 8}, 0x80F48F62C93D7AD3ull},
    {"Vertical6x7", {.width = 6, .height = 7, .obstacleCount = 10, .verticalSymmetry = true}, 0xCAE5A701C6166F88ull},
    {"Horizontal7x6", {.width = 7, .height = 6, .obstacleCount = 10, .horizontalSymmetry = true},
     0xBFC5B3F4B1180751ull},
    {"Both7x7", {.width = 7, .height = 7, .obstacleCount = 12, .verticalSymmetry = true, .horizontalSymmetry = true},
     0xCE323A65F6F24341ull},
    {"Both8x6", {.width = 8, .height = 6, .obstacleCount = 16, .verticalSymmetry = true, .horizontalSymmetry = true},
     0xBBF4B98E101C6220ull},
};

class SetsCreationSweep : public testing::TestWithParam<ObstacleBenchSweep> {};

// The log lines come before the rows, and the line ends keep the borders between lines part of the
// digest. Changing this order or the wording of a log message changes every digest in the table.
std::string benchSweepText(const testing_support::LogCapture& log, const std::vector<std::string>& rows) {
  std::string text;
  for (const auto& entry : log.entries()) text += entry.message + "\n";
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

}  // namespace

// Over seeds 1 to 500: never more obstacles than asked for, the free tiles edge-connected, the
// pattern its own mirror image under every mirror switched on, and the same seed the same board,
// to the log line, as the independent model draws it.
TEST_P(SetsCreationSweep, EverySeedKeepsTheRulesAndDrawsTheModelsBoard) {
  const Settings& s = GetParam().settings;
  SetsCreation& bench = obstacle_bench::idleBench(s);
  // Set once, outside the loop: the digest runs on through all 500 seeds, so a mismatch at the end
  // does not tell which seed caused it.
  std::uint64_t digest = 0xCBF29CE484222325ull;
  for (int seed = 1; seed <= 500; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    bench.seed = seed;
    std::string texts[2];
    std::vector<std::string> rows;
    // The same bench generates twice from one seed, so state left over from the first run would
    // show up as a difference between the texts.
    for (std::string& text : texts) {
      testing_support::LogCapture log;
      bench.generateBoard();
      rows = obstacle_bench::drawnRows(bench);
      // The text is taken before the engine steps, so nothing logged during that step gets into
      // it.
      text = benchSweepText(log, rows);
      engine::Host::step(1);  // the old squares go
    }
    // `rows` holds the second run's board; once the texts agree, the checks below hold for the
    // first run as well.
    ASSERT_EQ(texts[0], texts[1]);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(s.height));
    EXPECT_LE(obstacle_bench::wallCount(rows), s.obstacleCount);
    EXPECT_TRUE(benchFreeTilesConnected(rows));
    for (int y = 0; y < s.height; ++y) {
      for (int x = 0; x < s.width; ++x) {
        // The vertical mirror pairs rows: on the board 7 high, row 0 goes with row 6 and row 3
        // with itself. The horizontal one pairs columns in the same way.
        if (s.verticalSymmetry) {
          EXPECT_EQ(rows[y][x], rows[s.height - 1 - y][x]) << x << ", " << y;
        }
        if (s.horizontalSymmetry) {
          EXPECT_EQ(rows[y][x], rows[y][s.width - 1 - x]) << x << ", " << y;
        }
      }
    }
    // Only the first run is digested, as the second has the same text. The byte is unsigned so
    // that a character above 127 is not sign-extended into the upper bits, and the product is
    // meant to wrap at 64 bits.
    for (unsigned char byte : texts[0]) digest = (digest ^ byte) * 0x100000001B3ull;
  }
  EXPECT_EQ(digest, GetParam().digest);
}

// The name becomes part of the test's name, so each must be unique and made of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(Settings, SetsCreationSweep, testing::ValuesIn(kObstacleBenchSweeps),
                         [](const testing::TestParamInfo<ObstacleBenchSweep>& info) { return info.param.name; });
