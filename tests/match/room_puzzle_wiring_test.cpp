// Puzzle wiring at build: the order of the inits of a puzzle with its hint boards, the zoomed copy
// rendered and dropped, the picture pool (stable by grade, consumed, refilled), the picture on the
// missing items, the difficulty triple and the item and hint lookups.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/object/builder.h"
#include "engine/random.h"
#include "engine/render/renderer.h"
#include "match/room.h"
#include "tests/support/log_capture.h"
#include "tests/support/probe_puzzle.h"
#include "tests/support/random_range_recorder.h"
#include "tests/support/random_range_script.h"

using testing_support::ScriptedRandomRange;

namespace {

// A room set up for wiring puzzles without running a whole build. The generation's random state
// starts from 42, which a test must repeat to predict the draws. `gen->itemsIds` points at the
// room's own collection, so ids that a test fills in later are seen without setting the pointer
// again.
struct WiredRoom {
  WiredRoom() {
    engine::GameObject* host = engine::GameObject::create("Room");
    shared = host->addComponent<RoomShared>();
    room = host->addComponent<Room>();
    room->shared = shared;
    room->gen = std::make_unique<Generation>();
    CorvelUtils::Srand::init(room->gen->srand, 42);
    room->gen->itemsIds = &room->roomCollection.itemsIds;
  }
  RoomShared* shared = nullptr;
  Room* room = nullptr;
};

// The name is the only thing that tells these textures apart; the tests compare names through
// nameOf(), where a null texture reads "none".
std::shared_ptr<engine::Texture> picture(const std::string& name) {
  auto texture = std::make_shared<engine::Texture>(8, 8);
  texture->setName(name);
  return texture;
}

// A mesh renderer with materials of these names.
engine::MeshRenderer* withMaterials(engine::GameObject* go, const std::vector<std::string>& names) {
  auto* renderer = go->addComponent<engine::MeshRenderer>();
  engine::MaterialList materials;
  for (const std::string& name : names) {
    auto material = std::make_shared<engine::Material>();
    material->setName(name);
    materials.push_back(material);
  }
  renderer->setMaterials(materials);
  return renderer;
}

std::string nameOf(const std::shared_ptr<engine::Texture>& texture) { return texture ? texture->name() : "none"; }

}  // namespace

TEST(RoomPuzzleWiring, APickupHintInitialisesBoardZoomedCopyThenPuzzleAndKeepsOnlyTheImage) {
  WiredRoom w;
  ProbePuzzle* puzzle = buildProbePuzzle("Puzzle", 2);
  ProbePuzzle* board = buildProbePuzzle("Board", 2);
  SegItem* note = engine::GameObject::create("Note")->addComponent<SegItem>();
  note->id = PID("Note");
  note->hint = board;
  SnapshotZoomItem* display = nullptr;
  engine::buildTree("NoteZoom", [&](engine::GameObject& root) {
    root.transform()->setPosition(engine::Vector3(3, 2, 1));
    display = root.addComponent<SnapshotZoomItem>();
    display->itemId = PID("Note");
    // The zoomed board has as many buttons as the board it shows, two, which is why the three
    // inits below cost the same number of draws.
    ProbePuzzle* zoomBoard = buildProbePuzzle("ZoomBoard", 2, root.transform());
    display->scriptable = zoomBoard;
  });
  w.room->roomCollection.snapshotZoomItems.emplace_back(display);
  // The log is shared by all probe puzzles, so it is emptied after the set-up and just before the
  // call whose order is under test.
  ProbePuzzle::initLog.clear();

  // Starts from the same seed as WiredRoom and replays the expected draws by hand. Nothing may
  // draw from the room's state before this call, or the two would already differ.
  testing_support::RecordingRandomRange reference(42);
  w.room->initScriptableWithHintItem(puzzle, 2, 1, 3, note);

  // The hint board comes first because the zoomed copy is initialised from it, and the puzzle
  // itself comes last.
  EXPECT_EQ(ProbePuzzle::initLog, (std::vector<std::string>{"Board", "ZoomBoard<-Board", "Puzzle"}));
  // Three boards of two buttons each drew from the build's Srand, the discarded copy's included.
  for (int i = 0; i < 3; ++i) {
    reference(0, 1);
    reference(0, 2);
  }
  CorvelUtils::Srand expected = reference.srand();
  // Drawing one more number from both states compares their positions in the sequence: a missing
  // or additional draw during the wiring would make the two values differ.
  EXPECT_EQ(CorvelUtils::Srand::next(w.room->gen->srand), CorvelUtils::Srand::next(expected));
  // Hint and puzzle refer to each other, so either can be reached from the other after the wiring.
  EXPECT_EQ(board->hintFor.get(), puzzle);
  EXPECT_EQ(puzzle->hintedBy.get(), board);
  EXPECT_EQ(puzzle->difficulty, 2);

  const auto& zooms = w.room->player.inventory.itemZooms;
  ASSERT_EQ(zooms.size(), 1u);
  EXPECT_EQ(zooms[0]->itemId, PID("Note"));
  ASSERT_NE(zooms[0]->texture, nullptr);
  EXPECT_EQ(zooms[0]->texture->width(), 1024);
  EXPECT_EQ(zooms[0]->texture->height(), 1024);
  // The copy is gone at once: only its image stays.
  EXPECT_EQ(zooms[0]->scriptable.get(), nullptr);
  // Only the copy's board is dropped. The display in the collection is a template and must keep
  // its board for the next use.
  EXPECT_NE(display->scriptable.get(), nullptr);
}

TEST(RoomPuzzleWiring, AMissingZoomDisplayIsAnErrorNamingTheItemAndTheBoardsStillInit) {
  WiredRoom w;
  ProbePuzzle* puzzle = buildProbePuzzle("Puzzle", 1);
  ProbePuzzle* board = buildProbePuzzle("Board", 1);
  SegItem* note = engine::GameObject::create("Note")->addComponent<SegItem>();
  note->id = PID("Note");
  note->hint = board;
  testing_support::LogCapture log;
  ProbePuzzle::initLog.clear();
  // The collection has no display for the note, so the zoom step is skipped: the log has no
  // ZoomBoard entry and the inventory gets no half-filled record, while the board and the puzzle
  // are still initialised in order.
  w.room->initScriptableWithHintItem(puzzle, 0, 0, 0, note);
  EXPECT_TRUE(log.contains("no zoom display object for 'Note'", engine::LogLevel::Error));
  EXPECT_EQ(ProbePuzzle::initLog, (std::vector<std::string>{"Board", "Puzzle"}));
  EXPECT_TRUE(w.room->player.inventory.itemZooms.empty());
}

TEST(RoomPuzzleWiring, ThePicturePoolIsStableByGradeConsumedAndRefilled) {
  WiredRoom w;
  ScriptableGraphics& graphics = w.shared->scriptableGraphics;
  // The two lists run in parallel: entry i of `difficulties` grades picture i and holds its
  // bordered variant, here named with a "#". Two equal grades, a and c, are there to show that
  // sorting keeps their original order.
  for (auto [name, grade] : {std::pair{"a", 0.5f}, {"b", 0.2f}, {"c", 0.5f}}) {
    graphics.svgTextures.push_back(picture(name));
    graphics.difficulties.push_back(ScriptableGraphicDifficulty{grade, false, picture(std::string(name) + "#")});
  }
  ProbePuzzle* probe = buildProbePuzzle("Picture", 1);
  probe->needsTexture = true;

  // Difficulty 0 of the range 0..2 wants a bordered picture from the whole pool: b#, a#, c#.
  ScriptedRandomRange draws;
  // The info is made afresh for each call, with draws bound to the script, so an unexpected range
  // or an additional draw shows up at the call that made it.
  auto init = [&] {
    ScriptableInitInfo info;
    info.randomRange = draws.binding();
    info.maxDifficulty = 2;
    w.room->initScriptable(probe, 0, info);
    return nameOf(probe->selectedTexture);
  };
  // Two draws per init: first the index among the three pictures, then the probe's single button.
  // Index 2 of b#, a#, c# is c#, and c leaves the pool.
  draws.expect(0, 3, 2).expect(0, 1, 0);
  EXPECT_EQ(init(), "c#");
  EXPECT_EQ(w.room->svgTextures.size(), 2u);
  // The pool is now b, a, so the range shrinks to 2 and index 0 gives b#. The order from the
  // grading survives the removal.
  draws.expect(0, 2, 0).expect(0, 1, 0);
  EXPECT_EQ(init(), "b#");
  draws.expect(0, 1, 0);  // one picture left: no draw for it
  EXPECT_EQ(init(), "a#");
  EXPECT_TRUE(w.room->svgTextures.empty());
  // The empty pool is filled again only when the next picture is needed. It is graded anew, so
  // index 1 is a# once more, and two pictures remain for the check at the end.
  draws.expect(0, 3, 1).expect(0, 1, 0);  // refilled from the whole set
  EXPECT_EQ(init(), "a#");

  // A puzzle without a picture leaves the pool alone.
  ProbePuzzle* plain = buildProbePuzzle("Plain", 1);
  draws.expect(0, 1, 0);
  ScriptableInitInfo info;
  info.randomRange = draws.binding();
  w.room->initScriptable(plain, 0, info);
  EXPECT_EQ(w.room->svgTextures.size(), 2u);
  EXPECT_EQ(nameOf(plain->selectedTexture), "none");
}

TEST(RoomPuzzleWiring, MissingItemsAndTheirIconsShowThePuzzlesPicture) {
  WiredRoom w;
  w.shared->scriptableGraphics.svgTextures = {picture("p")};
  w.shared->scriptableGraphics.difficulties = {ScriptableGraphicDifficulty{0.0f, false, picture("p#")}};
  // LensA and LensB are the parts of Lens. The puzzle misses only LensA, but the picture is also
  // meant for the assembled item's icon, which is why Lens turns up in the log below.
  w.room->roomCollection.itemsIds.puzzle = {ItemHeap{PID("Lens"), {PID("LensA"), PID("LensB")}}};

  Segment* holder = engine::GameObject::create("Holder")->addComponent<Segment>();
  engine::GameObject* partObject = engine::GameObject::create("LensA");
  SegItem* part = partObject->addComponent<SegItem>();
  part->id = PID("LensA");
  // Three materials show which one takes the picture: the outline in front is passed over, Glass
  // gets it and Frame stays bare. On the icon, with a single material, that one gets it.
  engine::MeshRenderer* partRenderer = withMaterials(partObject, {"MasterShdOutline", "Glass", "Frame"});
  holder->pickupItem = part;
  w.room->segList.emplace_back(holder);
  engine::GameObject* partIcon = engine::GameObject::create("LensAIcon");
  engine::MeshRenderer* partIconRenderer = withMaterials(partIcon, {"Icon"});
  SnapshotItem* snapshot = engine::GameObject::create("LensASnapshot")->addComponent<SnapshotItem>();
  snapshot->itemId = PID("LensA");
  snapshot->itemGO = partIcon;
  w.room->roomCollection.snapshotItems.emplace_back(snapshot);

  ProbePuzzle* probe = buildProbePuzzle("Microscope", 1);
  probe->needsTexture = true;
  probe->missingItems.emplace_back(part);
  testing_support::LogCapture log;
  w.room->initScriptable(probe, 0, 0, 0, nullptr);

  EXPECT_EQ(nameOf(probe->selectedTexture), "p#");
  EXPECT_EQ(partRenderer->materials()[0]->mainTexture(), nullptr);
  EXPECT_EQ(nameOf(partRenderer->materials()[1]->mainTexture()), "p#");
  EXPECT_EQ(partRenderer->materials()[2]->mainTexture(), nullptr);
  EXPECT_EQ(nameOf(partIconRenderer->materials()[0]->mainTexture()), "p#");
  // The assembled lens has no icon in this collection: an error naming it, no crash.
  EXPECT_TRUE(log.contains("no snapshot item for 'Lens'", engine::LogLevel::Error));
}

TEST(RoomPuzzleWiring, DifficultiesClampIntoTheNarrowedRange) {
  WiredRoom w;
  auto stats = std::make_shared<PuzzleStats>();
  stats->puzzlesDifficultyRanges = {{"Wide", 1, 5}, {"Flat", 0, 0}};
  w.shared->puzzleStats = stats;
  // `roomParams` is static, so this applies to rooms in general and not just to `w.room`. It is
  // the difficulty used when a caller asks for -1.
  Room::roomParams.difficulty = 4;
  ProbePuzzle* probe = buildProbePuzzle("Probe", 0);
  // The probe's own limits narrow the range from the statistics: the higher minimum and the lower
  // maximum win. Wide, 1 to 5, becomes 2 to 3; Flat, 0 to 0, becomes a minimum of 2 above a
  // maximum of 0.
  probe->requiredDifficulyMin = 2;
  probe->requiredDifficulyMax = 3;
  struct Case {
    const char* id;
    int asked;
    PuzzleDifficulties expected;
  };
  // The expected triple is difficulty, minimum, maximum. The minimum is tested first and ends the
  // clamping, which matters when the range is inverted: for Flat, 1 is below 2 and gives 2, while
  // 2 is not below 2 but above 0 and gives 0. An id without statistics behaves like a range of 0
  // to 0.
  const Case cases[] = {
      {"Wide", 1, {2, 2, 3}}, {"Wide", 3, {3, 2, 3}}, {"Wide", 9, {3, 2, 3}},
      {"Wide", -1, {3, 2, 3}},  // the match's difficulty 4, clamped
      {"Flat", 2, {0, 2, 0}},   // min above max: not below min, so above max gives max
      {"Flat", 1, {2, 2, 0}},   // below min gives min
      {"Unknown", 5, {0, 2, 0}},
  };
  for (const Case& c : cases) {
    probe->id = PID(c.id);
    EXPECT_EQ(w.room->getPuzzleDifficulties(*probe, c.asked), c.expected) << c.id << " " << c.asked;
  }
  EXPECT_EQ(w.room->getPuzzleDiffRange(PID("Unknown")).max, 0);
  probe->requiredDifficulyMin = 0;
  probe->requiredDifficulyMax = 10;
  probe->id = PID("Flat");
  // With the probe's limits wide open the range of Flat is no longer inverted, and a request for 3
  // ends at the maximum, 0.
  EXPECT_EQ(w.room->getPuzzleDifficulties(*probe, 3), (PuzzleDifficulties{0, 0, 0}));
}

TEST(RoomPuzzleWiring, PutItemsHintsAndTheDoorKeyHeap) {
  WiredRoom w;
  ItemsIds& ids = w.room->roomCollection.itemsIds;
  ids.puzzle = {ItemHeap{PID("Safe"), {PID("Gear1"), PID("Gear2")}}};
  ids.put = {ItemHeap{PID("Key"), {PID("KeyA"), PID("KeyB")}}, ItemHeap{PID("Coin"), {PID("Coin")}}};
  // Addresses are compared because the lookup returns a reference into the collection, not a copy.
  // An id without a heap yields an empty list instead of failing.
  EXPECT_EQ(&w.room->getScriptablePutItemIds(PID("Safe")), &ids.puzzle[0].partsIds);
  EXPECT_TRUE(w.room->getScriptablePutItemIds(PID("Clock")).empty());

  ProbePuzzle* safeBoard = buildProbePuzzle("SafeBoard", 0);
  safeBoard->id = PID("Safe");
  ProbePuzzle* leverBoard = buildProbePuzzle("LeverBoard", 0);
  leverBoard->id = PID("Safe");
  // Both boards carry the id Safe, so both match. The interaction hint is filled in first here,
  // yet the puzzle hint must come first in the result: the order is by kind of hint.
  ids.interactionHint = {ScriptableHint{leverBoard, {}}};
  ids.puzzleHint = {ScriptableHint{safeBoard, {}}};
  const std::vector<ScriptableHint> hints = w.room->getScriptableHintsFor(PID("Safe"));
  ASSERT_EQ(hints.size(), 2u);
  EXPECT_EQ(hints[0].scriptable.get(), safeBoard);
  EXPECT_EQ(hints[1].scriptable.get(), leverBoard);

  // The door holds no put item; its first slot leads on to a coin box, its second to the key.
  auto segment = [](const std::string& name, const char* putId) {
    Segment* seg = engine::GameObject::create(name)->addComponent<Segment>();
    if (putId) {
      SegItem* put = engine::GameObject::create(name + "Put")->addComponent<SegItem>();
      put->id = PID(putId);
      seg->putItem = put;
    }
    return seg;
  };
  auto slotWith = [](Segment* owner, Segment* assigned) {
    SegSlot* slot = engine::GameObject::create("Slot")->addComponent<SegSlot>();
    slot->assignedSeg = assigned;
    owner->slots.emplace_back(slot);
  };
  Segment* door = segment("Door", nullptr);
  Segment* shelf = segment("Shelf", nullptr);
  // An empty slot ahead of the others: the search has to step over a slot with no assigned
  // segment.
  slotWith(door, nullptr);
  slotWith(door, shelf);
  slotWith(door, segment("KeyHole", "KeyB"));
  slotWith(shelf, segment("CoinSlot", "Coin"));
  w.room->doorSeg = door;
  const ItemHeap* heap = w.room->getDoorSegHeap();
  ASSERT_NE(heap, nullptr);
  // The search goes down into a slot's segment before it tries the next slot. Shelf comes before
  // KeyHole, so the coin inside the shelf is found ahead of the key, although KeyB sits one level
  // nearer the door.
  EXPECT_EQ(heap->id, PID("Coin"));
  Segment* plain = segment("Plain", nullptr);
  slotWith(plain, segment("Lost", "Marble"));
  w.room->doorSeg = plain;
  testing_support::LogCapture log;
  // Marble is a put item but belongs to no heap. The result is null, so callers must check it, and
  // the error lists the items that were found without a heap.
  EXPECT_EQ(w.room->getDoorSegHeap(), nullptr);
  EXPECT_TRUE(log.contains("no put item of a known heap (put items of no heap: 'Marble')", engine::LogLevel::Error));
}

TEST(RoomPuzzleWiring, ANewCopyGetsItsSolveTargetHidesItsPutItemAndListsAutoplayAnimations) {
  WiredRoom w;
  ProbePuzzle* probe = buildProbePuzzle("Probe", 1);
  Segment* seg = probe->seg.get();
  // An entry is put in beforehand so that the empty list afterwards shows the call clearing it;
  // the put item likewise starts out active and must end up hidden.
  probe->missingItems.emplace_back(probe->gameObject()->addComponent<SegItem>());
  SegItem* put = engine::GameObject::create("Put", probe->transform())->addComponent<SegItem>();
  seg->putItem = put;
  w.room->initSegShared(seg);
  EXPECT_TRUE(probe->missingItems.empty());
  EXPECT_FALSE(put->gameObject()->activeSelf());
  std::vector<TTAction> actions;
  for (TouchTarget* tt : probe->gameObject()->getComponents<TouchTarget>()) actions.push_back(tt->action);
  // Comparing the whole list also rules out a second target on the same object, which a check for
  // mere presence would miss.
  EXPECT_EQ(actions, std::vector<TTAction>{TTAction::DEBUG_ScriptableSolve});
}

TEST(RoomPuzzleWiring, StatisticsIdsTheCollectionLacksAreLogged) {
  WiredRoom w;
  auto stats = std::make_shared<PuzzleStats>();
  // TileSwap appears in both statistics lists and is known to the collection, whereas Ghost and
  // Phantom are each in one list only. That shows both lists are walked, each with its own
  // message, and that a known id stays silent.
  stats->probabilities = {PuzzleProbabilities{{{"TileSwap", 1, 50.0f}, {"Ghost", 1, 50.0f}}}};
  stats->times = {PuzzleTime{"TileSwap", 1, 30.0f}, PuzzleTime{"Phantom", 2, 10.0f}};
  w.shared->puzzleStats = stats;
  w.room->roomCollection.puzzlesIds.all = {PID("TileSwap")};
  testing_support::LogCapture log;
  w.room->validatePuzzleStatsIds();
  EXPECT_TRUE(log.contains("PuzzleStats probabilities contains invalid puzzle id 'Ghost'!"));
  EXPECT_TRUE(log.contains("PuzzleStats times contains invalid puzzle id 'Phantom'!"));
  EXPECT_FALSE(log.contains("'TileSwap'"));
}

TEST(RoomPuzzleWiring, WithoutABuildPuzzlesDrawFromTheEnginesRandom) {
  WiredRoom w;
  // Without a generation there is no seeded build state to draw from, as for a puzzle started
  // outside a build, and the init has to fall back on the engine's generator.
  w.room->gen.reset();
  ProbePuzzle* probe = buildProbePuzzle("Penalty", 4);
  // Seeded after the probe is built and directly before the init, so that the board's draws are
  // the first ones after the seed. The same seed is set again below for the board generated by
  // hand; equal orders mean the same draws were made.
  engine::Random::initState(77);
  w.room->initScriptable(probe, 0, 0, 0, nullptr);
  const std::vector<int> order = probe->board.order;
  engine::Random::initState(77);
  ProbeBoard expected;
  expected.levelGenerator([](int min, int max) { return engine::Random::range(min, max); }, 4);
  EXPECT_EQ(order, expected.order);
}
