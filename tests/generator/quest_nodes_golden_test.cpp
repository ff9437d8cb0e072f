// The quest of the generator room, drawn from the room's own seeded generator after the
// statistics stage, as a run draws it, against an independent model (quest_nodes_reference.py
// beside this file): for two room difficulties and five seeds, the linked quest node by node
// (kinds, ids, levels, parents), the tree's attempts, and the run's draws to the last one.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "generator/quest_node_tree.h"
#include "generator/valid_pair_sets.h"
#include "tests/generator/quest_bench.h"
#include "tests/support/log_capture.h"
#include "tests/support/random_range_recorder.h"

namespace {

struct QuestGolden {
  int difficulty;
  int seed;
  const char* quest;  // "null" when the tree fails
  int attempts;
  int draws;  // randomRange calls and randomPercent draws of the whole run
  std::uint64_t digest;  // of the randomRange draws
};

// Printed by quest_nodes_reference.py.
const QuestGolden kQuestGoldens[] = {
    {2, 1, "hint:Code[Note]{DoorKey}@0^- put:BookShelf{Note}@1^0 item:Lock{Book}@2^1 powerup{Shield}@0^- powerup{Dream}@0^- powerup{Earthquake}@0^- powerup{Quest}@0^-", 9, 59, 0xF293FEC8C6709816ull},
    {2, 2, "hint:Code[Note]{DoorKey}@0^- item:Dial{Note}@1^0 powerup{Shield}@0^- powerup{Dream}@0^- powerup{Earthquake}@0^- powerup{Quest}@0^-", 3, 24, 0x65434A24064132C2ull},
    {2, 3, "put:BookShelf(hint:Code[Note]{DoorKey}@0){}@0^- pick{Note}@1^0 item:Lock{Book}@1^0 powerup{Shield}@0^- powerup{Dream}@0^- powerup{Earthquake}@0^- powerup{Quest}@0^-", 2, 31, 0x3D61DB23224E9200ull},
    {2, 4, "hint:Code[Note](item:Lock{DoorKey}@0){}@0^- pick{Note}@1^0 powerup{Shield}@0^- powerup{Dream}@0^- powerup{Earthquake}@0^- powerup{Quest}@0^-", 1, 16, 0x1AA1E611C53896E3ull},
    {2, 5, "put:BookShelf(hint:Code[Note]{DoorKey}@0){}@0^- item:Dial{Note}@1^0 pick{Book}@1^0 powerup{Shield}@0^- powerup{Dream}@0^- powerup{Earthquake}@0^- powerup{Quest}@0^-", 2, 27, 0xC350BF5653955531ull},
    {8, 1, "put:Lantern{DoorKey}@0^- item:Safe[GemA,GemB](hint:Code[Note]{LanternGlass}@1){}@1^0 pick{LanternBase}@1^0 pick{GemA}@2^1 put:BookShelf{Note}@2^1 pick{GemB}@2^1 pick{Book}@3^4 powerup{Shield}@0^- powerup{Dream}@0^- powerup{Earthquake}@0^- powerup{Quest}@0^-", 6, 110, 0xF143BDD856F2B445ull},
    {8, 2, "null", 2500, 28270, 0x59E529F63FFA82D6ull},
    {8, 3, "put:Lantern{DoorKey}@0^- item:Safe[GemA,GemB](hint:Code[Note]{LanternGlass}@1){}@1^0 pick{LanternBase}@1^0 put:BookShelf{Note}@2^1 pick{GemA}@2^1 pick{GemB}@2^1 pick{Book}@3^3 powerup{Shield}@0^- powerup{Dream}@0^- powerup{Earthquake}@0^- powerup{Quest}@0^-", 7, 140, 0xDF8B29B148579705ull},
    {8, 4, "put:Lantern{DoorKey}@0^- item:Safe[GemA,GemB](hint:Code[Note]{LanternGlass}@1){}@1^0 pick{LanternBase}@1^0 item:Dial{Note}@2^1 pick{GemA}@2^1 pick{GemB}@2^1 powerup{Shield}@0^- powerup{Dream}@0^- powerup{Earthquake}@0^- powerup{Quest}@0^-", 3, 43, 0x1ACCD8AB1CE02B04ull},
    {8, 5, "put:Lantern{DoorKey}@0^- item:Safe[GemA,GemB]{LanternBase,LanternGlass}@1^0 pick{GemB}@2^1 hint:Code[Note]{GemA}@2^1 item:Dial{Note}@3^3 powerup{Shield}@0^- powerup{Dream}@0^- powerup{Earthquake}@0^- powerup{Quest}@0^-", 164, 1455, 0x1D0653A167A28A85ull},
};

// The attempts the tree logged: "Success in n tries.", or all of them.
int attemptsLogged(const testing_support::LogCapture& log) {
  const std::string success = "Success in ";
  for (const testing_support::LogCapture::Entry& entry : log.entries()) {
    if (entry.message.rfind(success, 0) == 0) return std::stoi(entry.message.substr(success.size()));
  }
  return log.contains("Failed creating quest node tree") ? 2500 : 0;
}

TEST(QuestNodesGolden, TheGeneratorRoomMatchesTheReferenceModel) {
  Room* room = loadGeneratorScene();
  ASSERT_NE(room, nullptr);
  const PuzzleStats& stats = *room->shared->puzzleStats;
  const ItemHeap key = room->roomCollection.itemsIds.put.front();
  std::vector<testing_support::Draw> draws;
  int percents = 0;
  room->drawObserver = [&](int min, int max, int result) { draws.push_back({min, max, result}); };
  room->percentObserver = [&](double) { ++percents; };
  for (const QuestGolden& g : kQuestGoldens) {
    const std::string name = "difficulty " + std::to_string(g.difficulty) + ", seed " + std::to_string(g.seed);
    Room::roomParams.seed = g.seed;
    Room::roomParams.difficulty = g.difficulty;
    ASSERT_TRUE(room->initGen()) << name;
    ASSERT_TRUE(loadValidPairSets(kGeneratorData / "generator" / "GeneratorRoom.json", *room->gen)) << name;
    draws.clear();
    percents = 0;
    testing_support::LogCapture log;
    std::optional<RoomStats> roomStats =
        room->createRoomStats(stats.genParams[static_cast<std::size_t>(g.difficulty - 1)], stats, nullptr, nullptr);
    ASSERT_TRUE(roomStats) << name;
    room->roomStats = *roomStats;
    const std::optional<QuestNodeList> nodes = room->createQuestNodes(room->roomStats, key);
    ASSERT_TRUE(nodes) << name;
    const std::optional<QuestNodeList> quest =
        room->createQuestNodesTree(*nodes, key, room->roomCollection.itemsIds.powerups);
    EXPECT_EQ(questText(quest), g.quest) << name;
    EXPECT_EQ(attemptsLogged(log), g.attempts) << name;
    EXPECT_EQ(static_cast<int>(draws.size()) + percents, g.draws) << name;
    EXPECT_EQ(testing_support::digest(draws), g.digest) << name;
  }
}

}  // namespace
