// The statistics stage of the generator room, drawn from the room's own seeded generator, against
// an independent model (room_stats_reference.py beside this file): for each filled difficulty
// and seed, without and with the count maps of a batch of 10 rooms, the chosen puzzles, the
// counts, the room time to the bit, and the draws to the last one.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/generator/generator_scene.h"
#include "tests/support/log_capture.h"
#include "tests/support/random_range_recorder.h"

namespace {

// One run of the stage: difficulty, seed and maps are its input, the other fields what it must
// give.
struct Golden {
  int difficulty;
  int seed;
  bool maps;
  // In the form names() builds, id/difficulty in the order of picking, so the same puzzles picked
  // in another order fail.
  const char* puzzles;
  int itemCount;
  int emptySlotCount;
  // The bits of a float, not a count of seconds: 0x4384E03E in the first row is about 265.75.
  // Compared as an integer, a difference in the last bit already fails.
  std::uint32_t usedTotalTime;
  int draws;  // randomRange calls and the randomPercent
  std::uint64_t digest;  // of the randomRange draws
};

// Printed by room_stats_reference.py.
const Golden kGoldens[] = {
    {2, 1, false, "Lock/1 Code/1", 7, 9, 0x4384E03Eu, 5, 0xB12350F7C06155C4ull},
    {2, 1, true, "Code/1 Lever/0 Lock/1", 4, 6, 0x436B688Bu, 7, 0x3503FDF84BAB4A34ull},
    {2, 2, false, "Code/1 Dial/2", 4, 5, 0x4352E685u, 5, 0xCA5897EC05701BD4ull},
    {2, 2, true, "Code/1 Lever/0 Lock/1", 4, 5, 0x4366AB05u, 6, 0xA36E325DD78A7FE7ull},
    {2, 3, false, "Lock/1 Code/1", 6, 8, 0x43800647u, 5, 0xD90889C618944787ull},
    {2, 3, true, "Lever/0 Code/1 Lock/1", 7, 8, 0x43935C8Fu, 8, 0x8CA2BC85FF71BFD4ull},
    {2, 2147483647, false, "Code/1 Dial/2", 5, 6, 0x435C9A74u, 5, 0xE775C7547F0F37B7ull},
    {2, 2147483647, true, "Lever/0 Code/1 Lock/1", 7, 9, 0x4394E0A3u, 9, 0x4CC557151AC01695ull},
    {5, 1, false, "Lock/3 Code/5 Safe/4", 10, 12, 0x43F5CA28u, 8, 0x6F5E3569296E8ED1ull},
    {5, 1, true, "Safe/4 Lever/0 Code/5", 6, 8, 0x43B69851u, 9, 0x5855E4239841D141ull},
    {5, 2, false, "Code/5 Safe/4 Dial/4", 6, 8, 0x43D06A7Fu, 8, 0x4FE149C5A3D7FEC3ull},
    {5, 2, true, "Code/5 Lever/0 Safe/4", 10, 13, 0x43EB2919u, 7, 0xAB999C2C53BA4EB2ull},
    {5, 3, false, "Dial/4 Safe/4", 10, 13, 0x43D9096Au, 5, 0x2DFD403D9ECBFFD2ull},
    {5, 3, true, "Lever/0 Safe/4 Code/5", 5, 7, 0x43B14555u, 14, 0x5EF0CD129607D8A2ull},
    {5, 2147483647, false, "Safe/4 Dial/4", 8, 10, 0x43BE73D6u, 5, 0x72B069B1F7983181ull},
    {5, 2147483647, true, "Lever/0 Code/5 Lock/3 Safe/4", 9, 11, 0x43F8A94Eu, 15, 0xD46B80459A69D0A7ull},
    {8, 1, false, "Dial/6 Code/8 Safe/7", 16, 20, 0x44453170u, 8, 0xE57FE28609128DF0ull},
    {8, 1, true, "Safe/7 Lever/0 Code/8 Lock/4", 14, 17, 0x44361F6Eu, 10, 0x598F3CE806F968C4ull},
    {8, 2, false, "Safe/8 Code/8 Dial/6", 11, 14, 0x442C4700u, 8, 0x1EE5665A49D0AC62ull},
    {8, 2, true, "Safe/8 Lever/0 Code/8 Lock/4", 10, 12, 0x44213FC9u, 9, 0xCFDC7AC9C4F9FFD4ull},
    {8, 3, false, "Dial/6 Safe/7 Code/8", 16, 20, 0x44455C8Fu, 8, 0xE53DD501A242FF63ull},
    {8, 3, true, "Code/8 Safe/7 Lock/4", 13, 16, 0x4428FF76u, 10, 0xA58B8B87D92B0094ull},
    {8, 2147483647, false, "Safe/8 Dial/6 Code/8", 11, 14, 0x442C1BE1u, 8, 0x7E9201DDDAC66041ull},
    {8, 2147483647, true, "Lever/0 Safe/8 Lock/4 Code/8", 16, 20, 0x44471B89u, 15, 0xD97F87A4CB0D5530ull},
};

// The batch so far: the first cap's key at its cap, the second's two over it, each interaction
// used once.
PuzzleCounts batchCounts(const PuzzleCounts& caps) {
  PuzzleCounts counts;
  // The caps must hold at least two entries, as the iterator is read again after one step.
  auto entry = caps.begin();
  counts[entry->first] = entry->second;
  ++entry;
  counts[entry->first] = entry->second + 2;
  for (const auto& [key, cap] : caps) {
    // Difficulty 0 marks an interaction. This loop runs last, so an interaction among the first
    // two keys ends with a count of 1. Keys that get no count at all stay out of the map, and the
    // stage treats those as never used.
    if (key.difficulty == 0) counts[key] = 1;
  }
  return counts;
}

std::string names(const RoomStats& stats) {
  std::string text;
  for (const PuzzleWithDiff& p : stats.puzzles) {
    // The separator goes before every entry but the first, so the text has no trailing space to
    // upset the comparison.
    text += (text.empty() ? "" : " ") + p.id.value() + "/" + std::to_string(p.difficulty);
  }
  return text;
}

TEST(RoomStatsGolden, TheGeneratorRoomMatchesTheReferenceModel) {
  Room* room = loadGeneratorScene();
  ASSERT_NE(room, nullptr);
  const PuzzleStats& stats = *room->shared->puzzleStats;
  std::vector<testing_support::Draw> draws;
  int percents = 0;
  // The observers are set once and write to these two locals for all rows, so both must be emptied
  // for each row.
  room->drawObserver = [&](int min, int max, int result) { draws.push_back({min, max, result}); };
  room->percentObserver = [&](double) { ++percents; };
  for (const Golden& g : kGoldens) {
    const std::string name = "difficulty " + std::to_string(g.difficulty) + ", seed " + std::to_string(g.seed) +
                             (g.maps ? ", with count maps" : "");
    Room::roomParams.seed = g.seed;
    Room::roomParams.difficulty = g.difficulty;
    // initGen has to follow the two parameters above and is called again for each row, so a row's
    // draws depend on its own seed and not on the rows before it.
    ASSERT_TRUE(room->initGen()) << name;
    // Emptied after initGen, so that only draws of the statistics stage are counted.
    draws.clear();
    percents = 0;
    const std::optional<PuzzleCounts> caps = getMaxPuzzlesCount(stats, g.difficulty, 10);
    ASSERT_TRUE(caps) << name;
    // Built for every row but handed over only where maps is set; the other rows pass null for
    // both maps.
    const PuzzleCounts counts = batchCounts(*caps);
    const std::optional<RoomStats> result =
        room->createRoomStats(stats.genParams[static_cast<std::size_t>(g.difficulty - 1)], stats,
                              g.maps ? &counts : nullptr, g.maps ? &*caps : nullptr);
    ASSERT_TRUE(result) << name;
    EXPECT_EQ(names(*result), g.puzzles) << name;
    EXPECT_EQ(result->itemCount, g.itemCount) << name;
    EXPECT_EQ(result->emptySlotCount, g.emptySlotCount) << name;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(result->usedTotalTime), g.usedTotalTime) << name;
    // For example, three puzzles without maps take 1 draw for the first pick, 3 for each of the
    // two later ones and 1 percentage, 8 in all.
    EXPECT_EQ(static_cast<int>(draws.size()) + percents, g.draws) << name;
    // Checked apart from the sum, where a missing percentage could be hidden by one range draw too
    // many.
    EXPECT_EQ(percents, 1) << name;
    // The count alone would miss a changed range or result; the digest is taken over the recorded
    // draws themselves.
    EXPECT_EQ(testing_support::digest(draws), g.digest) << name;
  }
}

TEST(RoomStatsGolden, WithoutAGenerationContextTheStageDrawsNothingAndGivesNoStats) {
  Room* room = loadGeneratorScene();
  ASSERT_NE(room, nullptr);
  const PuzzleStats& stats = *room->shared->puzzleStats;
  testing_support::LogCapture log;
  // initGen is not called in this test, so the room has no generation context and the stage must
  // return nothing instead of stats.
  EXPECT_FALSE(room->createRoomStats(stats.genParams[1], stats, nullptr, nullptr));
  EXPECT_TRUE(log.contains("createRoomStats: no room is being generated", engine::LogLevel::Error));
}

}  // namespace
