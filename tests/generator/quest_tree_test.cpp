// The quest node tree over tiny producer sets under scripted draws (each draw's range asserted,
// the attach tests from a queue), and the views of a linked quest: its layers, its ids and its
// debug view.
#include <gtest/gtest.h>

#include "engine/device.h"
#include "generator/quest_node_display.h"
#include "generator/quest_node_tree.h"
#include "tests/generator/quest_bench.h"
#include "tests/support/log_capture.h"
#include "tests/support/random_range_recorder.h"

namespace {

const std::vector<PID> kShieldOnly{PowerupIds::Shield};

// The key at level 0: one part, one draw of the part count, one of the part, one of the producer.
void keyDraws(testing_support::ScriptedRandomRange& draws, int producers) {
  draws.expect(0, 4, 3).expect(0, 1, 0).expect(0, producers, 0);
}

TEST(QuestTree, TheKeyGoesToAProducerThatMayYieldItOrLiesInTheRoom) {
  {
    QuestBench b;
    testing_support::LogCapture log;
    b.pickupPairs({{"Lock", "DoorKey", ""}});
    keyDraws(b.draws, 1);
    const std::vector<PID> powerups{PowerupIds::Quest, PowerupIds::Shield, PowerupIds::Dream};
    EXPECT_EQ(questText(createQuestNodesTree(*b.room, {b.item("Lock")}, b.key(), powerups, b.bound)),
              "item:Lock{DoorKey}@0^- powerup{Shield}@0^- powerup{Quest}@0^- powerup{Dream}@0^-");
    EXPECT_TRUE(log.contains("Success in 1 tries."));
  }
  {
    QuestBench b;  // no producer: the search draws the part, then the pickup draws it again
    b.draws.expect(0, 4, 0).expect(0, 1, 0).expect(0, 1, 0);
    EXPECT_EQ(questText(createQuestNodesTree(*b.room, {}, b.key(), kShieldOnly, b.bound)),
              "pick{DoorKey}@0^- powerup{Shield}@0^-");
  }
}

TEST(QuestTree, TwoPartsFallBackToTheOneALastProducerYieldsAndTheRestLieInTheRoom) {
  QuestBench b;
  b.pickupPairs({{"Lantern", "DoorKey", ""}, {"Dial", "LanternGlass", ""}});
  keyDraws(b.draws, 1);
  b.percents = {0.5, 0.5};
  b.draws.expect(0, 4, 1).expect(0, 1, 0).expect(0, 1, 0);  // two parts; the one pair; Dial takes the glass
  b.draws.expect(0, 4, 2).expect(0, 1, 0);  // no producer left (the attach test still drawn): the base lies
  EXPECT_EQ(questText(createQuestNodesTree(*b.room, {b.put("Lantern"), b.item("Dial")}, b.key(), kShieldOnly, b.bound)),
            "put:Lantern{DoorKey}@0^- item:Dial{LanternGlass}@1^0 pick{LanternBase}@1^0 powerup{Shield}@0^-");
}

TEST(QuestTree, AnAttemptThatLeavesAProducerOverIsMadeAgainOnTheDrawsThatFollow) {
  QuestBench b;
  testing_support::LogCapture log;
  b.pickupPairs({{"BookShelf", "DoorKey", ""}, {"Dial", "Book", ""}});
  // 0.6 as a float is not below 0.6: the first attempt lays the Book in the room and leaves Dial.
  b.percents = {0.6, 0.5};
  keyDraws(b.draws, 1);
  b.draws.expect(0, 4, 0).expect(0, 1, 0);
  keyDraws(b.draws, 1);
  b.draws.expect(0, 4, 0).expect(0, 1, 0).expect(0, 1, 0);
  EXPECT_EQ(questText(createQuestNodesTree(*b.room, {b.put("BookShelf"), b.item("Dial")}, b.key(), kShieldOnly, b.bound)),
            "put:BookShelf{DoorKey}@0^- item:Dial{Book}@1^0 powerup{Shield}@0^-");
  EXPECT_TRUE(log.contains("Success in 2 tries."));
}

TEST(QuestTree, APowerupGoesWithAPartToAProducerOfBothOrStaysOpen) {
  const std::vector<PID> powerups{PowerupIds::Dream, PowerupIds::Shield};
  {
    QuestBench b;  // Lock yields Dream with the base
    b.pickupPairs({{"Lantern", "DoorKey", ""}, {"Lock", "Dream", "LanternBase"}});
    b.gen().validParentsWithTwoPickups = {PID("Lock")};
    keyDraws(b.draws, 1);
    b.percents = {0.25, 0.25};
    b.draws.expect(0, 4, 2).expect(0, 3, 0).expect(0, 1, 0).expect(0, 2, 0).expect(0, 1, 0);
    b.draws.expect(0, 4, 0).expect(0, 1, 0);
    EXPECT_EQ(questText(createQuestNodesTree(*b.room, {b.put("Lantern"), b.item("Lock")}, b.key(), powerups, b.bound)),
              "put:Lantern{DoorKey}@0^- item:Lock{Dream,LanternBase}@1^0 pick{LanternGlass}@1^0 powerup{Shield}@0^-");
  }
  {
    QuestBench b;  // Dial, a last producer of one part, takes the base alone: Dream stays open
    b.pickupPairs({{"Lantern", "DoorKey", ""}, {"Dial", "LanternBase", ""}});
    keyDraws(b.draws, 1);
    b.percents = {0.25, 0.25};
    b.draws.expect(0, 4, 1).expect(0, 3, 0).expect(0, 1, 0);
    b.draws.expect(0, 2, 1).expect(0, 1, 0).expect(0, 1, 0);  // the glass pair finds nobody; the base pair Dial
    b.draws.expect(0, 4, 0).expect(0, 1, 0);
    EXPECT_EQ(questText(createQuestNodesTree(*b.room, {b.put("Lantern"), b.item("Dial")}, b.key(), powerups, b.bound)),
              "put:Lantern{DoorKey}@0^- item:Dial{LanternBase}@1^0 pick{LanternGlass}@1^0 powerup{Shield}@0^- "
              "powerup{Dream}@0^-");
  }
  {
    // Lock yields two parts only as a listed pair: no pair with Dream is, so the step lays two
    // parts in the room, drawn from a fresh pool, and Dream stays open; Lock then takes C alone.
    QuestBench b;
    b.pickupPairs({{"Crate", "DoorKey", ""}, {"Lock", "C", ""}});
    b.gen().validParentsWithTwoPickups = {PID("Lock")};
    auto crate = b.put("Lantern");
    crate->itemHeap = ItemHeap{PID("Crate"), {PID("A"), PID("B"), PID("C")}};
    keyDraws(b.draws, 1);
    b.percents = {0.25, 0.25};
    b.draws.expect(0, 4, 1).expect(0, 3, 0).expect(0, 1, 0);
    b.draws.expect(0, 3, 0).expect(0, 2, 0).expect(0, 1, 0);  // the three pairs
    b.draws.expect(0, 3, 0).expect(0, 2, 0);                  // A and B lie in the room
    b.draws.expect(0, 4, 0).expect(0, 1, 0).expect(0, 1, 0);  // C to Lock
    EXPECT_EQ(questText(createQuestNodesTree(*b.room, {crate, b.item("Lock")}, b.key(), powerups, b.bound)),
              "put:Crate{DoorKey}@0^- pick{A}@1^0 pick{B}@1^0 item:Lock{C}@1^0 powerup{Shield}@0^- powerup{Dream}@0^-");
  }
}

TEST(QuestTree, ANestingProducerIsTestedWithItsInnerNodeWhichYieldsAndOwnsNothing) {
  QuestBench b;
  b.pickupPairs({{"Code", "DoorKey", ""}});
  auto shelf = b.put("BookShelf");
  shelf->nestedNode = b.hinted("Code");
  keyDraws(b.draws, 1);
  b.percents = {0.9, 0.9};
  b.draws.expect(0, 4, 0).expect(0, 2, 1);  // the shelf's Book, then Code's Note, both the shelf's
  b.draws.expect(0, 4, 0).expect(0, 1, 0);
  EXPECT_EQ(questText(createQuestNodesTree(*b.room, {shelf}, b.key(), kShieldOnly, b.bound)),
            "put:BookShelf(hint:Code[Note]{DoorKey}@0){}@0^- pick{Note}@1^0 pick{Book}@1^0 powerup{Shield}@0^-");
}

TEST(QuestTree, NoListAfterTheLastFailedAttemptOrWithoutAShield) {
  {
    QuestBench b;  // Dial can never be attached: 2500 attempts of three draws each
    testing_support::LogCapture log;
    b.pickupPairs({{"Lock", "DoorKey", ""}});
    testing_support::RecordingRandomRange draws(7);
    const QuestDraws bound{draws.binding(), [] { return 0.0; }};
    EXPECT_FALSE(createQuestNodesTree(*b.room, {b.item("Lock"), b.item("Dial")}, b.key(), kShieldOnly, bound));
    EXPECT_EQ(draws.draws().size(), 7500u);
    EXPECT_TRUE(log.contains("Failed creating quest node tree", engine::LogLevel::Error));
    EXPECT_FALSE(log.contains("Success in"));
  }
  {
    QuestBench b;
    testing_support::LogCapture log;
    EXPECT_FALSE(createQuestNodesTree(*b.room, {}, b.key(), {PowerupIds::Dream}, b.bound));
    EXPECT_TRUE(log.contains("createQuestNodesTree: the room's powerups lack Shield", engine::LogLevel::Error));
  }
}

TEST(QuestTree, LayersRunFromWhatNeedsNothingToTheDoorInTheReverseOfTheReadyOrder) {
  QuestBench b;
  auto key = b.item("Key");
  auto a = b.item("A");
  auto bee = b.item("B");
  auto c = b.item("C");
  a->parents = {key};
  bee->parents = {key};
  c->parents = {a};
  const std::vector<QuestNodeList> layers = sortQuestNodesTree({key, a, bee, c});
  ASSERT_EQ(layers.size(), 3u);
  EXPECT_EQ(layers[0], (QuestNodeList{c, bee}));  // B and C became ready in that order
  EXPECT_EQ(layers[1], (QuestNodeList{a}));
  EXPECT_EQ(layers[2], (QuestNodeList{key}));

  a->parents = {c};  // every node needs another
  c->parents = {a};
  EXPECT_TRUE(sortQuestNodesTree({a, c}).empty());
  a->parents.clear();  // no cycle outlives the test
}

TEST(QuestTree, TheQuestNamesItsIdsOnceNestedNodesFirst) {
  QuestBench b;
  auto shelf = b.put("BookShelf");
  auto code = b.hinted("Code");
  code->pickups.push_back(PickupItemPart{b.hint("Lever").parts.front(), PID::None, PID::None, PID()});
  shelf->nestedNode = code;
  shelf->pickups = b.pick("DoorKey")->pickups;
  const QuestNodeList nodes{shelf, b.pick("Book"), b.pick("DoorKey")};
  const std::vector<PID> expected{PID("Plan"), PID("Code"), PID("DoorKey"), PID("BookShelf"), PID("Book")};
  EXPECT_EQ(allIdsFromQuestNodes(nodes), expected);
}

TEST(QuestTree, TheDebugViewDescribesEachNodeWithItsNestedOneAndLinksTheParents) {
  QuestBench b;
  engine::Device::setScreenSize(1920, 1050);
  auto shelf = b.put("BookShelf");
  shelf->nestedNode = b.hinted("Code");
  shelf->nestedNode->pickups = b.pick("DoorKey")->pickups;
  auto note = b.pick("Note");
  note->parents = {shelf};
  note->treeLevel = 1;
  RoomStats stats;
  stats.puzzles = {PuzzleWithDiff{PID("Code"), 1}};
  const DisplayQuestTree tree = createDisplayQuestTree({shelf, note}, stats);
  ASSERT_EQ(tree.nodes.size(), 2u);
  EXPECT_EQ(tree.nodes[0]->str,
            "Put Item: BookShelf\r\nHash: " + std::to_string(shelf->serial) +
                "\r\nNESTED: H puzzle: Code\r\nNESTED: Pickup: DoorKey\r\nNESTED: Hash: " +
                std::to_string(shelf->nestedNode->serial));
  EXPECT_EQ(tree.nodes[1]->str, "Pickup: Note\r\nHash: " + std::to_string(note->serial));
  EXPECT_EQ(tree.nodes[1]->treeLevel, 1);
  EXPECT_EQ(tree.nodes[1]->parents, (std::vector<std::shared_ptr<DisplayQuestNode>>{tree.nodes[0]}));
  EXPECT_EQ(tree.puzzles, 1);
  EXPECT_EQ(tree.statsLabelStyle.fontSize, 31);  // 1050 x 0.03 = 31.5
  EXPECT_EQ(tree.statsLabelStyle.alignment, engine::TextAnchor::MiddleCenter);
  EXPECT_FALSE(tree.graphDataCollected);
  EXPECT_EQ(Room::getQuestNodeString(*note, "3:"), "3:\r\n3:Pickup: Note\r\n3:Hash: " + std::to_string(note->serial));
}

}  // namespace
