// The debug test rooms: a room around one puzzle or one segment template, the chain of templates
// that holds it, the walk down that chain, and the printer of a tree's quest graph. Templates are
// found by name, so the tests hold however the collections are ordered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/host.h"
#include "match/room.h"
#include "match/test_room_run.h"
#include "puzzles/picture/comb_lock.h"
#include "tests/support/fixture_room.h"
#include "tests/support/generator_room.h"
#include "tests/support/global_random_script.h"
#include "tests/support/log_capture.h"
#include "tests/support/random_range_recorder.h"
#include "tests/support/room_harness.h"

using testing_support::Draw;
using testing_support::GeneratorRoom;
using testing_support::LogCapture;
using testing_support::treeRoot;

namespace {

// The index of the template with the pname in the room's collection.
std::uint16_t templateIndex(const Room& room, const std::string& pname) {
  const auto& segs = room.roomCollection.segs;
  for (std::size_t i = 0; i < segs.size(); ++i) {
    if (segs[i] && segs[i]->pname.value == pname) return static_cast<std::uint16_t>(i);
  }
  ADD_FAILURE() << "no template " << pname;
  return 0;
}

CompactQuestNode questNode(std::uint8_t roomSegId, std::vector<std::uint8_t> required, std::uint8_t points,
                           std::uint8_t time, std::uint8_t powerup) {
  CompactQuestNode node;
  node.roomSegId = roomSegId;
  if (!required.empty()) node.requiredQuests = std::move(required);
  node.points = points;
  node.time = time;
  node.powerup = powerup;
  return node;
}

std::string loggedLines(const LogCapture& log, engine::LogLevel level) {
  std::string text;
  for (const LogCapture::Entry& entry : log.entries()) {
    if (entry.level == level) text += entry.message + "\n";
  }
  return text;
}

}  // namespace

// Two layers: the door's node requires both nodes of the first layer, one of which carries a
// powerup. A node naming a room segment the tree lacks rejects the tree and prints nothing.
TEST(RoomTestRooms, TheQuestGraphIsPrintedLayerByLayer) {
  GeneratorRoom g;
  Room& room = *g.room;
  RoomTree tree;
  tree.roomSegs.emplace();
  tree.roomSegs->push_back(treeRoot(0, templateIndex(room, "Door")));
  tree.roomSegs->push_back(treeRoot(1, templateIndex(room, "Desk")));
  tree.roomSegs->push_back(treeRoot(2, templateIndex(room, "Shelf")));
  tree.questLayers.emplace();
  tree.questLayers->push_back(std::vector<std::optional<CompactQuestNode>>{
      questNode(1, {}, 4, 10, 255), questNode(2, {}, 2, 5, 1)});
  tree.questLayers->push_back(std::vector<std::optional<CompactQuestNode>>{questNode(0, {0, 1}, 8, 30, 255)});
  {
    LogCapture log;
    room.debugPrintRoomTreeQuest(tree);
    EXPECT_EQ(loggedLines(log, engine::LogLevel::Info),
              "Layer 0:\n"
              "Node (0,0) = roomSeg [Desk], points [4], time [10], powerup [255], required []\n"
              "Node (0,1) = roomSeg [Shelf], points [2], time [5], powerup [1], required []\n"
              "Layer 1:\n"
              "Node (1,0) = roomSeg [Door], points [8], time [30], powerup [255], required [(0, 0), (0, 1)]\n");
  }
  (*(*tree.questLayers)[1])[0]->roomSegId = 3;
  LogCapture log;
  room.debugPrintRoomTreeQuest(tree);
  EXPECT_EQ(loggedLines(log, engine::LogLevel::Info), "");
  EXPECT_TRUE(log.contains("Room tree rejected: questLayers[1][0]: room segment 3 is outside the 3 room segments",
                           engine::LogLevel::Error));
}

namespace {

Segment* placedNamed(const Room& room, const std::string& pname) {
  for (const engine::Ref<Segment>& seg : room.segList) {
    if (seg && seg->pname.value == pname) return seg.get();
  }
  return nullptr;
}

Segment* templateNamed(const Room& room, const std::string& pname) {
  return room.roomCollection.segs[templateIndex(room, pname)].get();
}

// The generator's room with its context made and every draw of its generator recorded.
struct GeneratorTestRoom : GeneratorRoom {
  GeneratorTestRoom() {
    room->drawObserver = [this](int min, int max, int result) { draws.push_back(Draw{min, max, result}); };
  }
  void begin() {
    ASSERT_TRUE(room->initGen());
    room->resetRoom();
    draws.clear();
  }
  std::vector<Draw> draws;
};

// The index of the template with the pname among the candidates.
int candidateIndex(const std::vector<engine::Ref<Segment>>& candidates, const std::string& pname) {
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (candidates[i] && candidates[i]->pname.value == pname) return static_cast<int>(i);
  }
  ADD_FAILURE() << pname << " is no candidate";
  return 0;
}

}  // namespace

// A room segment that three room slots fit lands, with `center`, in the middle one by position,
// whatever order the scene lists them in; without it in the one drawn from them, in list order.
TEST(RoomTestRooms, ARoomSegmentLandsInTheMiddleFittingRoomSlotOrInADrawnOne) {
  for (bool center : {true, false}) {
    GeneratorTestRoom g;
    Room& room = *g.room;
    Segment* desk = templateNamed(room, "Desk");
    desk->width = 2;
    const std::vector<engine::Ref<RoomSlot>>& listed = room.roomCollection.rooms[0].roomSlots;
    const int positions[] = {30, 10, 20};
    for (std::size_t i = 0; i < 3; ++i) {
      listed[i]->width = 2;
      listed[i]->horizontalPos = positions[i];
    }
    g.begin();
    Segment* placed = room.createPartialSegTreeFor(desk, center);
    ASSERT_NE(placed, nullptr);
    ASSERT_EQ(room.roomSegList.size(), 1u);
    const RoomSlot* slot = room.roomSegList.front().roomSlot.get();
    if (center) {
      EXPECT_EQ(slot, listed[2].get());
      EXPECT_TRUE(g.draws.empty());
    } else {
      ASSERT_EQ(g.draws.size(), 1u);
      EXPECT_EQ(g.draws[0].min, 0);
      EXPECT_EQ(g.draws[0].max, 3);
      EXPECT_EQ(slot, listed[static_cast<std::size_t>(g.draws[0].result)].get());
    }
  }
}

// Each segment of the chain goes into the slot drawn for it among those that fit it, at that
// slot's index in its owner, and the draws are one per step up to the room segment.
TEST(RoomTestRooms, TheChainTakesTheDrawnSlotOfEachOwner) {
  bool deep = false;
  for (int seed = 1; seed <= 40 && !deep; ++seed) {
    GeneratorTestRoom g;
    Room& room = *g.room;
    Room::roomParams.seed = seed;
    g.begin();
    Segment* vase = templateNamed(room, "Vase");
    ASSERT_NE(room.createPartialSegTreeFor(vase, true), nullptr);
    const Segment* copy = placedNamed(room, "Vase");
    ASSERT_NE(copy, nullptr);
    const Segment* at = vase;
    std::size_t step = 0;
    while (!Room::isRoomSeg(*at)) {
      const std::vector<engine::Ref<SegSlot>> fitting = room.getSlotsFor(*at);
      ASSERT_LT(step, g.draws.size());
      EXPECT_EQ(g.draws[step], (Draw{0, static_cast<int>(fitting.size()), g.draws[step].result}));
      const SegSlot* drawn = fitting[static_cast<std::size_t>(g.draws[step].result)].get();
      const Segment* owner = drawn->seg.get();
      const SegSlot* holding = copy->mySlot.get();
      ASSERT_NE(holding, nullptr);
      const Segment* ownerCopy = holding->seg.get();
      EXPECT_EQ(ownerCopy->pname, owner->pname);
      const auto index = [](const Segment& s, const SegSlot* slot) {
        return std::find_if(s.slots.begin(), s.slots.end(), [&](const auto& e) { return e.get() == slot; }) -
               s.slots.begin();
      };
      EXPECT_EQ(index(*ownerCopy, holding), index(*owner, drawn));
      EXPECT_EQ(holding->assignedSeg.get(), copy);
      at = owner;
      copy = ownerCopy;
      ++step;
    }
    EXPECT_EQ(g.draws.size(), step);
    EXPECT_EQ(room.segList.size(), step + 1);
    deep = step >= 2;
  }
  EXPECT_TRUE(deep) << "no seed gave a chain three deep";
}

// A template no slot fits, and a room segment no room slot fits: an error naming it, nothing
// placed, and no draw from an empty list.
TEST(RoomTestRooms, ATemplateThatFitsNowhereIsRefused) {
  struct Case {
    const char* pname;
    std::function<void(Segment&)> change;
    const char* error;
  };
  const Case cases[] = {
      {"Vase", [](Segment& s) { s.id = PID("Nowhere"); }, "Test room: no slot fits Vase"},
      {"Desk", [](Segment& s) { s.hang = true; }, "Test room: no room slot fits Desk"},
  };
  for (const Case& c : cases) {
    GeneratorTestRoom g;
    Room& room = *g.room;
    Segment* seg = templateNamed(room, c.pname);
    c.change(*seg);
    g.begin();
    LogCapture log;
    EXPECT_EQ(room.createPartialSegTreeFor(seg, true), nullptr) << c.pname;
    EXPECT_TRUE(log.contains(c.error, engine::LogLevel::Error)) << c.pname;
    EXPECT_TRUE(room.segList.empty()) << c.pname;
    EXPECT_TRUE(g.draws.empty()) << c.pname;
  }
}

// The walk goes down a cupboard's fourth slot into a box and then, in a second pass, into the
// box's first slot; a name it never meets leaves it at the last segment reached.
TEST(RoomTestRooms, TheWalkDownAChainTakesAPassPerTurnBack) {
  GeneratorTestRoom g;
  Room& room = *g.room;
  g.begin();
  Segment* cupboard = room.putRoomSeg(templateNamed(room, "Cupboard0"), room.roomCollection.rooms[0].roomSlots[0].get());
  Segment* box = room.putSeg(templateNamed(room, "Box0"), cupboard->slots[3].get());
  Segment* vase = room.putSeg(templateNamed(room, "Vase"), box->slots[0].get());
  EXPECT_EQ(Room::walkDownPartialSegTree(cupboard, PName{"Vase"}), vase);
  EXPECT_EQ(Room::walkDownPartialSegTree(cupboard, PName{"Box0"}), box);
  EXPECT_EQ(Room::walkDownPartialSegTree(cupboard, PName{"Cupboard0"}), cupboard);
  EXPECT_EQ(Room::walkDownPartialSegTree(cupboard, PName{"Elsewhere"}), vase);
}

// The puzzle of the id is the one set up, also when a segment of its chain holds another: here
// the dial sits in a keyhole of the drawer, whose lock is placed first.
TEST(RoomTestRooms, APuzzleRoomSetsUpTheRequestedPuzzleNotItsHoldersPuzzle) {
  GeneratorTestRoom g;
  Room& room = *g.room;
  templateNamed(room, "Dial")->id = PID("Keyhole");
  testing_support::fixtureSlot(templateNamed(room, "Drawer"), "Keyhole", PID("Keyhole"));
  g.begin();
  room.scriptableTestingProcedure(PID("Dial"));
  Segment* drawer = placedNamed(room, "Drawer");
  Segment* dial = placedNamed(room, "Dial");
  ASSERT_NE(drawer, nullptr);
  ASSERT_NE(dial, nullptr);
  EXPECT_FALSE(drawer->scriptable->initialized);
  EXPECT_TRUE(dial->scriptable->initialized);
  // A probe puzzle has no walker adapter: the walk is refused before a touch.
  EXPECT_EQ(puzzlesWithoutWalkerAdapter(room), (std::vector<std::string>{"Dial"}));
  TestRoomResult result;
  walkTestRoom(room, 100, result);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "the walker has no adapter for the puzzle Dial");
}

// An id no template holds, and a puzzle needing a hint that has none: an error, and the room
// stays as far as it got.
TEST(RoomTestRooms, APuzzleRoomWithoutItsPuzzleOrHintStaysEmpty) {
  {
    GeneratorTestRoom g;
    g.begin();
    LogCapture log;
    g.room->scriptableTestingProcedure(PID("Nope"));
    EXPECT_TRUE(log.contains("Test room: no template holds the puzzle Nope", engine::LogLevel::Error));
    EXPECT_TRUE(g.room->segList.empty());
    EXPECT_TRUE(g.draws.empty());
  }
  GeneratorTestRoom g;
  g.room->roomCollection.itemsIds.puzzleHint.clear();
  g.begin();
  LogCapture log;
  g.room->segTestingProcedure(PName{"CodeSafe"});
  EXPECT_TRUE(log.contains("Test room: the puzzle Code has no hint; it is not initialised", engine::LogLevel::Error));
  ASSERT_NE(placedNamed(*g.room, "CodeSafe"), nullptr);
  EXPECT_FALSE(placedNamed(*g.room, "CodeSafe")->scriptable->initialized);
}

// A cupboard filled by scripted global draws: two gems of one heap, a lock, a box with the
// puzzle the gems open and a put place, a box with a code safe and a lever (the lever's hint is
// picked up). With room in the inventory every item the room needs is in it; with the inventory
// full none is added, and the puzzles are set up all the same.
TEST(RoomTestRooms, ASegmentRoomIsFilledAndItsPuzzlesSetUp) {
  for (bool fullInventory : {false, true}) {
    GeneratorTestRoom g;
    Room& room = *g.room;
    room.roomCollection.puzzlesIds.reqHint.push_back(PID("Lever"));
    g.begin();
    for (int i = 0; fullInventory && i < Room::MAX_ITEM_COUNT; ++i) room.addItem(PID("Held" + std::to_string(i)));
    const Segment* cupboard = templateNamed(room, "Cupboard0");
    const Segment* box = templateNamed(room, "Box0");
    auto pick = [&](const Segment& owner, std::size_t slot, const std::string& pname) {
      const std::vector<engine::Ref<Segment>> candidates = room.getSegsForSlot(*owner.slots[slot]);
      return std::pair{static_cast<int>(candidates.size()), candidateIndex(candidates, pname)};
    };
    testing_support::ScriptedGlobalDraws script;
    for (const auto& [owner, slot, pname] :
         {std::tuple{cupboard, 0, "GemABox"}, {cupboard, 1, "GemBBox"}, {cupboard, 2, "Drawer"}, {cupboard, 3, "Box0"},
          {box, 0, "Safe"}, {box, 1, "LanternStand"}, {cupboard, 4, "Box1"}, {box, 0, "CodeSafe"}, {box, 1, "LeverBox"}}) {
      const auto [count, index] = pick(*owner, static_cast<std::size_t>(slot), pname);
      script.range(0, count, index);
    }
    room.segTestingProcedure(PName{"Cupboard0"});
    EXPECT_EQ(script.remaining(), 0u);

    const Segment* placed = placedNamed(room, "Cupboard0");
    ASSERT_NE(placed, nullptr);
    std::vector<std::string> filled;
    for (const engine::Ref<SegSlot>& slot : placed->slots) filled.push_back(slot->assignedSeg->pname.value);
    EXPECT_EQ(filled, (std::vector<std::string>{"GemABox", "GemBBox", "Drawer", "Box0", "Box1"}));
    // The hints' chains stand in room segments of their own.
    EXPECT_NE(placedNamed(room, "NoteSeg"), nullptr);
    EXPECT_NE(placedNamed(room, "PlanSeg"), nullptr);
    const auto& counts = room.player.inventory.itemHeapCounts;
    EXPECT_EQ(counts.at("Safe"), 2);  // the gems' heap, counted once
    for (const char* id : {"GemA", "GemB", "Drawer"}) EXPECT_FALSE(counts.contains(id)) << id;
    std::vector<std::string> held;
    for (const auto& item : room.player.inventory.items) held.push_back(item->id.value());
    if (fullInventory) {
      EXPECT_EQ(held.size(), static_cast<std::size_t>(Room::MAX_ITEM_COUNT));
      EXPECT_FALSE(counts.contains("LanternBase"));
      EXPECT_FALSE(counts.contains("Plan"));
      EXPECT_TRUE(placedNamed(room, "PlanSeg")->pickupItem->gameObject()->activeSelf());
    } else {
      EXPECT_EQ(held, (std::vector<std::string>{"LanternBase", "Safe", "Plan"}));
      EXPECT_EQ(counts.at("LanternBase"), 1);
      EXPECT_EQ(counts.at("Plan"), 1);
    }
    for (const char* pname : {"Drawer", "Safe", "CodeSafe", "LeverBox"}) {
      EXPECT_TRUE(placedNamed(room, pname)->scriptable->initialized) << pname;
    }
    EXPECT_EQ(placedNamed(room, "CodeSafe")->scriptable->hintedBy.get(), placedNamed(room, "NoteSeg")->pickupItem->hint.get());
    EXPECT_EQ(placedNamed(room, "LeverBox")->scriptable->hintedBy.get(), placedNamed(room, "PlanSeg")->pickupItem->hint.get());
    EXPECT_EQ(room.player.inventory.itemZooms.size(), 1u);  // the lever's plan, as it shows zoomed
  }
}

namespace {

// The first theme's scene, its room built as a test room by the test-room command's steps.
class FirstThemeTestRoom : public testing_support::RoomSceneTest {
 protected:
  Room* build(RoomGenProcedure procedure, const std::string& name, int seed = 1) {
    TestRoomCase c;
    c.scene = "DetectiveOffice";
    c.procedure = procedure;
    c.name = name;
    c.seed = seed;
    room = buildTestRoom(c, result);
    return room;
  }
  SegScriptable* puzzle(const std::string& id) const {
    for (const engine::Ref<Segment>& seg : room->segList) {
      if (seg && seg->scriptable && seg->scriptable->id == PID(id)) return seg->scriptable.get();
    }
    return nullptr;
  }
  void walk() {
    walkTestRoom(*room, 20000, result);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.proofText(), "1 of 1 puzzles finished");
  }
  TestRoomResult result;
};

}  // namespace

// The seeds below put each puzzle (and the lock's code board) where the player's camera reaches
// it; a puzzle on a bare wall shelf, say, has no camera area to be played from.

// A puzzle that needs items gets none missing and is played to its end at once: here in a drawer
// of the desk, a chain three deep.
TEST_F(FirstThemeTestRoom, ATileRotationRoomIsPlayableAtOnce) {
  ASSERT_NE(build(RoomGenProcedure::ScriptableTesting, "TileRot", 2), nullptr);
  ASSERT_TRUE(result.ok) << result.error;
  SegScriptable* tileRot = puzzle("TileRot");
  ASSERT_NE(tileRot, nullptr);
  EXPECT_TRUE(tileRot->initialized);
  EXPECT_TRUE(tileRot->missingItems.empty());
  EXPECT_NE(room->gen, nullptr);  // the test room keeps its context
  walk();
}

// A lock that needs a hint gets its code board's chain, the board's item active, and the board's
// code, which the walker enters.
TEST_F(FirstThemeTestRoom, ACombinationLockRoomHasItsCodeBoard) {
  ASSERT_NE(build(RoomGenProcedure::ScriptableTesting, "CombLock", 12), nullptr);
  auto* lock = dynamic_cast<CombLock*>(puzzle("CombLock"));
  ASSERT_NE(lock, nullptr);
  Segment* code = placedNamed(*room, "CombCode");
  ASSERT_NE(code, nullptr);
  ASSERT_NE(code->pickupItem.get(), nullptr);
  EXPECT_TRUE(code->pickupItem->gameObject()->activeSelf());
  auto* board = dynamic_cast<CombHint*>(code->pickupItem->hint.get());
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(lock->hintedBy.get(), board);
  EXPECT_TRUE(lock->initialized);
  ASSERT_TRUE(board->solution);
  EXPECT_EQ(lock->solution, board->solution);
  walk();
}

// A puzzle that needs nothing is set up alone; an id no template holds leaves the room empty and
// open, with the error; a lock whose hint finds no place is reported.
TEST_F(FirstThemeTestRoom, ATileSwapRoomIsSetUpAndAnUnknownIdBuildsNothing) {
  ASSERT_NE(build(RoomGenProcedure::ScriptableTesting, "TileSwap", 2), nullptr);
  ASSERT_NE(puzzle("TileSwap"), nullptr);
  EXPECT_TRUE(puzzle("TileSwap")->initialized);
  walk();

  LogCapture log;
  ASSERT_NE(build(RoomGenProcedure::ScriptableTesting, "Nope"), nullptr);
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(log.contains("Test room: no template holds the puzzle Nope", engine::LogLevel::Error));
  EXPECT_TRUE(room->segList.empty());
  EXPECT_NE(room->gen, nullptr);
  // The lock's code board finds a place beside it among the theme's room segments: both are set up.
  ASSERT_NE(build(RoomGenProcedure::ScriptableTesting, "CombLock", 1), nullptr);
  EXPECT_TRUE(result.ok) << result.error;
  ASSERT_NE(puzzle("CombLock"), nullptr);
  EXPECT_TRUE(puzzle("CombLock")->initialized);
}

// The first theme's desk, which three room slots of the small room fit, lands in the middle one
// by position: the scene lists the large left slot before its smaller left child.
TEST_F(FirstThemeTestRoom, ADeskRoomStandsInTheMiddleSlotThatFitsIt) {
  ASSERT_NE(build(RoomGenProcedure::SegTesting, "Desk"), nullptr);
  ASSERT_TRUE(result.ok) << result.error;
  ASSERT_FALSE(room->roomSegList.empty());
  EXPECT_EQ(room->roomSegList.front().roomSlot->gameObject()->name(), "Left#roomslot");
  EXPECT_EQ(result.segments.front(), "Desk Left#roomslot");
  // The same seed fills it alike.
  const TestRoomResult first = result;
  ASSERT_NE(build(RoomGenProcedure::SegTesting, "Desk"), nullptr);
  EXPECT_EQ(result.segments, first.segments);
}

// The debug reload builds the test room in a fresh scene, keeping the context; the reload button
// keeps the procedure.
TEST_F(FirstThemeTestRoom, TheDebugReloadBuildsAndKeepsTheTestRoom) {
  ASSERT_NE(start(), nullptr);
  ASSERT_TRUE(waitForFadeIn());
  // Frames until the old room is gone and the new one is built.
  auto reloaded = [this](const engine::Ref<Room>& before) {
    auto built = [&] {
      Room* now = engine::findObjectOfType<Room>();
      return !before && now && now->gen;
    };
    for (int i = 0; i < 600 && !built(); ++i) engine::Host::step(1);
    room = engine::findObjectOfType<Room>();
    return built();
  };
  engine::Ref<Room> first(room);
  room->reloadRoom(RoomGenProcedure::ScriptableTesting, "TileSwap", "", -1, false);
  ASSERT_TRUE(reloaded(first));
  ASSERT_NE(puzzle("TileSwap"), nullptr);
  EXPECT_TRUE(puzzle("TileSwap")->initialized);
  EXPECT_NE(room->gen, nullptr);
  ASSERT_TRUE(waitForFadeIn());

  engine::Ref<Room> second(room);
  room->gameButtonClick(GameplayUI::SafeArea_Reload_Button.get());
  ASSERT_TRUE(reloaded(second));
  EXPECT_EQ(Room::roomParams.roomGenProcedure, RoomGenProcedure::ScriptableTesting);
  EXPECT_EQ(Room::roomParams.scriptableName, "TileSwap");
  EXPECT_NE(puzzle("TileSwap"), nullptr);
  EXPECT_NE(room->gen, nullptr);
}
