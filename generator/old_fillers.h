#pragma once
// The older slot fillers and room queries: fills planned over SegTreeNode records (a segment's
// missing slots, a chain from a pickup up to a slot, the item-only slots with plain segments),
// which pieces and empty slots depend on a piece, random pickers and counts of placed room
// segments. No generator stage calls them. See room_fill.cpp.
#include <vector>

#include "room/room_collection.h"
#include "room/srand.h"

class Room;

enum class SegTreeNodePutFlag { Skip = 0, Instantiated = 1, Put = 2 };

// One node of an older fill: leave the slot empty, the segment already there, or a segment to
// place. One child per slot of `seg`.
struct SegTreeNode {
  engine::Ref<Segment> seg;
  SegTreeNodePutFlag putFlag = SegTreeNodePutFlag::Skip;
  std::vector<SegTreeNode> children;
};

// Fills every empty slot below `roomSeg` but those only items may take; with `roomSlot`, places
// `roomSeg` there first. False, with nothing placed, when a slot cannot be filled.
bool fillMissingSlotsForRoomSeg(Room& room, const RandomRange& randomRange, Segment* roomSeg, RoomSlot* roomSlot);
// A chain of segments from a pool segment holding a pickup of `itemId` (drawn among them) up to
// one that fits `startSlot`, placed there with the chain's other slots filled; the placed pickup,
// or null.
SegItem* fillSlotsForItem(Room& room, const RandomRange& randomRange, SegSlot* startSlot, const PID& itemId);
SegItem* fillSlotsForItem(Room& room, const RandomRange& randomRange, SegSlot* startSlot, SegItem* segItem);
// The pool's pickup items of the id (an empty list for an unknown id).
std::vector<engine::Ref<SegItem>> getPickupItemsWithId(const Room& room, const PID& itemId);
// Fills every empty slot of the segment holding `startSlot` with segments free of content; false,
// with nothing placed, when one cannot be filled.
bool fillSlotThatCanHostItemsWithDummyStuff(Room& room, const RandomRange& randomRange, SegSlot* startSlot);

// The pieces that depend on `piece`, each once, in the order found, and the slots holding its
// segment up to the room segment.
std::vector<SegPiece*> getAllPiecesDisabledBy(SegPiece& piece);
// Those of them that are empty segment slots.
std::vector<SegSlot*> getEmptySlotsDisabledBy(SegPiece& piece);

// Random pickers: null for an empty list.
RoomSlot* getRandomRoomSlot(const RandomRange& randomRange, const std::vector<engine::Ref<RoomSlot>>& roomSlots);
SegSlot* getRandomSlot(const RandomRange& randomRange, const std::vector<engine::Ref<SegSlot>>& slots);
// The entry at startIndex + a draw below count; the range must lie inside the list.
Segment* getRandomSeg(const RandomRange& randomRange, const std::vector<engine::Ref<Segment>>& segs, int startIndex,
                      int count);
Segment* getRandomSeg(const RandomRange& randomRange, const std::vector<engine::Ref<Segment>>& segs, int startIndex);
Segment* getRandomSeg(const RandomRange& randomRange, const std::vector<engine::Ref<Segment>>& segs);

// Counts over the placed room segments.
int roomSegCountWithCategoryPut(const Room& room, const PCategory& category);
bool roomSegWithPNamePut(const Room& room, const PName& pname);
