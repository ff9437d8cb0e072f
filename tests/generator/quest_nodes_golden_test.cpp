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

// A run is compared on four results at once: the quest shows what was built, the attempts how
// often the tree was tried, and the draws with their digest whether the random numbers were used
// the same way even where the quest comes out equal.
struct QuestGolden {
  int difficulty;
  int seed;
  // In questText's notation, for difficulty 2 and seed 3: put:Book{Key}@0^- is list index 0
  // without a parent, and the Code puzzle has ^0, so Book's place is its parent. Lock is nested in
  // Code and holds the Book pickup, which leaves Code's own braces empty.
  const char* quest;  // "null" when the tree fails
  int attempts;
  int draws;  // randomRange calls and randomPercent draws of the whole run
  // Percent draws are counted in the field above but not digested, so a changed percent value
  // shows here only through the randomRange draws that follow it.
  std::uint64_t digest;  // of the randomRange draws
};

// Printed by quest_nodes_reference.py.
const QuestGolden kQuestGoldens[] = {
    {2, 1, "hint:Code[Note]{Key}@0^- put:Book{Note}@1^0 item:Lock{Book}@2^1 powerup{Shield}@0^- powerup{Dream}@0^- powerup{Earthquake}@0^- powerup{Quest}@0^-", 8, 59, 0x5205727614034CB4ull},
    {2, 2, "hint:Code[Note]{Key}@0^- item:Dial{Note}@1^0 powerup{Shield}@0^- powerup{Dream}@0^- powerup{Earthquake}@0^- powerup{Quest}@0^-", 3, 24, 0x65434A24064132C2ull},
    {2, 3, "put:Book{Key}@0^- hint:Code[Note](item:Lock{Book}@1){}@1^0 pick{Note}@2^1 powerup{Shield}@0^- powerup{Dream}@0^- powerup{Earthquake}@0^- powerup{Quest}@0^-", 2, 28, 0x90E446670C82C746ull},
    {2, 4, "hint:Code[Note](item:Lock{Key}@0){}@0^- pick{Note}@1^0 powerup{Shield}@0^- powerup{Dream}@0^- powerup{Earthquake}@0^- powerup{Quest}@0^-", 1, 16, 0x1AA1E611C53896E3ull},
    {2, 5, "put:Book{Key}@0^- hint:Code[Note]{Book}@1^0 item:Dial{Note}@2^1 powerup{Shield}@0^- powerup{Dream}@0^- powerup{Earthquake}@0^- powerup{Quest}@0^-", 7, 61, 0x1E62EB4337B94F73ull},
    {8, 1, "item:Safe[GemA,GemB]{Key}@0^- put:LanternBase(item:Dial{GemA}@1){}@1^0 pick{GemB}@1^0 put:Book{LanternBase}@2^1 hint:Code[Note]{Book}@3^3 pick{Note}@4^4 powerup{Shield}@0^- powerup{Dream}@0^- powerup{Earthquake}@0^- powerup{Quest}@0^-", 2, 59, 0x3B91A7481636D9C1ull},
    {8, 2, "hint:Code[Note]{Key}@0^- put:LanternBase(item:Dial{Note}@1){}@1^0 item:Safe[GemA,GemB]{LanternBase}@2^1 put:Book{GemA}@3^2 pick{GemB}@3^2 pick{Book}@4^3 powerup{Shield}@0^- powerup{Dream}@0^- powerup{Earthquake}@0^- powerup{Quest}@0^-", 7, 117, 0x17388C446ADC48D3ull},
    {8, 3, "item:Dial(put:LanternBase{Key}@0){}@0^- item:Safe[GemA,GemB]{LanternBase}@1^0 put:Book{GemA}@2^1 pick{GemB}@2^1 hint:Code[Note]{Book}@3^2 pick{Note}@4^4 powerup{Shield}@0^- powerup{Dream}@0^- powerup{Earthquake}@0^- powerup{Quest}@0^-", 2, 60, 0x61864D15823FE646ull},
    {8, 4, "put:Book{Key}@0^- item:Safe[GemA,GemB]{Book}@1^0 hint:Code[Note]{GemB}@2^1 item:Dial(put:LanternBase{GemA}@2){}@2^1 pick{LanternBase}@3^3 pick{Note}@3^2 powerup{Shield}@0^- powerup{Dream}@0^- powerup{Earthquake}@0^- powerup{Quest}@0^-", 2, 52, 0x6F8C14637D0685E7ull},
    {8, 5, "put:LanternBase{Key}@0^- hint:Code[Note]{LanternBase}@1^0 item:Safe[GemA,GemB]{Note}@2^1 put:Book{GemA}@3^2 item:Dial{GemB}@3^2 pick{Book}@4^3 powerup{Shield}@0^- powerup{Dream}@0^- powerup{Earthquake}@0^- powerup{Quest}@0^-", 18, 206, 0xFD50BB05BD4C1685ull},
};

// The attempts the tree logged: "Success in n tries.", or all of them.
int attemptsLogged(const testing_support::LogCapture& log) {
  const std::string success = "Success in ";
  for (const testing_support::LogCapture::Entry& entry : log.entries()) {
    // rfind from position 0 matches only a message that starts with the text. stoi then stops at
    // the first non-digit: "Success in 8 tries." leaves "8 tries." and gives 8.
    if (entry.message.rfind(success, 0) == 0) return std::stoi(entry.message.substr(success.size()));
  }
  // 0 means that neither message was logged, a number no golden row has.
  return log.contains("Failed creating quest node tree") ? 2500 : 0;
}

TEST(QuestNodesGolden, TheGeneratorRoomMatchesTheReferenceModel) {
  Room* room = loadGeneratorScene();
  ASSERT_NE(room, nullptr);
  const PuzzleStats& stats = *room->shared->puzzleStats;
  const ItemHeap key = room->roomCollection.itemsIds.put.front();
  std::vector<testing_support::Draw> draws;
  int percents = 0;
  // Both observers are set once and serve all the cases, filling the locals above by reference.
  room->drawObserver = [&](int min, int max, int result) { draws.push_back({min, max, result}); };
  room->percentObserver = [&](double) { ++percents; };
  for (const QuestGolden& g : kQuestGoldens) {
    const std::string name = "difficulty " + std::to_string(g.difficulty) + ", seed " + std::to_string(g.seed);
    // The parameters are static, not part of this room, so each case sets both before its context
    // is made.
    Room::roomParams.seed = g.seed;
    Room::roomParams.difficulty = g.difficulty;
    ASSERT_TRUE(room->initGen()) << name;
    // The pair sets are loaded into the context, so this has to follow initGen.
    ASSERT_TRUE(loadValidPairSets(kGeneratorData / "generator" / "GeneratorRoom.json", *room->gen)) << name;
    // Cleared after the setup, so the count starts at the statistics stage and holds nothing of
    // the setup or the previous seed.
    draws.clear();
    percents = 0;
    // A new capture per case: attemptsLogged returns the first success it finds, which in a shared
    // log would be an earlier case's.
    testing_support::LogCapture log;
    // Difficulties count from 1 and genParams from 0: difficulty 8 reads index 7.
    std::optional<RoomStats> roomStats =
        room->createRoomStats(stats.genParams[static_cast<std::size_t>(g.difficulty - 1)], stats, nullptr, nullptr);
    ASSERT_TRUE(roomStats) << name;
    room->roomStats = *roomStats;
    const std::optional<QuestNodeList> nodes = room->createQuestNodes(room->roomStats, key);
    ASSERT_TRUE(nodes) << name;
    const std::optional<QuestNodeList> quest =
        room->createQuestNodesTree(*nodes, key, room->roomCollection.itemsIds.powerups);
    // A failed tree is not asserted beforehand, since questText turns it into "null" and the
    // attempts and draws are still compared.
    EXPECT_EQ(questText(quest), g.quest) << name;
    EXPECT_EQ(attemptsLogged(log), g.attempts) << name;
    EXPECT_EQ(static_cast<int>(draws.size()) + percents, g.draws) << name;
    EXPECT_EQ(testing_support::digest(draws), g.digest) << name;
  }
}

}  // namespace
