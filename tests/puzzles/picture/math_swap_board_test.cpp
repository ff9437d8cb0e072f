/*
 * Checks the level generator of an arithmetic swap puzzle, in which tiles are exchanged until the
 * equations hold. Seeded sources compare whole levels, draw counts and log lines with stored
 * results, and digests extend the comparison to many more seeds. Scripted sources drive the
 * generator into its give-up paths, where it returns an empty set and the caller tries again on
 * the same random stream. The remaining tests check what a finished level must satisfy and how
 * equations are read.
 */
#include "puzzles/picture/math_swap_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/support/random_range_script.h"

// Goldens from tests/puzzles/picture/math_swap_reference.py.

using CorvelUtils::Srand;

namespace {

// The room's seeded source, counting its draws.
struct MathSwapSource {
  // The generator state lives here and advances with each draw, so calls that share one source
  // continue a single stream.
  Srand srand;
  std::size_t count = 0;
  explicit MathSwapSource(int seed) { Srand::init(srand, seed); }
  RandomRange binding() {
    // The callable keeps a pointer to this object, so the source has to outlive it and stay where
    // it is.
    return [this](int min, int max) {
      ++count;
      return Srand::next(srand, min, max);
    };
  }
};

// What the puzzle's init draws: the generator until it gives a level, then a cell per missing item.
struct MathSwapMade {
  MathSwapSet set;
  // Calls to the generator, counting the one that succeeded, so 1 means that no level was given
  // up.
  int calls = 0;
  std::vector<int> hidden;
};
MathSwapMade makeMathSwapLevel(const RandomRange& randomRange, int difficulty, int minDifficulty, int missing) {
  MathSwapMade made;
  // The goal rises by 10 per step above the minimum: difficulty 5 from 5 gives -10, 7 from 5 gives
  // 10, and 7 from 7 gives -10 again.
  const int goal = (difficulty - minDifficulty) * 10 - 10;
  do {
    ++made.calls;
    // An empty set means the generator gave up. The next call goes on where the stream stands;
    // reseeding would repeat the same failure for ever.
    made.set = MathSwapBoard::levelGenerator(randomRange, difficulty, goal);
  } while (made.set.empty());
  // Hidden cells are drawn after the level, from the same stream, and the cells chosen so far are
  // passed along with each request. With missing at 0 nothing more is drawn.
  for (int i = 0; i < missing; ++i) made.hidden.push_back(MathSwapBoard::drawHiddenCell(randomRange, made.hidden));
  return made;
}

// Keeps the Info messages in the order they were logged, which is the order of the generator's
// stages.
std::vector<std::string> mathSwapInfoLines(const testing_support::LogCapture& log) {
  std::vector<std::string> lines;
  for (const auto& entry : log.entries()) {
    if (entry.level == engine::LogLevel::Info) lines.push_back(entry.message);
  }
  return lines;
}

// Folds one number into the digest, low byte first, whatever the byte order of the machine. The
// value is widened to 64 bits before that, so -1 goes in as eight bytes of 0xFF. The
// multiplication wraps, which is well defined for unsigned types.
std::uint64_t mathSwapFnvFold(std::uint64_t digest, std::int64_t value) {
  const auto bits = static_cast<std::uint64_t>(value);
  for (int i = 0; i < 8; ++i) {
    digest ^= (bits >> (8 * i)) & 0xFF;
    digest *= 0x100000001B3ull;
  }
  return digest;
}

struct MathSwapGolden {
  int seed, difficulty, minDifficulty, calls;
  // Includes the draws of levels given up and of the hidden cells, not just those of the level
  // kept.
  std::size_t draws;
  MathSwapSet set;
  std::vector<int> hidden;
  std::vector<std::string> log;
};

// A source that answers from a script first and then from a seeded stream, noting the ranges
// asked of the stream: a give-up that spends exactly its scripted draws leaves the next call to
// start on the stream with its first draw.
struct MathSwapScriptThenStream {
  // Answers are taken from here until none remain; the stream takes over without a gap.
  testing_support::ScriptedRandomRange script;
  Srand srand;
  // One (min, max) pair per draw that reached the stream. While this is empty, the code under test
  // has not asked for more than was scripted.
  std::vector<std::pair<int, int>> streamed;
  MathSwapScriptThenStream() { Srand::init(srand, 5); }
  RandomRange binding() {
    return [this](int min, int max) {
      if (script.remaining() > 0) return script(min, max);
      streamed.emplace_back(min, max);
      return Srand::next(srand, min, max);
    };
  }
  // Scripts cell values, each drawn from the range 0 to 5.
  void values(std::initializer_list<int> cells) {
    for (int x : cells) script.expect(0, 5, x);
  }
};

// Three values three times each (v = 3, m = 3): a score of 0.
void scriptMathSwapValues(MathSwapScriptThenStream& s, std::initializer_list<int> cells) {
  // The first draw sets how many different values are wanted, the second how often one value may
  // occur. Both are 3 here, so nine cells with three values three times each are accepted.
  s.script.expect(3, 6, 3).expect(3, 6, 3);
  s.values(cells);
}

}  // namespace

TEST(MathSwapBoard, LevelsMatchTheReferenceDrawForDraw) {
  // After seed, difficulty, minimum, calls and draws come the arrays of the set: row results,
  // column results, row skips, column skips, values, layout, fixed cells and operators. In the
  // first entry the values of row 0 are 3, 1, 4 with operators 2 and 2, both plus, which gives its
  // result 8. The operators of row 0 are places 0 and 1, those of row 1 are 5 and 6, those of row
  // 2 are 10 and 11; the places between belong to the columns.
  const std::vector<MathSwapGolden> goldens{
      {1, 5, 5, 1, 82, {{8, 9, 7}, {-1, -1, -1}, {0, 0, 0}, {0, 0, 0}, {3, 1, 4, 4, 2, 3, 3, 0, 4}, {5, 0, 2, 3, 4, 8, 6, 7, 1}, {3, 6, 4}, {2, 2, 0, 0, 0, 2, 2, 0, 0, 0, 2, 2}}, {4, 2},
       {"3, generatorScoreValue: 13", "generatorScoreValue: 7", "difficulty: 5, generatorScoreGoal: -10, generatorScoreValue: -11 , shuffleCount: 3"}},
      {7, 5, 5, 1, 127, {{7, 2, 5}, {-1, -1, -1}, {0, 0, 0}, {0, 0, 0}, {3, 1, 3, 0, 2, 0, 0, 4, 1}, {0, 5, 2, 3, 1, 6, 4, 7, 8}, {3, 0, 7}, {2, 2, 0, 0, 0, 2, 2, 0, 0, 0, 2, 2}}, {8, 1},
       {"6, generatorScoreValue: 13", "generatorScoreValue: 7", "difficulty: 5, generatorScoreGoal: -10, generatorScoreValue: -11 , shuffleCount: 3"}},
      {2024, 5, 5, 1, 49, {{5, 9, 5}, {-1, -1, -1}, {0, 0, 0}, {0, 0, 0}, {2, 3, 0, 3, 4, 2, 0, 3, 2}, {0, 8, 2, 3, 4, 1, 5, 7, 6}, {2, 0}, {2, 2, 0, 0, 0, 2, 2, 0, 0, 0, 2, 2}}, {1, 7},
       {"2, generatorScoreValue: 6", "generatorScoreValue: 0", "difficulty: 5, generatorScoreGoal: -10, generatorScoreValue: -10 , shuffleCount: 3"}},
      {1, 6, 5, 1, 70, {{8, 9, 7}, {-1, -1, -1}, {0, 0, 0}, {0, 0, 0}, {3, 1, 4, 4, 2, 3, 3, 0, 4}, {5, 1, 0, 3, 2, 8, 6, 7, 4}, {3, 6}, {2, 2, 0, 0, 0, 2, 2, 0, 0, 0, 2, 2}}, {8, 7},
       {"3, generatorScoreValue: 13", "generatorScoreValue: 7", "difficulty: 6, generatorScoreGoal: 0, generatorScoreValue: -1 , shuffleCount: 4"}},
      {7, 6, 5, 1, 112, {{7, 2, 5}, {-1, -1, -1}, {0, 0, 0}, {0, 0, 0}, {3, 1, 3, 0, 2, 0, 0, 4, 1}, {0, 4, 2, 3, 6, 1, 8, 7, 5}, {3, 0}, {2, 2, 0, 0, 0, 2, 2, 0, 0, 0, 2, 2}}, {3, 5},
       {"6, generatorScoreValue: 13", "generatorScoreValue: 7", "difficulty: 6, generatorScoreGoal: 0, generatorScoreValue: -1 , shuffleCount: 4"}},
      {2024, 6, 5, 1, 50, {{5, 9, 5}, {-1, -1, -1}, {0, 0, 0}, {0, 0, 0}, {2, 3, 0, 3, 4, 2, 0, 3, 2}, {0, 6, 2, 3, 4, 1, 5, 7, 8}, {2}, {2, 2, 0, 0, 0, 2, 2, 0, 0, 0, 2, 2}}, {7, 6},
       {"2, generatorScoreValue: 6", "generatorScoreValue: 0", "difficulty: 6, generatorScoreGoal: 0, generatorScoreValue: 0 , shuffleCount: 4"}},
      {1, 7, 5, 1, 70, {{8, 9, 7}, {-1, -1, -1}, {0, 0, 0}, {1, 0, 1}, {3, 1, 4, 4, 2, 3, 3, 0, 4}, {5, 3, 0, 1, 2, 8, 6, 7, 4}, {6}, {2, 2, 0, 0, 0, 2, 2, 0, 0, 0, 2, 2}}, {8, 7},
       {"3, generatorScoreValue: 13", "generatorScoreValue: 7", "difficulty: 7, generatorScoreGoal: 10, generatorScoreValue: 9 , shuffleCount: 5"}},
      {7, 7, 5, 1, 90, {{7, 2, 5}, {-1, -1, -1}, {0, 0, 0}, {1, 0, 1}, {3, 1, 3, 0, 2, 0, 0, 4, 1}, {0, 5, 7, 1, 8, 2, 6, 3, 4}, {0}, {2, 2, 0, 0, 0, 2, 2, 0, 0, 0, 2, 2}}, {5, 2},
       {"6, generatorScoreValue: 13", "generatorScoreValue: 7", "difficulty: 7, generatorScoreGoal: 10, generatorScoreValue: 9 , shuffleCount: 5"}},
      {2024, 7, 5, 1, 74, {{5, 9, 5}, {-1, 4, -1}, {0, 0, 0}, {1, 0, 1}, {2, 3, 0, 3, 4, 2, 0, 3, 2}, {0, 8, 4, 3, 5, 6, 2, 7, 1}, {3}, {2, 2, 0, 2, 0, 2, 2, 0, 1, 0, 2, 2}}, {8, 2},
       {"2, generatorScoreValue: 6", "generatorScoreValue: 10", "difficulty: 7, generatorScoreGoal: 10, generatorScoreValue: 10 , shuffleCount: 4"}},
      {1, 8, 5, 1, 70, {{8, 3, 7}, {-1, 3, -1}, {0, 0, 0}, {1, 0, 1}, {3, 1, 4, 4, 2, 3, 3, 0, 4}, {5, 3, 0, 1, 2, 8, 6, 7, 4}, {6}, {2, 2, 0, 2, 0, 2, 1, 0, 2, 0, 2, 2}}, {8, 7},
       {"3, generatorScoreValue: 13", "generatorScoreValue: 17", "difficulty: 8, generatorScoreGoal: 20, generatorScoreValue: 19 , shuffleCount: 5"}},
      {7, 8, 5, 1, 112, {{7, 2, 5}, {-1, 7, -1}, {0, 0, 0}, {1, 0, 1}, {3, 1, 3, 0, 2, 0, 0, 4, 1}, {8, 4, 2, 3, 6, 1, 0, 7, 5}, {3}, {2, 2, 0, 2, 0, 2, 1, 0, 2, 0, 2, 2}}, {3, 5},
       {"6, generatorScoreValue: 13", "generatorScoreValue: 17", "difficulty: 8, generatorScoreGoal: 20, generatorScoreValue: 19 , shuffleCount: 5"}},
      {2024, 8, 5, 1, 70, {{5, 1, 5}, {-1, 2, -1}, {0, 0, 0}, {1, 0, 1}, {2, 3, 0, 3, 4, 2, 0, 3, 2}, {0, 8, 3, 5, 4, 7, 6, 2, 1}, {6}, {2, 1, 0, 1, 0, 1, 2, 0, 2, 0, 2, 2}}, {0, 2},
       {"2, generatorScoreValue: 6", "generatorScoreValue: 20", "difficulty: 8, generatorScoreGoal: 20, generatorScoreValue: 20 , shuffleCount: 4"}},
      {1, 9, 5, 1, 97, {{6, 5, -1}, {4, 3, -1}, {0, 0, 1}, {0, 0, 1}, {3, 1, 4, 4, 2, 3, 3, 0, 4}, {7, 8, 4, 3, 2, 1, 6, 5, 0}, {3}, {1, 2, 2, 2, 0, 1, 2, 1, 2, 0, 0, 0}}, {2, 7},
       {"3, generatorScoreValue: 13", "generatorScoreValue: 27", "difficulty: 9, generatorScoreGoal: 30, generatorScoreValue: 29 , shuffleCount: 5"}},
      {7, 9, 5, 1, 88, {{-1, 2, 3}, {3, 3, -1}, {1, 0, 0}, {0, 0, 1}, {3, 1, 3, 0, 2, 0, 0, 4, 1}, {0, 2, 7, 1, 8, 5, 6, 3, 4}, {0}, {0, 0, 1, 1, 0, 2, 1, 1, 2, 0, 2, 1}}, {5, 1},
       {"6, generatorScoreValue: 13", "generatorScoreValue: 30", "difficulty: 9, generatorScoreGoal: 30, generatorScoreValue: 30 , shuffleCount: 4"}},
      {2024, 9, 5, 1, 91, {{-1, 5, 1}, {-1, 2, 0}, {1, 0, 0}, {1, 0, 0}, {2, 3, 0, 3, 4, 2, 0, 3, 2}, {2, 8, 3, 4, 0, 5, 6, 7, 1}, {5}, {0, 0, 0, 1, 1, 2, 1, 0, 2, 2, 2, 1}}, {6, 7},
       {"2, generatorScoreValue: 6", "generatorScoreValue: 25", "difficulty: 9, generatorScoreGoal: 30, generatorScoreValue: 29 , shuffleCount: 6"}},
      {3, 7, 7, 1, 84, {{8, 4, 6}, {-1, -1, -1}, {0, 0, 0}, {1, 0, 1}, {2, 3, 3, 0, 4, 0, 3, 3, 0}, {6, 3, 2, 1, 4, 0, 5, 7, 8}, {2}, {2, 2, 0, 0, 0, 2, 2, 0, 0, 0, 2, 2}}, {0, 6},
       {"5, generatorScoreValue: -1", "generatorScoreValue: -7", "difficulty: 7, generatorScoreGoal: -10, generatorScoreValue: -9 , shuffleCount: 3"}},
      {3, 8, 7, 1, 95, {{8, 4, 0}, {-1, -1, -1}, {0, 0, 0}, {1, 0, 1}, {2, 3, 3, 0, 4, 0, 3, 3, 0}, {7, 6, 2, 1, 4, 5, 3, 0, 8}, {5}, {2, 2, 0, 0, 0, 2, 1, 0, 0, 0, 1, 1}}, {6, 8},
       {"5, generatorScoreValue: -1", "generatorScoreValue: 1", "difficulty: 8, generatorScoreGoal: 0, generatorScoreValue: -1 , shuffleCount: 3"}},
      {3, 9, 7, 1, 118, {{2, 4, -1}, {-1, 2, 3}, {0, 0, 1}, {1, 0, 0}, {2, 3, 3, 0, 4, 0, 3, 3, 0}, {6, 1, 4, 3, 5, 8, 2, 7, 0}, {1}, {2, 1, 0, 1, 2, 2, 2, 0, 2, 2, 0, 0}}, {5, 7},
       {"5, generatorScoreValue: -1", "generatorScoreValue: 8", "difficulty: 9, generatorScoreGoal: 10, generatorScoreValue: 10 , shuffleCount: 5"}},
      // Levels given up once and twice (a scramble that came out solved) before the one kept.
      {57, 5, 5, 3, 514, {{6, 3, 5}, {-1, -1, -1}, {0, 0, 0}, {0, 0, 0}, {2, 1, 3, 0, 2, 1, 2, 1, 2}, {0, 5, 2, 8, 4, 3, 6, 7, 1}, {6}, {2, 2, 0, 0, 0, 2, 2, 0, 0, 0, 2, 2}}, {5, 6},
       {"10, generatorScoreValue: 13", "generatorScoreValue: 7", "difficulty: 5, generatorScoreGoal: -10, generatorScoreValue: -11 , shuffleCount: 3", "11, generatorScoreValue: -7", "generatorScoreValue: -10", "difficulty: 5, generatorScoreGoal: -10, generatorScoreValue: -10 , shuffleCount: 4", "8, generatorScoreValue: -1", "generatorScoreValue: -7", "difficulty: 5, generatorScoreGoal: -10, generatorScoreValue: -9 , shuffleCount: 3"}},
      {698, 9, 5, 2, 288, {{1, 0, -1}, {3, -1, 3}, {0, 0, 1}, {0, 1, 0}, {4, 3, 0, 2, 1, 3, 3, 0, 0}, {7, 3, 6, 4, 2, 5, 1, 0, 8}, {5}, {1, 2, 2, 0, 2, 2, 1, 1, 0, 2, 0, 0}}, {8, 6},
       {"10, generatorScoreValue: 13", "generatorScoreValue: 27", "difficulty: 9, generatorScoreGoal: 30, generatorScoreValue: 29 , shuffleCount: 5", "1, generatorScoreValue: 13", "generatorScoreValue: 27", "difficulty: 9, generatorScoreGoal: 30, generatorScoreValue: 29 , shuffleCount: 5"}},
  };
  for (const MathSwapGolden& g : goldens) {
    // Names the failing entry, since the checks in the loop body look the same for each golden.
    SCOPED_TRACE("seed " + std::to_string(g.seed) + " difficulty " + std::to_string(g.difficulty) + " from " +
                 std::to_string(g.minDifficulty));
    testing_support::LogCapture log;
    MathSwapSource source(g.seed);
    const MathSwapMade made = makeMathSwapLevel(source.binding(), g.difficulty, g.minDifficulty, 2);
    EXPECT_EQ(made.set, g.set);
    EXPECT_EQ(made.calls, g.calls);
    // Two generators could agree on the level and still differ in draws, which would shift
    // whatever is drawn next from the same stream.
    EXPECT_EQ(source.count, g.draws);
    EXPECT_EQ(made.hidden, g.hidden);
    // The log also covers levels given up: the entry for seed 57 has three calls and three lines
    // for each of them.
    EXPECT_EQ(mathSwapInfoLines(log), g.log);
  }
}

TEST(MathSwapBoard, TwoHundredSeedsPerRangeMatchTheReferenceDigest) {
  struct MathSwapDigestCase {
    int difficulty, minDifficulty;
    std::uint64_t digest;
  };
  // A digest covers 200 seeds of one range. A mismatch tells that something changed but not where;
  // the goldens above are the place to look for details.
  const std::vector<MathSwapDigestCase> cases{
      {5, 5, 0x18744ff05ba485cdull},
      {6, 5, 0x38be81c0d1c7e587ull},
      {7, 5, 0xb560b94bbbc247f3ull},
      {8, 5, 0x179673d657034488ull},
      {9, 5, 0x220d1edd77b35b35ull},
      {7, 7, 0x03ee66caf29d96c6ull},
      {8, 7, 0xbced9cb2f4100d66ull},
      {9, 7, 0xb9ddfcfcac445641ull},
  };
  // The sink is shared by the whole process, so it has to be replaced again at the end of the
  // test.
  engine::setLogSink([](engine::LogLevel, const std::string&) {});  // each level logs its tries; the digests are the check
  for (const MathSwapDigestCase& c : cases) {
    // Starts afresh per case, so one wrong range does not spoil the digests after it.
    std::uint64_t digest = 0xCBF29CE484222325ull;
    for (int seed = 0; seed < 200; ++seed) {
      MathSwapSource source(seed);
      const MathSwapMade made = makeMathSwapLevel(source.binding(), c.difficulty, c.minDifficulty, 0);
      for (const std::vector<int>& array : made.set) {
        // The length goes in before the elements. Otherwise {1, 2}, {3} and {1}, {2, 3} would give
        // the same digest.
        digest = mathSwapFnvFold(digest, static_cast<std::int64_t>(array.size()));
        for (int x : array) digest = mathSwapFnvFold(digest, x);
      }
      // Calls and draws are folded in too, so reaching the same level by a different path also
      // changes the digest.
      digest = mathSwapFnvFold(digest, made.calls);
      digest = mathSwapFnvFold(digest, static_cast<std::int64_t>(source.count));
    }
    EXPECT_EQ(digest, c.digest) << "difficulty " << c.difficulty << " from " << c.minDifficulty;
  }
  // Removes the silent sink so that it does not swallow messages of later tests. The checks above
  // are EXPECT, which carry on after a mismatch, so this line is still reached.
  engine::setLogSink({});
}

// Every give-up spends exactly the draws it is written with, and the next call starts afresh on
// the same stream with its first value draw.
TEST(MathSwapBoard, GiveUpsSpendExactlyTheirDrawsAndTheNextCallContinues) {
  struct MathSwapGiveUp {
    const char* name;
    int difficulty;
    // A plain function pointer is enough, because the scripts capture nothing and get their source
    // as an argument.
    void (*script)(MathSwapScriptThenStream&);
    // Shows how far the generator came: no line when it failed while drawing values, one after the
    // values, two after the equations, three after the scramble.
    std::vector<std::string> log;
  };
  const std::vector<MathSwapGiveUp> cases{
      {"a cell's 100th draw, untested",
       5,
       [](MathSwapScriptThenStream& s) {
         // A value may occur three times and 0 already does, so each further 0 for the fourth cell
         // is refused. The 99 zeros and the closing 1 make its 100 draws.
         s.script.expect(3, 6, 3).expect(3, 6, 3);
         s.values({0, 0, 0});
         for (int i = 0; i < 99; ++i) s.script.expect(0, 5, 0);
         s.script.expect(0, 5, 1);  // would fit, but is never tested
       },
       {}},
      {"the 100th value attempt, drawn in full and untested",
       5,
       [](MathSwapScriptThenStream& s) {
         for (int attempt = 0; attempt < 99; ++attempt) {
           // An attempt is 2 + 9 = 11 draws and is rejected as a whole, because three different
           // values cannot meet a demand for five.
           s.script.expect(3, 6, 5).expect(3, 6, 3);  // five values wanted, three drawn
           s.values({0, 0, 0, 1, 1, 1, 2, 2, 2});
         }
         scriptMathSwapValues(s, {0, 0, 0, 1, 1, 1, 2, 2, 2});  // would be accepted
       },
       {"100, generatorScoreValue: 0"}},
      {"the 101st equation try, counted over the rows together, gives up without a draw",
       5,
       [](MathSwapScriptThenStream& s) {
         // Row 0 passes with 0 + 4 + 4 = 8. Row 1 with choice 1 is 0 - 4 - 3 = -7, a negative
         // result, which is refused. One try for row 0 and 99 for row 1 use up the hundred shared
         // by the rows.
         scriptMathSwapValues(s, {0, 4, 4, 0, 4, 3, 0, 3, 3});
         s.script.expect(0, 2, 0);  // row 0: 0 + 4 + 4
         for (int i = 0; i < 99; ++i) s.script.expect(0, 2, 1);  // row 1: 0 - 4 - 3, again and again
       },
       {"1, generatorScoreValue: 0"}},
      {"a swap's 100th try draws both cells, then gives up",
       5,
       [](MathSwapScriptThenStream& s) {
         scriptMathSwapValues(s, {0, 1, 2, 0, 1, 2, 0, 1, 2});
         for (int r = 0; r < 3; ++r) s.script.expect(0, 2, 0);  // score -6
         s.script.expect(0, 9, 4);                              // -14: below the goal, one fixed cell
         // A cell cannot be swapped with itself, so the pair 0, 0 is refused each time. Two draws
         // per try make 200 before the generator gives up.
         for (int i = 0; i < 100; ++i) s.script.expect(0, 9, 0).expect(0, 9, 0);
       },
       {"1, generatorScoreValue: 0", "generatorScoreValue: -6"}},
      {"a scramble that leaves every equation true",
       5,
       [](MathSwapScriptThenStream& s) {
         scriptMathSwapValues(s, {0, 1, 2, 1, 2, 0, 2, 0, 1});
         for (int r = 0; r < 3; ++r) s.script.expect(0, 2, 0);  // every row 3
         // Cell 8 is fixed and must stay out of the swaps. The score goes from -6 to -14 for the
         // fixed cell, and three swaps at 2 each bring it to the -8 in the last log line.
         s.script.expect(0, 9, 8);
         // Cells 0-4, 0-7, 4-6 take the rows to 0 1 2 / 1 2 0 / 0 2 1: still 3 each.
         s.script.expect(0, 9, 0).expect(0, 9, 4).expect(0, 9, 0).expect(0, 9, 7).expect(0, 9, 4).expect(0, 9, 6);
       },
       {"1, generatorScoreValue: 0", "generatorScoreValue: -6",
        "difficulty: 5, generatorScoreGoal: -10, generatorScoreValue: -8 , shuffleCount: 3"}},
  };
  for (const MathSwapGiveUp& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh source per case, so an unspent script cannot leak into the next one.
    MathSwapScriptThenStream source;
    c.script(source);
    testing_support::LogCapture log;
    const RandomRange randomRange = source.binding();
    EXPECT_TRUE(MathSwapBoard::levelGenerator(randomRange, c.difficulty, -10).empty());
    // Together with the next check this pins the count exactly: nothing left in the script means
    // not one draw too few, an empty stream list means not one too many.
    EXPECT_EQ(source.script.remaining(), 0u);
    EXPECT_TRUE(source.streamed.empty());
    // Confirms that the level failed at the intended stage and not at an earlier one that happened
    // to use as many draws.
    EXPECT_EQ(mathSwapInfoLines(log), c.log);
    // The retry begins with its own value draws.
    MathSwapBoard::levelGenerator(randomRange, c.difficulty, -10);
    // Stops the test here if the list is too short, since the next lines index into it.
    ASSERT_GE(source.streamed.size(), 2u);
    // A new level opens with two draws from 3 to 6. State carried over from the failed call would
    // show up as another range, such as 0 to 5 for a cell.
    EXPECT_EQ(source.streamed[0], std::make_pair(3, 6));
    EXPECT_EQ(source.streamed[1], std::make_pair(3, 6));
  }
}

// A fixed cell drawn again is redrawn while the tries allow, then taken as it is.
TEST(MathSwapBoard, FixedCellsRedrawRepeatsUntilTheTriesRunOut) {
  MathSwapScriptThenStream source;
  scriptMathSwapValues(source, {0, 1, 2, 0, 1, 2, 0, 1, 2});
  // Choice 0 makes a row 0 + 1 + 2, so the equations are settled with one draw each and the fixed
  // cells come next.
  for (int r = 0; r < 3; ++r) source.script.expect(0, 2, 0);
  // A goal far below keeps the score above it: fixed cells go on until the try counter t ends.
  // t = 2: cell 0; t = 4: cell 0 again (t - 1 = 3), redrawn at t = 5 to 1; t = 7: cell 2.
  source.script.expect(0, 9, 0).expect(0, 9, 0).expect(0, 9, 1).expect(0, 9, 2);
  // t = 9: cell 2 again and again, redrawn at t = 10 ... 101; at t - 1 = 100 the repeat is taken.
  for (int t = 9; t <= 101; ++t) source.script.expect(0, 9, 2);
  testing_support::LogCapture log;
  // The level itself is not looked at; what counts is how many scripted draws the fixed cells
  // take.
  MathSwapBoard::levelGenerator(source.binding(), 5, -1000);
  // An early end of the fixed-cell stage, or one redraw too many, would change where the script
  // runs out.
  EXPECT_EQ(source.script.remaining(), 0u);
  ASSERT_FALSE(source.streamed.empty());
  EXPECT_EQ(source.streamed.front(), std::make_pair(0, 9));  // the scramble's first cell
}

// What every level keeps, over many seeds of each difficulty (the puzzle's own range 5 to 9).
TEST(MathSwapBoard, EveryLevelKeepsItsShape) {
  for (int difficulty = 5; difficulty <= 9; ++difficulty) {
    SCOPED_TRACE("difficulty " + std::to_string(difficulty));
    for (int seed = 0; seed < 1000; ++seed) {
      testing_support::LogCapture log;
      // Multiplying by 7919 and adding the difficulty keeps the seeds of the five difficulties
      // apart. The largest is 999 * 7919 + 9 = 7911090, well within an int.
      MathSwapSource source(seed * 7919 + difficulty);
      const MathSwapMade made = makeMathSwapLevel(source.binding(), difficulty, 5, 0);
      const MathSwapSet& set = made.set;
      ASSERT_EQ(set.size(), static_cast<std::size_t>(MathSwapBoard::ENTRIES));
      for (int r = 0; r < 3; ++r) {
        const int result = set[MathSwapBoard::ROW_RESULTS][static_cast<std::size_t>(r)];
        // A skipped row carries -1 in place of a result. That cannot be mistaken for a real one,
        // since shown results run from 0 to 12.
        if (set[MathSwapBoard::ROW_SKIPS][static_cast<std::size_t>(r)]) {
          EXPECT_EQ(result, -1);
        } else {
          EXPECT_TRUE(result >= 0 && result <= 12) << result;
        }
      }
      const std::vector<int>& columns = set[MathSwapBoard::COLUMN_RESULTS];
      const auto shown = std::count_if(columns.begin(), columns.end(), [](int result) { return result != -1; });
      for (int result : columns) EXPECT_TRUE(result >= -1 && result <= 12) << result;
      const std::vector<int>& ops = set[MathSwapBoard::OPERATORS];
      // Below 7 there are no column equations, at 7 and 8 at most one. At 9 exactly one row is
      // skipped and up to two columns have results.
      if (difficulty < 7) {
        EXPECT_EQ(shown, 0);
      } else if (difficulty < 9) {
        EXPECT_TRUE(shown == 0 || shown == 1) << shown;
      } else {
        EXPECT_EQ(std::count(set[MathSwapBoard::ROW_SKIPS].begin(), set[MathSwapBoard::ROW_SKIPS].end(), 1), 1);
        EXPECT_LE(shown, 2);
      }
      for (int k = 0; k < 3; ++k) {
        // For a column without a result both of its operator places must be 0. Column 1, for
        // example, uses places 3 and 8.
        if (columns[static_cast<std::size_t>(k)] != -1) continue;
        EXPECT_EQ(ops[static_cast<std::size_t>(k + 2)], 0);
        EXPECT_EQ(ops[static_cast<std::size_t>(k + 7)], 0);
      }
      // Without this the loop below would pass on an empty list and prove nothing.
      ASSERT_FALSE(set[MathSwapBoard::FIXED_CELLS].empty());
      // A fixed cell still holds its own index in the layout, so the scramble did not move it.
      for (int c : set[MathSwapBoard::FIXED_CELLS]) EXPECT_EQ(set[MathSwapBoard::LAYOUT][static_cast<std::size_t>(c)], c);
      std::vector<int> layout = set[MathSwapBoard::LAYOUT];
      std::sort(layout.begin(), layout.end());
      // Sorted, the layout must be 0 to 8 once each, so the scramble has neither lost nor doubled
      // a tile.
      EXPECT_EQ(layout, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
      const MathSwapCells start = MathSwapBoard::layoutCells(set);
      // The start must not be solved already; the generator gives up a level whose scramble leaves
      // the equations true.
      EXPECT_FALSE(MathSwapBoard::checkForSolution(set, start));
      // The number of swaps is read from the end of the generator's last message: "shuffleCount:
      // 5" gives 5. This relies on the wording of that message and on nothing else being logged
      // after it, including by the two calls above.
      const std::string last = log.entries().back().message;
      const int shuffles = std::stoi(last.substr(last.rfind(' ') + 1));
      EXPECT_GE(shuffles, 3);
      // The bot's answer needs no more swaps than the scramble made, and solves the grid.
      const std::vector<std::pair<int, int>> swaps = MathSwapBoard::solve(set, start);
      ASSERT_FALSE(swaps.empty());
      // Fewer swaps than the scramble used are allowed, since any arrangement that satisfies the
      // equations will do.
      EXPECT_LE(static_cast<int>(swaps.size()), shuffles);
      MathSwapCells cells = start;
      for (const auto& [a, b] : swaps) {
        // The lower cell comes first, which also rules out swapping a cell with itself.
        EXPECT_LT(a, b);
        EXPECT_FALSE(MathSwapBoard::isFixed(set, a) || MathSwapBoard::isFixed(set, b));
        // Swaps are applied in the order given, on a copy, so the start stays as it was.
        std::swap(cells[static_cast<std::size_t>(a)], cells[static_cast<std::size_t>(b)]);
      }
      EXPECT_TRUE(MathSwapBoard::checkForSolution(set, cells));
    }
  }
}

// Left to right, code 2 adds and any other code subtracts; skipped rows and, without column
// results, columns are not tested; any arrangement that satisfies the shown equations counts.
TEST(MathSwapBoard, EquationsReadLeftToRight) {
  // Values and layout are left empty because the cells to test are passed in separately. The
  // operators of row 0 are 1 and 2, minus then plus, and those of row 1 are 1 and 1.
  MathSwapSet set{{3, 1, -1}, {-1, -1, -1}, {0, 0, 1}, {1, 0, 1}, {}, {}, {4}, {1, 2, 0, 0, 0, 1, 1, 0, 0, 0, 2, 2}};
  // Row 0: 4 - 2 + 1 = 3, not 4 - (2 + 1); row 1: 4 - 2 - 1 = 1; row 2 skipped.
  EXPECT_TRUE(MathSwapBoard::checkForSolution(set, {4, 2, 1, 4, 2, 1, 0, 0, 0}));
  // Another arrangement that fits: 3 - 1 + 1 = 3 and 3 - 1 - 1 = 1. The 4s of row 2 do not matter,
  // as that row is skipped.
  EXPECT_TRUE(MathSwapBoard::checkForSolution(set, {3, 1, 1, 3, 1, 1, 4, 4, 4}));
  EXPECT_FALSE(MathSwapBoard::checkForSolution(set, {4, 1, 2, 4, 2, 1, 0, 0, 0}));  // 4 - 1 + 2 = 5
  // With a column result the unskipped columns count: column 1 reads 2 + 2 - 0 (places 3 and 8).
  set[MathSwapBoard::COLUMN_RESULTS] = {-1, 4, -1};
  // Place 3 joins the top and middle cells of column 1 with plus, and place 8 joins the bottom
  // cell with minus, so the first grid gives 2 + 2 - 0 = 4.
  set[MathSwapBoard::OPERATORS][3] = 2;
  set[MathSwapBoard::OPERATORS][8] = 1;
  EXPECT_TRUE(MathSwapBoard::checkForSolution(set, {4, 2, 1, 4, 2, 1, 0, 0, 0}));
  // The bottom cell of column 1 is now 1, so the column reads 2 + 2 - 1 = 3 instead of 4. The rows
  // still hold, so the column alone causes the failure.
  EXPECT_FALSE(MathSwapBoard::checkForSolution(set, {4, 2, 1, 4, 2, 1, 0, 1, 0}));
  set[MathSwapBoard::COLUMN_SKIPS] = {1, 1, 1};
  // The cells that just failed pass once column 1 is skipped too, although its result of 4 is
  // still set: the skip flag wins over the result.
  EXPECT_TRUE(MathSwapBoard::checkForSolution(set, {4, 2, 1, 4, 2, 1, 0, 1, 0}));
}
