#pragma once
// Checks over a theme's room collection: the room size a build chooses, the flat room-slot list a
// tree addresses, a tree checked against the collection before any draw, and the invariants of the
// collection itself (for tests and authoring).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "room/room_collection.h"
#include "room/room_params.h"
#include "room/room_tree.h"

// At most this many room slots: a tree's roomSlotId is one byte.
inline constexpr std::size_t MAX_ROOM_SLOTS = 256;

// The room size a build of the collection chooses: 0 unless it has exactly three sizes, which go
// by difficulty (below 4, 4 to 6, 7 and above); for "PirateShip" and "WesternSaloon" 0 becomes 1.
int chooseRoomDataIndex(const RoomCollection& collection, std::string_view theme, int difficulty);

// The door slot, then each top slot followed depth-first by its child slots.
std::vector<const RoomSlot*> flatRoomSlotsOf(const RoomData& room);

// The collection as a tree check sees it. A room segment is one whose id is None; a template's
// listed puzzles are its puzzle's id when the puzzle tables list it as requiring nothing, items
// or a hint.
class RoomCollectionForTrees : public RoomTreeCollection {
 public:
  explicit RoomCollectionForTrees(const RoomCollection& collection) : collection_(collection) {}
  std::size_t segCount() const override { return collection_.segs.size(); }
  bool isRoomSeg(std::size_t seg) const override;
  std::string_view segId(std::size_t seg) const override;
  std::size_t slotCount(std::size_t seg) const override;
  std::string_view slotFitSegId(std::size_t seg, std::size_t slot) const override;
  std::vector<std::string> listedPuzzleIds(std::size_t seg) const override;

 private:
  const RoomCollection& collection_;
};

// What a build from a tree needs of the hand-over before its first draw: a tree, a seed other
// than -1, and a tree that fits the collection and the room size it chooses. The first problem,
// or nothing. A powerup-set index outside 0..2 is no problem: the build maps it to set 2.
std::optional<std::string> checkRoomHandOver(const RoomParams& params, const RoomCollection& collection);

// The invariants builds rely on: one pickup item, one put item and one puzzle per segment at most;
// every piece below its segment's root object and every kind list within `pieces`; each child
// slot's `parent` the slot whose `childSlots` hold it, no slot listed twice and no cycle; a
// snapshot item for every item the player picks up (a board on furniture needs none); and one
// room size or three. The first problem, or nothing.
std::optional<std::string> checkRoomCollection(const RoomCollection& collection);
