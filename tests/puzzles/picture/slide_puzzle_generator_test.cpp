#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "puzzles/picture/slide_puzzle_board.h"
#include "puzzles/picture/slide_puzzle_sets.h"
#include "tests/support/log_capture.h"
#include "tests/support/random_range_recorder.h"
#include "tests/support/random_range_script.h"

namespace {

using Wall = SlidePuzzleBoard::Wall;
using SlideNode = SlidePuzzleBoard::Node;

ScriptableInitInfo infoOf(RandomRange randomRange) {
  ScriptableInitInfo info;
  info.randomRange = std::move(randomRange);
  return info;
}

struct SlideGolden {
  int seed;
  int segments;
  std::size_t draws;
  SlideSet set;
  std::vector<std::vector<int>> slides;
};

// Printed by tests/puzzles/picture/slide_puzzle_reference.py, a model of the generator's steps
// written in Python from their description.
// seed, segments: draws, set, slides per segment and token
const SlideGolden kSlideGoldens[] = {
    {1, 1, 32, {{3, 2}, {27, 33}, {15, 14}, {33, 34}, {23, 22}, {8, 7}, {35, 29}, {22, 28}, {25, 19}, {3, 4}, {13, 7}, {11, 35, 28, 27}}, {{4, 4}}},
    {2, 3, 54, {{14, 15}, {35, 34}, {11, 5}, {16, 17}, {0, 6}, {1, 2}, {18, 24}, {10, 16}, {8, 14}, {3, 4}, {12, 13}, {26, 20}, {29, 35}, {33, 34}, {1, 0}, {1, 17, 3, 15, 9, 21}}, {{12, 8, 3}, {9, 6, 5}, {6, 7, 5}}},
    {7, 3, 76, {{31, 30}, {1, 0}, {24, 25}, {34, 28}, {33, 32}, {4, 10}, {14, 8}, {12, 6}, {0, 6}, {20, 21}, {17, 23}, {1, 7}, {29, 30, 10, 24}}, {{6, 5}, {4, 4}, {4, 5}}},
    {2024, 2, 37, {{25, 31}, {20, 21}, {11, 5}, {30, 31}, {22, 21}, {22, 23}, {16, 22}, {2, 8}, {0, 6}, {14, 15}, {4, 23, 14, 5}}, {{5, 3}, {3, 7}}},
    {99, 4, 40, {{31, 25}, {24, 18}, {2, 3}, {3, 4}, {28, 29}, {27, 33}, {35, 34}, {30, 31}, {13, 12}, {23, 17}, {4, 10}, {22, 21}, {7, 8}, {32, 14, 29, 15}}, {{7, 9}, {9, 6}, {6, 6}, {7, 6}}},
};

}  // namespace

TEST(SlidePuzzleGenerator, MatchesTheReferenceModel) {
  for (const SlideGolden& golden : kSlideGoldens) {
    testing_support::RecordingRandomRange random(golden.seed);
    SlidePuzzleBoard board;
    const auto slides = board.levelGenerator(infoOf(random.binding()), golden.segments);
    ASSERT_TRUE(slides.has_value()) << golden.seed;
    EXPECT_EQ(*slides, golden.slides) << golden.seed;
    EXPECT_EQ(board.currentSet, golden.set) << golden.seed;
    EXPECT_EQ(random.draws().size(), golden.draws) << golden.seed;
  }
}

TEST(SlidePuzzleGenerator, DrawOrderOfAFirstTimeSet) {
  // Nine walls, the third drawn again because it repeats the first the other way round; then two
  // tokens, starts drawn again together while they share a cell, one segment, token order 1, 0.
  testing_support::ScriptedRandomRange random;
  random.expect(9, 18, 9);
  const int walls[9][2] = {{0, 1}, {2, 3}, {4, 5}, {12, 13}, {14, 15}, {16, 17}, {24, 25}, {26, 27}, {28, 29}};
  const auto candidates = [](int a) {
    return (a % 6 < 5 ? 1 : 0) + (a % 6 > 0 ? 1 : 0) + (a / 6 < 5 ? 1 : 0) + (a / 6 > 0 ? 1 : 0);
  };
  for (int w = 0; w < 9; ++w) {
    if (w == 2) random.expect(0, 36, 1).expect(0, 3, 1);  // {1, 0}: the first wall again
    // The wall's b is the first candidate, the right neighbour.
    const int a = walls[w][0];
    random.expect(0, 36, a).expect(0, candidates(a), 0);
  }
  random.expect(2, 4, 2);
  random.expect(0, 36, 7).expect(0, 36, 7);    // shared: drawn again, not an attempt
  random.expect(0, 36, 6).expect(0, 36, 35);
  random.expect(1, 3, 1);                      // token 0 from 6, token 1's cell 35 closed
  random.expect(1, 3, 2);                      // token 1 from 35, token 0's end closed
  random.expect(0, 2, 1).expect(0, 1, 0);      // token entry: token 1, then token 0

  SlidePuzzleBoard board;
  const auto slides = board.levelGenerator(infoOf(random.binding()), 1);
  ASSERT_TRUE(slides.has_value());
  EXPECT_EQ(random.remaining(), 0u);
  ASSERT_EQ(board.currentSet.size(), 10u);
  EXPECT_EQ(board.currentSet[2], (std::vector<int>{4, 5}));
  const std::vector<int>& tokens = board.currentSet.back();
  ASSERT_EQ(tokens.size(), 4u);
  EXPECT_EQ(tokens[0], 35);
  EXPECT_EQ(tokens[2], 6);
}

TEST(SlidePuzzleGenerator, ManySeedsGiveSolvableWellFormedSetsAndTheSameSeedTheSameSet) {
  for (int seed = 0; seed < 60; ++seed) {
    const int segments = 1 + seed % 3;
    testing_support::RecordingRandomRange random(seed);
    SlidePuzzleBoard board;
    const auto slides = board.levelGenerator(infoOf(random.binding()), segments);
    if (!slides) continue;
    const SlideSet& set = board.currentSet;
    ASSERT_GE(set.size(), 10u) << seed;
    ASSERT_LE(set.size(), 18u) << seed;
    std::set<std::pair<int, int>> walls;
    for (std::size_t w = 0; w + 1 < set.size(); ++w) {
      const int a = std::min(set[w][0], set[w][1]);
      const int b = std::max(set[w][0], set[w][1]);
      EXPECT_TRUE(b - a == 6 || (b - a == 1 && b % 6 != 0)) << seed;
      EXPECT_TRUE(walls.insert({a, b}).second) << seed;
    }
    const std::vector<int>& tokens = set.back();
    std::set<int> starts;
    std::set<int> goals;
    for (std::size_t i = 0; i < tokens.size(); i += 2) {
      starts.insert(tokens[i]);
      goals.insert(tokens[i + 1]);
    }
    EXPECT_EQ(starts.size(), tokens.size() / 2) << seed;
    EXPECT_EQ(goals.size(), tokens.size() / 2) << seed;

    SlidePuzzleBoard play;
    play.currentSet = set;
    play.setGrid();
    const auto solution = play.solve();
    ASSERT_TRUE(solution.has_value()) << seed;
    for (const auto& slide : *solution) play.slide(slide.token, slide.direction);
    EXPECT_TRUE(play.isSolved()) << seed;

    testing_support::RecordingRandomRange again(seed);
    SlidePuzzleBoard twin;
    EXPECT_EQ(twin.levelGenerator(infoOf(again.binding()), segments), slides) << seed;
    EXPECT_EQ(twin.currentSet, set) << seed;
    EXPECT_EQ(again.draws(), random.draws()) << seed;
  }
}

TEST(SlidePuzzleGenerator, StartsWalledIntoCornersFailEveryAttemptAndLeaveTheSetAlone) {
  // The four corners walled in (eight walls) and one more; every attempt starts both tokens in
  // corners, so the first token's search finds no slide at once.
  testing_support::ScriptedRandomRange random;
  random.expect(9, 18, 9);
  const int walls[9][3] = {// a, candidates, index of b among them (right, left, down, up)
                           {0, 2, 0},  {0, 2, 1},  {5, 2, 0},  {5, 2, 1},  {30, 2, 0},
                           {30, 2, 1}, {35, 2, 0}, {35, 2, 1}, {14, 4, 0}};
  for (const auto& wall : walls) random.expect(0, 36, wall[0]).expect(0, wall[1], wall[2]);
  random.expect(2, 4, 2);
  const int corners[] = {0, 5, 30, 35};
  for (int attempt = 0; attempt < SlidePuzzleBoard::MAX_ATTEMPTS; ++attempt) {
    random.expect(0, 36, corners[attempt % 4]).expect(0, 36, corners[(attempt + 1) % 4]);
    random.expect(1, 3, 1 + attempt % 2);
  }
  SlidePuzzleBoard board;
  const SlideSet before{{1, 2}, {3, 4, 5, 6}};
  board.currentSet = before;
  EXPECT_FALSE(board.levelGenerator(infoOf(random.binding()), 2).has_value());
  EXPECT_EQ(board.currentSet, before);
  EXPECT_EQ(random.remaining(), 0u);
}

TEST(SlidePuzzleGenerator, ANonSquareBoardIsRefusedWithoutADraw) {
  testing_support::ScriptedRandomRange random;
  testing_support::LogCapture log;
  SlidePuzzleBoard board;
  board.width = 6;
  board.height = 5;
  EXPECT_FALSE(board.levelGenerator(infoOf(random.binding()), 1).has_value());
  EXPECT_TRUE(board.currentSet.empty());
  EXPECT_TRUE(log.contains("square", engine::LogLevel::Error));
}

TEST(SlidePuzzleGenerator, SearchHelpers) {
  SlidePuzzleBoard board;

  // Closing a cell: its four sides, those off the first or last row skipped, the row-end side
  // {5, 6} kept, and a side already walled (either order) not added again.
  std::vector<Wall> walls{{11, 5}};
  board.closeIndexWithWalls(5, walls);
  EXPECT_EQ(walls, (std::vector<Wall>{{11, 5}, {5, 6}, {5, 4}}));
  walls.clear();
  board.closeIndexWithWalls(35, walls);
  EXPECT_EQ(walls, (std::vector<Wall>{{35, 34}, {35, 29}}));

  // Slide ends right, left, down, up; a wall stops a slide, a slide of no cell gives nothing.
  EXPECT_EQ(board.getInLineCells({0, 0, 0}, {}, 1), (std::vector<SlideNode>{{5, 0, 1}, {0, 5, 1}}));
  EXPECT_EQ(board.getInLineCells({2, 3, 0}, {{21, 22}, {20, 14}}, 4),
            (std::vector<SlideNode>{{3, 3, 4}, {0, 3, 4}, {2, 5, 4}}));

  // An enclosed start: depth 0 and -1 for either minimum length.
  std::vector<Wall> enclosed;
  board.closeIndexWithWalls(14, enclosed);
  for (int minLength : {1, 2}) {
    int pathLength = -5;
    EXPECT_EQ(board.findLongestPath(14, enclosed, minLength, pathLength), -1) << minLength;
    EXPECT_EQ(pathLength, 0);
  }

  // On the open board the far corner is two slides from a corner, by 5 or by 30; the first
  // deepest node in list order wins.
  int pathLength = 0;
  int nodes = 0;
  EXPECT_EQ(board.findLongestPath(0, {}, 1, pathLength, &nodes), 35);
  EXPECT_EQ(pathLength, 2);
  // 0, then 5 and 30, then 35 found from both at depth 2 and listed twice.
  EXPECT_EQ(nodes, 5);
  EXPECT_EQ(board.findLongestPath(0, {}, 3, pathLength), -1);
  EXPECT_EQ(pathLength, 2);
}

TEST(SlidePuzzleGenerator, TheAuthoringCommandPrintsTableRows) {
  std::ostringstream rows;
  std::ostringstream notes;
  SlidePuzzleSets::printGeneratedSets(rows, notes, 7, 3, 3);
  std::string line;
  std::istringstream in(rows.str());
  int count = 0;
  while (std::getline(in, line)) {
    const auto data = nlohmann::json::parse(R"({"levels": [[)" + line + "], [" + line + "], [" + line + "]]}");
    std::string error;
    EXPECT_TRUE(SlidePuzzleSets::parse(data, error).has_value()) << line << ": " << error;
    ++count;
  }
  EXPECT_GT(count, 0);
  EXPECT_EQ(rows.str().substr(0, rows.str().find('\n')),
            SlidePuzzleSets::formatSet(kSlideGoldens[2].set));
}
