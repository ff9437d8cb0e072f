// Compartments fitted to the generator room's first four room slots (Left, Middle, Right, Far; Left may
// get two child slots) and instantiated, under scripted draws with every range asserted. Each
// compartment holds one pickup node (all valid neighbours) and groups that are the room segment
// alone, so a letter names the compartment by its room segment group: D Desk, T Table, C Cabinet,
// H Chest, P Poster, Y either Cabinet or Poster, "-" a separator; "*" after a letter marks its
// group as holding an animated enabler.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "generator/compartment_fit.h"
#include "generator/generator_error.h"
#include "match/room.h"
#include "match/room_digest.h"
#include "tests/generator/group_bench.h"
#include "tests/support/log_capture.h"

namespace {

using testing_support::ScriptedRandomRange;

struct FitBench : GroupBench {
  ScriptedRandomRange draws;

  FitBench() {
    for (const char* name : {"Desk", "Table", "Cabinet", "Chest", "Poster"}) segs.at(name)->category = PCategory{name};
    c.rooms.front().roomSlots.resize(4);
    init();
    room->resetRoom();
  }

  RoomSlot* roomSlot(int index) const { return c.rooms.front().roomSlots[static_cast<std::size_t>(index)].get(); }
  // Left gets the child slots LeftA and LeftB.
  void splitLeft() {
    RoomSlot* left = roomSlot(0);
    for (const char* name : {"LeftA", "LeftB"}) {
      auto* child = engine::GameObject::create(name, left->transform())->addComponent<RoomSlot>();
      child->parent = left;
      child->segParent = left->segParent;
      left->childSlots.emplace_back(child);
    }
    room->resetRoom();
  }

  std::shared_ptr<Compartment> compartment(char letter, bool anim) {
    auto made = std::make_shared<Compartment>();
    if (letter == '-') return made;
    made->questNodes = {pick({})};
    made->maxNodes = 1;
    const std::vector<const char*> roomGroups = letter == 'D'   ? std::vector<const char*>{"Desk"}
                                                : letter == 'T' ? std::vector<const char*>{"Table"}
                                                : letter == 'C' ? std::vector<const char*>{"Cabinet"}
                                                : letter == 'H' ? std::vector<const char*>{"Chest"}
                                                : letter == 'P' ? std::vector<const char*>{"Poster"}
                                                                : std::vector<const char*>{"Cabinet", "Poster"};
    PathsGroupList groups;
    for (const char* name : roomGroups) {
      groups.push_back(group({{{name}, true}}));
      groups.back()->paths.front()->containsAnimEnabler = anim;
    }
    made->possibleGroups = groups;
    return made;
  }
  CompartmentList compartments(const std::string& letters) {
    CompartmentList list;
    for (std::size_t i = 0; i < letters.size(); ++i) {
      if (letters[i] == '*') continue;
      list.push_back(compartment(letters[i], i + 1 < letters.size() && letters[i + 1] == '*'));
    }
    return list;
  }

  // "RoomSeg@slot" per compartment with nodes, "-" per separator, in the list's final order.
  static std::string fitText(const CompartmentList& list, const CompartmentFit& fit) {
    std::string text;
    std::size_t next = 0;
    for (const std::shared_ptr<Compartment>& c : list) {
      if (!text.empty()) text += " ";
      if (c->questNodes.empty()) {
        text += "-";
        continue;
      }
      text += c->selectedGroup ? c->selectedGroup->paths.front()->last().segGroup.name() : std::string("?");
      text += "@" + (next < fit.selectedRoomSlots.size() ? fit.selectedRoomSlots[next++]->gameObject()->name()
                                                         : std::string("?"));
    }
    return text;
  }
  // Every room slot free, each with all its children.
  bool allSlotsFree() const {
    const auto& all = *room->gen->allRoomSlots;
    if (room->gen->freeRoomSlots != all) return false;
    return std::all_of(all.begin(), all.end(), [](const engine::Ref<RoomSlot>& s) {
      return s->remainingChildSlots == s->childSlots;
    });
  }

  // The budget of one animated enabler, and a compartment's one room segment group and group.
  void budgetOne() { draws.expect(0, 2, 0); }
  void single(int compartments) {
    for (int i = 0; i < compartments; ++i) draws.expect(0, 1, 0).expect(0, 1, 0);
  }
};

struct FitCase {
  const char* name;
  const char* compartments;
  bool splitLeft;
  std::function<void(FitBench&)> script;
  const char* fit;
  int tries;
  std::function<void(FitBench&)> setup = [](FitBench&) {};
};

const FitCase kFitCases[] = {
    {"OnlySeparatorsFitOnTheFirstTry", "--", false,
     [](FitBench& b) {
       b.budgetOne();
       b.draws.expect(0, 5, 1).expect(0, 2, 1);
     },
     "- -", 1},
    {"AnEmptyListFitsAtOnce", "", false,
     [](FitBench& b) {
       b.budgetOne();
       b.draws.expect(0, 5, 1).expect(0, 2, 1);
     },
     "", 1},
    // Offset 1 from the start: the desk in Middle, the separator skips Right.
    {"SeparatorsSkipSlots", "D-T", false,
     [](FitBench& b) {
       b.budgetOne();
       b.single(2);
       b.draws.expect(0, 5, 0).expect(0, 2, 1);
       b.draws.expect(0, 1, 0).expect(0, 1, 0);
     },
     "Desk@Middle - Table@Far", 1},
    {"FromTheEndWithTheOffset", "D", false,
     [](FitBench& b) {
       b.budgetOne();
       b.single(1);
       b.draws.expect(0, 5, 0).expect(0, 2, 0).expect(0, 1, 0);
     },
     "Desk@Right", 1},
    // The first takes LeftA; the second finds only LeftB; the third moves on.
    {"TwoShareARootSlotAThirdDoesNot", "DTC", true,
     [](FitBench& b) {
       b.budgetOne();
       b.single(3);
       b.draws.expect(0, 5, 2).expect(0, 2, 1);
       b.draws.expect(0, 3, 1).expect(0, 1, 0).expect(0, 1, 0);
     },
     "Desk@LeftA Table@LeftB Cabinet@Middle", 1},
    // The first takes Left whole: the second finds nothing there and opens Middle, where the
    // third cannot join it.
    {"ASecondWithNoChildLeftMovesOn", "DTC", true,
     [](FitBench& b) {
       b.budgetOne();
       b.single(3);
       b.draws.expect(0, 5, 2).expect(0, 2, 1);
       b.draws.expect(0, 3, 0).expect(0, 1, 0).expect(0, 1, 0);
     },
     "Desk@Left Table@Middle Cabinet@Right", 1},
    // Table and Cabinet share a category: the cabinet is refused without a draw, the shuffled
    // list tries it again and then the poster.
    {"OneCategoryIsNeverChosenTwice", "TY", false,
     [](FitBench& b) {
       b.budgetOne();
       b.single(1);
       b.draws.expect(0, 2, 0);                      // Cabinet: refused
       b.draws.expect(0, 1, 0).expect(0, 2, 1);      // the shuffle keeps the order
       b.draws.expect(0, 1, 0);                      // Poster
       b.draws.expect(0, 5, 2).expect(0, 2, 1);
       b.draws.expect(0, 1, 0).expect(0, 1, 0);
     },
     "Table@Left Poster@Middle", 1,
     [](FitBench& b) { b.segs.at("Table")->category = b.segs.at("Cabinet")->category = PCategory{"Furniture"}; }},
    // Try 1 runs out of slots for the cabinet; the list is reversed and rotated by one, and
    // try 2 fits it.
    {"AFailedTryReversesAndRotates", "D-T-C", false,
     [](FitBench& b) {
       b.budgetOne();
       b.single(3);
       b.draws.expect(0, 5, 0).expect(0, 2, 1);
       b.draws.expect(0, 1, 0).expect(0, 1, 0);  // Middle, Far; nothing for the cabinet
       b.draws.expect(0, 2, 0).expect(0, 5, 1);  // reversed, rotated by 1
       b.budgetOne();
       b.single(3);
       b.draws.expect(0, 5, 1).expect(0, 2, 1);
       b.draws.expect(0, 1, 0).expect(0, 1, 0).expect(0, 1, 0);
     },
     "Desk@Left Cabinet@Middle - Table@Far -", 2},
    // A budget of 0 refuses the chest's only group on tries 1 to 11 (no walk, no reshuffle); the
    // packed try 12 draws no offset and its separator takes no slot.
    {"NoAnimatedEnablerBudgetEndsTheTryUntilThePackedTwelfth", "H*-P", true,
     [](FitBench& b) {
       for (int t = 1; t <= 11; ++t) {
         b.draws.expect(0, 2, 1).expect(0, 3, 0);
         for (int i = 0; i < 6; ++i) b.draws.expect(0, 1, 0);
       }
       b.budgetOne();
       b.single(2);
       b.draws.expect(0, 2, 1).expect(0, 3, 1).expect(0, 1, 0);
     },
     "Chest@LeftA - Poster@LeftB", 12},
};

void PrintTo(const FitCase& c, std::ostream* out) { *out << c.name; }

class FitCaseTest : public testing::TestWithParam<FitCase> {};

TEST_P(FitCaseTest, Fits) {
  const FitCase& p = GetParam();
  FitBench b;
  if (p.splitLeft) b.splitLeft();
  p.setup(b);
  CompartmentList list = b.compartments(p.compartments);
  p.script(b);
  CompartmentFit fit;
  testing_support::LogCapture log;
  ASSERT_TRUE(fitCompartments(*b.room, b.draws.binding(), list, false, fit));
  EXPECT_EQ(FitBench::fitText(list, fit), p.fit);
  EXPECT_TRUE(log.contains("Fitting compartment success on " + std::to_string(p.tries) + " try"));
  EXPECT_TRUE(b.allSlotsFree());
}

INSTANTIATE_TEST_SUITE_P(Fit, FitCaseTest, testing::ValuesIn(kFitCases),
                         [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// A desk that hangs fits no slot: every try walks in vain (the packed ones, 12, 15, ..., without
// an offset draw), keeps its order and rotates the single compartment by 0; 1000 tries at most.
TEST(CompartmentFit, GivesUpAfterAThousandTries) {
  FitBench b;
  b.segs.at("Desk")->hang = true;
  CompartmentList list = b.compartments("D");
  for (int t = 1; t <= 1000; ++t) {
    b.budgetOne();
    b.single(1);
    if (t < 11 || t % 3 != 0) b.draws.expect(0, 5, 1);
    b.draws.expect(0, 2, 1);
    b.draws.expect(0, 2, 1).expect(0, 1, 0);
  }
  CompartmentFit fit;
  testing_support::LogCapture log;
  EXPECT_FALSE(fitCompartments(*b.room, b.draws.binding(), list, false, fit));
  EXPECT_TRUE(log.contains("Couldn't find compartment fit", engine::LogLevel::Error));
  EXPECT_TRUE(b.allSlotsFree());
}

// Broken or filtered-out groups end the stage before any draw.
TEST(CompartmentFit, ACompartmentWithoutAGroupIsRefusedBeforeAnyDraw) {
  struct Case {
    std::function<void(FitBench&, Compartment&)> change;
    bool tutorial;
    const char* error;
  };
  const Case cases[] = {
      {[](FitBench&, Compartment& c) { c.possibleGroups.reset(); }, false, "(quest nodes 2) has no path group"},
      {[](FitBench&, Compartment& c) { c.possibleGroups->clear(); }, false, "(quest nodes 2) has no path group"},
      {[](FitBench& b, Compartment& c) {
         b.slot("Desk", "Top")->fitSegId = PID("Trash");
         c.possibleGroups = PathsGroupList{b.group({{{"CoinBox", "Desk@Top"}, true}})};
       },
       true, "Compartment doesn't have a group that meets tutorial criteria"},
  };
  for (const Case& c : cases) {
    FitBench b;
    CompartmentList list = b.compartments("PD");
    c.change(b, *list[1]);
    CompartmentFit fit;
    testing_support::LogCapture log;
    EXPECT_FALSE(fitCompartments(*b.room, b.draws.binding(), list, c.tutorial, fit));
    EXPECT_TRUE(log.contains(c.error, engine::LogLevel::Error)) << c.error;
    EXPECT_EQ(b.draws.drawn(), 0u);
  }
}

// The tutorial keeps the groups without a "Trash" slot, in their order.
TEST(CompartmentFit, TheTutorialDropsGroupsWithATrashSlot) {
  FitBench b;
  b.slot("Desk", "Top")->fitSegId = PID("Trash");
  CompartmentList list = b.compartments("D");
  list[0]->possibleGroups = PathsGroupList{b.group({{{"CoinBox", "Desk@Top"}, true}}), b.group({{{"Poster"}, true}}),
                                           b.group({{{"Table"}, true}})};
  b.budgetOne();
  b.draws.expect(0, 2, 1).expect(0, 1, 0);
  b.draws.expect(0, 5, 1).expect(0, 2, 1).expect(0, 1, 0);
  CompartmentFit fit;
  ASSERT_TRUE(fitCompartments(*b.room, b.draws.binding(), list, true, fit));
  EXPECT_EQ(FitBench::fitText(list, fit), "Table@Left");
  EXPECT_EQ(list[0]->roomSegs.size(), 2u);
}

// Instantiation on a theme of its own on the same room size:
//   room segments: Poster (the puzzle Mural), Stand (P1, P2, P3 fit Small), Shelfy (Hole fits
//   nothing), Rug, Mat; each its own category
//   VaseStand (put item Vase), CoinBox (pickup Coin), SparkBox (the powerup Spark), all fit Small
// The mural's compartment fits Left, the vase's (with the coin and the spark) Middle.
struct InstBench : PathBench {
  ScriptedRandomRange draws;
  std::shared_ptr<ItemPuzzleNode> mural;
  std::shared_ptr<PutItemsNode> vase;

  InstBench() {
    c.segs.clear();
    c.segGroups.clear();
    c.powerboxSegs.clear();
    segs.clear();
    groups.clear();
    Segment* poster = roomSeg("Poster", {});
    ProbePuzzle* board = buildProbePuzzle("MuralBoard", 2, poster->transform());
    board->id = PID("Mural");
    board->seg = poster;
    board->isPuzzle = true;
    poster->scriptable = board;
    poster->pieces.emplace_back(board);
    roomSeg("Stand", {{"P1", "Small"}, {"P2", "Small"}, {"P3", "Small"}});
    roomSeg("Shelfy", {{"Hole", "Nothing"}});
    roomSeg("Rug", {});
    roomSeg("Mat", {});
    c.roomSegCount = 5;
    testing_support::fixtureItem(named("VaseStand", PID("Small"), {}), PID("Vase"), ItemType::Put);
    pickup(named("CoinBox", PID("Small"), {}), "Coin");
    testing_support::fixtureItem(named("SparkBox", PID("Small"), {}), PID("Spark"), ItemType::PickupPowerup);
    c.itemsIds = {};
    c.itemsIds.put = {ItemHeap{PID("Vase"), {PID("Vase")}}};
    c.itemsIds.powerups = {PID("Spark")};
    c.rooms.front().roomSlots.resize(4);
    init();
    room->resetRoom();

    int& serials = room->gen->questNodeSerials;
    mural = newQuestNode<ItemPuzzleNode>(serials);
    mural->puzzleId = PID("Mural");
    vase = newQuestNode<PutItemsNode>(serials);
    vase->itemHeap = ItemHeap{PID("Vase"), {PID("Vase")}};
    vase->pickups = {itemPartOf(PID("Coin")), itemPartOf(PID("Spark"))};
    auto muralCompartment = std::make_shared<Compartment>();
    muralCompartment->questNodes = {mural};
    muralCompartment->possibleGroups = PathsGroupList{groupOf({{{"Poster"}, "Mural"}})};
    auto vaseCompartment = std::make_shared<Compartment>();
    vaseCompartment->questNodes = {vase};
    vaseCompartment->possibleGroups = PathsGroupList{
        groupOf({{{"VaseStand", "Stand@P1"}, "Vase"}, {{"CoinBox", "Stand@P2"}, "Coin"}, {{"SparkBox", "Stand@P3"}, "Spark"}})};
    room->genCompartments = {muralCompartment, vaseCompartment};
  }

  // A segment in a group of its own, its pname its name.
  Segment* named(const std::string& name, const PID& id, std::initializer_list<std::pair<const char*, const char*>> slots) {
    Segment* s = seg(name, name, id, slots);
    s->pname = PName{name};
    return s;
  }
  Segment* roomSeg(const std::string& name, std::initializer_list<std::pair<const char*, const char*>> slots) {
    Segment* s = named(name, PID::None, slots);
    s->category = PCategory{name};
    return s;
  }
  std::shared_ptr<SegmentPathsGroup> groupOf(const std::vector<std::pair<std::vector<std::string>, const char*>>& paths) {
    auto g = std::make_shared<SegmentPathsGroup>();
    for (const auto& [steps, id] : paths) {
      auto made = path({});
      for (const std::string& step : steps) made->add(path({step})->path.front());
      g->paths.push_back(made);
      g->generatingIds.emplace_back(PID(id), -1);
      g->behindEnabler.push_back(-1);
    }
    return g;
  }
  // The fit: the mural in Left, the vase in Middle.
  void fitting() {
    draws.expect(0, 2, 0);
    for (int i = 0; i < 2; ++i) draws.expect(0, 1, 0).expect(0, 1, 0);
    draws.expect(0, 5, 1).expect(0, 2, 1).expect(0, 1, 0).expect(0, 1, 0);
  }
  bool run(bool ignoreDummies, const QuestNodeList& nodes) {
    return instantiateCompartments(*room, draws.binding(), nodes, {PID("Spark")}, {}, false, ignoreDummies);
  }
  std::string segListText() const {
    std::string text;
    for (const auto& s : room->segList) text += (text.empty() ? "" : " ") + s->pname.value;
    return text;
  }
  SegItem* placedPickup(const char* name) const {
    for (const auto& s : room->segList) {
      if (s->pname.value == name) return s->pickupItem.get();
    }
    return nullptr;
  }
};

// Try 1's first dummy, Shelfy, cannot be filled: the try is taken back (else the vase's heap
// would be counted twice) and try 2, refusing Shelfy's category, puts the rug and the mat.
TEST(CompartmentInstantiation, AFailedTryIsTakenBackAndItsDummysCategoryStaysUsed) {
  InstBench b;
  b.room->player.progress.maxPoints = 4;
  b.room->player.inventory.itemHeapCounts["Key"] = 1;
  b.fitting();
  b.draws.expect(0, 1, 0).expect(0, 5, 2);                   // Right: Shelfy, not fillable
  b.draws.expect(0, 1, 0).expect(0, 5, 2).expect(0, 4, 2);   // Right: Shelfy used; Rug
  b.draws.expect(0, 1, 0).expect(0, 5, 4);                   // Far: Mat
  testing_support::LogCapture log;
  ASSERT_TRUE(b.run(false, {b.mural, b.vase}));
  EXPECT_TRUE(log.contains("Coulnd't createSegTree for dummy", engine::LogLevel::Warning));
  EXPECT_TRUE(log.contains("Filling dummy slots success on 2 try"));
  EXPECT_EQ(b.segListText(), "Poster Stand VaseStand CoinBox SparkBox Rug Mat");
  ASSERT_EQ(b.room->roomSegList.size(), 4u);
  EXPECT_EQ(b.room->roomSegList[2].roomSlot->gameObject()->name(), "Right");
  EXPECT_EQ(b.room->player.inventory.itemHeapCounts, (engine::OrderedMap<std::string, int>{{"Key", 1}, {"Vase", 1}}));
  EXPECT_EQ(b.room->player.progress.maxPoints, 4 + 4 + 0 + 2 + 8);  // the coin, the spark, the vase, the mural
  EXPECT_TRUE(b.room->gen->freeRoomSlots.empty());
  // The spark is a powerup of the match the player does not own.
  EXPECT_FALSE(b.placedPickup("SparkBox")->gameObject()->activeSelf());
  EXPECT_TRUE(b.placedPickup("CoinBox")->gameObject()->activeSelf());
}

TEST(CompartmentInstantiation, IgnoringDummiesTakesTheFirstTry) {
  InstBench b;
  b.fitting();
  b.draws.expect(0, 1, 0).expect(0, 5, 2);
  testing_support::LogCapture log;
  ASSERT_TRUE(b.run(true, {b.mural, b.vase}));
  EXPECT_TRUE(log.contains("Filling dummy slots success on 1 try"));
  EXPECT_EQ(b.segListText(), "Poster Stand VaseStand CoinBox SparkBox Shelfy");
  EXPECT_EQ(b.room->player.progress.maxPoints, 14);
}

// A node whose puzzle was never placed fails every try; after the tenth the room is as on entry,
// its picture pool included.
TEST(CompartmentInstantiation, TenFailedTriesLeaveTheRoomAsItWas) {
  InstBench b;
  b.room->svgTextures.push_back(nullptr);
  b.room->player.progress.maxPoints = 4;
  b.mural->puzzleId = PID("Riddle");
  b.room->putRoomSeg(b.segs.at("Rug"), b.room->gen->doorSlot.get());
  const std::string before = RoomDigest::text(*b.room, {});
  b.fitting();
  testing_support::LogCapture log;
  EXPECT_FALSE(b.run(false, {b.mural, b.vase}));
  EXPECT_TRUE(log.contains("the quest node 1: its puzzle Riddle was not placed", engine::LogLevel::Error));
  EXPECT_TRUE(log.contains("Couldn't fill empty slots with dummy", engine::LogLevel::Error));
  EXPECT_EQ(RoomDigest::text(*b.room, {}), before);
  EXPECT_EQ(b.segListText(), "Rug");
  EXPECT_EQ(b.room->svgTextures.size(), 1u);
  EXPECT_EQ(b.room->player.progress.maxPoints, 4);
  EXPECT_TRUE(b.room->player.inventory.itemHeapCounts.empty());
}

TEST(CompartmentInstantiation, AHeapCountedTwiceIsBrokenData) {
  InstBench b;
  b.fitting();
  EXPECT_THROW(b.run(false, {b.vase, b.vase}), GeneratorError);
}

}  // namespace
