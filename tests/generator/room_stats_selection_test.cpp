// The statistics stage under scripted draws: every draw's range is asserted, so each test pins
// the stage's draw sequence for one path through the selection, and the room-size arithmetic.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/stats_selection.h"
#include "tests/support/log_capture.h"
#include "tests/support/random_range_script.h"

namespace {

using testing_support::ScriptedRandomRange;

// A room of difficulty 1 (budget 100 s, 200 to 300 s in all) and its candidates, each with its
// category, time and, per puzzle difficulty, an allocation of 1 unless set otherwise.
struct Selection {
  // In order: the room's difficulty, its longest and its shortest total time, and the puzzle
  // budget.
  RoomGenParams genParams{1, 300.0f, 200.0f, 100.0f};
  PuzzleStats stats;
  PuzzleCategoryMap categories;
  // Takes the expected draws in order, each with its range and the result to hand back. The upper
  // bound is exclusive: (0, 2) gives 0 or 1.
  ScriptedRandomRange draws;
  // Places the time left for pickups and slots between its lowest and highest value: 0 gives the
  // lowest, 0.5 the middle.
  double percent = 0.5;
  int percentDraws = 0;

  Selection() {
    // One entry per list serves room difficulty 1 at index 0. A test that asks for difficulty 2
    // finds no entry unless it resizes the list first.
    stats.probabilities.resize(1);
    stats.interactionProbabilities.resize(1);
    stats.allocations.resize(1);
    // With 10 s for a pickup and for an empty slot, the expected counts are a tenth of the seconds
    // each of them gets.
    stats.itemPickupTime = 10.0f;
    stats.emptySlotTime = 10.0f;
  }

  // Adds a candidate with the same weight as all others. Without a category it gets its own id as
  // one, so that picking it removes no other puzzle.
  Selection& puzzle(const std::string& id, int difficulty, float time, const std::string& category = "") {
    stats.probabilities[0].list.push_back(PuzzleProbability{id, difficulty, 25.0f});
    stats.times.push_back(PuzzleTime{id, difficulty, time});
    categorise(id, category.empty() ? id : category);
    bool allocated = false;
    // Allocations belong to a difficulty, not to a puzzle, so a second puzzle of the same
    // difficulty adds no second entry.
    for (const PuzzleAllocation& a : stats.allocations[0].list) allocated |= a.difficulty == difficulty;
    if (!allocated) stats.allocations[0].list.push_back(PuzzleAllocation{difficulty, 1});
    return *this;
  }
  // An interaction is keyed with difficulty 0 in the times, and therefore in the counts and caps
  // as well. It gets no allocation.
  Selection& interaction(const std::string& id, float time) {
    stats.interactionProbabilities[0].list.push_back(InteractionProbability{id, 0.5f});
    stats.times.push_back(PuzzleTime{id, 0, time});
    categorise(id, id);
    return *this;
  }
  // The two lists are matched by index, so an id and its category must be added together.
  void categorise(const std::string& id, const std::string& category) {
    categories.puzzles.push_back(PID(id));
    categories.categories.push_back(PCategory{category});
  }

  std::optional<RoomStats> run(const PuzzleCounts* counts = nullptr, const PuzzleCounts* caps = nullptr) {
    // The percentage lambda holds this, so the binding is used only within this call.
    RoomStatsDraws bound{draws.binding(), [this] {
                           ++percentDraws;
                           return percent;
                         }};
    return createRoomStats(genParams, stats, counts, caps, categories, bound);
  }
};

// Missing stats give an empty list, so a test comparing names fails on the comparison and does not
// read an empty optional.
std::vector<std::string> chosen(const std::optional<RoomStats>& stats) {
  std::vector<std::string> names;
  if (stats) {
    for (const PuzzleWithDiff& p : stats->puzzles) names.push_back(p.id.value() + "/" + std::to_string(p.difficulty));
  }
  return names;
}

using Names = std::vector<std::string>;

TEST(RoomStatsSelection, WithoutCountMapsTheFirstPickIsFromTheAvailableListAndNothingIsShuffled) {
  Selection s;
  s.puzzle("A", 1, 20.0f).puzzle("B", 1, 30.0f).interaction("L", 10.0f);
  s.draws.expect(0, 2, 1);                                      // first pick: B of the two available
  s.draws.expect(0, 2, 0).expect(0, 1, 0).expect(0, 1, 0);      // u = 0, chosen + u = 1 gives 0: A
  std::optional<RoomStats> stats = s.run();
  ASSERT_TRUE(stats);
  EXPECT_EQ(chosen(stats), (Names{"B/1", "A/1"}));
  // The one percentage is drawn for the room size, however many puzzles are picked.
  EXPECT_EQ(s.percentDraws, 1);
  // R = 150 + 0.5 x (250 - 150) = 200: 80 / 10 pickups, 120 / 10 empty slots.
  EXPECT_EQ(stats->usedPuzzleTime, 50.0f);
  EXPECT_EQ(stats->itemCount, 8);
  EXPECT_EQ(stats->emptySlotCount, 12);
  // The 50 s of puzzles plus the 200 s left for pickups and empty slots.
  EXPECT_EQ(stats->usedTotalTime, 250.0f);
}

TEST(RoomStatsSelection, LaterPicksDrawUThenChosenPlusUAndFallBackToAUniformCandidate) {
  Selection s;
  s.puzzle("A", 1, 10.0f).puzzle("B", 1, 10.0f).puzzle("C", 1, 10.0f);
  // The first pick is a single index draw; the two draws that choose between the lists start with
  // the second pick.
  s.draws.expect(0, 3, 0);                                  // A
  s.draws.expect(0, 2, 1).expect(0, 2, 1).expect(0, 2, 1);  // u = 1, (0, 1 + 1) not 0: candidate 1 of B, C
  s.draws.expect(0, 2, 0).expect(0, 2, 0).expect(0, 1, 0);  // u = 0, (0, 2 + 0) gives 0: the available B
  EXPECT_EQ(chosen(s.run()), (Names{"A/1", "C/1", "B/1"}));
}

TEST(RoomStatsSelection, NeverUsedKeysComeFirstInTheOrderOfTheCaps) {
  Selection s;
  s.puzzle("A", 1, 10.0f).puzzle("B", 1, 10.0f).puzzle("C", 1, 10.0f);
  // Only B and C lack a count, which makes them never used. A, used once of 5, is still below its
  // cap and so remains available.
  const PuzzleCounts caps{{{PID("A"), 1}, 5}, {{PID("B"), 1}, 5}, {{PID("C"), 1}, 5}};
  const PuzzleCounts counts{{{PID("A"), 1}, 1}};  // never used: B, C
  s.draws.expect(0, 2, 1);                                                   // no puzzle yet: only the index, C
  s.draws.expect(0, 2, 1).expect(0, 2, 0).expect(0, 1, 0).expect(0, 2, 0);  // (0, 2 x 1) not 0: available A
  s.draws.expect(0, 4, 0).expect(0, 1, 0);                                   // (0, 2 x 2) gives 0: never used B
  EXPECT_EQ(chosen(s.run(&counts, &caps)), (Names{"C/1", "A/1", "B/1"}));
}

TEST(RoomStatsSelection, OneInteractionJoinsTheNeverUsedKeysTheFirstInShuffledOrderBelowItsCap) {
  Selection s;
  s.puzzle("A", 1, 10.0f).interaction("L1", 10.0f).interaction("L2", 10.0f).interaction("L3", 10.0f);
  // Interaction ids never join from the caps themselves, whatever their difficulty.
  const PuzzleCounts caps{{{PID("A"), 1}, 3}, {{PID("L3"), 0}, 1}, {{PID("L1"), 0}, 1}, {{PID("L2"), 0}, 2}};
  // L2 has used up its cap of 2, so it must be passed over although the shuffle puts it first. L1
  // and L3 have no count and are below their caps.
  const PuzzleCounts counts{{{PID("L2"), 0}, 2}};
  // The ranges grow by one per element. The second draw, 0, brings L2 before L1, and the third, 2,
  // leaves L3 last.
  s.draws.expect(0, 1, 0).expect(0, 2, 0).expect(0, 3, 2);  // shuffled: L2 (at its cap), L1, L3
  s.draws.expect(0, 2, 1);                                  // never used: A, L1
  s.draws.expect(0, 2, 0).expect(0, 1, 0);                  // (0, 2 x 1) gives 0: A
  EXPECT_EQ(chosen(s.run(&counts, &caps)), (Names{"L1/0", "A/1"}));
}

TEST(RoomStatsSelection, APickRemovesItsCategoryFromCandidatesAvailableAndNeverUsedKeys) {
  Selection s;
  s.puzzle("Lock", 1, 10.0f, "Locks").puzzle("Dial", 2, 10.0f, "Locks").puzzle("Code", 1, 10.0f);
  const PuzzleCounts caps{{{PID("Lock"), 1}, 5}, {{PID("Dial"), 2}, 5}, {{PID("Code"), 1}, 5}};
  // An entry of 0 is not the same as no entry: Lock and Code are listed and so do not count as
  // never used, which leaves Dial alone in that list.
  const PuzzleCounts counts{{{PID("Lock"), 1}, 0}, {{PID("Code"), 1}, 0}};
  s.draws.expect(0, 1, 0);                                  // the never used Dial
  s.draws.expect(0, 2, 0).expect(0, 1, 0).expect(0, 1, 0);  // no never-used draw; Code alone available
  EXPECT_EQ(chosen(s.run(&counts, &caps)), (Names{"Dial/2", "Code/1"}));
}

TEST(RoomStatsSelection, AtMost25OverUsedCandidateDrawsAreRejected) {
  struct Case {
    int count;  // of A, whose cap is 1
    int draws;
  };
  // A count of 3 is two over the cap and is drawn again; after 25 rejections the 26th draw stands,
  // so the loop ends even when no better candidate exists. A count of 2 is one over and is
  // accepted at once.
  for (const Case c : {Case{3, 26}, Case{2, 1}}) {
    Selection s;
    s.puzzle("A", 1, 10.0f);
    const PuzzleCounts caps{{{PID("A"), 1}, 1}};
    // With no available and no never used key left, the first pick must come from the candidates,
    // where the rejection applies.
    const PuzzleCounts counts{{{PID("A"), 1}, c.count}};  // capped, so not available
    for (int i = 0; i < c.draws; ++i) s.draws.expect(0, 1, 0);
    EXPECT_EQ(chosen(s.run(&counts, &caps)), (Names{"A/1"})) << "count " << c.count;
  }
}

// A and then B (of difficulty 2) are picked while the stop test lets the selection go on.
TEST(RoomStatsSelection, StopsBelowZeroBudgetAtARatioOf1_25AndWhenTheWeightsAreUndefined) {
  struct Case {
    const char* name;
    float timeA;
    float timeB;
    int allocationB;
    Names chosen;
  };
  // The ratio is the time of what is left over the budget left. After A takes 20 of 100 s, 80
  // remain: 100 / 80 = 1.25 stops, 99 / 80 = 1.2375 goes on. In the first case 10 / -10 = -1 lies
  // below the limit, so the budget needs its own test.
  const Case cases[] = {
      {"budget below 0 (the ratio would be negative)", 110.0f, 10.0f, 1, {"A/1"}},
      {"ratio exactly 1.25: 100 / 80", 20.0f, 100.0f, 1, {"A/1"}},
      {"ratio just below: 99 / 80", 20.0f, 99.0f, 1, {"A/1", "B/2"}},
      {"every allocation left is 0: 0 / 0", 20.0f, 10.0f, 0, {"A/1"}},
  };
  for (const Case& c : cases) {
    Selection s;
    s.puzzle("A", 1, c.timeA).puzzle("B", 2, c.timeB);
    // Entry 1 is B's because B has another difficulty than A; with equal difficulties both would
    // share entry 0.
    s.stats.allocations[0].list[1].value = c.allocationB;
    s.draws.expect(0, 2, 0);
    // B's three draws are scripted only where the selection is to go on; in the other cases A's
    // index draw is the whole script.
    if (c.chosen.size() == 2) s.draws.expect(0, 2, 0).expect(0, 1, 0).expect(0, 1, 0);
    EXPECT_EQ(chosen(s.run()), c.chosen) << c.name;
  }
}

TEST(RoomStatsSelection, AFirstPuzzleOverTheBudgetIsTheOnlyOneAndItsLineIsLogged) {
  Selection s;
  // The minimum has to be lowered below the puzzle's 110 s for the remaining time to become
  // negative.
  s.genParams.minTime = 30.0f;
  s.puzzle("A", 1, 110.0f).puzzle("B", 1, 10.0f);
  s.percent = 0.0;
  s.draws.expect(0, 2, 0);
  testing_support::LogCapture log;
  std::optional<RoomStats> stats = s.run();
  EXPECT_TRUE(log.contains("A with difficulty 1 has longer time(110) than puzzle time(100) for room with difficulty 1",
                           engine::LogLevel::Error));
  EXPECT_EQ(chosen(stats), (Names{"A/1"}));
  // The puzzle took more than the room's minimum: R = 30 - 110 and the counts go negative.
  EXPECT_EQ(stats->itemCount, -3);
  EXPECT_EQ(stats->emptySlotCount, -4);
  // 110 s of puzzles plus the remaining -80 s: the total still comes to the room's minimum.
  EXPECT_EQ(stats->usedTotalTime, 30.0f);
}

TEST(RoomStatsSelection, BrokenInputEndsTheStageWithItsErrorAndNoStats) {
  // Each case spoils one thing in an input that is otherwise complete, and names the error line
  // that must follow.
  struct Case {
    const char* name;
    bool maps;
    // A plain function pointer, so the lambdas below cannot capture and change only what they are
    // handed.
    void (*breakIt)(Selection&, PuzzleCounts& counts, PuzzleCounts& caps);
    const char* error;
    bool drawsFirst;  // the fault shows only where the selection meets it
  };
  const Case cases[] = {
      {"no times", false, [](Selection& s, PuzzleCounts&, PuzzleCounts&) { s.stats.times.clear(); },
       "PuzzleStats.times is empty", false},
      {"no weights for the difficulty", false,
       [](Selection& s, PuzzleCounts&, PuzzleCounts&) {
         s.genParams.difficulty = 2;
         // The allocations are extended so that the weights are the only list without an entry for
         // difficulty 2; the next two cases do the same for their own list.
         s.stats.allocations.resize(2);
       },
       "PuzzleStats.probabilities has no entry for room difficulty 2", false},
      {"no allocations for the difficulty", false,
       [](Selection& s, PuzzleCounts&, PuzzleCounts&) {
         s.genParams.difficulty = 2;
         s.stats.probabilities.resize(2);
       },
       "PuzzleStats.allocations has no entry for room difficulty 2", false},
      {"no interactions for the difficulty, read with both maps", true,
       [](Selection& s, PuzzleCounts&, PuzzleCounts&) {
         s.genParams.difficulty = 2;
         s.stats.probabilities.resize(2);
         s.stats.allocations.resize(2);
       },
       "PuzzleStats.interactionProbabilities has no entry for room difficulty 2", false},
      {"pickups worth 0 s", false, [](Selection& s, PuzzleCounts&, PuzzleCounts&) { s.stats.itemPickupTime = 0; },
       "PuzzleStats.itemPickupTime is not above 0", false},
      {"empty slots worth less", false, [](Selection& s, PuzzleCounts&, PuzzleCounts&) { s.stats.emptySlotTime = -1; },
       "PuzzleStats.emptySlotTime is not above 0", false},
      {"a count without a cap", true,
       [](Selection&, PuzzleCounts& counts, PuzzleCounts&) { counts[PuzzleKey{PID("Gone"), 1}] = 1; },
       "maxPuzzleCounts has no cap for Gone with difficulty 1", false},
      {"a candidate without a cap", true,
       [](Selection&, PuzzleCounts&, PuzzleCounts& caps) { caps.erase(PuzzleKey{PID("B"), 1}); },
       "maxPuzzleCounts has no cap for B with difficulty 1", false},
      {"an interaction without a cap", true,
       [](Selection&, PuzzleCounts&, PuzzleCounts& caps) { caps.erase(PuzzleKey{PID("L"), 0}); },
       "maxPuzzleCounts has no cap for L with difficulty 0", false},
      {"a puzzle without a category", false,
       [](Selection& s, PuzzleCounts&, PuzzleCounts&) { s.categories.puzzles[0] = PID("Other"); },
       "Can't find puzzle A", true},
      {"a category list shorter than its ids", false,
       [](Selection& s, PuzzleCounts&, PuzzleCounts&) { s.categories.categories.resize(1); },
       "puzzleCategoryMap lists no category for B", true},
      {"a pickup count beyond int", false,
       [](Selection& s, PuzzleCounts&, PuzzleCounts&) { s.stats.itemPickupTime = 1e-30f; },
       "itemCount (0.4 x room time / itemPickupTime) is beyond int", true},
  };
  for (const Case& c : cases) {
    Selection s;
    s.puzzle("A", 1, 20.0f).puzzle("B", 1, 20.0f).interaction("L", 10.0f);
    PuzzleCounts counts{{{PID("A"), 1}, 1}};
    // Each key the stage can look up has a cap here, so a missing cap comes from the case itself.
    PuzzleCounts caps{{{PID("A"), 1}, 2}, {{PID("B"), 1}, 2}, {{PID("L"), 0}, 1}};
    c.breakIt(s, counts, caps);
    int drawn = 0;
    // The number of draws differs from case to case, so no script is used: each range gives its
    // lowest value, and the calls are counted together with the percentage.
    RoomStatsDraws counting{[&drawn](int min, int) {
                              ++drawn;
                              return min;
                            },
                            [&drawn] {
                              ++drawn;
                              return 0.5;
                            }};
    testing_support::LogCapture log;
    EXPECT_FALSE(createRoomStats(s.genParams, s.stats, c.maps ? &counts : nullptr, c.maps ? &caps : nullptr,
                                 s.categories, counting))
        << c.name;
    EXPECT_TRUE(log.contains(c.error, engine::LogLevel::Error)) << c.name;
    // Checked both ways: faults in the tables and maps must be found before any draw, while the
    // last three cases must have drawn before they fail.
    EXPECT_EQ(drawn > 0, c.drawsFirst) << c.name;
  }
}

}  // namespace
