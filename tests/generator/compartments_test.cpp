// Compartments on the group fixture: the neighbour rules as a table, what a compartment may take,
// the creation's draws under a script (every randomRange asserted, randomPercent from a queue)
// with the nodes' groups set by hand, and the enabler filter's swap-remove order.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "match/room.h"
#include "tests/generator/group_bench.h"
#include "tests/generator/quest_draws_script.h"

namespace {

using testing_support::ScriptedRandomRange;

struct NeighbourCase {
  const char* name;
  std::function<std::shared_ptr<QuestNode>(GroupBench&)> first;
  std::function<std::shared_ptr<QuestNode>(GroupBench&)> second;
  bool valid;
  std::function<void(GroupBench&)> collection = [](GroupBench&) {};
};

// A pickup of the hint part "Note" (on a segment of its own), which the collection may list as
// the hint of Seal.
std::shared_ptr<QuestNode> notePickup(GroupBench& b) {
  auto node = b.pick({});
  PickupItemPart part;
  part.hintPart = testing_support::fixtureItem(b.seg("NoteSeg", "NoteSeg", PID("Small"), {}), PID("Note"), ItemType::PickupHint);
  node->pickups.push_back(part);
  return node;
}

void listNoteAsSealsHint(GroupBench& b) {
  SegItem* note = b.segs.at("NoteSeg")->pickupItem.get();
  b.c.itemsIds.puzzleHint = {ScriptableHint{b.segs.at("LidLock")->scriptable, {note}}};
}

const NeighbourCase kNeighbourCases[] = {
    // Mural's puzzle heap holds the gem and the coin.
    {"APuzzleBesideTheNodeYieldingItsPart", [](GroupBench& b) { return b.item("Mural", 0); },
     [](GroupBench& b) { return b.pick({"Gem"}); }, false},
    {"APuzzleBesideANodeYieldingSomethingElse", [](GroupBench& b) { return b.item("Mural", 0); },
     [](GroupBench& b) { return b.pick({"Battery"}); }, true},
    {"APutPlaceBesideTheNodeYieldingItsPart", [](GroupBench& b) { return b.put("Vase"); },
     [](GroupBench& b) { return b.item("Seal", 2, {"Vase"}); }, false},
    {"TwoPowerupPickups", [](GroupBench& b) { return b.pick({"Battery"}, true); },
     [](GroupBench& b) { return b.pick({"Spark"}, true); }, false},
    {"TwoPickupNodes", [](GroupBench& b) { return b.pick({"Coin"}); }, [](GroupBench& b) { return b.pick({"Gem"}); },
     true},
    {"TwoProducersFeedingEachOther", [](GroupBench& b) { return b.item("Mural", 0, {"Vase"}); },
     [](GroupBench& b) { return b.put("Vase", {"Gem"}); }, false},
    {"AMissingNode", [](GroupBench&) { return std::shared_ptr<QuestNode>(); },
     [](GroupBench& b) { return b.item("Mural", 0); }, true},
    // A powerup part is itself, before any heap holding it; a put heap before a puzzle heap.
    {"APowerupBeforeTheHeapThatHoldsIt", [](GroupBench& b) { return b.item("Mural", 0); },
     [](GroupBench& b) { return b.pick({"Gem"}); }, true,
     [](GroupBench& b) { b.c.itemsIds.powerups.push_back(PID("Gem")); }},
    {"APutHeapBeforeAPuzzleHeap", [](GroupBench& b) { return b.item("Mural", 0); },
     [](GroupBench& b) { return b.pick({"Coin"}); }, true,
     [](GroupBench& b) { b.c.itemsIds.put.insert(b.c.itemsIds.put.begin(), ItemHeap{PID("Purse"), {PID("Coin")}}); }},
    // A hint part stands for the puzzle it is listed for; unlisted, for itself.
    {"AHintPartBesideItsPuzzle", [](GroupBench& b) { return b.item("Seal", 2); }, notePickup, false, listNoteAsSealsHint},
    {"AnUnlistedHintPart", [](GroupBench& b) { return b.item("Seal", 2); }, notePickup, true},
};

void PrintTo(const NeighbourCase& c, std::ostream* out) { *out << c.name; }

class NeighbourCaseTest : public testing::TestWithParam<NeighbourCase> {};

TEST_P(NeighbourCaseTest, BothWays) {
  const NeighbourCase& c = GetParam();
  GroupBench b;
  b.init();
  const std::shared_ptr<QuestNode> first = c.first(b);
  const std::shared_ptr<QuestNode> second = c.second(b);
  c.collection(b);
  EXPECT_EQ(areQuestNodesValidNeigbors(b.c, first.get(), second.get()), c.valid);
  EXPECT_EQ(areQuestNodesValidNeigbors(b.c, second.get(), first.get()), c.valid);
  Compartment one;
  Compartment two;
  one.questNodes = {b.pick({"Spark"}), first};  // a neighbour of all of them
  two.questNodes = {second};
  EXPECT_EQ(areTwoCompartmentsValidNeighbors(b.c, one, two), c.valid);
  EXPECT_TRUE(areTwoCompartmentsValidNeighbors(b.c, one, Compartment{}));
  EXPECT_EQ(areAllCompartmentsValidNeighbors(b.c, {std::make_shared<Compartment>(), std::make_shared<Compartment>(one),
                                                   std::make_shared<Compartment>(two)}),
            c.valid);
}

INSTANTIATE_TEST_SUITE_P(Fixture, NeighbourCaseTest, testing::ValuesIn(kNeighbourCases),
                         [](const testing::TestParamInfo<NeighbourCase>& info) { return std::string(info.param.name); });

// Nodes whose groups are set by hand: each one path into the desk through the given slot, or the
// Poster's room segment alone.
struct CompartmentBench : GroupBench, ScriptedQuestDraws {
  CompartmentBench() { init(); }

  template <class Node>
  std::shared_ptr<Node> inDesk(std::shared_ptr<Node> node, const char* slot) {
    node->possiblePathsGroups = PathsGroupList{group({{{"CoinBox", std::string("Desk@") + slot}, true}})};
    return node;
  }
  template <class Node>
  std::shared_ptr<Node> onPoster(std::shared_ptr<Node> node) {
    node->possiblePathsGroups = PathsGroupList{group({{{"Poster"}, true}})};
    return node;
  }
  // A shuffle of `count` that keeps the order.
  void keep(int count) {
    for (int i = 0; i < count; ++i) draws.expect(0, i + 1, i);
  }
  CompartmentList create(const QuestNodeList& nodes, bool tutorial = false) {
    return createCompartmentsFromQuestNodes(*room, nodes, tutorial, bound);
  }
};

TEST(Compartments, WhatACompartmentMayTake) {
  CompartmentBench b;
  Compartment c;
  c.maxNodes = Compartment::UNLIMITED_NODES;
  c.possibleGroups = PathsGroupList{b.group({{{"Tray", "Desk@DrawerA"}}})};
  std::optional<PathsGroupList> groups;
  auto pickupInTop = [&] { return b.inDesk(b.pick({"Coin"}), "Top"); };

  EXPECT_FALSE(canCompartmentSupport(*b.room, b.draws.binding(), c, *pickupInTop(), groups, false));  // no node
  for (int i = 0; i < 3; ++i) c.questNodes.push_back(b.pick({"Coin"}));
  EXPECT_TRUE(canCompartmentSupport(*b.room, b.draws.binding(), c, *pickupInTop(), groups, false));
  EXPECT_EQ(groupsText(groups), "Tray > Desk@DrawerA, *CoinBox > Desk@Top\n");
  EXPECT_FALSE(canCompartmentSupport(*b.room, b.draws.binding(), c, *pickupInTop(), groups, true));  // tutorial
  EXPECT_FALSE(groups);
  c.questNodes.push_back(b.pick({"Coin"}));  // four pickup nodes: no fifth, but a producer
  EXPECT_FALSE(canCompartmentSupport(*b.room, b.draws.binding(), c, *pickupInTop(), groups, false));
  EXPECT_TRUE(canCompartmentSupport(*b.room, b.draws.binding(), c, *b.inDesk(b.item("Padlock", 2), "Top"), groups, false));
  c.maxNodes = 4;  // full
  EXPECT_FALSE(canCompartmentSupport(*b.room, b.draws.binding(), c, *b.inDesk(b.item("Padlock", 2), "Top"), groups, false));

  Compartment mural;
  mural.maxNodes = Compartment::UNLIMITED_NODES;
  mural.questNodes = {b.item("Mural", 0)};
  mural.possibleGroups = PathsGroupList{b.group({{{"Tray", "Desk@DrawerA"}}})};
  EXPECT_FALSE(canCompartmentSupport(*b.room, b.draws.binding(), mural, *b.inDesk(b.pick({"Gem"}), "Top"), groups, false));
  // Two nodes yielding parts for one puzzle never share a compartment.
  Compartment parts;
  parts.maxNodes = Compartment::UNLIMITED_NODES;
  auto coin = b.pick({"Coin"});
  coin->pickups[0].itemParentId = PID("Mural");
  parts.questNodes = {coin};
  parts.possibleGroups = PathsGroupList{b.group({{{"Tray", "Desk@DrawerA"}}})};
  auto gem = b.inDesk(b.pick({"Gem"}), "Top");
  gem->pickups[0].itemParentId = PID("Mural");
  EXPECT_FALSE(canCompartmentSupport(*b.room, b.draws.binding(), parts, *gem, groups, false));
  gem->pickups[0].itemParentId = PID("Seal");
  EXPECT_TRUE(canCompartmentSupport(*b.room, b.draws.binding(), parts, *gem, groups, false));
  // Groups that do not merge: an empty list, and false.
  EXPECT_FALSE(canCompartmentSupport(*b.room, b.draws.binding(), parts, *b.onPoster(b.pick({"Gem"})), groups, false));
  ASSERT_TRUE(groups);
  EXPECT_TRUE(groups->empty());
}

TEST(Compartments, AnEmptyQuestDrawsOnePercent) {
  {
    CompartmentBench b;
    b.percents = {0.5};
    EXPECT_EQ(compartmentsText(b.create({})), "");
  }
  {
    CompartmentBench b;
    b.percents = {0.5};
    EXPECT_EQ(compartmentsText(b.create({}, true)), "{}");
  }
}

// One producer opening the first compartment: 1 below 0.75, else 2 below 0.9, else no limit.
TEST(Compartments, TheFirstCompartmentsSizeLimit) {
  const struct {
    std::deque<double> percents;
    const char* text;
  } cases[] = {{{0.3, 0.7499}, "{1} 1 g1"}, {{0.3, 0.75, 0.8999}, "{1} 2 g1"}, {{0.3, 0.75, 0.9}, "{1} n g1"}};
  for (const auto& c : cases) {
    CompartmentBench b;
    b.keep(1);
    b.percents = c.percents;
    b.draws.expect(0, 1, 0);  // the insertion position
    EXPECT_EQ(compartmentsText(b.create({b.inDesk(b.item("Padlock", 2), "Top")})), c.text);
  }
}

// The third producer finds both compartments full: with two in the list its limit is 1 below
// 0.25, else 2 below 0.3.
TEST(Compartments, ALaterCompartmentsSizeLimit) {
  const struct {
    std::deque<double> percents;
    const char* text;
  } cases[] = {{{0.3, 0.1, 0.1, 0.2499}, "{1} 1 g1 | {2} 1 g1 | {3} 1 g1"},
               {{0.3, 0.1, 0.1, 0.25, 0.2999}, "{1} 1 g1 | {2} 1 g1 | {3} 2 g1"}};
  for (const auto& c : cases) {
    CompartmentBench b;
    const QuestNodeList nodes{b.inDesk(b.item("Padlock", 2), "Top"), b.inDesk(b.item("Seal", 2), "DrawerA"),
                              b.inDesk(b.item("Cipher", 2), "DrawerB")};
    b.keep(3);
    b.percents = c.percents;
    b.draws.expect(0, 1, 0);                          // the first inserted at 0
    b.draws.expect(0, 1, 0).expect(0, 2, 1);          // the second: the full first, then inserted at 1
    b.draws.expect(0, 2, 0).expect(0, 1, 0).expect(0, 3, 2);  // the third: both full, then at 2
    EXPECT_EQ(compartmentsText(b.create(nodes)), c.text);
  }
}

// The gem may stand beside no Mural: drawn at 0, then 1, it goes behind a separator.
TEST(Compartments, NoValidPositionPutsTheCompartmentBehindASeparator) {
  CompartmentBench b;
  const QuestNodeList nodes{b.inDesk(b.pick({"Gem"}), "DrawerA"), b.onPoster(b.item("Mural", 0))};
  b.keep(1);
  b.keep(1);
  b.percents = {0.3, 0.1, 0.1};
  b.draws.expect(0, 1, 0);                  // Mural, producers first, inserted at 0
  b.draws.expect(0, 1, 0);                  // the gem tries Mural's full compartment
  b.draws.expect(0, 2, 0).expect(0, 1, 0);  // and positions 0 and 1
  const CompartmentList list = b.create(nodes);
  EXPECT_EQ(compartmentsText(list), "{2} 1 g1 | {} | {1} 1 g1");
  EXPECT_TRUE(areAllCompartmentsValidNeighbors(b.c, list));
}

// A single compartment has no neighbours to test: the second node joins with one position draw.
TEST(Compartments, ASingleCompartmentTakesANodeWithoutAMove) {
  CompartmentBench b;
  const QuestNodeList nodes{b.inDesk(b.item("Padlock", 2), "Top"), b.inDesk(b.item("Seal", 2), "DrawerA")};
  b.keep(2);
  b.percents = {0.3, 0.9, 0.95};
  b.draws.expect(0, 1, 0);  // inserted
  b.draws.expect(0, 1, 0);  // joined
  EXPECT_EQ(compartmentsText(b.create(nodes)), "{1,2} n g1");
}

// The gem joins the vase's compartment, beside Mural: swapped with the padlock's (the first move
// draw is its own position), it stands between valid neighbours.
TEST(Compartments, AMoveFindsValidNeighbours) {
  CompartmentBench b;
  const QuestNodeList nodes{b.inDesk(b.item("Padlock", 2), "Top"), b.inDesk(b.put("Vase"), "Top"),
                            b.onPoster(b.item("Mural", 0)), b.inDesk(b.pick({"Gem"}), "DrawerA")};
  b.keep(3);
  b.keep(1);
  b.percents = {0.3, 0.1, 0.9, 0.95, 0.1};
  b.draws.expect(0, 1, 0);                                  // the padlock at 0
  b.draws.expect(0, 1, 0).expect(0, 2, 1);                  // the vase: the full padlock, then at 1
  b.draws.expect(0, 2, 0).expect(0, 1, 0).expect(0, 3, 2);  // Mural: the padlock, the vase's desk, then at 2
  b.draws.expect(0, 3, 1);                                  // the gem joins the vase
  b.draws.expect(0, 3, 1).expect(0, 2, 0);                  // the move: itself, then the padlock
  EXPECT_EQ(compartmentsText(b.create(nodes)), "{2,4} n g1 | {1} 1 g1 | {3} 1 g1");
}

// The gem joins the padlock's compartment beside Mural; the move's one swap fails and Mural's
// compartment is full, so the gem opens its own at the front.
TEST(Compartments, AFailedMoveTakesTheNodeOutAgain) {
  CompartmentBench b;
  const QuestNodeList nodes{b.inDesk(b.item("Padlock", 2), "Top"), b.onPoster(b.item("Mural", 0)),
                            b.inDesk(b.pick({"Gem"}), "DrawerA")};
  b.keep(2);
  b.keep(1);
  b.percents = {0.3, 0.9, 0.95, 0.1, 0.1};
  b.draws.expect(0, 1, 0);                  // the padlock at 0
  b.draws.expect(0, 1, 0).expect(0, 2, 1);  // Mural: the padlock's desk, then at 1
  b.draws.expect(0, 2, 0);                  // the gem joins the padlock
  b.draws.expect(0, 2, 0).expect(0, 1, 0);  // the move: itself, then Mural's, swapped back
  b.draws.expect(0, 1, 0);                  // Mural's, full
  b.draws.expect(0, 3, 0);                  // inserted at 0
  EXPECT_EQ(compartmentsText(b.create(nodes)), "{3} 1 g1 | {1} n g1 | {2} 1 g1");
}

// In the tutorial every node opens a compartment of its own (the join draws are still made), and
// one separator follows the first.
TEST(Compartments, TheTutorialKeepsNodesApart) {
  CompartmentBench b;
  const QuestNodeList nodes{b.inDesk(b.item("Padlock", 2), "Top"), b.inDesk(b.put("Vase"), "DrawerA")};
  b.keep(2);
  b.percents = {0.3, 0.9, 0.95, 0.9, 0.95};
  b.draws.expect(0, 1, 0);                  // the padlock at 0
  b.draws.expect(0, 1, 0).expect(0, 2, 0);  // the vase: the padlock's refused, then at 0
  EXPECT_EQ(compartmentsText(b.create(nodes, true)), "{2} n g1 | {} | {1} n g1");
}

// A node's groups are computed at its first support test that gets that far, with their draws,
// between the position draws, and kept for the compartment it opens.
TEST(Compartments, GroupsAreComputedInsideTheDraws) {
  CompartmentBench b;
  Generation& g = *b.room->gen;
  b.table(g.directPuzzleToRoomSegmentPaths, "Cipher", {{"DoorLock", "Cabinet@Door"}});
  b.table(g.pickupToRoomSegmentPaths, "Gem", {{"GemBox", "Casket@In", "Crate@Hold", "Cabinet@Shelf"}});
  auto padlock = b.inDesk(b.item("Padlock", 2), "Top");
  auto cipher = b.item("Cipher", 2);
  cipher->nestedNode = b.item("Rivet", 2, {"Gem"});
  b.keep(2);
  b.percents = {0.3, 0.9, 0.95, 0.9, 0.95};
  b.draws.expect(0, 1, 0);                                  // the padlock at 0
  b.draws.expect(0, 1, 0);                                  // the cipher tries the padlock's
  b.draws.expect(0, 1, 0).expect(0, 2, 1).expect(0, 3, 2);  // its groups: the Bolt's shuffle
  b.draws.expect(0, 2, 1);                                  // inserted at 1
  const CompartmentList list = b.create({padlock, cipher});
  EXPECT_EQ(compartmentsText(list), "{1} n g1 | {2} n g1");
  ASSERT_TRUE(cipher->possiblePathsGroups);
  EXPECT_EQ(*list[1]->possibleGroups, *cipher->possiblePathsGroups);
}

// A compartment whose node has no group can build none of its nodes: it takes no other node, so
// the invalid node stays in sight of the fitting stage.
TEST(Compartments, ACompartmentWithoutGroupsTakesNoNode) {
  CompartmentBench b;
  b.table(b.room->gen->directPuzzleToRoomSegmentPaths, "Riddle", {});
  const QuestNodeList nodes{b.item("Riddle", 2), b.inDesk(b.item("Padlock", 2), "Top")};
  b.keep(2);
  b.percents = {0.3, 0.9, 0.95, 0.9, 0.95};
  b.draws.expect(0, 1, 0);                  // Riddle at 0
  b.draws.expect(0, 1, 0).expect(0, 2, 1);  // the padlock: Riddle's refused, then at 1
  EXPECT_EQ(compartmentsText(b.create(nodes)), "{1} n g- | {2} n g1");
}

// Chest: the Lid opens Inside. A group entering through neither is invalid when the chest
// requires a quest; each is replaced by the list's last and the same place tested again.
TEST(Compartments, TheEnablerFilterSwapsInTheLastGroup) {
  for (const bool requiresQuest : {true, false}) {
    GroupBench b;
    b.init();
    b.segs.at("Chest")->requiresQuest = requiresQuest;
    auto entering = [&](const char* id, const char* slot) {
      GroupBench::GroupPath path{{"GemBox", std::string("Chest@") + slot}};
      path.id = id;
      return b.group({path});
    };
    auto compartment = std::make_shared<Compartment>();
    compartment->questNodes = {b.pick({"Gem"})};
    compartment->possibleGroups = PathsGroupList{entering("0", "Inside"), entering("1", "Clamp"), entering("2", "Lid"),
                                                 entering("3", "Clamp"), entering("4", "Inside")};
    CompartmentList list{std::make_shared<Compartment>(), compartment};
    auto absent = std::make_shared<Compartment>();
    absent->questNodes = {b.pick({"Gem"})};  // a node without groups: skipped
    list.push_back(absent);
    filterRoomSegsWithUnusedEnablers(list);
    std::string ids;
    for (const auto& g : *compartment->possibleGroups) ids += g->generatingIds[0].first.value();
    EXPECT_EQ(ids, requiresQuest ? "042" : "01234");
    EXPECT_FALSE(absent->possibleGroups);
  }
}

}  // namespace
