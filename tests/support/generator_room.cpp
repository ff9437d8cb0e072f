/*
 * Builds a complete small room theme in memory for the generator's tests. The constructor sets up
 * the room and its one room size, makes the templates as children of one object, collects them in
 * child order, and then fills the id lists, statistics and room parameters that refer to them.
 * Creation order matters, because the GeneratorTemplate enum names the templates by it. Pieces are
 * tied together by id strings as well as pointers, so an id changed at a template must also change
 * in the lists near the end.
 */
#include "tests/support/generator_room.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/object/builder.h"
#include "tests/support/fixture_room.h"

using engine::GameObject;
using engine::Vector3;

namespace testing_support {

namespace {

// Wires the probe to its segment by hand, since buildProbePuzzle creates the component itself and
// fixturePiece would add another. It leaves seg->scriptable alone: a caller sets that for a real
// puzzle and leaves it unset for a hint board.
ProbePuzzle* generatorProbe(Segment* seg, const std::string& name, const PID& id) {
  ProbePuzzle* probe = buildProbePuzzle(name, 2, seg->transform());
  probe->id = id;
  probe->seg = seg;
  probe->counters = kEnabled;
  seg->pieces.emplace_back(probe);
  return probe;
}

// The slot's segParent is the size root, not the slot's own object, and x goes into segLocalPos;
// the slot object itself is not moved here.
RoomSlot* generatorRoomSlot(const std::string& name, GameObject* size, float x, int horizontalPos) {
  auto* slot = GameObject::create(name, size->transform())->addComponent<RoomSlot>();
  slot->segParent = size;
  slot->segLocalPos = Vector3(x, 0, 0);
  slot->horizontalPos = horizontalPos;
  return slot;
}

// Every template in a segment group of its own, named by its object, and its pname and its
// items' the same; the group's action by what the template holds.
void groupEach(RoomCollection& c) {
  // Items and scriptables must already be on the templates, because the pnames and the group's
  // action are read from them. A put item and a pickup with the same id get the same pname, as
  // with "Key" on the door and in KeyBox.
  for (const engine::Ref<Segment>& seg : c.segs) {
    const std::string name = seg->gameObject()->name();
    seg->pname = PName{name};
    if (seg->pickupItem) seg->pickupItem->pname = PName{seg->pickupItem->id.value()};
    if (seg->putItem) seg->putItem->pname = PName{seg->putItem->id.value()};
    auto group = engine::SharedRecord<SegGroup>::make(name);
    group->segId = seg->id.value();
    // The first match wins: a pickup item outranks a put item, which outranks a puzzle. A hint
    // board is not its segment's scriptable, so it does not make the group a Puzzle one.
    group->action = seg->pickupItem  ? SegGroupAction::Pickup
                    : seg->putItem   ? SegGroupAction::Put
                    : seg->scriptable ? SegGroupAction::Puzzle
                                      : SegGroupAction::Fill;
    group->segs.emplace_back(seg);
    seg->segGroup = group;
    c.segGroups.push_back(group);
  }
}

RoomData generatorRoomSize() {
  GameObject* root = GameObject::create("Size0");
  RoomData data;
  data.rootTransform = root;
  data.doorSlot = generatorRoomSlot("Door#roomslotdoor", root, 0.0f, 0);
  int position = 1;
  // The first entry spells out std::pair because the list's element type is deduced from it; the
  // bare braces after it convert to that type.
  for (auto [name, x] : {std::pair{"Left", -2.0f}, {"Middle", 1.0f}, {"Right", 2.0f}, {"Far", 3.0f}}) {
    data.roomSlots.emplace_back(generatorRoomSlot(name, root, x, position++));
  }
  // Starts at 4 because the four named slots hold indices 0 to 3, so each number matches its index
  // in roomSlots. The door has position 0, so Slot4 gets x 4 and horizontalPos 5, and the last
  // one, Slot19, gets horizontalPos 20.
  for (int i = 4; i < kGeneratorRoomSlots; ++i) {
    data.roomSlots.emplace_back(generatorRoomSlot("Slot" + std::to_string(i), root, static_cast<float>(i), position++));
  }
  data.startCam = GameObject::create("StartCam", root->transform());
  data.startCam->transform()->setPosition(Vector3(0, 1, -5));
  data.leftCam = GameObject::create("LeftCam", root->transform());
  data.rightCam = GameObject::create("RightCam", root->transform());
  data.exitCam = GameObject::create("ExitCam", root->transform());
  return data;
}

// Entry d - 1 of each table for room difficulties 1 to 8: 2, 5 and 8 filled, the others empty.
std::shared_ptr<PuzzleStats> generatorStats() {
  auto stats = std::make_shared<PuzzleStats>();
  stats->setName("GeneratorStats");
  stats->probabilities.resize(8);
  stats->interactionProbabilities.resize(8);
  stats->allocations.resize(8);
  // The weights of each filled difficulty add up to 100, here 40 + 30 + 30. A puzzle may appear at
  // two difficulties, as Safe does for room difficulty 8 with 25 at 7 and 15 at 8.
  stats->probabilities[1].list = {{"Lock", 1, 40.0f}, {"Dial", 2, 30.0f}, {"Code", 1, 30.0f}};
  stats->probabilities[4].list = {{"Lock", 3, 20.0f}, {"Dial", 4, 25.0f}, {"Safe", 4, 30.0f}, {"Code", 5, 25.0f}};
  stats->probabilities[7].list = {
      {"Lock", 4, 15.0f}, {"Dial", 6, 20.0f}, {"Safe", 7, 25.0f}, {"Safe", 8, 15.0f}, {"Code", 8, 25.0f}};
  stats->interactionProbabilities[1].list = {{"Lever", 0.25f}};
  stats->interactionProbabilities[4].list = {{"Lever", 0.5f}};
  stats->interactionProbabilities[7].list = {{"Lever", 0.75f}};
  // Each puzzle difficulty weighted above has an entry here. For room difficulty 5, Code 5 has
  // weight 25 but an allotment of 0, so a weight alone does not imply a place.
  stats->allocations[1].list = {{1, 3}, {2, 2}};
  stats->allocations[4].list = {{3, 1}, {4, 2}, {5, 0}};  // difficulty 5 is allotted nothing
  stats->allocations[7].list = {{4, 1}, {6, 2}, {7, 2}, {8, 3}};
  // The weighted difficulties stay inside these ranges, with Lock 4, Dial 6 and Safe 8 at the
  // upper ends. Each weighted pair also needs an entry in times below.
  stats->puzzlesDifficultyRanges = {{"Lock", 1, 4}, {"Dial", 2, 6}, {"Safe", 4, 8}, {"Code", 1, 8}};
  // Safe 7's first entry is negative; Lock 4's entry comes last.
  stats->times = {{"Lock", 1, 40.0f},  {"Lock", 3, 60.0f},   {"Dial", 2, 50.0f},   {"Dial", 4, 80.0f},
                  {"Dial", 6, 100.0f}, {"Safe", 4, 90.0f},   {"Safe", 7, -1.0f},   {"Safe", 7, 130.0f},
                  {"Safe", 8, 150.0f}, {"Code", 1, 45.0f},   {"Code", 5, 85.0f},   {"Code", 8, 140.0f},
                  {"Lever", 0, 30.0f},  {"Lock", 4, 70.0f}};
  // All eight entries are pushed first so that the indexed writes below replace existing ones.
  // Index 1 is difficulty 2; the entries left alone keep their difficulty with zero budgets.
  for (int d = 1; d <= 8; ++d) stats->genParams.push_back(RoomGenParams{d, 0.0f, 0.0f, 0.0f});
  stats->genParams[1] = {2, 300.0f, 200.0f, 120.0f};
  stats->genParams[4] = {5, 500.0f, 350.0f, 250.0f};
  stats->genParams[7] = {8, 800.0f, 600.0f, 400.0f};
  stats->emptySlotTime = 12.0f;
  stats->itemPickupTime = 10.0f;
  stats->powerupPickupTime = 8.0f;
  return stats;
}

}  // namespace

GeneratorRoom::GeneratorRoom() {
  GameObject* host = GameObject::create("Room");
  shared = host->addComponent<RoomShared>();
  room = host->addComponent<Room>();
  room->shared = shared;
  RoomCollection& c = room->roomCollection;
  c.theme = "GeneratorRoom";
  c.rooms.push_back(generatorRoomSize());

  // From here to the collecting loop, each segment made under this object takes the next template
  // index. A template inserted, removed or moved needs the same change in GeneratorTemplate.
  GameObject* t = GameObject::create("Templates");
  Segment* door = fixtureSegment("Door", t);
  door->isDoor = true;
  fixtureItem(door, PID("Key"), ItemType::Put);
  fixtureSlot(door, "DoorSlot", PID("DoorHook"));

  Segment* desk = fixtureSegment("Desk", t);
  fixtureSlot(desk, "Drawer1", PID("Drawer"));
  fixtureSlot(desk, "Top", PID("Small"));
  fixtureSlot(desk, "Side", PID("Small"));
  // TableDrawer is the one template with this id, so it is the sole match for this slot, and its
  // own Inside slot then takes a Small segment.
  fixtureSlot(desk, "Drawer2", PID("TableDrawer2"));
  Segment* shelf = fixtureSegment("Shelf", t);
  for (int i = 0; i < 4; ++i) fixtureSlot(shelf, "Place" + std::to_string(i), PID("Small"));
  // Cupboards: a top, and a lid (or a drawer in the hatch) that opens the two inner places, where
  // trays and boxes stand.
  for (int i = 0; i < kGenCupboards; ++i) {
    Segment* cupboard = fixtureSegment("Cupboard" + std::to_string(i), t);
    SegSlot* lid = fixtureSlot(cupboard, "Lid", PID("Small"));
    fixtureSlot(cupboard, "Top", PID("Small"));
    SegSlot* hatch = fixtureSlot(cupboard, "Hatch", PID("Drawer"));
    // Each inner slot is listed under two openers, the lid and the hatch, unlike the Inside slot
    // of a box, which has just its latch.
    for (const char* name : {"In1", "In2"}) {
      SegSlot* inner = fixtureSlot(cupboard, name, PID("Boxed"));
      lid->enableSlots.emplace_back(inner);
      hatch->enableSlots.emplace_back(inner);
    }
  }

  Segment* drawer = fixtureSegment("Drawer", t, PID("Drawer"));
  drawer->scriptable = generatorProbe(drawer, "LockBoard", PID("Lock"));

  auto small = [&](const std::string& name) { return fixtureSegment(name, t, PID("Small")); };
  fixtureItem(small("KeyBox"), PID("Key"), ItemType::Pickup);
  fixtureItem(small("LanternStand"), PID("LanternBase"), ItemType::Put);
  fixtureItem(small("LanternBaseBox"), PID("LanternBase"), ItemType::Pickup);
  fixtureItem(small("LanternGlassBox"), PID("LanternGlass"), ItemType::Pickup);
  fixtureItem(small("BookShelf"), PID("Book"), ItemType::Put);
  fixtureItem(small("BookBox"), PID("Book"), ItemType::Pickup);

  Segment* safe = small("Safe");
  safe->scriptable = generatorProbe(safe, "SafeBoard", PID("Safe"));
  // The gem ids must match the parts of the Safe heap in itemsIds.puzzle, which is what links
  // these pickups to the puzzle.
  fixtureItem(small("GemABox"), PID("GemA"), ItemType::Pickup);
  fixtureItem(small("GemBBox"), PID("GemB"), ItemType::Pickup);
  Segment* dial = small("Dial");
  dial->scriptable = generatorProbe(dial, "DialBoard", PID("Dial"));

  Segment* codeSafe = small("CodeSafe");
  codeSafe->scriptable = generatorProbe(codeSafe, "CodePuzzle", PID("Code"));
  Segment* noteSeg = small("NoteSeg");
  SegItem* note = fixtureItem(noteSeg, PID("Note"), ItemType::StaticHint);
  // This board shares the id "Code" with the puzzle in CodeSafe but is not made the segment's
  // scriptable. The note's hint pointer, the puzzleHint list and the common pname set below
  // connect the two; the plan and the lever follow the same pattern.
  ProbePuzzle* codeBoard = generatorProbe(noteSeg, "CodeBoard", PID("Code"));
  note->hint = codeBoard;

  Segment* leverBox = small("LeverBox");
  leverBox->scriptable = generatorProbe(leverBox, "LeverPuzzle", PID("Lever"));
  Segment* planSeg = small("PlanSeg");
  SegItem* plan = fixtureItem(planSeg, PID("Plan"), ItemType::PickupHint);
  ProbePuzzle* planBoard = generatorProbe(planSeg, "PlanBoard", PID("Lever"));
  plan->hint = planBoard;

  // The set's order decides the indices from kGenDreamBox to kGenQuestBox. An id added to the set
  // would shift the templates that follow.
  for (const PID& id : Room::precomputePowerupSet()) {
    fixtureItem(small(id.value() + "Box"), id, ItemType::PickupPowerup);
  }

  // What fills the slots no content takes, and boxes whose latch (or hasp) opens what lies inside,
  // where a nested node's content goes.
  fixtureSegment("Wreath", t, PID("DoorHook"));
  small("Vase")->allowRepeat = true;
  fixtureSegment("EmptyDrawer", t, PID("Drawer"))->allowRepeat = true;
  Segment* tableDrawer = fixtureSegment("TableDrawer", t, PID("TableDrawer2"));
  tableDrawer->allowRepeat = true;
  fixtureSlot(tableDrawer, "Inside", PID("Small"));
  fixtureSlot(fixtureSegment("Tray", t, PID("Boxed")), "Inside", PID("Small"));
  // Pairs a box name with the id its latch accepts. The crate goes last because kGenCrate is
  // kGenBox + kGenBoxes.
  std::vector<std::pair<std::string, const char*>> boxes;
  for (int i = 0; i < kGenBoxes; ++i) boxes.emplace_back("Box" + std::to_string(i), "Small");
  boxes.emplace_back("Crate", "Drawer");
  for (const auto& [name, lock] : boxes) {
    Segment* box = fixtureSegment(name, t, PID("Boxed"));
    SegSlot* inside = fixtureSlot(box, "Inside", PID("Small"));
    fixtureSlot(box, "Latch", PID(lock))->enableSlots.emplace_back(inside);
  }

  // Reads just the direct children of Templates, in creation order, so child i becomes template
  // index i.
  for (int i = 0; i < t->transform()->childCount(); ++i) {
    c.segs.emplace_back(t->transform()->getChild(i)->gameObject()->getComponent<Segment>());
  }
  groupEach(c);
  // The room segments are the leading templates: door, desk, shelf and 18 cupboards, 3 + 18 = 21.
  // This count is right only while they stay ahead of the others.
  c.roomSegCount = kGenCupboard + kGenCupboards;
  for (int i = 0; i < c.roomSegCount; ++i) {
    Segment* roomSeg = c.segs[static_cast<std::size_t>(i)].get();
    roomSeg->category = PCategory{roomSeg->gameObject()->name()};
    for (int i = 0; i < 2; ++i) {
      // Two poofs on each of the 21 room segments make 42 for the quest "Owl". Each is also
      // entered in questItems, which is separate from whatever fixturePoof sets up.
      SegPoof* owl = fixturePoof(roomSeg, "Owl" + std::to_string(i), 0, -1);
      owl->questID = PID("Owl");
      roomSeg->questItems.emplace_back(owl);
    }
  }
  // Lever is marked as a puzzle here too, although its id is listed under interactionsIds. The
  // hint boards are left out.
  for (SegScriptable* puzzle : {drawer->scriptable.get(), safe->scriptable.get(), dial->scriptable.get(),
                              codeSafe->scriptable.get(), leverBox->scriptable.get()}) {
    puzzle->isPuzzle = true;
    puzzle->requiredDifficulyMax = 8;  // every room difficulty
  }
  // A puzzle and its hint board go by the puzzle's name.
  codeSafe->scriptable->pname = codeBoard->pname = PName{"Code"};
  leverBox->scriptable->pname = planBoard->pname = PName{"Lever"};
  c.puzzlesIds.all = {PID("Lock"), PID("Dial"), PID("Safe"), PID("Code")};
  // The req lists split puzzlesIds.all without overlap, so a puzzle added to `all` also belongs in
  // one of them.
  c.puzzlesIds.reqNothing = {PID("Lock"), PID("Dial")};
  c.puzzlesIds.reqItems = {PID("Safe")};
  c.puzzlesIds.reqHint = {PID("Code")};
  c.interactionsIds.all = {PID("Lever")};
  c.interactionsIds.reqHint = {PID("Lever")};
  c.itemsIds.powerups = Room::precomputePowerupSet();
  // A put heap goes by its put place's item, which is its first part, picked up under that id.
  c.itemsIds.put = {ItemHeap{PID("Key"), {PID("Key")}}, ItemHeap{PID("LanternBase"), {PID("LanternBase")}},
                    ItemHeap{PID("Book"), {PID("Book")}}};
  c.itemsIds.puzzle = {ItemHeap{PID("Safe"), {PID("GemA"), PID("GemB")}}};
  // The interaction's hint is listed with the puzzles' (the path tables know only those hint parts).
  c.itemsIds.puzzleHint = {ScriptableHint{codeBoard, {note}}, ScriptableHint{planBoard, {plan}}};
  // The two lists run in parallel: Dial at index 1 has the category at index 1, "Lock". An id
  // added to one needs an entry at the same place in the other.
  c.puzzleCategoryMap.puzzles = {PID("Lock"), PID("Dial"), PID("Safe"), PID("Code"), PID("Lever")};
  c.puzzleCategoryMap.categories = {PCategory{"Lock"}, PCategory{"Lock"}, PCategory{"Safe"}, PCategory{"Code"},
                                    PCategory{"Lever"}};

  // Assigned inside the callback, so it can be stored only after buildTree has run it. Its board
  // is built directly, not with generatorProbe, because it belongs to no segment. The itemId ties
  // the display to the "Plan" pickup.
  SnapshotZoomItem* display = nullptr;
  engine::buildTree("PlanZoom", [&](GameObject& r) {
    display = r.addComponent<SnapshotZoomItem>();
    display->itemId = PID("Plan");
    display->scriptable = buildProbePuzzle("PlanZoomBoard", 2, r.transform());
  });
  c.snapshotZoomItems.emplace_back(display);

  stats = generatorStats();
  // The fixture and the scene hold the same statistics, so a test that edits `stats` changes what
  // the room sees.
  shared->puzzleStats = stats;

  // These parameters are static, so they are reset to defaults first to drop whatever an earlier
  // test left. Building a second GeneratorRoom therefore also changes them for the first.
  Room::roomParams = RoomParams();
  Room::roomParams.seed = 1;
  Room::roomParams.difficulty = 2;
  // Cleared last, once the probes exist, so that a test's log starts empty.
  ProbePuzzle::initLog.clear();
}

}  // namespace testing_support
