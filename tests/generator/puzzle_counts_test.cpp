// The caps of a batch of rooms: single-precision ceilings of the puzzle weights, half-even
// rounding of the interaction shares, and the inputs that give no caps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/puzzle_counts.h"
#include "tests/support/log_capture.h"

namespace {

PuzzleStats capStats(std::vector<PuzzleProbability> puzzles, std::vector<InteractionProbability> interactions) {
  PuzzleStats stats;
  stats.probabilities = {PuzzleProbabilities{std::move(puzzles)}};
  stats.interactionProbabilities = {InteractionProbabilities{std::move(interactions)}};
  return stats;
}

struct CapCase {
  const char* name;
  std::vector<PuzzleProbability> puzzles;
  std::vector<InteractionProbability> interactions;
  int totalCount;
  PuzzleCounts caps;
};

TEST(MaxPuzzlesCount, CapsPuzzlesByCeilingThenInteractionsByHalfEvenInSinglePrecision) {
  const CapCase cases[] = {
      {"no rooms", {{"A", 3, 40.0f}}, {{"L", 0.5f}}, 0, {{{PID("A"), 3}, 0}, {{PID("L"), 0}, 0}}},
      {"12.5 % of 10 is 1.25, up to 2", {{"A", 1, 12.5f}}, {}, 10, {{{PID("A"), 1}, 2}}},
      // As float 0.3f x 100 is a little above 30; in double it is 30.
      {"30 % of 100", {{"A", 1, 30.0f}}, {}, 100, {{{PID("A"), 1}, 31}}},
      // As float 0.1f x 10 rounds to 1; the float quotient widened to double gives a little above 1.
      {"10 % of 10", {{"A", 1, 10.0f}}, {}, 10, {{{PID("A"), 1}, 1}}},
      {"share 0.25 of 10 is 2.5, to even 2", {}, {{"L", 0.25f}}, 10, {{{PID("L"), 0}, 2}}},
      {"share 0.35 of 10 is 3.5, to even 4", {}, {{"L", 0.35f}}, 10, {{{PID("L"), 0}, 4}}},
      {"puzzles first, interactions at difficulty 0 after them",
       {{"B", 2, 50.0f}, {"A", 1, 25.0f}},
       {{"M", 0.5f}, {"B", 0.1f}},
       4,
       {{{PID("B"), 2}, 2}, {{PID("A"), 1}, 1}, {{PID("M"), 0}, 2}, {{PID("B"), 0}, 0}}},
  };
  for (const CapCase& c : cases) {
    std::optional<PuzzleCounts> caps = getMaxPuzzlesCount(capStats(c.puzzles, c.interactions), 1, c.totalCount);
    ASSERT_TRUE(caps) << c.name;
    EXPECT_EQ(*caps, c.caps) << c.name;
  }
}

TEST(MaxPuzzlesCount, BrokenStatisticsGiveNoCaps) {
  struct Broken {
    const char* name;
    PuzzleStats stats;
    int difficulty;
    const char* error;
  };
  const Broken cases[] = {
      {"a key twice", capStats({{"A", 1, 10.0f}, {"A", 1, 20.0f}}, {}), 1, "the key A with difficulty 1 occurs twice"},
      {"an interaction twice", capStats({}, {{"L", 0.1f}, {"L", 0.2f}}), 1, "the key L with difficulty 0 occurs twice"},
      {"no entry for the difficulty", capStats({}, {}), 2, "PuzzleStats.probabilities has no entry for room difficulty 2"},
      {"difficulty 0", capStats({}, {}), 0, "PuzzleStats.probabilities has no entry for room difficulty 0"},
      {"a cap beyond int", capStats({{"A", 1, 1e30f}}, {}), 1, "the cap of A with difficulty 1 is beyond int"},
  };
  for (const Broken& c : cases) {
    testing_support::LogCapture log;
    EXPECT_FALSE(getMaxPuzzlesCount(c.stats, c.difficulty, 10)) << c.name;
    EXPECT_TRUE(log.contains(c.error, engine::LogLevel::Error)) << c.name;
  }
}

}  // namespace
