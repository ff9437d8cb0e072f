// The room build: a tree and a seed turned into the room, the seeded draws in their order, the
// powerup swap, the puzzles' inits and heap counts, the door key, the hidden poofs, the clean-up,
// and the trees and hand-overs it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/object/builder.h"
#include "engine/resources.h"
#include "engine/scene/scene.h"
#include "framework/touch/touch_target.h"
#include "match/room.h"
#include "puzzles/picture/tile_rot.h"
#include "puzzles/picture/tile_slide.h"
#include "puzzles/picture/tile_swap.h"
#include "puzzles/grid/color_conn.h"
#include "servers/match/room_library.h"
#include "tests/support/fixture_room.h"
#include "tests/support/log_capture.h"
#include "tests/support/probe_puzzle.h"
#include "tests/support/random_range_recorder.h"
#include "tests/support/random_range_script.h"

using engine::GameObject;
using engine::Vector3;
using testing_support::Draw;
using testing_support::LogCapture;
using testing_support::ScriptedRandomRange;
using namespace testing_support;

namespace {

// The fixture room, with every draw of its build recorded.
struct BuildFixture : testing_support::FixtureRoom {
  BuildFixture() {
    room->drawObserver = [this](int min, int max, int result) { draws.push_back(Draw{min, max, result}); };
  }
  std::vector<Draw> draws;
};

// Unloads everything the last case made.
void freshScene() {
  const std::filesystem::path root = engine::dataRoot();
  engine::setDataRoot(QUORVIA_FIXTURES "/ui");
  engine::SceneManager::loadScene("Empty");
  engine::setDataRoot(root);
}

std::string textOf(const LogCapture& log) {
  std::string text;
  for (const LogCapture::Entry& entry : log.entries()) text += entry.message + "\n";
  return text;
}

std::vector<std::string> names(const std::vector<engine::Ref<Segment>>& list) {
  std::vector<std::string> out;
  for (const auto& seg : list) out.push_back(seg ? seg->gameObject()->name() : "null");
  return out;
}

}  // namespace

TEST(RoomBuild, TheFixtureRoomIsPlacedWiredAndCleanedUp) {
  BuildFixture f;
  LogCapture log;
  ASSERT_TRUE(f.room->genRoom());
  Room& room = *f.room;

  EXPECT_EQ(room.segList.size(), 22u);
  EXPECT_EQ(room.doorSeg.get(), f.placed("Door"));
  EXPECT_EQ(room.player.progress.maxPoints, 40);
  EXPECT_EQ(Room::roomParams.hash, Room::calculateRoomHash(f.tree));
  // Only the first of pickup, put item and puzzle counts; the puzzles in placement order, each
  // with its boards first and the pickup hint's zoomed copy between.
  EXPECT_EQ(ProbePuzzle::initLog,
            (std::vector<std::string>{"LockBoard", "SafeBoard", "CodeBoard", "CodePuzzle", "MapBoard",
                                      "MapZoomBoard<-MapBoard", "MapPuzzle", "PictureABoard", "PictureBBoard"}));
  Segment* safe = f.placed("Safe");
  ASSERT_NE(safe, nullptr);
  ASSERT_EQ(safe->scriptable->missingItems.size(), 2u);
  EXPECT_EQ(safe->scriptable->missingItems[0]->id, PID("Gem2"));  // placement order: the door's first
  EXPECT_EQ(safe->scriptable->missingItems[1]->id, PID("Gem1"));
  EXPECT_EQ(safe->scriptable->difficulty, 3);
  // Puzzle heaps in puzzle order, then the put heaps.
  const auto& counts = room.player.inventory.itemHeapCounts;
  ASSERT_EQ(counts.size(), 2u);
  EXPECT_EQ(counts.begin()->first, "Safe");
  EXPECT_EQ(counts.at("Safe"), 2);
  EXPECT_EQ(counts.at("DoorKey"), 2);
  EXPECT_EQ(room.itemKeyID, PID("DoorKey"));
  EXPECT_EQ(room.player.inventory.itemZooms.size(), 1u);

  // The desk's first slot enables its second: what stands there, and below, is behind an enabler.
  EXPECT_FALSE(f.placed("Drawer")->behindEnabler);
  EXPECT_TRUE(f.placed("DreamBox")->behindEnabler);
  EXPECT_FALSE(f.placed("KeyBoxB")->behindEnabler);
  // The third slot waits for a show.
  EXPECT_FALSE(f.placed("EarthquakeBox")->gameObject()->activeSelf());
  // Owned powerups stay visible, others are hidden; Squid is no powerup of set 1.
  EXPECT_TRUE(f.placed("DreamBox")->pickupItem->gameObject()->activeSelf());
  EXPECT_FALSE(f.placed("EarthquakeBox")->pickupItem->gameObject()->activeSelf());
  EXPECT_TRUE(f.placed("ShieldBox")->pickupItem->gameObject()->activeSelf());
  EXPECT_TRUE(f.placed("SquidBox")->pickupItem->gameObject()->activeSelf());

  // One list per quest id; the desk's quest poof joined the second.
  ASSERT_EQ(room.questPoofs.size(), 2u);
  EXPECT_TRUE(room.questPoofs[0].empty());
  ASSERT_EQ(room.questPoofs[1].size(), 1u);
  EXPECT_EQ(room.questPoofs[1][0]->seg.get(), f.placed("Desk"));

  // Room segments by descending x; the two shelves stand at equal x, and the exchange sort, which
  // swaps the cabinet past the first, puts the second shelf before it.
  EXPECT_EQ(names(room.activeSegList),
            (std::vector<std::string>{"Cabinet(Clone)", "Shelf(Clone)", "Shelf(Clone)", "Door(Clone)", "Desk(Clone)"}));
  EXPECT_EQ(room.activeSegList[1].get(), room.roomSegList[3].seg.get());
  EXPECT_EQ(room.activeSegList[2].get(), room.roomSegList[2].seg.get());
  EXPECT_EQ(room.moveCameras.size(), 2u);
  EXPECT_EQ(room.moveCameras[0]->name(), "RightCam");
  EXPECT_EQ(room.exitCamTransform->name(), "ExitCam");

  // The penalty puzzles' templates stay, inactive; every other template is gone, and the context.
  EXPECT_EQ(names(room.penaltyPuzzleSegProps), (std::vector<std::string>{"TileSwapBox", "TileRotBox"}));
  for (const engine::Ref<Segment>& seg : room.penaltyPuzzleSegProps) EXPECT_FALSE(seg->gameObject()->activeSelf());
  int kept = 0;
  for (const engine::Ref<Segment>& seg : room.roomCollection.segs) kept += seg ? 1 : 0;
  EXPECT_EQ(kept, 2);
  EXPECT_EQ(room.gen, nullptr);

  EXPECT_TRUE(log.contains("Room 1234 0"));
  EXPECT_TRUE(log.contains("difficulty: 2"));
  int hidden = 0;
  for (const engine::Ref<Segment>& seg : room.segList) {
    for (const engine::Ref<SegPoof>& poof : seg->poofs) hidden += poof->gameObject()->activeSelf() ? 0 : 1;
  }
  EXPECT_TRUE(log.contains("Hidden " + std::to_string(hidden) + " out of 7 poofs!"));
  EXPECT_EQ(room.analyticData.totalPoofs, 7 - hidden);
  EXPECT_FALSE(log.contains("", engine::LogLevel::Error)) << textOf(log);
}

// The difficulty chooses the room size: the tree stands in that size's slots, the other sizes'
// roots are gone after the build, and that size's autoplaying clock is the room's.
TEST(RoomBuild, TheDifficultyChoosesTheRoomSize) {
  struct Case {
    int difficulty;
    int size;
    float spread;  // of that size's slots
  };
  const Case cases[] = {{2, 0, 1.0f}, {5, 1, 1.5f}, {8, 2, 2.0f}};
  for (const Case& c : cases) {
    freshScene();
    BuildFixture f;
    std::vector<engine::Ref<GameObject>> roots;
    for (const RoomData& data : f.room->roomCollection.rooms) roots.push_back(data.rootTransform);
    ASSERT_EQ(roots.size(), 3u);
    Room::roomParams.difficulty = c.difficulty;
    ASSERT_TRUE(f.room->genRoom()) << c.difficulty;
    EXPECT_EQ(f.room->roomDataIndex, c.size) << c.difficulty;
    for (std::size_t i = 0; i < roots.size(); ++i) {
      EXPECT_EQ(roots[i].get() != nullptr, static_cast<int>(i) == c.size) << c.difficulty << " size " << i;
    }
    EXPECT_EQ(f.placed("Desk")->transform()->position().x, -2.0f * c.spread) << c.difficulty;
    ASSERT_EQ(f.room->autoplayRoomAnims.size(), 1u) << c.difficulty;
    EXPECT_EQ(f.room->autoplayRoomAnims[0]->transform()->parent()->gameObject(), roots[static_cast<std::size_t>(c.size)].get());
  }
}

// The cabinet's four slots, one per way a placed segment meets its slot's camera area.
TEST(RoomBuild, TheCabinetsSlotsMeetEachCameraAreaCase) {
  BuildFixture f;
  ASSERT_TRUE(f.room->genRoom());
  Segment* cabinet = f.placed("Cabinet");
  ASSERT_NE(cabinet, nullptr);
  SegCamArea* cabinetArea = cabinet->camAreas.at(0).get();
  auto objectNames = [](const auto& list) {
    std::vector<std::string> out;
    for (const auto& ref : list) {
      if constexpr (std::is_same_v<std::decay_t<decltype(*ref)>, GameObject>) {
        out.push_back(ref ? ref->name() : "null");
      } else {
        out.push_back(ref ? ref->gameObject()->name() : "null");
      }
    }
    return out;
  };
  struct Case {
    const char* what;
    std::vector<std::string> cameras;  // of the slot's area after the placement; empty: no area
    std::vector<std::string> links;
    std::size_t childAreas;            // the copy's camera areas left
  };
  const Case cases[] = {
      {"an empty area is dropped", {}, {}, 0},
      {"an area with a camera stays", {"LitCam0"}, {}, 0},
      {"the copy's own area merges, its links appended", {"PictureBCam0", "PictureBCam1"}, {"Top", "Frame"}, 1},
      {"the copy's own area becomes the slot's", {"ChestCam0"}, {}, 0},
  };
  ASSERT_EQ(cabinet->slots.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SegSlot* slot = cabinet->slots[i].get();
    Segment* copy = slot->assignedSeg.get();
    ASSERT_NE(copy, nullptr) << c.what;
    SegCamArea* area = slot->camArea.get();
    EXPECT_EQ(slot->gameObject()->getComponent<SegCamArea>(), area) << c.what;
    EXPECT_EQ(copy->camAreas.size(), c.childAreas) << c.what;
    // The copy's pieces find the nearest area up from their place.
    SegCamArea* expectedArea = area ? area : cabinetArea;
    for (const engine::Ref<SegPiece>& piece : copy->pieces) {
      if (piece && !dynamic_cast<SegCamArea*>(piece.get())) {
        EXPECT_EQ(piece->inCamArea.get(), expectedArea) << c.what;
      }
    }
    if (c.cameras.empty()) {
      EXPECT_EQ(area, nullptr) << c.what;
      continue;
    }
    ASSERT_NE(area, nullptr) << c.what;
    EXPECT_EQ(area->attachedTo.get(), slot) << c.what;
    EXPECT_EQ(objectNames(area->cameras), c.cameras) << c.what;
    EXPECT_EQ(objectNames(area->links), c.links) << c.what;
  }
  // The dropped area's play action on the hinge is released; the fan plays from the start.
  EXPECT_EQ(cabinet->anims.at(0)->counters.play, 0);
  EXPECT_EQ(objectNames(f.room->autoplaySegAnims), std::vector<std::string>{"Fan"});
}

// Two picture puzzles on a pool of one picture: the second init finds the pool empty and refills
// it, so both show the picture and neither draws for it.
TEST(RoomBuild, TheSecondPicturePuzzleRefillsThePoolOfOne) {
  BuildFixture f;
  LogCapture log;
  ASSERT_TRUE(f.room->genRoom());
  for (const char* name : {"PictureA", "PictureB"}) {
    SegScriptable* puzzle = f.placed(name)->scriptable.get();
    ASSERT_NE(puzzle->selectedTexture, nullptr) << name;
    EXPECT_EQ(puzzle->selectedTexture->name(), "Pictures/OnlyBorder") << name;
  }
  EXPECT_TRUE(f.room->svgTextures.empty());
  EXPECT_FALSE(log.contains("No textures satisfy", engine::LogLevel::Warning));
}

// The draws: each puzzle's own, in scriptables order (hint board, zoomed copy, puzzle), then per
// segment in placement order the number of poofs to hide and, when it is at least 1, the shuffle.
TEST(RoomBuild, TheSeededDrawsComeInTheirOrderFromTheBuildsGenerator) {
  BuildFixture f;
  ASSERT_TRUE(f.room->genRoom());
  std::vector<std::pair<int, int>> ranges;
  for (const Draw& d : f.draws) ranges.emplace_back(d.min, d.max);
  std::vector<std::pair<int, int>> expected = {
      {0, 1}, {0, 2},  // LockBoard
      {0, 1},          // SafeBoard
      {0, 1},          // CodeBoard
      {0, 1}, {0, 2},  // CodePuzzle
      {0, 1},          // MapBoard
      {0, 1},          // MapZoomBoard, discarded after its image
      {0, 1},          // MapPuzzle
      {0, 1},          // PictureABoard: a pool of one picture takes no picture draw
      {0, 1},          // PictureBBoard, on the refilled pool
      {1, 4},          // the desk's five poofs: n
  };
  for (int i = 1; i <= 5; ++i) expected.emplace_back(0, i);
  expected.emplace_back(0, 2);  // the drawer's two poofs: n
  const std::size_t drawerN = expected.size() - 1;
  ASSERT_GE(ranges.size(), expected.size());
  if (f.draws[drawerN].result >= 1) {
    expected.emplace_back(0, 1);
    expected.emplace_back(0, 2);
  }
  EXPECT_EQ(ranges, expected);
  // Every result is the seed's own sequence.
  testing_support::RecordingRandomRange reference(1234);
  for (const Draw& d : f.draws) EXPECT_EQ(reference(d.min, d.max), d.result);
}

TEST(RoomBuild, ASecondBuildAndOtherOwnedPowerupsGiveTheSameDraws) {
  std::vector<Draw> first;
  std::vector<bool> firstHidden;
  auto hiddenOf = [](const BuildFixture& f) {
    std::vector<bool> out;
    for (const engine::Ref<Segment>& seg : f.room->segList) {
      for (const engine::Ref<SegPoof>& poof : seg->poofs) out.push_back(poof->gameObject()->activeSelf());
    }
    return out;
  };
  {
    BuildFixture f;
    ASSERT_TRUE(f.room->genRoom());
    first = f.draws;
    firstHidden = hiddenOf(f);
  }
  freshScene();
  BuildFixture again;
  Room::roomParams.ownedPowerups->clear();
  (*Room::roomParams.ownedPowerups)[PowerupIds::Earthquake] = 2;
  ASSERT_TRUE(again.room->genRoom());
  EXPECT_EQ(again.draws, first);
  EXPECT_EQ(hiddenOf(again), firstHidden);
  EXPECT_FALSE(again.placed("DreamBox")->pickupItem->gameObject()->activeSelf());
  EXPECT_TRUE(again.placed("EarthquakeBox")->pickupItem->gameObject()->activeSelf());
}

// Set 1 is the set trees are made with; the others swap by position, Shield stays Shield, and a
// powerup no template holds keeps the original with an error.
TEST(RoomBuild, PickupsAreSwappedToTheMatchsPowerupSet) {
  struct Case {
    int selectedColor;
    const char* dreamSlot;
    const char* earthquakeSlot;
    const char* questSlot;
    const char* missing;  // the powerup no template holds, or ""
  };
  const Case cases[] = {
      {1, "DreamBox(Clone)", "EarthquakeBox(Clone)", "QuestBox(Clone)", ""},
      {0, "SquidBox(Clone)", "EarthquakeBox(Clone)", "PickpocketBox(Clone)", "Daze"},
      {2, "FreezeBox(Clone)", "EarthquakeBox(Clone)", "BugsBox(Clone)", "Fire"},
      {7, "FreezeBox(Clone)", "EarthquakeBox(Clone)", "BugsBox(Clone)", "Fire"},
  };
  for (const Case& c : cases) {
    freshScene();
    BuildFixture f;
    Room::roomParams.selectedColor = c.selectedColor;
    LogCapture log;
    ASSERT_TRUE(f.room->genRoom()) << c.selectedColor;
    Segment* desk = f.placed("Desk");
    EXPECT_EQ(desk->slots[1]->assignedSeg->gameObject()->name(), c.dreamSlot) << c.selectedColor;
    EXPECT_EQ(desk->slots[2]->assignedSeg->gameObject()->name(), c.earthquakeSlot) << c.selectedColor;
    EXPECT_EQ(f.placed("Cabinet")->slots[0]->assignedSeg->gameObject()->name(), c.questSlot) << c.selectedColor;
    EXPECT_EQ(f.placed("ShieldBox")->pickupItem->id, PowerupIds::Shield);
    const std::string missing = c.missing;
    EXPECT_EQ(log.contains("no template holds the powerup " + missing, engine::LogLevel::Error), !missing.empty())
        << c.selectedColor;
  }
}

TEST(RoomBuild, MissingOwnedPowerupsGiveTheDefaultsAndATutorialOwnsDream) {
  {
    BuildFixture f;
    Room::roomParams.ownedPowerups = nullptr;
    LogCapture log;
    ASSERT_TRUE(f.room->genRoom());
    EXPECT_TRUE(log.contains("Owned powerups are not set!", engine::LogLevel::Warning));
    std::vector<std::pair<PID, int>> levels(Room::roomParams.ownedPowerups->begin(),
                                            Room::roomParams.ownedPowerups->end());
    const std::vector<std::pair<PID, int>> expected{
        {PowerupIds::Shield, 0}, {PowerupIds::Freeze, 0}, {PowerupIds::Squid, 0}, {PowerupIds::Pickpocket, 0},
        {PowerupIds::Fire, 0},   {PowerupIds::Dream, 1},  {PowerupIds::Quest, 0}, {PowerupIds::Daze, 0},
        {PowerupIds::Bugs, 0},   {PowerupIds::Earthquake, 0}};
    EXPECT_EQ(levels, expected);
    EXPECT_TRUE(f.placed("DreamBox")->pickupItem->gameObject()->activeSelf());
  }
  freshScene();
  BuildFixture f;
  Room::roomParams.tutorial = true;
  (*Room::roomParams.ownedPowerups)[PowerupIds::Dream] = 0;
  ASSERT_TRUE(f.room->genRoom());
  EXPECT_EQ(Room::roomParams.ownedPowerups->at(PowerupIds::Dream), 1);
}

// A tree that does not fit the collection builds nothing at all: no context, no copy, no draw.
TEST(RoomBuild, ATreeThatDoesNotFitIsRejectedBeforeAnythingIsBuilt) {
  struct Case {
    const char* what;
    std::function<void(RoomParams&)> change;
    const char* reason;
  };
  auto desk = [](RoomParams& p) -> TreeRootNode& { return *(*p.roomTree->roomSegs)[1]; };
  const Case cases[] = {
      {"no tree", [](RoomParams& p) { p.roomTree.reset(); }, "no room tree"},
      {"seed -1", [](RoomParams& p) { p.seed = -1; }, "seed -1"},
      {"template out of range", [&](RoomParams& p) { desk(p).segId = 60; }, "outside the 27 templates"},
      {"room slot out of range", [&](RoomParams& p) { desk(p).roomSlotId = 9; }, "outside the 5 room slots"},
      {"slot used twice", [&](RoomParams& p) { (*desk(p).children)[1]->parentSlotId = 2; }, "used twice"},
      {"wrong fit", [&](RoomParams& p) { (*desk(p).children)[1]->segId = kDrawer; }, "does not fit"},
      {"puzzle without difficulty", [](RoomParams& p) { p.roomTree->puzzles->erase(p.roomTree->puzzles->begin() + 3); },
       "puzzle Map"},
      {"no door", [](RoomParams& p) { p.roomTree->roomSegs->erase(p.roomTree->roomSegs->begin()); },
       "0 door segments"},
  };
  for (const Case& c : cases) {
    freshScene();
    BuildFixture f;
    c.change(Room::roomParams);
    LogCapture log;
    EXPECT_FALSE(f.room->genRoom()) << c.what;
    EXPECT_TRUE(log.contains(std::string("Room tree rejected: "), engine::LogLevel::Error)) << c.what;
    EXPECT_TRUE(log.contains(c.reason, engine::LogLevel::Error)) << c.what << ": " << textOf(log);
    EXPECT_TRUE(f.room->segList.empty()) << c.what;
    EXPECT_TRUE(f.draws.empty()) << c.what;
    EXPECT_EQ(f.room->gen, nullptr) << c.what;
    EXPECT_NE(f.room->roomCollection.segs[kDesk].get(), nullptr) << c.what;
  }
}

// What the validator cannot see gets an error line and a fixed fallback.
TEST(RoomBuild, BrokenSceneDataGivesAnErrorAndAFallback) {
  struct Case {
    const char* what;
    std::function<void(BuildFixture&)> change;
    const char* error;
    std::function<void(BuildFixture&)> check;
  };
  const Case cases[] = {
      {"a hint puzzle without its hint item",
       [](BuildFixture& f) { (*(*Room::roomParams.roomTree->roomSegs)[2]->children).pop_back(); (void)f; },
       "no placed item carries a hint for the puzzle Code",
       [](BuildFixture& f) { EXPECT_FALSE(f.placed("CodeSafe")->scriptable->initialized); }},
      {"no key heap",
       [](BuildFixture& f) { f.room->roomCollection.itemsIds.put.clear(); },
       "the door leads to no put item",
       [](BuildFixture& f) { EXPECT_EQ(f.room->itemKeyID, PID::None); }},
      {"a heap id twice",
       [](BuildFixture& f) { f.room->roomCollection.itemsIds.put.push_back(ItemHeap{PID("Safe"), {PID("KeyA")}}); },
       "the item heap Safe is counted twice; its first count 2 stays",
       [](BuildFixture& f) { EXPECT_EQ(f.room->player.inventory.itemHeapCounts.at("Safe"), 2); }},
  };
  for (const Case& c : cases) {
    freshScene();
    BuildFixture f;
    c.change(f);
    LogCapture log;
    EXPECT_TRUE(f.room->genRoom()) << c.what;
    EXPECT_TRUE(log.contains(c.error, engine::LogLevel::Error)) << c.what << ": " << textOf(log);
    c.check(f);
  }
}

// The test procedures build their rooms after the context is made, and keep the context and the
// templates: puzzles initialised later still draw from the seeded generator.
TEST(RoomBuild, TestRoomsAreBuiltAndKeepTheirContext) {
  struct Case {
    RoomGenProcedure procedure;
    const char* name;
    const char* placed;  // a template of which a copy stands in the room
  };
  for (const Case& c : {Case{RoomGenProcedure::ScriptableTesting, "Lock", "Drawer"},
                        Case{RoomGenProcedure::SegTesting, "Desk", "Desk"}}) {
    freshScene();
    BuildFixture f;
    for (const engine::Ref<Segment>& seg : f.room->roomCollection.segs) seg->pname = PName{seg->gameObject()->name()};
    Room::roomParams.roomGenProcedure = c.procedure;
    Room::roomParams.scriptableName = c.name;
    Room::roomParams.segName = c.name;
    const std::size_t templates = f.room->roomCollection.segs.size();
    LogCapture log;
    EXPECT_TRUE(f.room->genRoom()) << c.name;
    EXPECT_FALSE(log.contains("the test rooms are not built yet")) << c.name;
    EXPECT_NE(f.placed(c.placed), nullptr) << c.name;
    EXPECT_NE(f.room->gen, nullptr) << c.name;
    EXPECT_EQ(f.room->roomCollection.segs.size(), templates);
    for (const engine::Ref<Segment>& seg : f.room->roomCollection.segs) EXPECT_NE(seg.get(), nullptr) << c.name;
  }
}

TEST(RoomBuild, ResetRoomEmptiesWhatABuildFills) {
  BuildFixture f;
  Room& room = *f.room;
  ASSERT_TRUE(room.initGen());
  room.resetRoom();
  room.instantiateFromRoomTree(f.tree, Room::powerupSet(1), Room::precomputePowerupSet(), {}, false);
  ASSERT_FALSE(room.segList.empty());
  engine::Ref<Segment> desk = f.placed("Desk");
  engine::Ref<Segment> drawer = f.placed("Drawer");
  room.resetRoom();
  EXPECT_TRUE(room.segList.empty());
  EXPECT_TRUE(room.roomSegList.empty());
  EXPECT_EQ(desk.get(), nullptr);
  EXPECT_EQ(drawer.get(), nullptr);  // gone with its room segment
  EXPECT_EQ(room.itemKeyID, PID::None);
  EXPECT_TRUE(room.player.inventory.itemHeapCounts.empty());
  EXPECT_TRUE(room.player.inventory.itemZooms.empty());
  EXPECT_EQ(room.player.progress.maxPoints, 0);
  EXPECT_EQ(room.gen->freeRoomSlots.size(), 4u);
  // The same tree places again into the freed slots.
  room.instantiateFromRoomTree(f.tree, Room::powerupSet(1), Room::precomputePowerupSet(), {}, false);
  EXPECT_EQ(room.segList.size(), 22u);
}

// The poofs of one segment, driven by scripted draws: n, then the shuffle, then the hides.
TEST(RoomBuild, PoofsAreHiddenByTheDrawnCountWithTheirStacks) {
  struct PoofSpec {
    const char* name;
    int group;
    int index;
    bool referenced;
    bool inactive;
  };
  struct Case {
    const char* what;
    std::vector<PoofSpec> poofs;
    std::vector<Draw> draws;
    std::vector<std::string> hidden;
    bool tutorial;
  };
  const Case cases[] = {
      {"none", {}, {}, {}, false},
      {"one, hidden at 0", {{"A", 0, -1, false, false}}, {{0, 4, 0}, {0, 1, 0}}, {"A"}, false},
      {"one, kept at 3", {{"A", 0, -1, false, false}}, {{0, 4, 3}}, {}, false},
      {"two, n 0", {{"A", 0, -1, false, false}, {"B", 1, -1, false, false}}, {{0, 2, 0}}, {}, false},
      {"two, n 1 after the shuffle",
       {{"A", 0, -1, false, false}, {"B", 1, -1, false, false}},
       {{0, 2, 1}, {0, 1, 0}, {0, 2, 0}},
       {"B"},
       false},
      {"three, an inactive one passed",
       {{"A", 0, -1, false, true}, {"B", 1, -1, false, false}, {"C", 2, -1, false, false}},
       {{1, 2, 1}, {0, 1, 0}, {0, 2, 1}, {0, 3, 2}},
       {"B"},
       false},
      {"five, the top of a stack takes the ones below",
       {{"A", 1, 0, false, false}, {"B", 1, 1, false, false}, {"C", 1, 2, false, false},
        {"R", 2, -1, true, false}, {"D", 3, -1, false, false}},
       {{1, 4, 1}, {0, 1, 0}, {0, 2, 1}, {0, 3, 0}, {0, 4, 3}, {0, 5, 4}},
       {"C", "B", "A"},
       false},
      {"five, a referenced poof is passed",
       {{"R", 2, -1, true, false}, {"A", 1, 0, false, false}, {"B", 1, 1, false, false},
        {"C", 1, 2, false, false}, {"D", 3, -1, false, false}},
       {{1, 4, 2}, {0, 1, 0}, {0, 2, 1}, {0, 3, 2}, {0, 4, 3}, {0, 5, 4}},
       {"A", "B"},
       false},
      {"a referenced poof in a stack stays",
       {{"A", 1, 0, true, false}, {"C", 1, 2, false, false}},
       {{0, 2, 1}, {0, 1, 0}, {0, 2, 0}},
       {"C"},
       false},
      {"tutorial: all, though n is drawn 0",
       {{"A", 0, -1, false, false}, {"B", 1, -1, false, false}},
       {{0, 2, 0}, {0, 1, 0}, {0, 2, 1}},
       {"A", "B"},
       true},
  };
  for (const Case& c : cases) {
    freshScene();
    Room* room = GameObject::create("Room")->addComponent<Room>();
    Segment* seg = fixtureSegment("Seg", nullptr);
    std::vector<std::string> hideOrder;
    for (const PoofSpec& spec : c.poofs) {
      SegPoof* poof = fixturePoof(seg, spec.name, spec.group, spec.index, spec.referenced);
      if (spec.inactive) poof->gameObject()->setActive(false);
    }
    if (c.tutorial) {
      Segment* below = fixtureSegment("Below", seg->gameObject(), PID("Small"));
      fixtureItem(below, PID("Gem"), ItemType::Pickup);
      fixtureSlot(seg, "Slot", PID("Small"))->assignedSeg = below;
    }
    room->segList.emplace_back(seg);
    ScriptedRandomRange script;
    for (const Draw& d : c.draws) script.expect(d.min, d.max, d.result);
    LogCapture log;
    room->hideRandomPoofs(script.binding(), c.tutorial);
    std::vector<std::string> finished;
    for (const engine::Ref<SegPoof>& poof : seg->poofs) {
      if (!poof->finished) continue;
      finished.push_back(poof->gameObject()->name());
      EXPECT_FALSE(poof->gameObject()->activeSelf()) << c.what;
      EXPECT_FALSE(poof->gameObject()->getComponent<TouchTarget>()->enabled()) << c.what;
    }
    std::vector<std::string> expected(c.hidden.begin(), c.hidden.end());
    std::sort(expected.begin(), expected.end());
    std::sort(finished.begin(), finished.end());
    EXPECT_EQ(finished, expected) << c.what;
    EXPECT_EQ(script.remaining(), 0u) << c.what;
    const int total = static_cast<int>(c.poofs.size());
    const int count = static_cast<int>(c.hidden.size());
    EXPECT_TRUE(log.contains("Hidden " + std::to_string(count) + " out of " + std::to_string(total) + " poofs!"))
        << c.what;
    EXPECT_EQ(room->analyticData.totalPoofs, total - count) << c.what;
  }
}

namespace {

Room* sceneRoom() {
  for (GameObject* r : engine::SceneManager::activeScene()->rootObjects()) {
    if (Room* room = r->getComponent<Room>()) return room;
  }
  return nullptr;
}

Room* loadScene(const std::string& theme) { return engine::SceneManager::loadScene(theme) ? sceneRoom() : nullptr; }

std::vector<RoomEntry> themeTrees() {
  std::string error;
  std::optional<RoomLibrary> library = RoomLibrary::load(std::filesystem::path(QUORVIA_DATA_ROOT) / "rooms", error);
  EXPECT_TRUE(library) << error;
  if (!library) return {};
  std::vector<RoomEntry> entries = library->entries();
  entries.insert(entries.end(), library->tutorials().begin(), library->tutorials().end());
  return entries;
}

struct ThemeBuild {
  std::vector<Draw> draws;
  std::vector<std::string> hiddenPoofs;
  std::size_t placed = 0;
};

ThemeBuild buildTheme(const RoomEntry& entry, bool tutorial, int seed, const PowerupLevels& owned) {
  ThemeBuild out;
  Room* room = loadScene(std::string(RoomThemes::names[static_cast<std::size_t>(entry.themeIndex)]));
  EXPECT_NE(room, nullptr);
  if (!room) return out;
  Room::roomParams = RoomParams();
  Room::roomParams.roomTree = entry.tree;
  Room::roomParams.seed = seed;
  Room::roomParams.difficulty = entry.difficulty;
  Room::roomParams.selectedColor = 1;
  Room::roomParams.tutorial = tutorial;
  Room::roomParams.roomGenProcedure = RoomGenProcedure::Room;
  *Room::roomParams.ownedPowerups = owned;
  room->drawObserver = [&](int min, int max, int result) { out.draws.push_back(Draw{min, max, result}); };
  LogCapture log;
  EXPECT_TRUE(room->genRoom()) << entry.file;
  EXPECT_FALSE(log.contains("", engine::LogLevel::Error)) << entry.file << ": " << textOf(log);
  EXPECT_EQ(room->gen, nullptr);
  EXPECT_NE(room->doorSeg.get(), nullptr) << entry.file;
  EXPECT_FALSE(PID::isNone(room->itemKeyID)) << entry.file;
  // Only the penalty puzzles' templates outlive the build.
  for (const engine::Ref<Segment>& seg : room->roomCollection.segs) {
    if (!seg) continue;
    EXPECT_NE(std::find(room->penaltyPuzzleSegProps.begin(), room->penaltyPuzzleSegProps.end(), seg),
              room->penaltyPuzzleSegProps.end())
        << entry.file << ": " << seg->gameObject()->name();
  }
  out.placed = room->segList.size();
  for (const engine::Ref<Segment>& seg : room->segList) {
    for (const engine::Ref<SegPoof>& poof : seg->poofs) {
      if (!poof->gameObject()->activeSelf()) out.hiddenPoofs.push_back(poof->gameObject()->name());
    }
  }
  room->drawObserver = nullptr;
  return out;
}

std::size_t nodeCount(const std::optional<std::vector<std::optional<TreeNode>>>& children) {
  std::size_t n = 0;
  if (!children) return n;
  for (const auto& child : *children) n += child ? 1 + nodeCount(child->children) : 0;
  return n;
}

}  // namespace

namespace {

// The trees the match server hands out, by their files under "rooms/" (one test each, so that
// they build side by side).
std::vector<std::string> themeTreeFiles() {
  std::vector<std::string> files;
  const std::filesystem::path rooms = std::filesystem::path(QUORVIA_DATA_ROOT) / "rooms";
  for (const RoomEntry& entry : themeTrees()) files.push_back(entry.file.lexically_relative(rooms).generic_string());
  return files;
}

class ThemeTreeBuild : public testing::TestWithParam<std::string> {};

}  // namespace

// Every tree the match server hands out builds in its theme, and twice alike, whatever is owned.
TEST_P(ThemeTreeBuild, BuildsAndBuildsAlikeAgain) {
  const std::filesystem::path rooms = std::filesystem::path(QUORVIA_DATA_ROOT) / "rooms";
  const std::vector<RoomEntry> entries = themeTrees();
  const auto found = std::find_if(entries.begin(), entries.end(), [&](const RoomEntry& e) {
    return e.file.lexically_relative(rooms).generic_string() == GetParam();
  });
  ASSERT_NE(found, entries.end());
  const RoomEntry& entry = *found;
  const bool tutorial = entry.file.generic_string().find("/Tutorial/") != std::string::npos;
  const ThemeBuild first = buildTheme(entry, tutorial, 77, PowerupLevels{{PowerupIds::Dream, 1}});
  std::size_t nodes = 0;
  for (const auto& r : *entry.tree.roomSegs) nodes += r ? 1 + nodeCount(r->children) : 0;
  EXPECT_EQ(first.placed, nodes);
  const ThemeBuild again = buildTheme(entry, tutorial, 77, PowerupLevels{{PowerupIds::Dream, 0}, {PowerupIds::Shield, 3}});
  EXPECT_EQ(again.draws, first.draws);
  EXPECT_EQ(again.hiddenPoofs, first.hiddenPoofs);
}

INSTANTIATE_TEST_SUITE_P(Rooms, ThemeTreeBuild, testing::ValuesIn(themeTreeFiles()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

// The picture-tile puzzles of the theme's collection, placed by a tree, are initialised by the
// build at the tree's difficulty: a scrambled board from the room's seed.
TEST(RoomBuild, AThemeTreeInitialisesThePictureTilePuzzlesItPlaces) {
  std::vector<RoomEntry> entries = themeTrees();
  const auto small = std::find_if(entries.begin(), entries.end(), [](const RoomEntry& e) {
    return e.file.generic_string().find("DetectiveOffice/2/office.tree") != std::string::npos;
  });
  ASSERT_NE(small, entries.end());
  RoomEntry entry = *small;
  // Collection indices of the theme's templates: those after the room segments it decorates with
  // and the powerup cases count from kContent.
  constexpr std::uint16_t kContent = 24;
  enum : std::uint16_t {
    Wall3 = 0, Desk = kContent + 1, Drawer = kContent + 3, TileSwapSeg = kContent + 23, TileRotSeg, TileSlideSeg
  };
  auto node = [](std::uint8_t slot, std::uint16_t seg) {
    TreeNode n;
    n.parentSlotId = slot;
    n.segId = seg;
    return n;
  };
  for (std::optional<TreeRootNode>& root : *entry.tree.roomSegs) {
    if (root && root->segId == Wall3) {
      // The two shelves the puzzles take: what the tree keeps there (its powerups) makes way.
      std::erase_if(*root->children, [](const std::optional<TreeNode>& n) {
        return n && (n->parentSlotId == 1 || n->parentSlotId == 2);
      });
      root->children->push_back(node(1, TileSwapSeg));
      root->children->push_back(node(2, TileRotSeg));
    }
    if (root && root->segId == Desk) {
      // The second drawer's puzzle makes way.
      std::erase_if(*root->children, [](const std::optional<TreeNode>& n) { return n && n->parentSlotId == 1; });
      TreeNode drawer = node(1, Drawer);
      drawer.children = std::vector<std::optional<TreeNode>>{node(0, TileSlideSeg)};
      root->children->push_back(drawer);
    }
  }
  entry.tree.puzzles->push_back(CompactPuzzleWithDiff{"TileSwap", 3});
  entry.tree.puzzles->push_back(CompactPuzzleWithDiff{"TileRot", 4});
  entry.tree.puzzles->push_back(CompactPuzzleWithDiff{"TileSlide", 6});

  const ThemeBuild built = buildTheme(entry, false, 31, PowerupLevels{{PowerupIds::Dream, 1}});
  Room* room = sceneRoom();
  ASSERT_NE(room, nullptr);
  auto placed = [&](const char* id) -> SegScriptable* {
    for (const engine::Ref<Segment>& seg : room->segList) {
      if (seg && seg->scriptable && seg->scriptable->id == PID(id)) return seg->scriptable.get();
    }
    return nullptr;
  };
  auto* swap = dynamic_cast<TileSwap*>(placed("TileSwap"));
  auto* rot = dynamic_cast<TileRot*>(placed("TileRot"));
  auto* slide = dynamic_cast<TileSlide*>(placed("TileSlide"));
  ASSERT_NE(swap, nullptr);
  ASSERT_NE(rot, nullptr);
  ASSERT_NE(slide, nullptr);
  EXPECT_TRUE(swap->initialized);
  EXPECT_EQ(swap->difficulty, 3);
  EXPECT_FALSE(swap->board.isSolved());
  EXPECT_TRUE(rot->initialized);
  EXPECT_EQ(rot->difficulty, 4);
  EXPECT_EQ(rot->initialHotspots.size(), 9u);
  EXPECT_TRUE(slide->initialized);
  EXPECT_EQ(slide->difficulty, 6);
  EXPECT_FALSE(slide->board.isSolved());
  // Each puzzle drew its picture and its board from the build's generator.
  EXPECT_FALSE(built.draws.empty());
}

namespace {

struct ColorConnInRoom {
  std::vector<Draw> draws;
  std::vector<std::pair<int, bool>> tiles;  // colour and endpoint, by tile
};

ColorConnInRoom builtColorConn(const RoomEntry& entry, int seed) {
  ColorConnInRoom out;
  out.draws = buildTheme(entry, false, seed, PowerupLevels{{PowerupIds::Dream, 1}}).draws;
  Room* room = nullptr;
  for (GameObject* r : engine::SceneManager::activeScene()->rootObjects()) {
    if (!room) room = r->getComponent<Room>();
  }
  if (!room) return out;
  for (const engine::Ref<Segment>& seg : room->segList) {
    auto* puzzle = dynamic_cast<ColorConn*>(seg->scriptable.get());
    if (!puzzle) continue;
    EXPECT_TRUE(puzzle->initialized);
    for (const CC_Tile& tile : puzzle->board) out.tiles.emplace_back(static_cast<int>(tile.color), tile.isPoint);
  }
  return out;
}

}  // namespace

// A tree placing the connect-the-colours puzzle (the small office, its 5 x 5 board at difficulty
// 3 in the desk's last drawer): the room draws its board from the room's seed, the seven colour
// draws among the build's own, and the same seed gives the same board.
TEST(RoomBuild, AConnectTheColoursBoardIsDrawnFromTheRoomsSeed) {
  std::vector<RoomEntry> entries = themeTrees();
  const auto office = std::find_if(entries.begin(), entries.end(), [](const RoomEntry& e) {
    return e.file.generic_string().find("DetectiveOffice/2/office.tree") != std::string::npos;
  });
  ASSERT_NE(office, entries.end());
  const RoomEntry& entry = *office;
  const ColorConnInRoom first = builtColorConn(entry, 515);
  ASSERT_EQ(first.tiles.size(), 25u);
  EXPECT_EQ(std::count_if(first.tiles.begin(), first.tiles.end(), [](const auto& t) { return t.second; }), 6);
  const std::vector<Draw> colours = {{0, 7, 0}, {0, 6, 0}, {0, 5, 0}, {0, 4, 0}, {0, 3, 0}, {0, 2, 0}, {0, 1, 0}};
  bool found = false;
  for (std::size_t i = 0; i + colours.size() <= first.draws.size() && !found; ++i) {
    found = std::equal(colours.begin(), colours.end(), first.draws.begin() + static_cast<std::ptrdiff_t>(i),
                       [](const Draw& want, const Draw& got) { return want.min == got.min && want.max == got.max; });
  }
  EXPECT_TRUE(found) << "the colour draws come from the room's generator";
  const ColorConnInRoom again = builtColorConn(entry, 515);
  EXPECT_EQ(again.draws, first.draws);
  EXPECT_EQ(again.tiles, first.tiles);
}
