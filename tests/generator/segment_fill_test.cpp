// The door step, the planned fills and the dummies on a small theme of their own (on the
// generator room's room size, its first four room slots) under scripted draws, every range asserted.
//
//   room segments (the pool's first six): Door (the door; put item KeyPart; Hook fits Hanger),
//   Mantel (S1, S2 fit Trinket), Sofa and SofaToo (category Sofa), Bench (hangs), QuestTable
//   (hangs, requires a quest)
//   Hook1 (fit Hanger; put item LampPart), Hook2 (fit Hanger; Peg fits Trinket)
//   Trinket1, Trinket2 (fit Trinket); Pot1 (fit Pot); Urn (fit Pot; Peg fits Knob, Lid fits
//   Nothing); Knob1 (fit Knob); CoinPot (fit Pot, a pickup); PotBox (fit Pot, a powerbox);
//   Plate, Statue (fit Shelf; the statue allows repeats); CoinHook (fit Hook3, a pickup),
//   BoxHook (fit Hook3, a powerbox)
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "generator/generator_error.h"
#include "generator/segment_fill.h"
#include "match/room.h"
#include "tests/generator/path_bench.h"
#include "tests/support/log_capture.h"
#include "tests/support/random_range_script.h"

namespace {

using testing_support::ScriptedRandomRange;

struct FillBench : PathBench {
  ScriptedRandomRange draws;

  FillBench() {
    c.segs.clear();
    c.segGroups.clear();
    c.powerboxSegs.clear();
    const PID none = PID::None;
    Segment* door = add("Door", none, {{"Hook", "Hanger"}});
    door->isDoor = true;
    testing_support::fixtureItem(door, PID("KeyPart"), ItemType::Put);
    add("Mantel", none, {{"S1", "Trinket"}, {"S2", "Trinket"}})->category = PCategory{"Mantel"};
    add("Sofa", none, {})->category = PCategory{"Sofa"};
    add("SofaToo", none, {})->category = PCategory{"Sofa"};
    Segment* bench = add("Bench", none, {});
    bench->category = PCategory{"Bench"};
    bench->hang = true;
    Segment* questTable = add("QuestTable", none, {});
    questTable->category = PCategory{"QT"};
    questTable->hang = true;
    questTable->requiresQuest = true;
    c.roomSegCount = 6;
    testing_support::fixtureItem(add("Hook1", PID("Hanger"), {}), PID("LampPart"), ItemType::Put);
    add("Hook2", PID("Hanger"), {{"Peg", "Trinket"}});
    add("Trinket1", PID("Trinket"), {});
    add("Trinket2", PID("Trinket"), {});
    add("Pot1", PID("Pot"), {});
    add("Urn", PID("Pot"), {{"Peg", "Knob"}, {"Lid", "Nothing"}});
    add("Knob1", PID("Knob"), {});
    pickup(add("CoinPot", PID("Pot"), {}), "Coin");
    c.powerboxSegs.emplace_back(add("PotBox", PID("Pot"), {}));
    add("Plate", PID("Shelf"), {});
    add("Statue", PID("Shelf"), {})->allowRepeat = true;
    pickup(add("CoinHook", PID("Hook3"), {}), "Coin");
    c.powerboxSegs.emplace_back(add("BoxHook", PID("Hook3"), {}));
    c.itemsIds = {};
    c.itemsIds.put = {ItemHeap{PID("Key"), {PID("KeyPart")}}, ItemHeap{PID("Lamp"), {PID("LampPart")}}};
    RoomData& size = c.rooms.front();
    size.roomSlots.resize(4);
    size.roomSlots[2]->hang = true;  // Right
    size.roomSlots[3]->hang = true;  // Far
    init();
    room->resetRoom();
  }

  Segment* add(const std::string& name, const PID& id, std::initializer_list<std::pair<const char*, const char*>> slots) {
    Segment* s = seg(name, name, id, slots);
    s->pname = PName{name};
    return s;
  }
  // A placed copy of the room segment in the free room slot `index`.
  Segment* placed(const char* name, int index) {
    return room->putRoomSeg(segs.at(name), c.rooms.front().roomSlots[static_cast<std::size_t>(index)].get());
  }
  // The planned tree's segment names, "name(child, child)".
  static std::string planText(const SegTreeNode2& node) {
    std::string text = node.seg ? node.seg->pname.value : "-";
    if (node.alreadyPut) text += "!";
    if (node.children.empty()) return text;
    text += "(";
    for (std::size_t i = 0; i < node.children.size(); ++i) text += (i ? ", " : "") + planText(node.children[i]);
    return text + ")";
  }
  std::string segListText() const {
    std::string text;
    for (const auto& s : room->segList) text += (text.empty() ? "" : " ") + s->pname.value;
    return text;
  }
};

TEST(SegmentFill, TheDoorsHeapIsTheLastPutItemsDepthFirst) {
  {
    FillBench b;  // Hook1's lamp part is met after the door's key part
    b.draws.expect(0, 2, 0);
    const ItemHeap* heap = putDoorSeg(*b.room, b.draws.binding(), b.room->gen->doorSlot.get());
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(heap->id, PID("Lamp"));
    EXPECT_EQ(b.segListText(), "Door Hook1");
    EXPECT_EQ(b.room->doorSeg.get(), b.room->segList.front().get());
  }
  {
    FillBench b;  // Hook2 and a trinket below it: the key's part is the last
    b.draws.expect(0, 2, 1).expect(0, 2, 1);
    const ItemHeap* heap = putDoorSeg(*b.room, b.draws.binding(), b.room->gen->doorSlot.get());
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(heap->id, PID("Key"));
    EXPECT_EQ(b.segListText(), "Door Hook2 Trinket2");
  }
}

TEST(SegmentFill, ADoorTreeThatCannotBeFilledIsBrokenData) {
  {
    FillBench b;
    b.slot("Hook2", "Peg")->fitSegId = PID("Nothing");
    b.draws.expect(0, 2, 1);
    EXPECT_THROW(putDoorSeg(*b.room, b.draws.binding(), b.room->gen->doorSlot.get()), GeneratorError);
  }
  {
    FillBench b;
    b.segs.at("Door")->isDoor = false;
    testing_support::LogCapture log;
    EXPECT_FALSE(b.room->putDoorSeg(b.room->gen->doorSlot.get()));
    EXPECT_TRUE(log.contains("the collection has no door segment", engine::LogLevel::Error));
  }
}

struct PlanCase {
  const char* name;
  const char* fits;  // the slot's fitSegId
  std::vector<const char*> used;
  void (*script)(ScriptedRandomRange&);
  bool planned;
  const char* plan;
  const char* usedAfter;  // sorted
};

const PlanCase kPlanCases[] = {
    // PotBox and CoinPot are drawn and skipped; Pot1 is taken.
    {"ContentAndPowerboxesAreSkipped", "Pot", {},
     [](ScriptedRandomRange& d) { d.expect(0, 4, 3).expect(0, 3, 2).expect(0, 2, 0); }, true, "Stand(Pot1)", "Pot1"},
    {"OnlyContentAndPowerboxesFail", "Hook3", {}, [](ScriptedRandomRange& d) { d.expect(0, 2, 0).expect(0, 1, 0); },
     false, "Stand(-)", ""},
    // Every name used: Pot1 becomes the fallback, Urn (the last) is tried and fails below its
    // Lid, then Pot1. The knob Urn took stays used.
    {"AllUsedTriesTheLastThenTheFallback", "Pot", {"Pot1", "Urn"},
     [](ScriptedRandomRange& d) {
       d.expect(0, 4, 0);                                  // Pot1: used, the list not empty
       d.expect(0, 3, 1).expect(0, 2, 1);                  // CoinPot, PotBox
       d.expect(0, 1, 0).expect(0, 1, 0);                  // Urn, the last, and its knob
     },
     true, "Stand(Pot1)", "Knob1 Pot1 Urn"},
    // An unused Urn is tried at once and fails: its name goes again, its knob's stays.
    {"AFailedAttemptsNameIsRemoved", "Pot", {},
     [](ScriptedRandomRange& d) { d.expect(0, 4, 1).expect(0, 1, 0).expect(0, 3, 0); }, true, "Stand(Pot1)",
     "Knob1 Pot1"},
    {"ASegmentAllowingRepeatsIsTakenUsed", "Shelf", {"Plate", "Statue"}, [](ScriptedRandomRange& d) { d.expect(0, 2, 1); },
     true, "Stand(Statue)", "Plate Statue"},
    {"ASlotNothingFits", "Nothing", {}, [](ScriptedRandomRange&) {}, false, "Stand(-)", ""},
};

void PrintTo(const PlanCase& p, std::ostream* out) { *out << p.name; }

class PlanCaseTest : public testing::TestWithParam<PlanCase> {};

TEST_P(PlanCaseTest, PlansTheSlot) {
  const PlanCase& p = GetParam();
  FillBench b;
  Segment* stand = b.add("Stand", PID::None, {{"Place", p.fits}});
  UsedNames used(p.used.begin(), p.used.end());
  p.script(b.draws);
  SegTreeNode2 node{stand, false, {}};
  EXPECT_EQ(createSegTree(*b.room, b.draws.binding(), node, used), p.planned);
  EXPECT_EQ(FillBench::planText(node), p.plan);
  std::vector<std::string> sorted(used.begin(), used.end());
  std::sort(sorted.begin(), sorted.end());
  std::string text;
  for (const std::string& name : sorted) text += (text.empty() ? "" : " ") + name;
  EXPECT_EQ(text, p.usedAfter);
  EXPECT_TRUE(b.room->segList.empty());  // planning places nothing
}

INSTANTIATE_TEST_SUITE_P(Fill, PlanCaseTest, testing::ValuesIn(kPlanCases),
                         [](const testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

// Fifty-two beads, every name used: the first 49 drawn become fallbacks in turn, the 50th is
// tried at once, and no 51st is drawn; when the 50th fails, the last fallback is tried.
TEST(SegmentFill, FiftyCountedCandidatesAtMost) {
  for (const bool beadsFail : {false, true}) {
    FillBench b;
    UsedNames used;
    for (int i = 0; i < 52; ++i) {
      const std::string name = "Bead" + std::to_string(i);
      Segment* bead = b.add(name, PID("Bead"), {});
      if (beadsFail) testing_support::fixtureSlot(bead, "Hole", PID("Nothing"));
      used.insert(name);
    }
    b.init();
    Segment* stand = b.add("Stand", PID::None, {{"Place", "Bead"}});
    for (int k = 0; k < 50; ++k) b.draws.expect(0, 52 - k, 0);
    SegTreeNode2 node{stand, false, {}};
    EXPECT_EQ(createSegTree(*b.room, b.draws.binding(), node, used), !beadsFail);
    EXPECT_EQ(FillBench::planText(node), beadsFail ? "Stand(Bead48(-))" : "Stand(Bead49)");
    EXPECT_EQ(used.size(), 52u);
  }
}

TEST(SegmentFill, ABuildPlacesOnlyWhatThePlanAdded) {
  FillBench b;
  Segment* mantel = b.placed("Mantel", 0);
  b.room->putSeg(b.segs.at("Trinket1"), mantel->slots[0].get());
  UsedNames used;
  b.draws.expect(0, 2, 1);  // S2: Trinket2
  SegTreeNode2 node{mantel, false, {}};
  ASSERT_TRUE(createSegTree(*b.room, b.draws.binding(), node, used));
  EXPECT_EQ(FillBench::planText(node), "Mantel(Trinket1!, Trinket2)");
  buildSegTree(*b.room, node);
  EXPECT_EQ(b.segListText(), "Mantel Trinket1 Trinket2");
  EXPECT_EQ(mantel->slots[1]->assignedSeg.get(), node.children[1].seg.get());
  EXPECT_NE(node.children[1].seg.get(), b.segs.at("Trinket2"));  // the placed copy
}

// The four free room slots (the last two hang): the Mantel (drawn past the door and a hanging
// table) with its trinkets, a Sofa, the Bench; the last hanging slot finds only used categories.
TEST(SegmentFill, DummiesFitExactlyWithCategoriesOfTheirOwn) {
  FillBench b;
  ScriptedRandomRange& d = b.draws;
  d.expect(0, 1, 0).expect(0, 6, 0).expect(0, 5, 4).expect(0, 4, 0);  // Left: Mantel
  d.expect(0, 2, 1).expect(0, 2, 1).expect(0, 1, 0);                  // S1 Trinket2, S2 Trinket1
  d.expect(0, 1, 0).expect(0, 6, 2);                                   // Middle: Sofa
  d.expect(0, 1, 0).expect(0, 6, 3).expect(0, 5, 3);                   // Right: SofaToo hangs not; Bench
  d.expect(0, 1, 0).expect(0, 6, 5).expect(0, 5, 4);                   // Far: QuestTable, Bench (used)
  d.expect(0, 4, 0).expect(0, 3, 0).expect(0, 2, 0).expect(0, 1, 0);   // and the rest
  UsedNames usedRoomSegs;
  testing_support::LogCapture log;
  EXPECT_FALSE(fillEmptySlotsWithDummy(*b.room, d.binding(), usedRoomSegs));
  EXPECT_TRUE(log.contains("No unused room segs for dummy", engine::LogLevel::Warning));
  EXPECT_EQ(b.segListText(), "Mantel Trinket2 Trinket1 Sofa Bench");
  EXPECT_EQ(usedRoomSegs, (UsedNames{"Mantel", "Sofa", "Bench"}));
}

// The left slot split in two children, one taken by a sofa: only the other child is offered, and
// the placed sofa is filled first (it has no slots, so nothing is drawn for it).
TEST(SegmentFill, ATopSlotWithAChildUsedOffersOnlyItsOtherChildren) {
  FillBench b;
  RoomSlot* left = b.c.rooms.front().roomSlots[0].get();
  for (const char* name : {"LeftA", "LeftB"}) {
    auto* child = engine::GameObject::create(name, left->transform())->addComponent<RoomSlot>();
    child->parent = left;
    child->segParent = left->segParent;
    left->childSlots.emplace_back(child);
  }
  b.room->resetRoom();
  b.room->gen->freeRoomSlots.resize(1);  // the left slot alone
  b.room->putRoomSeg(b.segs.at("Sofa"), left->childSlots[0].get());
  ScriptedRandomRange& d = b.draws;
  d.expect(0, 1, 0).expect(0, 6, 1);                  // LeftB alone; Mantel
  d.expect(0, 2, 0).expect(0, 2, 0).expect(0, 1, 0);  // S1 Trinket1, S2 Trinket2
  UsedNames usedRoomSegs;
  EXPECT_TRUE(fillEmptySlotsWithDummy(*b.room, d.binding(), usedRoomSegs));
  EXPECT_EQ(b.segListText(), "Sofa Mantel Trinket1 Trinket2");
  ASSERT_EQ(b.room->roomSegList.size(), 2u);
  EXPECT_EQ(b.room->roomSegList[1].roomSlot.get(), left->childSlots[1].get());
  EXPECT_TRUE(b.room->gen->freeRoomSlots.empty());
}

TEST(SegmentFill, APlacedRoomSegmentThatCannotBeFilledEndsTheStep) {
  FillBench b;
  Segment* stand = b.add("Stand", PID::None, {{"Place", "Nothing"}});
  b.room->putRoomSeg(stand, b.c.rooms.front().roomSlots[0].get());
  UsedNames usedRoomSegs;
  testing_support::LogCapture log;
  EXPECT_FALSE(fillEmptySlotsWithDummy(*b.room, b.draws.binding(), usedRoomSegs));
  EXPECT_TRUE(log.contains("Could not find valid dummy room seg tree for 'Stand'", engine::LogLevel::Error));
}

}  // namespace
