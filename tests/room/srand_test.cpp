/*
 * Pins down the exact output of the seeded generator Srand and of the GenUtils helpers that
 * consume random draws. The generator's state is a plain value handed to static functions: it must
 * be seeded first, and raw samples advance it, so both the values and the number of samples taken
 * are checked. Fixed tables, a digest over many seeds and a twin generator serve as references.
 * The helper tests pass in a recording or scripted source instead, and the last test turns to the
 * scripted source itself.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "room/srand.h"
#include "tests/support/log_capture.h"
#include "tests/support/random_range_recorder.h"
#include "tests/support/random_range_script.h"

using CorvelUtils::Srand;
using testing_support::Draw;
using testing_support::RecordingRandomRange;
using testing_support::ScriptedRandomRange;

namespace {

// Returns an independent state, so calling it again with the same seed restarts the sequence from
// its first value.
Srand seeded(int seed) {
  Srand s;
  Srand::init(s, seed);
  return s;
}

// Compares the table and both positions in it. Equal states produce equal futures, so this also
// reveals a sample too many or too few.
bool sameState(const Srand& a, const Srand& b) {
  return a.seedArray == b.seedArray && a.inext == b.inext && a.inextp == b.inextp;
}

// Golden values computed independently of this code by tests/room/srand_reference.py, a model of
// the generator written from its description in Python (unbounded integers wrapped to 32 bits by
// hand). Seeds 0 and 42 also agree with the long-published first values of the classic
// subtractive generator this one follows for ordinary draws (seed 0: 1559595546; seed 42:
// 1434747710, 302596119, 269548474). Each column starts from a freshly seeded generator.
struct Golden {
  int seed;
  std::array<int, 6> next;            // next()
  // The first raw value scaled down: for seed 0, 0.72624 * 1000 is cut to 726.
  std::array<int, 6> nextBelow1000;   // next(1000)
  // The same fraction stretched over the width and shifted: 0.72624 * 100 is cut to 72, less 50
  // gives 22.
  std::array<int, 6> nextMinus50To50; // next(-50, 50)
  std::array<double, 3> nextDouble;   // nextDouble()
  // Each value takes two raw samples, and an even second one makes the first negative. For seed 0,
  // 1559595546 followed by the even 1755192844 gives -1559595548, while 1649316166 followed by the
  // odd 1198642031 gives 1649316165.
  std::array<int, 4> fullRange;       // next(INT32_MIN, INT32_MAX): the large-range path
  // The width of 4000000000 does not fit in an int, which is what selects this path.
  std::array<int, 2> wideRange;       // next(-2000000000, 2000000000): the large-range path
};

// Test names and failure messages show the seed, not the record's bytes.
void PrintTo(const Golden& golden, std::ostream* out) { *out << "seed " << golden.seed; }

// The rows for 1 and -1 are equal because the sign of a seed is dropped. The smallest int has no
// positive counterpart and shares the row of the largest. Seed 0 looks almost like that row but
// differs from the third raw value on.
const Golden kGoldens[] = {
    {0, {1559595546, 1755192844, 1649316166, 1198642031, 442452829, 1200195957}, {726, 817, 768, 558, 206, 558}, {22, 31, 26, 5, -30, 5}, {0.72624326996795985, 0.81732535959096875, 0.76802268939466345}, {-1559595548, 1649316165, 442452828, -1945678310}, {-1452486541, 1536045378}},
    {42, {1434747710, 302596119, 269548474, 1122627734, 361709742, 563913476}, {668, 140, 125, 522, 168, 262}, {16, -36, -38, 2, -34, -24}, {0.66810646591154232, 0.14090729837348093, 0.12551828945312568}, {1434747709, -269548476, -361709744, 1555655116}, {1336212931, -251036580}},
    {1, {534011718, 237820880, 1002897798, 1657007234, 1412011072, 929393559}, {248, 110, 467, 771, 657, 432}, {-26, -39, -4, 27, 15, -7}, {0.24866858415709278, 0.11074397718102856, 0.46701067987224587}, {-534011720, -1002897800, 1412011071, 760389091}, {-497337169, -934021361}},
    {-1, {534011718, 237820880, 1002897798, 1657007234, 1412011072, 929393559}, {248, 110, 467, 771, 657, 432}, {-26, -39, -4, 27, 15, -7}, {0.24866858415709278, 0.11074397718102856, 0.46701067987224587}, {-534011720, -1002897800, 1412011071, 760389091}, {-497337169, -934021361}},
    {1000000000, {1965755388, 874852998, 527432995, 308392674, 2086242696, 518533828}, {915, 407, 245, 143, 971, 241}, {41, -10, -26, -36, 47, -26}, {0.91537618493445971, 0.40738517344341857, 0.2456051275346452}, {-1965755390, -527432997, -2086242698, 1061860701}, {-1830752371, -491210256}},
    {2147483647, {1559595546, 1755192844, 1649316172, 1198642031, 442452829, 1200195955}, {726, 817, 768, 558, 206, 558}, {22, 31, 26, 5, -30, 5}, {0.72624326996795985, 0.81732535959096875, 0.76802269218863117}, {-1559595548, 1649316171, 442452828, -1945678310}, {-1452486541, 1536045384}},
    {-2147483648, {1559595546, 1755192844, 1649316172, 1198642031, 442452829, 1200195955}, {726, 817, 768, 558, 206, 558}, {22, 31, 26, 5, -30, 5}, {0.72624326996795985, 0.81732535959096875, 0.76802269218863117}, {-1559595548, 1649316171, 442452828, -1945678310}, {-1452486541, 1536045384}},
};

}  // namespace

class SrandGolden : public testing::TestWithParam<Golden> {};

TEST_P(SrandGolden, DrawsMatchTheReference) {
  const Golden& g = GetParam();
  Srand s = seeded(g.seed);
  for (int expected : g.next) EXPECT_EQ(Srand::next(s), expected);
  s = seeded(g.seed);
  for (int expected : g.nextBelow1000) EXPECT_EQ(Srand::next(s, 1000), expected);
  s = seeded(g.seed);
  for (int expected : g.nextMinus50To50) EXPECT_EQ(Srand::next(s, -50, 50), expected);
  s = seeded(g.seed);
  // Compared without tolerance, so even a different order of rounding in the last bit is noticed.
  for (double expected : g.nextDouble) EXPECT_EQ(Srand::nextDouble(s), expected);
  s = seeded(g.seed);
  for (int expected : g.fullRange) EXPECT_EQ(Srand::next(s, INT32_MIN, INT32_MAX), expected);
  s = seeded(g.seed);
  for (int expected : g.wideRange) EXPECT_EQ(Srand::next(s, -2000000000, 2000000000), expected);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SrandGolden, testing::ValuesIn(kGoldens),
                         [](const testing::TestParamInfo<Golden>& info) {
                           // Not a bare number: test discovery would take it for an index.
                           const int64_t seed = info.param.seed;
                           // A minus sign is not allowed in a test name, hence the word. Negating
                           // in 64 bits matters for the smallest seed, as 2147483648 does not fit
                           // in an int.
                           return seed < 0 ? "seedMinus" + std::to_string(-seed)
                                           : "seed" + std::to_string(seed);
                         });

// One generator through every operation: each one must draw exactly as often as it should, or
// the values after it shift. Reference: the "seed 42 mixed" line of srand_reference.py.
TEST(Srand, MixedOperationsDrawInTurn) {
  Srand s = seeded(42);
  // Braces guarantee evaluation from left to right; as arguments of an ordinary function call the
  // draws could happen in another order.
  const std::vector<int> drawn = {
      Srand::next(s, 0, 100),  Srand::next(s, 7),     Srand::next(s),
      Srand::next(s, 5, 5),    Srand::next(s, 5, 4),  Srand::next(s, 0, 1),
      Srand::next(s, -3),      Srand::next(s, 0),     Srand::next(s, INT32_MIN, INT32_MAX),
      Srand::next(s, 0, 100)};
  // 563913475 stems from the sixth raw value of seed 42, 563913476. So next(0, 1) and next(0)
  // consumed the fourth and fifth, while next(5, 5), next(5, 4) and next(-3) consumed none.
  EXPECT_EQ(drawn, (std::vector<int>{66, 0, 269548474, 5, 0, 0, 0, 0, 563913475, 51}));
}

// Every kind of draw in turn, 61 from each of 3,000 seeds, folded into one FNV-1a digest of
// the values (doubles by their bits): any change to a single value or to how often a call draws
// changes the digest. Reference: the "mixed fingerprint" line of srand_reference.py.
TEST(Srand, ManySeedsMixedDrawsMatchTheReferenceDigest) {
  std::uint64_t digest = 0xCBF29CE484222325u;
  // Feeds the lowest byte first by shifting, so the digest does not depend on the machine's byte
  // order.
  auto fold = [&digest](std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
      digest ^= (value >> (8 * i)) & 0xFF;
      digest *= 0x100000001B3u;
    }
  };
  int count = 0;
  for (int i = 0; i < 3000; ++i) {
    // The product wraps in unsigned arithmetic, where a signed one would overflow. The seeds 0,
    // 1431655765, -1431655766, -1 and so on cover both signs and both small and large sizes.
    Srand s = seeded(static_cast<int>(static_cast<std::uint32_t>(i) * 1431655765u));
    for (int k = 0; k < 61; ++k) {
      std::int64_t value = 0;
      switch (k % 6) {
        case 0: value = Srand::next(s); break;
        // The bound is negative at first: k = 1 gives -63, which returns 0 without a sample, and k
        // = 7 gives 159.
        case 1: value = Srand::next(s, k * 37 - 100); break;
        case 2: value = Srand::next(s, -50, 1000); break;
        case 3: value = Srand::next(s, INT32_MIN, INT32_MAX); break;
        case 4: value = std::bit_cast<std::int64_t>(Srand::nextDouble(s)); break;
        // Starts with the empty range at k = 5, where 5 / 6 is 0, and widens by one each round.
        default: value = Srand::next(s, 0, k / 6); break;
      }
      fold(static_cast<std::uint64_t>(value));
      ++count;
    }
  }
  EXPECT_EQ(count, 183000);
  EXPECT_EQ(digest, 0x29EFAB887A2322B9u);
}

// How many raw values each edge case consumes, against a twin generator.
TEST(Srand, EdgeCasesDrawAsDocumented) {
  struct Case {
    const char* what;
    int (*call)(Srand&);
    int result;  // -1: any
    // Raw samples taken, which the result alone cannot show: next(-3) and next(0) both return 0,
    // but the first takes none and the second takes one.
    int draws;
  };
  // A width of 2147483647 still needs one sample; starting at -1 makes it one wider and needs two.
  // The large-range sample is a fraction below 1, so the cast turns it into 0.
  const Case cases[] = {
      {"next(5, 5)", [](Srand& s) { return Srand::next(s, 5, 5); }, 5, 0},
      {"next(5, 4)", [](Srand& s) { return Srand::next(s, 5, 4); }, 0, 0},
      {"next(-1, -7)", [](Srand& s) { return Srand::next(s, -1, -7); }, 0, 0},
      {"next(0, 1)", [](Srand& s) { return Srand::next(s, 0, 1); }, 0, 1},
      {"next(-3)", [](Srand& s) { return Srand::next(s, -3); }, 0, 0},
      {"next(0)", [](Srand& s) { return Srand::next(s, 0); }, 0, 1},
      {"next(1)", [](Srand& s) { return Srand::next(s, 1); }, 0, 1},
      {"next(0, 2147483647)", [](Srand& s) { return Srand::next(s, 0, INT32_MAX); }, -1, 1},
      {"next(-1, 2147483647)", [](Srand& s) { return Srand::next(s, -1, INT32_MAX); }, -1, 2},
      {"getSampleForLargeRange", [](Srand& s) { return static_cast<int>(Srand::getSampleForLargeRange(s)); }, 0, 2},
  };
  for (int seed : {0, 42, INT32_MIN}) {
    for (const Case& c : cases) {
      Srand s = seeded(seed);
      Srand twin = seeded(seed);
      const int result = c.call(s);
      if (c.result != -1) {
        EXPECT_EQ(result, c.result) << c.what << " seed " << seed;
      }
      // The twin advances by raw samples alone, so equal states afterwards mean that the call took
      // exactly this many.
      for (int i = 0; i < c.draws; ++i) Srand::internalSample(twin);
      EXPECT_TRUE(sameState(s, twin)) << c.what << " seed " << seed << " should draw " << c.draws;
    }
  }
}

TEST(Srand, MirroredSeedsGiveTheSameSequence) {
  for (auto [a, b] : {std::pair{7, -7}, std::pair{123456789, -123456789},
                      std::pair{INT32_MAX, INT32_MIN}}) {
    Srand x = seeded(a);
    Srand y = seeded(b);
    EXPECT_TRUE(sameState(x, y)) << a << " vs " << b;
  }
  // Neighbouring seeds must differ; otherwise an init that ignored its seed would pass the
  // comparisons above.
  Srand x = seeded(5);
  Srand y = seeded(6);
  EXPECT_NE(Srand::next(x), Srand::next(y));
}

TEST(GenUtils, ShuffleDrawsOncePerElementFirstIncluded) {
  for (int count : {0, 1, 2, 7}) {
    RecordingRandomRange random(99);
    std::vector<int> list(static_cast<size_t>(count));
    GenUtils::shuffle(random.binding(), list);
    // Stops the test on a wrong count, since the loop below indexes the recorded draws.
    ASSERT_EQ(random.draws().size(), static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(random.draws()[i].min, 0);
      // Position 0 draws from a range with a single outcome. Leaving that draw out would not
      // change this shuffle's first step but would shift every later value of the shared sequence.
      EXPECT_EQ(random.draws()[i].max, i + 1);
    }
  }
}

TEST(GenUtils, ShuffleSwapsWithTheDrawnPosition) {
  // Draw j for position i; j == i leaves the element in place.
  ScriptedRandomRange random;
  // Traced: position 1 swaps with 0 and gives b a c d, position 2 stays, and position 3 swaps with
  // 1 and gives b d c a.
  random.expect(0, 1, 0).expect(0, 2, 0).expect(0, 3, 2).expect(0, 4, 1);
  std::vector<char> list{'a', 'b', 'c', 'd'};
  GenUtils::shuffle(random.binding(), list);
  EXPECT_EQ(list, (std::vector<char>{'b', 'd', 'c', 'a'}));

  // With the room's generator; reference: "GenUtils.shuffle(0..9, seed 2024)".
  RecordingRandomRange seededRandom(2024);
  std::vector<int> numbers{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  GenUtils::shuffle(seededRandom.binding(), numbers);
  EXPECT_EQ(numbers, (std::vector<int>{4, 5, 3, 8, 0, 6, 9, 2, 1, 7}));
}

TEST(GenUtils, NextRandomIndexSamplesWithoutReplacement) {
  std::vector<int> pool = GenUtils::createArrayIndices(5);
  EXPECT_EQ(pool, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(GenUtils::createArrayIndices(0).empty());

  ScriptedRandomRange random;
  // The draw is a position in what is left, and removal keeps the order. After 3 and 0 are gone
  // the pool is 1, 2, 4, so drawing 2 takes 4; moving the last element into the gap would have
  // given 2.
  random.expect(0, 5, 3).expect(0, 4, 0).expect(0, 3, 2).expect(0, 2, 1).expect(0, 1, 0);
  std::vector<int> taken;
  while (!pool.empty()) taken.push_back(GenUtils::nextRandomIndex(random.binding(), pool));
  EXPECT_EQ(taken, (std::vector<int>{3, 0, 4, 2, 1}));
}

TEST(GenUtils, NextRandomIndexOnAnEmptyPoolIsALoggedErrorWithoutADraw) {
  std::vector<int> pool;
  RecordingRandomRange random(1);
  testing_support::LogCapture capture;
  EXPECT_EQ(GenUtils::nextRandomIndex(random.binding(), pool), -1);
  // The failed call must leave the random sequence where it was, or later results would change.
  EXPECT_TRUE(random.draws().empty());
  EXPECT_TRUE(capture.contains("pool is empty", engine::LogLevel::Error));
}

TEST(GenUtils, ManhattanDistance) {
  // |1 + 3| + |-2 - 4| = 4 + 6 = 10.
  EXPECT_EQ(GenUtils::manhattanDist({1, -2}, {-3, 4}), 10);
  EXPECT_EQ(GenUtils::manhattanDist({5, 5}, {5, 5}), 0);
}

TEST(RandomRangeTools, ScriptReportsWrongAndExtraDraws) {
  // The macro demands exactly one failure containing the text, so a draw with the wrong range must
  // not also be reported as never made.
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedRandomRange random;
        random.expect(0, 3, 1);
        random(0, 4);
      },
      "asked for (0, 4), the script expected (0, 3)");
  EXPECT_NONFATAL_FAILURE({ ScriptedRandomRange random; random(0, 2); }, "beyond the script");
  // The unused entry is reported when the script is destroyed, so its scope has to end inside the
  // macro's braces.
  EXPECT_NONFATAL_FAILURE({ ScriptedRandomRange random; random.expect(0, 2, 1); },
                          "never made");
}
