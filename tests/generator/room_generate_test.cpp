// Whole generator runs on the generator room's scene: every tree of many seeds passes the checks a
// tree must pass before it is written, runs repeat byte for byte, alone or after others, and a
// match builds the tree with its own seeds. The golden trees are generation cases
// (tests/fixtures/room_generation/cases.txt).
#include <gtest/gtest.h>

#include "backend/serialization/serialized.h"
#include "generator/quest_node_tree.h"
#include "generator/room_generation_run.h"
#include "generator/valid_pair_sets.h"
#include "match/room.h"
#include "room/room_hash.h"
#include "tests/generator/generator_scene.h"
#include "tests/support/log_capture.h"
#include "tests/support/random_range_recorder.h"
#include "tests/support/temp_dir.h"

namespace {

// The pair sets that request() puts in each request; the failed quest tree test is the one place
// that swaps in a file of its own.
const std::filesystem::path kPairs = kGeneratorData / "generator" / "GeneratorRoom.json";

// Sets four fields and leaves the rest of the request at its defaults, so two calls with the same
// arguments describe the same run.
GenerationRequest request(int difficulty, int seed, GenerationMode mode = GenerationMode::Regular) {
  GenerationRequest r;
  r.difficulty = difficulty;
  r.seed = seed;
  r.mode = mode;
  r.pairSetsFile = kPairs;
  return r;
}

// Comparing the written bytes covers all that the serializer writes, so the repeat test needs no
// field by field comparison.
std::vector<std::uint8_t> bytesOf(const RoomTree& tree) { return Serialized<RoomTree>::write(tree); }

TEST(RoomGeneration, EveryTreeOfTwentySeedsPassesItsChecks) {
  Room* room = loadGeneratorScene();
  ASSERT_NE(room, nullptr);
  for (const int difficulty : {2, 5, 8}) {
    for (int seed = 1; seed <= 20; ++seed) {
      // One room serves all 60 runs (3 difficulties by 20 seeds), so state that one run leaves
      // behind can reach the next. The message names difficulty and seed, enough to repeat a
      // failing run alone.
      const GeneratedRoom generated = runRoomGeneration(*room, request(difficulty, seed));
      EXPECT_TRUE(generated.tree) << "difficulty " << difficulty << ", seed " << seed << ": " << generated.error;
    }
  }
}

TEST(RoomGeneration, TreesRepeatAloneOrAfterOtherRuns) {
  Room* room = loadGeneratorScene();
  ASSERT_NE(room, nullptr);
  const GeneratedRoom first = runRoomGeneration(*room, request(5, 3));
  ASSERT_TRUE(first.tree) << first.error;
  // The result is dropped: this run is here to change the room's state, with another difficulty
  // and another seed, between the two runs that are compared.
  runRoomGeneration(*room, request(8, 1));
  const GeneratedRoom again = runRoomGeneration(*room, request(5, 3));
  ASSERT_TRUE(again.tree) << again.error;
  EXPECT_EQ(bytesOf(*again.tree), bytesOf(*first.tree));
  EXPECT_EQ(calculateRoomHash(*again.tree), calculateRoomHash(*first.tree));

  // A scene loaded anew has no earlier run behind it. Matching the first tree here shows that the
  // first run did not depend on anything the room had gathered either.
  Room* fresh = loadGeneratorScene();
  ASSERT_NE(fresh, nullptr);
  const GeneratedRoom alone = runRoomGeneration(*fresh, request(5, 3));
  ASSERT_TRUE(alone.tree) << alone.error;
  EXPECT_EQ(bytesOf(*alone.tree), bytesOf(*first.tree));
}

// A match builds the tree from its own seeds: checked, built, without an error line.
TEST(RoomGeneration, AGeneratedTreeBuildsForAMatch) {
  // Declared outside the block because the tree must outlive the room that generated it: each
  // match below loads the scene again.
  std::optional<RoomTree> tree;
  {
    Room* room = loadGeneratorScene();
    ASSERT_NE(room, nullptr);
    GeneratedRoom generated = runRoomGeneration(*room, request(2, 4));
    ASSERT_TRUE(generated.tree) << generated.error;
    tree = std::move(generated.tree);
  }
  // Neither match seed is the generation seed 4, so the build has to work from the stored tree and
  // not from a replay of the draws that made it.
  for (const int matchSeed : {77, 1234}) {
    Room* room = loadGeneratorScene();
    ASSERT_NE(room, nullptr);
    // roomParams is static and keeps what an earlier test or the previous match wrote, so it is
    // reset before the fields of this match are set.
    Room::roomParams = RoomParams();
    Room::roomParams.roomGenProcedure = RoomGenProcedure::Room;
    // Assigned as a copy, not moved: the second match and the comparisons below still read the
    // tree.
    Room::roomParams.roomTree = tree;
    Room::roomParams.seed = matchSeed;
    Room::roomParams.difficulty = 2;
    Room::roomParams.selectedColor = 1;
    // Capturing starts after the scene is loaded, so only lines logged from genRoom on can fail
    // the check.
    testing_support::LogCapture log;
    EXPECT_TRUE(room->genRoom()) << matchSeed;
    EXPECT_FALSE(log.contains("", engine::LogLevel::Error)) << matchSeed;
    EXPECT_EQ(room->roomSegList.size(), tree->roomSegs->size());
    EXPECT_EQ(room->player.progress.maxPoints, tree->maxPoints);
  }
}

TEST(RoomGeneration, TheTutorialAndTheRandomRoom) {
  Room* room = loadGeneratorScene();
  ASSERT_NE(room, nullptr);
  const GeneratedRoom tutorial = runRoomGeneration(*room, request(2, 1, GenerationMode::Tutorial));
  ASSERT_TRUE(tutorial.tree) << tutorial.error;
  // Nodes are summed over the layers, so the test fixes how many there are but not how they are
  // spread.
  std::size_t nodes = 0;
  for (const auto& layer : *tutorial.tree->questLayers) nodes += layer->size();
  EXPECT_EQ(nodes, 2u);
  EXPECT_TRUE(tutorial.tree->puzzles->empty());
  EXPECT_TRUE(room->roomStats.puzzles.empty());
  for (int seed = 1; seed <= 5; ++seed) {
    const GeneratedRoom random = runRoomGeneration(*room, request(5, seed, GenerationMode::RandomRoom));
    EXPECT_TRUE(random.tree) << seed << ": " << random.error;
    // The same room had empty stats after the tutorial, so puzzles found here come from the random
    // room runs.
    EXPECT_FALSE(room->roomStats.puzzles.empty());
  }
}

// With no pickup pairs the quest tree gives up: the run ends there, its last draw the tree's.
TEST(RoomGeneration, AFailedQuestTreeEndsTheRunBeforeThePaths) {
  testing_support::TempDir dir("pairs");
  dir.write("None.json", R"({"validQuestPickupPairs": [], "validParentsWithTwoPickups": [], "validQuestNestedPairs": []})");
  Room* room = loadGeneratorScene();
  ASSERT_NE(room, nullptr);
  std::vector<testing_support::Draw> draws;
  // Set before the run so that its draws are recorded from the first one, each with its range and
  // its result.
  room->drawObserver = [&](int min, int max, int result) { draws.push_back({min, max, result}); };
  GenerationRequest r = request(5, 2);
  r.pairSetsFile = dir / "None.json";
  testing_support::LogCapture log;
  EXPECT_FALSE(runRoomGeneration(*room, r).tree);
  EXPECT_TRUE(log.contains("Failed creating quest node tree", engine::LogLevel::Error));
  // Copied because the observer keeps writing to draws, which is cleared for the stages run by
  // hand.
  const std::vector<testing_support::Draw> run = draws;

  // The stages up to the quest tree by hand, on the same seed.
  draws.clear();
  Room::roomParams.seed = 2;
  ASSERT_TRUE(room->initGen());
  // The pairs are loaded into room->gen, so this has to follow initGen.
  ASSERT_TRUE(loadValidPairSets(dir / "None.json", *room->gen));
  room->resetRoom();
  const ItemHeap* key = *room->putDoorSeg(room->gen->doorSlot.get());
  const PuzzleStats& stats = *room->shared->puzzleStats;
  // Entry 4 holds the parameters of difficulty 5, the difficulty of the request above, as the list
  // is indexed by difficulty - 1.
  room->roomStats = *room->createRoomStats(stats.genParams[4], stats, nullptr, nullptr);
  const std::optional<QuestNodeList> nodes = room->createQuestNodes(room->roomStats, *key);
  ASSERT_TRUE(nodes);
  EXPECT_FALSE(room->createQuestNodesTree(*nodes, *key, Room::precomputePowerupSet()));
  // Equal lists mean the same ranges and results in the same order. Had the full run gone on to a
  // later stage that draws, its list would be longer than this one.
  EXPECT_EQ(run, draws);
}

TEST(RoomGeneration, RefusedBeforeTheFirstDraw) {
  Room* room = loadGeneratorScene();
  ASSERT_NE(room, nullptr);
  int drawn = 0;
  room->drawObserver = [&](int, int, int) { ++drawn; };
  Room::roomParams.seed = 1;
  ASSERT_TRUE(room->initGen());
  const PuzzleStats& stats = *room->shared->puzzleStats;
  {
    testing_support::LogCapture log;
    EXPECT_FALSE(room->generateRoomTree(room->gen->doorSlot.get(), stats.genParams[1], stats, nullptr, nullptr,
                                        {PowerupIds::Dream}, {}, false, false));
    EXPECT_TRUE(log.contains("the powerups hold no Shield", engine::LogLevel::Error));
  }
  {
    // The second segment's pname is copied over the third's, which makes two templates share one.
    // This change stays in the room, so the Shield case has to come before it.
    room->roomCollection.segs[2]->pname = room->roomCollection.segs[1]->pname;
    testing_support::LogCapture log;
    EXPECT_FALSE(room->generateRoomTree(room->gen->doorSlot.get(), stats.genParams[1], stats, nullptr, nullptr,
                                        Room::precomputePowerupSet(), {}, false, false));
    EXPECT_TRUE(log.contains("the templates Desk and Shelf share the pname Desk", engine::LogLevel::Error));
  }
  // Counted over both refusals: each has to be found before the random sequence moves. The last
  // request is made after this check, so its draws are not part of the count.
  EXPECT_EQ(drawn, 0);
  EXPECT_FALSE(runRoomGeneration(*room, request(2, -1)).tree);
}

}  // namespace
