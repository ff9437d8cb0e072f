// The obstacle board bench run in its own scene, as the obstacle-board command runs it: its log
// and boards against those of the independent model, the R key's boards, and settings that make
// no board.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

#include "engine/random.h"
#include "puzzles/place/obstacle_board_run.h"
#include "tests/puzzles/place/sets_creation_fixture.h"

namespace {

// Runs the bench as a plain function writing to two string streams, then compares the text
// character for character. Rows of a golden table feed one parameterised test: the settings go in,
// and the row's text must come out with exit code 0 and nothing on the error stream. The reseed
// test borrows a row of that table by position, so the order of the rows matters.
struct ObstacleBenchGolden {
  const char* name;
  ObstacleBoardRun run;
  // The tile lines need not match the '#' marks in number: SixByFourSeed3 logs nine tiles for 8
  // obstacles, BothMirrors four for 12.
  const char* output;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// without it a failing case would be shown as raw bytes.
void PrintTo(const ObstacleBenchGolden& golden, std::ostream* out) { *out << golden.name; }

// Printed by tests/puzzles/place/sets_creation_reference.py.
const ObstacleBenchGolden kObstacleBenchGoldens[] = {
    {"Defaults", {},
     "Random tile: 3, 4\n"
     "Random tile: 1, 4\n"
     "Random tile: 2, 2\n"
     "Random tile: 2, 3\n"
     "Random tile: 0, 0\n"
     "Random tile: 0, 1\n"
     "Random tile: 4, 4\n"
     "Random tile: 1, 1\n"
     "Board 6 x 6, seed 10:\n"
     ".##.##\n"
     "......\n"
     ".....#\n"
     "......\n"
     "#.....\n"
     "....##\n"},
    {"SixByFourSeed3", {.width = 6, .height = 4, .seed = 3},
     "Random tile: 5, 2\n"
     "Random tile: 0, 0\n"
     "Random tile: 2, 1\n"
     "Random tile: 5, 3\n"
     "Random tile: 2, 2\n"
     "Random tile: 2, 0\n"
     "Random tile: 5, 0\n"
     "Random tile: 3, 0\n"
     "Random tile: 4, 3\n"
     "Board 6 x 4, seed 3:\n"
     ".#....\n"
     ".#.##.\n"
     ".#.##.\n"
     "...#..\n"},
    {"BothMirrors", {.width = 7, .height = 7, .seed = 5, .obstacleCount = 12, .verticalSymmetry = true,
                     .horizontalSymmetry = true},
     "Random tile: 0, 2\n"
     "Random tile: 3, 4\n"
     "Random tile: 3, 6\n"
     "Random tile: 2, 0\n"
     "Board 7 x 7, seed 5:\n"
     ".#...#.\n"
     ".......\n"
     "..#.#..\n"
     "..###..\n"
     "..#.#..\n"
     ".......\n"
     ".#...#.\n"},
    // Groups too large for the count carry the attempt counter from 2 to 13; the next tested
    // group ends the generation with 6 of the 8 obstacles.
    {"CounterCarriedPastTwelve", {.width = 7, .height = 7, .seed = 131, .obstacleCount = 8,
                                  .verticalSymmetry = true, .horizontalSymmetry = true},
     "Random tile: 6, 1\n"
     "Random tile: 5, 3\n"
     "Random tile: 3, 3\n"
     "Board 7 x 7, seed 131:\n"
     ".......\n"
     ".#...#.\n"
     "...#...\n"
     ".......\n"
     "...#...\n"
     ".#...#.\n"
     ".......\n"},
};

class ObstacleBoardRunGolden : public testing::TestWithParam<ObstacleBenchGolden> {};

}  // namespace

TEST_P(ObstacleBoardRunGolden, TheBenchInItsSceneDrawsTheModelsBoard) {
  std::ostringstream out;
  std::ostringstream errors;
  EXPECT_EQ(runObstacleBoard(GetParam().run, out, errors), 0) << errors.str();
  EXPECT_EQ(out.str(), GetParam().output);
  EXPECT_EQ(errors.str(), "");
}

// The row's name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Goldens, ObstacleBoardRunGolden, testing::ValuesIn(kObstacleBenchGoldens),
                         [](const testing::TestParamInfo<ObstacleBenchGolden>& info) { return info.param.name; });

TEST(ObstacleBoardRun, EachPressOfRDrawsTheBoardOfItsSeed) {
  auto draws = obstacle_bench::scriptBenchSeeds({3, 3});
  std::ostringstream out;
  std::ostringstream errors;
  EXPECT_EQ(runObstacleBoard({.width = 6, .height = 4, .seed = 3, .reseeds = 2}, out, errors), 0);
  // Row 1 is SixByFourSeed3, whose settings equal those of this run; a row inserted before it
  // would break the test.
  const std::string board = kObstacleBenchGoldens[1].output;
  // One board for the seed in the settings and one for each scripted 3; equal text shows that
  // nothing carries over from one board to the next.
  EXPECT_EQ(out.str(), board + board + board);
  EXPECT_EQ(draws->size(), 2u);
  // The generator is set on engine::Random and not on an object of this test, so it is cleared
  // here to keep the script out of later tests.
  engine::Random::setGenerator(nullptr);
}

TEST(ObstacleBoardRun, SettingsThatMakeNoBoardFailTheRun) {
  std::ostringstream out;
  std::ostringstream errors;
  EXPECT_EQ(runObstacleBoard({.width = 0}, out, errors), 1);
  // The scene's error arrives in the ordinary output along with its log, hence the substring
  // search; the error stream holds just the one line of the run itself. Height 6 and 8 obstacles
  // are the defaults.
  EXPECT_NE(out.str().find("error: SetsCreation: no board of width 0 and height 6 with 8 obstacles"),
            std::string::npos)
      << out.str();
  EXPECT_EQ(errors.str(), "obstacle-board: the settings make no board\n");
}
