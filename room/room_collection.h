#pragma once
// The room's content model, part two: room slots and room sizes, and the room collection that a
// theme's room scene holds (its segment templates, its room sizes and the id tables of its
// puzzles, items and hints). A room tree means something only together with this collection:
// it addresses `segs`, each segment's `slots`, and the flat list of a size's room slots by index,
// so those orders are part of the tree format and the same on every client.
#include <string>
#include <vector>

#include "engine/math/vector3.h"
#include "room/seg_scriptable.h"

// A place for a room segment in one room size.
class RoomSlot : public engine::Component {
 public:
  int width{};
  int height{};
  engine::Vector3 segLocalPos;  // where a segment placed here sits, relative to `segParent`
  engine::Ref<engine::GameObject> segParent;
  int horizontalPos{};  // position along the room: the sort key of the placement
  // Smaller slots sharing this slot's space, in a significant order.
  std::vector<engine::Ref<RoomSlot>> childSlots;
  engine::Ref<RoomSlot> parent;  // the slot whose childSlots hold this one; null for a top slot
  bool hang{};
  std::vector<engine::Ref<RoomSlot>> links;  // overlapping slots, unusable once this one is used
  std::vector<engine::Ref<RoomSlot>> remainingChildSlots;  // run time

  template <class V>
  void fields(V& v) {
    v("width", width);
    v("height", height);
    v("segLocalPos", segLocalPos);
    v("segParent", segParent);
    v("horizontalPos", horizontalPos);
    v("childSlots", childSlots);
    v("parent", parent);
    v("hang", hang);
    v("links", links);
    v("remainingChildSlots", remainingChildSlots);
  }
};

// A display copy of an item, from which its icon is rendered.
class SnapshotItem : public engine::Component {
 public:
  PID itemId;
  engine::Ref<engine::GameObject> sphereGO;
  engine::Ref<engine::GameObject> itemGO;

  template <class V>
  void fields(V& v) {
    v("itemId", itemId);
    v("sphereGO", sphereGO);
    v("itemGO", itemGO);
  }
};

// The enlarged copy of an item shown when the player zooms on it, with its own hint board.
class SnapshotZoomItem : public engine::Component {
 public:
  PID itemId;
  engine::Ref<engine::GameObject> backdropGO;
  engine::Ref<engine::GameObject> itemGO;
  engine::Ref<SegScriptable> scriptable;

  template <class V>
  void fields(V& v) {
    v("itemId", itemId);
    v("backdropGO", backdropGO);
    v("itemGO", itemGO);
    v("scriptable", scriptable);
  }
};

// One room size of a theme.
struct RoomData {
  engine::Ref<engine::GameObject> rootTransform;  // only the chosen size's root stays active
  engine::Ref<RoomSlot> doorSlot;
  std::vector<engine::Ref<RoomSlot>> roomSlots;  // the top slots, in a significant order
  engine::Ref<engine::GameObject> startCam;
  engine::Ref<engine::GameObject> leftCam;
  engine::Ref<engine::GameObject> rightCam;
  engine::Ref<TouchTarget> exitTT;
  engine::Ref<engine::GameObject> exitCam;
  std::vector<engine::Ref<AnimatedTransform>> autoplayAnims;

  template <class V>
  void fields(V& v) {
    v("rootTransform", rootTransform);
    v("doorSlot", doorSlot);
    v("roomSlots", roomSlots);
    v("startCam", startCam);
    v("leftCam", leftCam);
    v("rightCam", rightCam);
    v("exitTT", exitTT);
    v("exitCam", exitCam);
    v("autoplayAnims", autoplayAnims);
  }
};

// The theme's puzzles (or, as InteractionsIds, its locks), sorted by what they need.
struct PuzzlesIds {
  std::vector<PID> all;
  std::vector<PID> reqNothing;
  std::vector<PID> reqItems;
  std::vector<PID> reqHint;

  template <class V>
  void fields(V& v) {
    v("all", all);
    v("reqNothing", reqNothing);
    v("reqItems", reqItems);
    v("reqHint", reqHint);
  }
};

struct InteractionsIds : PuzzlesIds {};

// An item assembled from its parts; the inventory counts parts per heap id.
struct ItemHeap {
  PID id;
  std::vector<PID> partsIds;

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("partsIds", partsIds);
  }
};

struct ItemsIds {
  std::vector<PID> powerups;
  std::vector<ItemHeap> put;  // the door key among them
  std::vector<ItemHeap> puzzle;  // per puzzle that needs items, the heap with the puzzle's id
  std::vector<ScriptableHint> puzzleHint;
  std::vector<ItemHeap> interaction;
  std::vector<ScriptableHint> interactionHint;

  template <class V>
  void fields(V& v) {
    v("powerups", powerups);
    v("put", put);
    v("puzzle", puzzle);
    v("puzzleHint", puzzleHint);
    v("interaction", interaction);
    v("interactionHint", interactionHint);
  }
};

// Parallel lists; generator data.
struct PuzzleCategoryMap {
  std::vector<PID> puzzles;
  std::vector<PCategory> categories;

  template <class V>
  void fields(V& v) {
    v("puzzles", puzzles);
    v("categories", categories);
  }
};

// The difficulties a puzzle supports.
struct PuzzleDifficultyRange {
  std::string id;
  int min{};
  int max{};

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("min", min);
    v("max", max);
  }
};

// The content of one theme.
struct RoomCollection {
  std::string theme;
  std::string hash;  // authoring stamp
  std::vector<RoomData> rooms;  // one size, or three (small, medium, large)
  int roomSegCount{};
  std::vector<engine::Ref<Segment>> segs;  // significant order: trees address them by index
  std::vector<engine::Ref<Segment>> powerboxSegs;
  std::vector<PID> animEnablers;
  std::vector<engine::SharedRecord<SegGroup>> segGroups;
  PuzzlesIds puzzlesIds;
  InteractionsIds interactionsIds;
  ItemsIds itemsIds;
  PuzzleCategoryMap puzzleCategoryMap;
  std::vector<engine::Ref<SnapshotItem>> snapshotItems;
  std::vector<engine::Ref<SnapshotZoomItem>> snapshotZoomItems;

  template <class V>
  void fields(V& v) {
    v("theme", theme);
    v("hash", hash);
    v("rooms", rooms);
    v("roomSegCount", roomSegCount);
    v("segs", segs);
    v("powerboxSegs", powerboxSegs);
    v("animEnablers", animEnablers);
    v("segGroups", segGroups);
    v("puzzlesIds", puzzlesIds);
    v("interactionsIds", interactionsIds);
    v("itemsIds", itemsIds);
    v("puzzleCategoryMap", puzzleCategoryMap);
    v("snapshotItems", snapshotItems);
    v("snapshotZoomItems", snapshotZoomItems);
  }
};
