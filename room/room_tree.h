#pragma once
// The room tree: which room segment stands in which room slot, which segment hangs in which slot
// of another, the puzzles' difficulties, the quest ids and the quest graph. It holds indices into
// a theme's room collection, so it means something only together with that collection, in the
// same order on every client. The match server sends it inside the match-found message; both
// players build the identical room from it and the match's seed.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/serialization/serialized.h"

// A point on the floor plane.
struct CompactRoomSegPosition {
  float x = 0;
  float z = 0;

  template <class V>
  void fields(V& v) {
    v("x", x);
    v("z", z);
  }
};

// A segment placed in a slot of another segment.
struct TreeNode {
  std::uint16_t segId = 0;        // index into the collection's segment templates
  std::uint8_t parentSlotId = 0;  // index into the parent template's slots
  List<std::optional<TreeNode>> children;  // null means no children, like an empty list

  template <class V>
  void fields(V& v) {
    v("segId", segId);
    v("parentSlotId", parentSlotId);
    v("children", children);
  }
};

// A room segment standing in a room slot. Its own `parentSlotId` has no meaning and stays 0;
// its children are plain TreeNode records.
struct TreeRootNode : TreeNode {
  std::uint8_t roomSlotId = 0;  // index into the flat room-slot list; 0 is the door slot
  std::optional<CompactRoomSegPosition> viewPosition;  // written by the generator, never read

  template <class V>
  void fields(V& v) {
    v("roomSlotId", roomSlotId);
    v("viewPosition", viewPosition);
    TreeNode::fields(v);
  }
};

// One node of the quest graph.
struct CompactQuestNode {
  std::uint8_t roomSegId = 0;         // index into the tree's roomSegs
  std::uint8_t requiredForCount = 0;  // how many nodes require this one
  List<std::uint8_t> requiredQuests;  // flat node indices: layer 0's nodes first, then layer 1's...
  std::uint8_t points = 0;
  std::uint8_t time = 0;     // expected seconds
  std::uint8_t powerup = 0;  // index into the generator's powerup list, 255 for none

  template <class V>
  void fields(V& v) {
    v("roomSegId", roomSegId);
    v("requiredForCount", requiredForCount);
    v("requiredQuests", requiredQuests);
    v("points", points);
    v("time", time);
    v("powerup", powerup);
  }
};

struct CompactPuzzleWithDiff {
  std::string id;  // the puzzle's scriptable id
  std::uint8_t difficulty = 0;

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("difficulty", difficulty);
  }
};

struct RoomTree {
  List<std::optional<TreeRootNode>> roomSegs;  // in build order
  List<List<std::optional<CompactQuestNode>>> questLayers;
  std::uint16_t maxPoints = 0;
  List<std::optional<CompactPuzzleWithDiff>> puzzles;
  List<std::string> questIds;

  template <class V>
  void fields(V& v) {
    v("roomSegs", roomSegs);
    v("questLayers", questLayers);
    v("maxPoints", maxPoints);
    v("puzzles", puzzles);
    v("questIds", questIds);
  }
};

// A set of generated rooms; the game itself neither makes nor reads one.
struct RoomDescription {
  List<List<std::optional<RoomTree>>> generatedRooms;
  std::optional<RoomTree> tutorialRoom;

  template <class V>
  void fields(V& v) {
    v("generatedRooms", generatedRooms);
    v("tutorialRoom", tutorialRoom);
  }
};

// The flat room-slot list that `roomSlotId` indexes: the room size's door slot, then each top slot
// followed depth-first by its child slots, each child's own children before its next sibling. The
// door slot's own children are not listed. `topSlots` and `childSlotsOf(slot)` give ranges of
// `const Slot*`.
template <class Slot, class Slots, class ChildSlotsOf>
std::vector<const Slot*> flatRoomSlots(const Slot& doorSlot, const Slots& topSlots,
                                       ChildSlotsOf childSlotsOf) {
  std::vector<const Slot*> flat{&doorSlot};
  auto add = [&](const auto& self, const Slot* slot) -> void {
    flat.push_back(slot);
    for (const Slot* child : childSlotsOf(*slot)) self(self, child);
  };
  for (const Slot* slot : topSlots) add(add, slot);
  return flat;
}

// What checking a tree needs to know of a theme's room collection.
class RoomTreeCollection {
 public:
  virtual ~RoomTreeCollection() = default;
  virtual std::size_t segCount() const = 0;
  virtual bool isRoomSeg(std::size_t seg) const = 0;
  // The template's id, which a child's template must share with the slot's fitSegId.
  virtual std::string_view segId(std::size_t seg) const = 0;
  virtual std::size_t slotCount(std::size_t seg) const = 0;
  virtual std::string_view slotFitSegId(std::size_t seg, std::size_t slot) const = 0;
  // The ids of the template's puzzles that the collection's puzzle tables list (requiring
  // nothing, items or a hint), each of which needs an entry in the tree's puzzles.
  virtual std::vector<std::string> listedPuzzleIds(std::size_t seg) const = 0;
};

// Checks a tree against a collection before a build, with `flatRoomSlotCount` the length of the
// flat room-slot list of the room size the build chooses: every index in range, no room slot and
// no slot of a segment used twice, a root's template a room segment and a child's one that fits
// its slot, a difficulty for every listed puzzle, exactly one door segment. The first problem
// found, or nothing when the tree is valid.
std::optional<std::string> validateRoomTree(const RoomTree& tree,
                                            const RoomTreeCollection& collection,
                                            std::size_t flatRoomSlotCount);
