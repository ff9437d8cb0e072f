#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/object/instantiate.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "match/room.h"
#include "match/room_walker.h"
#include "puzzles/picture/arrow_lock.h"
#include "puzzles/picture/comb_lock.h"
#include "puzzles/picture/conn_buttons.h"
#include "puzzles/picture/seq_lock.h"
#include "room/collection_check.h"
#include "servers/match/room_library.h"
#include "tests/support/log_capture.h"
#include "tools/room_trees/authored_trees.h"

namespace {

Room* loadTheme() {
  if (!engine::SceneManager::loadScene("DetectiveOffice")) return nullptr;
  for (engine::GameObject* root : engine::SceneManager::activeScene()->rootObjects()) {
    if (Room* room = root->getComponent<Room>()) return room;
  }
  return nullptr;
}

template <class T>
std::vector<std::string> names(const std::vector<engine::Ref<T>>& list) {
  std::vector<std::string> out;
  for (const auto& entry : list) out.push_back(entry ? entry->gameObject()->name() : "null");
  return out;
}

std::vector<std::string> flatNames(const RoomData& size) {
  std::vector<std::string> out;
  for (const RoomSlot* slot : flatRoomSlotsOf(size)) out.push_back(slot->gameObject()->name());
  return out;
}

Segment* segNamed(Room& room, const std::string& name) {
  return Room::DEBUG_getSegWithName(room.roomCollection.segs, name);
}

TreeNode officeNode(std::uint16_t segId, std::uint8_t parentSlotId, std::vector<std::optional<TreeNode>> children = {}) {
  TreeNode n;
  n.segId = segId;
  n.parentSlotId = parentSlotId;
  if (!children.empty()) n.children = std::move(children);
  return n;
}

TreeRootNode officeRoot(std::uint8_t roomSlotId, std::uint16_t segId, std::vector<std::optional<TreeNode>> children = {}) {
  TreeRootNode r;
  r.roomSlotId = roomSlotId;
  r.segId = segId;
  if (!children.empty()) r.children = std::move(children);
  return r;
}

// Templates: 0 Wall3, 1 Wall2, 2 Wall1, 3 Picture, 4 Door, 5 Desk, 6 Cabinet, 7 Drawer, 8 KeyBox,
// 9 Magnifier, 10 Papers, 11 Clue. Room slots: 0 door, 1 Left, 2 LeftA, 3 LeftB, 4 Middle, 5 Right,
// 6 High.
// Whether the board is of the lock's kind and its parts fit the lock's: the first misfit, or "".
std::string boardMisfit(const SegScriptable* lock, const SegScriptable* board) {
  if (!lock || !board) return "missing";
  if (auto* arrow = dynamic_cast<const ArrowLock*>(lock)) {
    auto* hint = dynamic_cast<const ArrowHint*>(board);
    if (!hint) return "not an ArrowHint";
    return hint->symbols.size() == 4 && arrow->arrows.size() == 4 ? "" : "not four arrows";
  }
  if (auto* comb = dynamic_cast<const CombLock*>(lock)) {
    auto* hint = dynamic_cast<const CombHint*>(board);
    if (!hint) return "not a CombHint";
    return hint->symbols.size() == comb->buttons.size() && !comb->buttons.empty() ? "" : "a digit per button";
  }
  if (auto* seq = dynamic_cast<const SeqLock*>(lock)) {
    auto* hint = dynamic_cast<const SeqHint*>(board);
    if (!hint) return "not a SeqHint";
    if (hint->sliders.size() != seq->sliders.size() || seq->sliders.empty()) return "a slider per slider";
    for (std::size_t i = 0; i < seq->sliders.size(); ++i) {
      if (hint->sliders[i]->hotspotCount != seq->sliders[i]->hotspotCount) return "the notches of each slider";
    }
    return "";
  }
  if (auto* conn = dynamic_cast<const ConnButtons*>(lock)) {
    auto* hint = dynamic_cast<const ConnButtonsHint*>(board);
    if (!hint) return "not a ConnButtonsHint";
    return hint->gridHeight == conn->gridHeight && hint->gridWidth == conn->gridWidth && conn->gridHeight > 0
               ? ""
               : "the grid's size";
  }
  return "not a lock";
}

// The templates after the room segments the generator decorates with and the powerup cases: the
// door is the first.
constexpr std::uint16_t kContent = 24;

RoomTree officeTree() {
  RoomTree tree;
  tree.roomSegs = std::vector<std::optional<TreeRootNode>>{
      officeRoot(0, kContent), officeRoot(4, kContent + 1, {officeNode(kContent + 3, 0, {officeNode(kContent + 4, 0)})}),
      officeRoot(1, 0, {officeNode(kContent + 6, 0)}), officeRoot(5, kContent + 2, {officeNode(kContent + 5, 0)}),
      officeRoot(6, 3)};
  tree.maxPoints = 30;
  return tree;
}

}  // namespace

TEST(DetectiveOffice, LoadsAndKeepsTheCollectionsInvariants) {
  Room* room = loadTheme();
  ASSERT_NE(room, nullptr);
  const RoomCollection& collection = room->roomCollection;
  EXPECT_EQ(collection.theme, "DetectiveOffice");
  EXPECT_EQ(checkRoomCollection(collection), std::nullopt);
  // The trees address the walls and the templates from the door on by index: later templates
  // only follow them.
  std::vector<std::string> segNames = names(collection.segs);
  ASSERT_GE(segNames.size(), kContent + 8u);
  EXPECT_EQ(std::vector<std::string>(segNames.begin(), segNames.begin() + 4),
            (std::vector<std::string>{"Wall3#roomseg", "Wall2#roomseg", "Wall1#roomseg", "Picture#roomseg-hang"}));
  EXPECT_EQ(std::vector<std::string>(segNames.begin() + kContent, segNames.begin() + kContent + 8),
            (std::vector<std::string>{"Door#roomsegdoor", "Desk#roomseg", "Cabinet#roomseg", "Drawer#segDrawer",
                                      "KeyBox#segSmall", "Magnifier#segSmall", "Papers#segSmall", "Clue#segSmall"}));
  Segment* desk = segNamed(*room, "Desk#roomseg");
  ASSERT_NE(desk, nullptr);
  EXPECT_EQ(names(desk->slots), (std::vector<std::string>{"Drawer1#slotDrawer", "Drawer2#slotDrawer", "Drawer3#slotDrawer"}));
  EXPECT_EQ(names(desk->slots[0]->enableSlots), std::vector<std::string>{"Drawer2#slotDrawer"});
  const RoomData& size = collection.rooms.at(0);
  EXPECT_EQ(names(size.roomSlots),
            (std::vector<std::string>{"Left#roomslot", "Middle#roomslot", "Right#roomslot", "High#roomslot-hang"}));
  EXPECT_EQ(names(size.roomSlots[0]->childSlots), (std::vector<std::string>{"LeftA#roomslot", "LeftB#roomslot"}));
  // The last top slot also holds the six small slots the Fire burns at.
  EXPECT_EQ(flatRoomSlotsOf(size).size(), 13u);
  // Three sizes, so the difficulty chooses; each child follows its parent, depth first.
  ASSERT_EQ(collection.rooms.size(), 3u);
  EXPECT_EQ(flatNames(collection.rooms[1]),
            (std::vector<std::string>{"Door#roomslotdoor", "Left#roomslot", "LeftA#roomslot", "LeftB#roomslot",
                                      "Middle#roomslot", "Right#roomslot", "RightA#roomslot", "RightB#roomslot",
                                      "High#roomslot-hang", "HighRight#roomslot-hang", "Small1#roomslot", "Small2#roomslot", "Small3#roomslot", "Small4#roomslot", "Small5#roomslot", "Small6#roomslot"}));
  EXPECT_EQ(flatNames(collection.rooms[2]),
            (std::vector<std::string>{"Door#roomslotdoor", "FarLeft#roomslot", "Left#roomslot", "LeftA#roomslot",
                                      "LeftA1#roomslot", "LeftA2#roomslot", "LeftB#roomslot", "Middle#roomslot",
                                      "Right#roomslot", "RightA#roomslot", "RightB#roomslot", "FarRight#roomslot",
                                      "HighLeft#roomslot-hang", "High#roomslot-hang", "HighRight#roomslot-hang",
                                      "Small1#roomslot", "Small2#roomslot", "Small3#roomslot", "Small4#roomslot", "Small5#roomslot", "Small6#roomslot"}));
  EXPECT_EQ(collection.rooms[2].roomSlots[1]->childSlots[0]->childSlots[1]->parent,
            collection.rooms[2].roomSlots[1]->childSlots[0]);

  // The groups are one object each, for their members and the collection.
  Segment* drawer = segNamed(*room, "Drawer#segDrawer");
  EXPECT_EQ(drawer->segGroup, collection.segGroups.at(3));
  EXPECT_EQ(drawer->segGroup->segs.at(0).get(), drawer);
  EXPECT_EQ(segNamed(*room, "KeyBox#segSmall")->pickupItem->id, PID("Key"));
  EXPECT_EQ(segNamed(*room, "Door#roomsegdoor")->putItem->type, ItemType::Put);
  EXPECT_EQ(desk->id, PID::None);  // absent in the file: a room segment

  // Written and read again, the orders and the shares stay.
  const nlohmann::json written = engine::writeObjectTree(engine::SceneManager::activeScene()->rootObjects());
  engine::ObjectTree again = engine::readObjectTree(written, nullptr, "Scene \"again\"");
  engine::activateObjectTree(again);
  EXPECT_TRUE(engine::writeObjectTree(again.roots) == written);
}

TEST(DetectiveOffice, ACopyOfATemplatePointsIntoItselfAndSharesItsGroup) {
  Room* room = loadTheme();
  ASSERT_NE(room, nullptr);
  Segment* desk = segNamed(*room, "Desk#roomseg");
  Segment* copy = engine::instantiate(desk);
  ASSERT_NE(copy, desk);
  // The drawer slots lie in the desk's camera area.
  EXPECT_EQ(copy->slots.at(0)->gameObject()->transform()->parent(), copy->camAreas.at(0)->transform());
  EXPECT_EQ(copy->camAreas.at(0)->transform()->parent(), copy->transform());
  EXPECT_EQ(copy->slots.at(0)->enableSlots.at(0).get(), copy->slots.at(1).get());
  EXPECT_EQ(copy->slots.at(0)->seg.get(), copy);
  EXPECT_EQ(copy->camAreas.at(0)->cameras.at(2)->transform()->parent(), copy->camAreas.at(0)->transform());
  EXPECT_EQ(copy->segGroup, desk->segGroup);
  EXPECT_EQ(room->roomCollection.segs.at(kContent + 1).get(), desk);  // the collection keeps the template
  EXPECT_EQ(copy->id, PID::None);
}

TEST(DetectiveOffice, TreesAreCheckedAgainstTheRealCollection) {
  Room* room = loadTheme();
  ASSERT_NE(room, nullptr);
  struct Case {
    const char* what;
    std::function<void(RoomParams&)> change;
    const char* problem;  // empty when valid
  };
  auto desk = [](RoomParams& p) -> TreeRootNode& { return *(*p.roomTree->roomSegs)[1]; };
  const auto templates = static_cast<std::uint16_t>(room->roomCollection.segs.size());
  const std::string outside = "outside the " + std::to_string(templates) + " templates";
  const Case cases[] = {
      {"as authored", [](RoomParams&) {}, ""},
      {"powerup set 7 is no problem", [](RoomParams& p) { p.selectedColor = 7; }, ""},
      {"no tree", [](RoomParams& p) { p.roomTree.reset(); }, "no room tree"},
      {"seed -1", [](RoomParams& p) { p.seed = -1; }, "seed -1"},
      {"drawer as a room segment", [&](RoomParams& p) { desk(p).segId = kContent + 3; }, "not a room segment"},
      {"key box in a drawer slot", [&](RoomParams& p) { (*desk(p).children)[0]->segId = kContent + 4; }, "does not fit slot 0"},
      {"desk slot 3", [&](RoomParams& p) { (*desk(p).children)[0]->parentSlotId = 3; }, "outside the 3 slots"},
      {"room slot 13", [&](RoomParams& p) { desk(p).roomSlotId = 13; }, "outside the 13 room slots"},
      {"a template past the last", [&](RoomParams& p) { desk(p).segId = templates; }, outside.c_str()},
      {"no door", [](RoomParams& p) { (*p.roomTree->roomSegs)[0]->roomSlotId = 2; }, "0 door segments"},
  };
  for (const Case& c : cases) {
    RoomParams params;
    params.roomTree = officeTree();
    params.difficulty = 2;
    params.roomGenProcedure = RoomGenProcedure::Room;
    c.change(params);
    const std::optional<std::string> problem = checkRoomHandOver(params, room->roomCollection);
    if (std::string(c.problem).empty()) {
      EXPECT_EQ(problem, std::nullopt) << c.what;
    } else {
      ASSERT_TRUE(problem) << c.what;
      EXPECT_NE(problem->find(c.problem), std::string::npos) << c.what << ": " << *problem;
    }
  }
}

TEST(DetectiveOffice, TheCollectionCheckNamesTheFirstBrokenInvariant) {
  Room* room = loadTheme();
  ASSERT_NE(room, nullptr);
  struct Case {
    const char* what;
    std::function<void(RoomCollection&)> change;
    const char* problem;
  };
  const Case cases[] = {
      {"a pickup without its snapshot",
       [](RoomCollection& c) { c.snapshotItems.erase(c.snapshotItems.begin() + 1); },
       "no snapshot item shows the item Magnifier"},
      {"a child slot with the wrong parent",
       [](RoomCollection& c) { c.rooms[0].roomSlots[0]->childSlots[1]->parent = nullptr; }, "has parent null"},
      {"a slot listed twice",
       [](RoomCollection& c) { c.rooms[0].roomSlots.push_back(c.rooms[0].roomSlots[1]); }, "is listed twice"},
      {"a slot that is no piece",
       [](RoomCollection& c) { c.segs[kContent + 1]->pieces.erase(c.segs[kContent + 1]->pieces.begin()); }, "which pieces does not"},
      {"a piece of another segment",
       [](RoomCollection& c) { c.segs[0]->pieces.push_back(c.segs[kContent + 1]->slots[0]); }, "is not below the segment"},
      {"two places to put an item",
       [](RoomCollection& c) {
         Segment& door = *c.segs[kContent];
         auto* second = door.gameObject()->addComponent<SegItem>();
         second->type = ItemType::Put;
         door.pieces.push_back(second);
       },
       "has 2 places to put an item"},
      {"two room sizes", [](RoomCollection& c) { c.rooms.pop_back(); }, "has 2 room sizes, not one or three"},
  };
  for (const Case& c : cases) {
    engine::SceneManager::loadScene("DetectiveOffice");
    for (engine::GameObject* root : engine::SceneManager::activeScene()->rootObjects()) {
      if (Room* fresh = root->getComponent<Room>()) room = fresh;
    }
    c.change(room->roomCollection);
    const std::optional<std::string> problem = checkRoomCollection(room->roomCollection);
    ASSERT_TRUE(problem) << c.what;
    EXPECT_NE(problem->find(c.problem), std::string::npos) << c.what << ": " << *problem;
  }
}

TEST(DetectiveOffice, TheDifficultyChoosesTheSizeAndOnlyItsLayoutStaysActive) {
  const std::pair<int, int> cases[] = {{1, 0}, {3, 0}, {4, 1}, {6, 1}, {7, 2}, {12, 2}};
  for (auto [difficulty, index] : cases) {
    Room* room = loadTheme();
    ASSERT_NE(room, nullptr);
    Room::roomParams = RoomParams();
    Room::roomParams.difficulty = difficulty;
    Room::roomParams.roomGenProcedure = RoomGenProcedure::Room;
    ASSERT_TRUE(room->initGen());
    EXPECT_EQ(room->roomDataIndex, index) << difficulty;
    EXPECT_EQ(room->gen->allRoomSlots, &room->roomCollection.rooms[static_cast<std::size_t>(index)].roomSlots);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(room->roomCollection.rooms[i].rootTransform->activeSelf(), static_cast<int>(i) == index) << difficulty;
    }
  }
}

// The trees of data/rooms (the match server's) and of data/test-rooms are the authored ones, every
// file there is one of them, each fits its theme's collection in the room size its folder's
// difficulty chooses, and the match server's library holds exactly those of data/rooms.
TEST(DetectiveOffice, EveryAuthoredTreeIsOnDiskAndFitsItsTheme) {
  namespace fs = std::filesystem;
  const fs::path data(QUORVIA_DATA_ROOT);
  std::map<std::string, std::set<std::string>> authoredFiles;
  for (const AuthoredTree& authored : authoredRoomTrees()) {
    const std::string where = authored.folder + "/" + authored.file;
    authoredFiles[authored.folder].insert(authored.file);
    std::optional<RoomTree> onDisk = Serialized<RoomTree>::readFile(data / authored.folder / authored.file);
    ASSERT_TRUE(onDisk) << where << ": run quorvia-room-trees to write it";
    EXPECT_EQ(Serialized<RoomTree>::write(*onDisk), Serialized<RoomTree>::write(authored.tree))
        << where << ": run quorvia-room-trees to write it again";

    // "[Tutorial/]<theme>/<difficulty>/<name>.tree"
    fs::path relative(authored.file);
    if (isTutorialTree(relative)) relative = relative.lexically_relative(RoomLibrary::TUTORIAL_FOLDER);
    ASSERT_TRUE(engine::SceneManager::loadScene(relative.begin()->string())) << where;
    Room* room = nullptr;
    for (engine::GameObject* root : engine::SceneManager::activeScene()->rootObjects()) {
      if (Room* found = root->getComponent<Room>()) room = found;
    }
    ASSERT_NE(room, nullptr) << where;
    EXPECT_EQ(checkRoomCollection(room->roomCollection), std::nullopt) << where;
    RoomParams params;
    params.roomTree = authored.tree;
    params.difficulty = treeFolderDifficulty(relative);
    params.roomGenProcedure = RoomGenProcedure::Room;
    EXPECT_EQ(checkRoomHandOver(params, room->roomCollection), std::nullopt) << where;
    // A tree with a quest graph agrees with it as the generator checks it: its points and the
    // door's 4 are the room's maximum, each node needs nodes that exist and is needed as often
    // as it says.
    if (authored.tree.questLayers && !authored.tree.questLayers->empty()) {
      std::vector<const CompactQuestNode*> flat;
      for (const auto& layer : *authored.tree.questLayers) {
        for (const std::optional<CompactQuestNode>& node : *layer) flat.push_back(&*node);
      }
      int points = 4;
      std::vector<int> neededBy(flat.size(), 0);
      for (const CompactQuestNode* node : flat) {
        points += node->points;
        EXPECT_LT(node->roomSegId, authored.tree.roomSegs->size()) << where;
        for (std::uint8_t needed : node->requiredQuests.value_or(std::vector<std::uint8_t>{})) {
          ASSERT_LT(needed, flat.size()) << where;
          ++neededBy[needed];
        }
      }
      EXPECT_EQ(points, authored.tree.maxPoints) << where;
      for (std::size_t i = 0; i < flat.size(); ++i) {
        EXPECT_EQ(flat[i]->requiredForCount, neededBy[i]) << where << " node " << i;
      }
      EXPECT_FALSE(authored.tree.questIds.value_or(std::vector<std::string>{}).empty()) << where;
    }
  }
  ASSERT_EQ(authoredFiles.size(), 2u) << "trees for the match server and test rooms";
  for (const auto& [folder, authored] : authoredFiles) {
    std::set<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data / folder)) {
      // The generated trees beside them are their batch's (checked by the generate-rooms tests).
      if (entry.is_regular_file() && entry.path().filename().string().rfind("gen-", 0) != 0) {
        files.insert(entry.path().lexically_relative(data / folder).generic_string());
      }
    }
    EXPECT_EQ(files, authored) << folder;
  }

  std::string error;
  std::optional<RoomLibrary> library = RoomLibrary::load(data / "rooms", error);
  ASSERT_TRUE(library) << error;
  std::set<std::string> served;
  for (const std::vector<RoomEntry>* list : {&library->entries(), &library->tutorials()}) {
    for (const RoomEntry& entry : *list) {
      if (entry.file.filename().string().rfind("gen-", 0) != 0) {
        served.insert(entry.file.lexically_relative(data / "rooms").generic_string());
      }
    }
  }
  EXPECT_EQ(served, authoredFiles["rooms"]);
}

// A piece is usable while its `disable` and `hide` counters still stand above 0 (they count down
// to the piece being disabled or hidden), so every piece of the theme carries them; at rest only
// the pieces waiting for an enable or a show are unusable.
TEST(DetectiveOffice, AtRestOnlyPiecesWaitingForAnEnableOrAShowAreUnusable) {
  Room* room = loadTheme();
  ASSERT_NE(room, nullptr);
  std::vector<std::string> unusable;
  int pieces = 0;
  for (const engine::Ref<Segment>& seg : room->roomCollection.segs) {
    for (const engine::Ref<SegPiece>& piece : seg->pieces) {
      ++pieces;
      const std::string where = seg->gameObject()->name() + "/" + piece->gameObject()->name();
      EXPECT_NE(piece->counters.disable, 0) << where;
      EXPECT_NE(piece->counters.hide, 0) << where;
      if (!room->isSegPieceEnabled(piece.get())) unusable.push_back(where);
    }
  }
  EXPECT_GT(pieces, 20);
  EXPECT_EQ(unusable, (std::vector<std::string>{"Desk#roomseg/Drawer2#slotDrawer", "Desk#roomseg/Drawer3#slotDrawer",
                                                "Cabinet#roomseg/Inside#slotSmall", "Cabinet#roomseg/InsideArea", "Drawer#segDrawer/Inside#slotSmall",
                                                "TutorialDrawer#segDrawer/Inside#slotSmall", "Study#roomseg/Gem#slotSmall",
                                                "Study#roomseg/Gem2#slotSmall", "Study#roomseg/RotPiece#slotSmall",
                                                "Study#roomseg/Key#slotSmall", "Bureau#roomseg/In1#slotTray",
                                                "Bureau#roomseg/In2#slotTray", "Bookcase#roomseg/In1#slotTray",
                                                "Bookcase#roomseg/In2#slotTray", "Chest#roomseg/In1#slotTray",
                                                "Chest#roomseg/In2#slotTray", "Crate#roomseg/In1#slotTray",
                                                "Crate#roomseg/In2#slotTray", "Stool#roomseg/In1#slotTray",
                                                "Stool#roomseg/In2#slotTray", "Basket#roomseg/In1#slotTray",
                                                "Basket#roomseg/In2#slotTray"}));
}

// The build pairs a lock with a hint board by id: each lock the puzzles list as needing a hint finds
// a board of its own kind whose parts fit it, carried by items that show that board; an item the
// player picks up also has a zoomed view whose board fits.
TEST(DetectiveOffice, EveryLockFindsABoardOfItsKindThatFitsIt) {
  Room* room = loadTheme();
  ASSERT_NE(room, nullptr);
  const RoomCollection& collection = room->roomCollection;
  ASSERT_FALSE(collection.puzzlesIds.reqHint.empty());
  for (const PID& id : collection.puzzlesIds.reqHint) {
    const std::string what = id.value();
    const SegScriptable* lock = nullptr;
    for (const engine::Ref<Segment>& seg : collection.segs) {
      if (seg->scriptable && seg->scriptable->id == id) lock = seg->scriptable.get();
    }
    ASSERT_NE(lock, nullptr) << what << ": no segment holds the lock";
    const ScriptableHint* hint = nullptr;
    for (const ScriptableHint& entry : collection.itemsIds.puzzleHint) {
      if (!hint && entry.scriptable && entry.scriptable->id == id) hint = &entry;
    }
    ASSERT_NE(hint, nullptr) << what << ": no hint board has the lock's id";
    EXPECT_EQ(boardMisfit(lock, hint->scriptable.get()), "") << what;
    ASSERT_FALSE(hint->parts.empty()) << what;
    for (const engine::Ref<SegItem>& part : hint->parts) {
      EXPECT_EQ(part->hint.get(), hint->scriptable.get()) << what;
      ASSERT_TRUE(part->type == ItemType::StaticHint || part->type == ItemType::PickupHint) << what;
      if (part->type != ItemType::PickupHint) continue;
      const SnapshotZoomItem* zoom = nullptr;
      for (const engine::Ref<SnapshotZoomItem>& display : collection.snapshotZoomItems) {
        if (display->itemId == part->id) zoom = display.get();
      }
      ASSERT_NE(zoom, nullptr) << what << ": no zoomed view of " << part->id.value();
      EXPECT_EQ(boardMisfit(lock, zoom->scriptable.get()), "") << what << " zoomed";
    }
  }
}

// Every puzzle of the theme is placeable at some difficulty: the statistics' range and the
// puzzle's own overlap (an empty overlap clamps every build to a level the puzzle cannot play).
TEST(DetectiveOffice, EveryPuzzlesRangeOverlapsTheStatistics) {
  Room* room = loadTheme();
  ASSERT_NE(room, nullptr);
  std::set<std::string> placed;
  for (const engine::Ref<Segment>& seg : room->roomCollection.segs) {
    const SegScriptable* puzzle = seg->scriptable.get();
    if (!puzzle) continue;
    placed.insert(puzzle->id.value());
    const PuzzleDifficulties range = room->getPuzzleDifficulties(*puzzle, -1);
    EXPECT_LE(range.min, range.max) << seg->gameObject()->name();
  }
  for (const PID& id : room->roomCollection.puzzlesIds.all) EXPECT_TRUE(placed.count(id.value())) << id.value();
}

namespace {

// The powerups the theme holds: a pickup, a slot picture and a duel picture for each, and in each
// regular tree a Dream and an Earthquake place that the build turns into the match's set.
TEST(DetectiveOffice, EveryPowerupHasItsPickupAndEachRegularTreeTwoPlaces) {
  Room* room = loadTheme();
  ASSERT_NE(room, nullptr);
  for (const PID& id : PowerupIds::list) {
    EXPECT_TRUE(std::any_of(room->roomCollection.segs.begin(), room->roomCollection.segs.end(),
                            [&](const engine::Ref<Segment>& seg) { return seg->pickupItem && seg->pickupItem->id == id; }))
        << id.value();
    EXPECT_NE(room->getSnapshotItem(id), nullptr) << id.value();
    EXPECT_TRUE(std::any_of(room->shared->powerupSprites.begin(), room->shared->powerupSprites.end(),
                            [&](const PowerupSprites& s) { return s.id == id.value() && s.sprite; }))
        << id.value();
  }
  std::string error;
  std::optional<RoomLibrary> library = RoomLibrary::load(std::filesystem::path(QUORVIA_DATA_ROOT) / "rooms", error);
  ASSERT_TRUE(library) << error;
  for (const RoomEntry& entry : library->entries()) {
    // A generated tree gives the powerups the places its quest needs, not two of each.
    if (entry.file.filename().string().rfind("gen-", 0) == 0) continue;
    for (int set = 0; set < 3; ++set) {
      SCOPED_TRACE(entry.file.filename().string() + " in set " + std::to_string(set));
      room = loadTheme();
      ASSERT_NE(room, nullptr);
      Room::roomParams = RoomParams();
      Room::roomParams.roomTree = entry.tree;
      Room::roomParams.seed = 5;
      Room::roomParams.difficulty = entry.difficulty;
      Room::roomParams.selectedColor = set;
      Room::roomParams.roomGenProcedure = RoomGenProcedure::Room;
      testing_support::LogCapture log;
      ASSERT_TRUE(room->genRoom());
      EXPECT_FALSE(log.contains("no template holds the powerup", engine::LogLevel::Error));
      std::vector<PID> placed;
      for (const engine::Ref<Segment>& seg : room->segList) {
        if (seg && seg->pickupItem && Room::isItemIdPowerup(seg->pickupItem->id)) placed.push_back(seg->pickupItem->id);
      }
      std::sort(placed.begin(), placed.end(), [](const PID& a, const PID& b) { return a.value() < b.value(); });
      std::vector<PID> expected(Room::powerupSet(set).begin(), Room::powerupSet(set).begin() + 2);
      std::sort(expected.begin(), expected.end(), [](const PID& a, const PID& b) { return a.value() < b.value(); });
      EXPECT_EQ(placed, expected);
    }
  }
}

}  // namespace
