// The path groups of quest nodes on the group fixture, with path tables set by hand: what each
// kind of node gets as groups (main paths, items merged behind them, nesting, the tutorial's
// filter, the nodes that get none), the groups of a compartment with a node added, and the
// merged path trees of chosen groups.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "generator/generator_error.h"
#include "match/room.h"
#include "tests/generator/group_bench.h"
#include "tests/support/log_capture.h"

namespace {

using testing_support::ScriptedRandomRange;
using Paths = std::vector<std::vector<std::string>>;

struct NodeGroupsCase {
  const char* name;
  std::function<void(GroupBench&, Generation&)> tables;
  std::function<std::shared_ptr<QuestNode>(GroupBench&)> node;
  bool isTutorial;
  const char* groups;  // groupsText of the node's groups
  std::function<void(ScriptedRandomRange&)> draws = [](ScriptedRandomRange&) {};
};

const Paths kCoinPaths{{"CoinBox", "Desk@Top"}, {"CoinBox", "Drawer@Inside", "Desk@DrawerA+DrawerB"}};
const Paths kGemPaths{{"GemBox", "Chest@Inside"}, {"GemBox", "Casket@In", "Crate@Hold", "Cabinet@Shelf"}};

// The casket's Bolt fits BoltA, BoltB, BoltC: a shuffle that keeps them in order.
void boltShuffle(ScriptedRandomRange& d) { d.expect(0, 1, 0).expect(0, 2, 1).expect(0, 3, 2); }

const NodeGroupsCase kNodeGroupsCases[] = {
    {"APutNodeTakesEveryDirectPathAsMain",
     [](GroupBench& b, Generation& g) {
       b.table(g.directPutToRoomSegmentPaths, "Vase",
               {{"VaseStand", "Desk@Top"}, {"VaseStand", "Drawer@Inside", "Desk@DrawerA"}, {"VaseStand", "TableDrawer@Inside", "Table@Drawer2Slot"}});
     },
     [](GroupBench& b) { return b.put("Vase"); }, false,
     "*VaseStand > Desk@Top\n*VaseStand > Drawer@Inside > Desk@DrawerA\n*VaseStand > TableDrawer@Inside > Table@Drawer2Slot\n"},
    {"APuzzleWithoutPathsGetsNoGroup", [](GroupBench& b, Generation& g) { b.table(g.directPuzzleToRoomSegmentPaths, "Riddle", {}); },
     [](GroupBench& b) { return b.item("Riddle", 2); }, false, ""},
    // Only LockBox carries Padlock (its hard segment at 6); the path from DoorLock is no main path.
    {"ANodeWithoutPickupsKeepsAGroupPerMainPath",
     [](GroupBench& b, Generation& g) {
       b.table(g.directPuzzleToRoomSegmentPaths, "Padlock",
               {{"LockBox", "Desk@Top"}, {"DoorLock", "Cabinet@Door"}, {"LockBox", "TableDrawer@Inside", "Table@Drawer2Slot"}});
     },
     [](GroupBench& b) { return b.item("Padlock", 6); }, false,
     "*LockBox > Desk@Top\n*LockBox > TableDrawer@Inside > Table@Drawer2Slot\n"},
    // No segment of LockBox carries Padlock at 9: the bare one, without a puzzle, neither. The
    // coin alone would make a group without the puzzle.
    {"NoPathPassesTheDifficultyTest",
     [](GroupBench& b, Generation& g) {
       b.table(g.directPuzzleToRoomSegmentPaths, "Padlock", {{"LockBox", "Desk@Top"}});
       b.table(g.pickupToRoomSegmentPaths, "Coin", kCoinPaths);
     },
     [](GroupBench& b) { return b.item("Padlock", 9, {"Coin"}); }, false, ""},
    // The desk has no enabler slot, so the coin can stand behind no main path there.
    {"APickupWithoutAMergeablePathEmptiesTheGroups",
     [](GroupBench& b, Generation& g) {
       b.table(g.directPuzzleToRoomSegmentPaths, "Padlock", {{"LockBox", "Desk@DrawerB"}});
       b.table(g.pickupToRoomSegmentPaths, "Coin", kCoinPaths);
     },
     [](GroupBench& b) { return b.item("Padlock", 2, {"Coin"}); }, false, ""},
    // The items come from all their paths; the gem sits behind the chest's Lid.
    {"ItemsStandBehindTheMainPathsEnabler",
     [](GroupBench& b, Generation& g) {
       b.table(g.directPuzzleToRoomSegmentPaths, "Seal", {{"LidLock", "Chest@Lid"}});
       b.table(g.pickupToRoomSegmentPaths, "Gem", kGemPaths);
     },
     [](GroupBench& b) { return b.item("Seal", 2, {"Gem"}); }, false, "*LidLock > Chest@Lid, GemBox > Chest@Inside^0\n"},
    // The nested Rivet yields the gem and takes the casket's Bolt, drawn from the Bolt segments
    // its difficulty allows; the outer node's own pickup (no table holds it) is not looked at.
    {"ANestedNodeYieldsThroughItsSegment",
     [](GroupBench& b, Generation& g) {
       b.table(g.directPuzzleToRoomSegmentPaths, "Cipher", {{"DoorLock", "Cabinet@Door"}});
       b.table(g.pickupToRoomSegmentPaths, "Gem", kGemPaths);
     },
     [](GroupBench& b) {
       auto node = b.item("Cipher", 2, {"Coin"});
       node->nestedNode = b.item("Rivet", 2, {"Gem"});
       return node;
     },
     false, "*DoorLock > Cabinet@Door, GemBox > Casket@In{BoltB in Bolt} > Crate@Hold > Cabinet@Shelf^0\n", boltShuffle},
    {"AHarderNestedNodeTakesTheHarderSegment",
     [](GroupBench& b, Generation& g) {
       b.table(g.directPuzzleToRoomSegmentPaths, "Cipher", {{"DoorLock", "Cabinet@Door"}});
       b.table(g.pickupToRoomSegmentPaths, "Gem", kGemPaths);
     },
     [](GroupBench& b) {
       auto node = b.item("Cipher", 2);
       node->nestedNode = b.item("Rivet", 6, {"Gem"});
       return node;
     },
     false, "*DoorLock > Cabinet@Door, GemBox > Casket@In{BoltC in Bolt} > Crate@Hold > Cabinet@Shelf^0\n", boltShuffle},
    {"ANestedPickupNodeGivesNoGroup",
     [](GroupBench& b, Generation& g) { b.table(g.directPuzzleToRoomSegmentPaths, "Cipher", {{"DoorLock", "Cabinet@Door"}}); },
     [](GroupBench& b) {
       auto node = b.item("Cipher", 2);
       node->nestedNode = b.pick({"Gem"});
       return node;
     },
     false, ""},
    // The coin on the Top leaves the spark no free slot there; the coin in the drawer does.
    {"APickupNodeMergesItsItemsDirectPaths",
     [](GroupBench& b, Generation& g) {
       b.table(g.directPickupToRoomSegmentPaths, "Coin", kCoinPaths);
       b.table(g.directPickupToRoomSegmentPaths, "Spark",
               {{"SparkBox", "Desk@Top"}, {"SparkBox", "TableDrawer@Inside", "Table@Drawer2Slot"}});
     },
     [](GroupBench& b) { return b.pick({"Coin", "Spark"}); }, false,
     "CoinBox > Drawer@Inside > Desk@DrawerA+DrawerB, SparkBox > Desk@Top\n"},
    // The feather has no path: the node gets no group rather than the coin's alone.
    {"APickupNodeWhoseFirstItemHasNoPath",
     [](GroupBench& b, Generation& g) {
       b.table(g.directPickupToRoomSegmentPaths, "Feather", {});
       b.table(g.directPickupToRoomSegmentPaths, "Coin", kCoinPaths);
     },
     [](GroupBench& b) { return b.pick({"Feather", "Coin"}); }, false, ""},
    {"APickupNodeWithoutPickups", [](GroupBench&, Generation&) {}, [](GroupBench& b) { return b.pick({}); }, false, ""},
    // In the tutorial the Dream keeps out of the animated drawer; the coin is free.
    {"TheTutorialsDreamAvoidsAnimations",
     [](GroupBench& b, Generation& g) {
       b.table(g.directPickupToRoomSegmentPaths, "Coin",
               {{"CoinBox", "Drawer@Inside", "Desk@DrawerA"}, {"CoinBox", "Desk@Top"}});
       b.table(g.directPickupToRoomSegmentPaths, "Dream",
               {{"DreamBox", "Drawer@Inside", "Desk@DrawerB"}, {"DreamBox", "Tray@Inside", "Desk@DrawerB"}});
     },
     [](GroupBench& b) { return b.pick({"Coin", "Dream"}); }, true,
     "CoinBox > Drawer@Inside > Desk@DrawerA, DreamBox > Tray@Inside > Desk@DrawerB\n"
     "CoinBox > Desk@Top, DreamBox > Tray@Inside > Desk@DrawerB\n"},
    {"WithoutADreamEveryPickupAvoidsAnimations",
     [](GroupBench& b, Generation& g) {
       b.table(g.directPickupToRoomSegmentPaths, "Coin",
               {{"CoinBox", "Drawer@Inside", "Desk@DrawerA"}, {"CoinBox", "Desk@Top"}});
       b.table(g.directPickupToRoomSegmentPaths, "Book",
               {{"BookBox", "Drawer@Inside", "Desk@DrawerB"}, {"BookBox", "Tray@Inside", "Desk@DrawerB"}});
     },
     [](GroupBench& b) { return b.pick({"Coin", "Book"}); }, true, "CoinBox > Desk@Top, BookBox > Tray@Inside > Desk@DrawerB\n"},
    {"OutsideTheTutorialNothingAvoidsAnimations",
     [](GroupBench& b, Generation& g) {
       b.table(g.directPickupToRoomSegmentPaths, "Coin",
               {{"CoinBox", "Drawer@Inside", "Desk@DrawerA"}, {"CoinBox", "Desk@Top"}});
       b.table(g.directPickupToRoomSegmentPaths, "Dream", {{"DreamBox", "Drawer@Inside", "Desk@DrawerB"}});
     },
     [](GroupBench& b) { return b.pick({"Coin", "Dream"}); }, false,
     "CoinBox > Desk@Top, DreamBox > Drawer@Inside > Desk@DrawerB\n"},
};

void PrintTo(const NodeGroupsCase& c, std::ostream* out) { *out << c.name; }

class NodeGroupsCaseTest : public testing::TestWithParam<NodeGroupsCase> {};

TEST_P(NodeGroupsCaseTest, GroupsOfTheNode) {
  const NodeGroupsCase& c = GetParam();
  GroupBench b;
  Generation& g = b.init();
  c.tables(b, g);
  const std::shared_ptr<QuestNode> node = c.node(b);
  ScriptedRandomRange draws;
  c.draws(draws);
  EXPECT_EQ(groupsText(possibleNodePathGroups(*b.room, draws.binding(), *node, c.isTutorial)), c.groups);
}

INSTANTIATE_TEST_SUITE_P(Fixture, NodeGroupsCaseTest, testing::ValuesIn(kNodeGroupsCases),
                         [](const testing::TestParamInfo<NodeGroupsCase>& info) { return std::string(info.param.name); });

TEST(PathGroups, MainPathsAreMarkedOnTheTablesOwnPaths) {
  GroupBench b;
  Generation& g = b.init();
  b.table(g.directPutToRoomSegmentPaths, "Vase", {{"VaseStand", "Desk@Top"}});
  ScriptedRandomRange draws;
  const PathsGroupList groups = possibleNodePathGroups(*b.room, draws.binding(), *b.put("Vase"), false);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0]->paths[0], g.directPutToRoomSegmentPaths.at(PID("Vase"))[0]);
  EXPECT_TRUE(g.directPutToRoomSegmentPaths.at(PID("Vase"))[0]->mainPath);
  EXPECT_EQ(groups[0]->generatingIds[0], GeneratingId(PID("Vase"), -1));
  EXPECT_TRUE(groups[0]->usedSlots.empty());
}

TEST(PathGroups, AnIdThatNoTableHoldsIsBrokenInput) {
  GroupBench b;
  b.init();
  ScriptedRandomRange draws;
  EXPECT_THROW(possibleNodePathGroups(*b.room, draws.binding(), *b.item("Padlock", 2), false), GeneratorError);
  testing_support::LogCapture log;
  auto node = b.item("Cipher", 2);
  b.table(b.room->gen->directPuzzleToRoomSegmentPaths, "Cipher", {});
  node->nestedNode = b.pick({"Gem"});
  EXPECT_TRUE(possibleNodePathGroups(*b.room, draws.binding(), *node, false).empty());
  EXPECT_TRUE(log.contains("Nested node can't be pickup node!", engine::LogLevel::Error));
}

// The compartment's groups with a node added.
TEST(PathGroups, ANewCompartmentTakesTheNodesGroupsComputedOnce) {
  GroupBench b;
  Generation& g = b.init();
  b.table(g.directPuzzleToRoomSegmentPaths, "Cipher", {{"DoorLock", "Cabinet@Door"}});
  b.table(g.pickupToRoomSegmentPaths, "Gem", kGemPaths);
  auto node = b.item("Cipher", 2);
  node->nestedNode = b.item("Rivet", 2, {"Gem"});
  ScriptedRandomRange draws;
  boltShuffle(draws);  // once: the second call finds the groups on the node
  const Compartment fresh;
  const std::optional<PathsGroupList> first = getCompartmentNewPossibleGroups(*b.room, draws.binding(), fresh, *node, false);
  const std::optional<PathsGroupList> second = getCompartmentNewPossibleGroups(*b.room, draws.binding(), fresh, *node, false);
  ASSERT_TRUE(first && second && node->possiblePathsGroups);
  EXPECT_EQ(*first, *node->possiblePathsGroups);
  EXPECT_EQ(*second, *first);
}

TEST(PathGroups, ANodeWithoutGroupsIsInvalidEveryTime) {
  GroupBench b;
  Generation& g = b.init();
  b.table(g.directPuzzleToRoomSegmentPaths, "Riddle", {});
  auto node = b.item("Riddle", 2);
  ScriptedRandomRange draws;
  testing_support::LogCapture log;
  EXPECT_FALSE(getCompartmentNewPossibleGroups(*b.room, draws.binding(), Compartment{}, *node, false));
  EXPECT_TRUE(log.contains("INVALID: " + std::to_string(node->serial)));
  EXPECT_TRUE(log.contains("Invalid quest node!", engine::LogLevel::Error));
  ASSERT_TRUE(node->possiblePathsGroups);  // kept empty: not computed again
  g.directPuzzleToRoomSegmentPaths.clear();
  EXPECT_FALSE(getCompartmentNewPossibleGroups(*b.room, draws.binding(), Compartment{}, *node, false));
}

// The compartment holds a path through the chest's Clamp; each of its groups takes each of the
// node's groups that merges: the Seal's with its gem behind the Lid, now behind the Seal's own
// index past the compartment's path; the vase's desk group never.
TEST(PathGroups, CombinedGroupsKeepItemsBehindTheirOwnMainPath) {
  GroupBench b;
  b.init();
  Compartment compartment;
  compartment.questNodes.push_back(b.pick({"Clamp"}));
  compartment.possibleGroups = PathsGroupList{b.group({{{"ClampLock", "Chest@Clamp"}}}),
                                              b.group({{{"GemBox", "Chest@Inside"}}})};
  auto node = b.item("Seal", 2, {"Gem"});
  node->possiblePathsGroups = PathsGroupList{
      b.group({{{"VaseStand", "Desk@Top"}, true}}),
      b.group({{{"LidLock", "Chest@Lid"}, true}, {{"GemBox", "Chest@Inside"}, false, 0}}),
  };
  ScriptedRandomRange draws;
  const std::optional<PathsGroupList> combined =
      getCompartmentNewPossibleGroups(*b.room, draws.binding(), compartment, *node, false);
  // The second compartment group holds the gem's Inside already: the node's gem cannot stand.
  EXPECT_EQ(groupsText(combined), "ClampLock > Chest@Clamp, *LidLock > Chest@Lid, GemBox > Chest@Inside^1\n");
  EXPECT_EQ(compartment.possibleGroups->front()->paths.size(), 1u);  // merged into copies
}

// Merged path trees of chosen groups.
struct TreeCase {
  const char* name;
  std::vector<GroupBench::GroupPath> paths;
  const char* tree;
  void (*nest)(GroupBench&, SegmentPathsGroup&) = nullptr;
};

const TreeCase kTreeCases[] = {
    {"ContentInTheRoomSegmentIsARootAlone", {{{"Poster"}, true, -1, "Mural", 0}}, "Poster"},
    {"TheContentIsTheSegmentForTheDifficulty", {{{"LockBox", "Desk@Top"}, true, -1, "Padlock", 6}}, "Desk[2:LockBox#1]"},
    {"PathsShareTheirCommonSteps",
     {{{"GemBox", "Casket@In", "Crate@Hold", "Cabinet@Shelf"}, false, -1, "Gem"},
      {{"BoltA", "Casket@Bolt", "Crate@Hold", "Cabinet@Shelf"}, false, -1, "Bolt"},
      {{"DoorLock", "Cabinet@Door"}, true, -1, "Cipher", 2}},
     "Cabinet[0:Crate[0:Casket[0:GemBox#0, 2:BoltA]], 1:DoorLock#0]"},
    {"ANestedSegmentHangsUnderItsHost",
     {{{"GemBox", "Casket@In", "Crate@Hold", "Cabinet@Shelf"}, false, -1, "Gem"}},
     "Cabinet[0:Crate[0:Casket[2:BoltB#0, 0:GemBox#0]]]",
     [](GroupBench& b, SegmentPathsGroup& g) {
       SegmentPathNode& casket = *g.paths[0]->path[1];
       casket.nestedSegment = b.segs.at("BoltB");
       casket.nestedSegmentSlot = b.slot("Casket", "Bolt");
     }},
    // Two drawers, one in each desk slot: each keeps its own content.
    {"TwoInstancesOfOneGroupStayTwo",
     {{{"CoinBox", "Drawer@Inside", "Desk@DrawerA"}, false, -1, "Coin"},
      {{"VaseStand", "Drawer@Inside", "Desk@DrawerB"}, true, -1, "Vase"}},
     "Desk[0:Drawer[0:CoinBox#0], 1:Drawer[0:VaseStand#0]]"},
};

void PrintTo(const TreeCase& c, std::ostream* out) { *out << c.name; }

class MergedTreeCase : public testing::TestWithParam<TreeCase> {};

TEST_P(MergedTreeCase, TreeOfTheGroup) {
  GroupBench b;
  b.init();
  const std::shared_ptr<SegmentPathsGroup> group = b.group(GetParam().paths);
  if (GetParam().nest) GetParam().nest(b, *group);
  EXPECT_EQ(treeText(*getMergedPathsRootNode(*group)), GetParam().tree);
}

INSTANTIATE_TEST_SUITE_P(Fixture, MergedTreeCase, testing::ValuesIn(kTreeCases),
                         [](const testing::TestParamInfo<TreeCase>& info) { return std::string(info.param.name); });

}  // namespace
