#pragma once
// The segments that carry no quest content: the door segment with its tree, the planned random
// fill of a placed segment's empty slots with decorative segments, and the dummy room segments in
// the room slots a generator run leaves free. See room_fill.cpp.
//
// The functions take the room and explicit draws: the room controller's operations hand them its
// own seeded draws, tests scripted ones. Broken collection data (no door segment, a slot of the
// door's tree that nothing fits) throws GeneratorError.
#include <string>
#include <unordered_set>
#include <vector>

#include "room/room_collection.h"
#include "room/srand.h"

class Room;

// One node of a planned fill: a pool segment while planned, the placed copy once built; over a
// slot that already held a segment, that segment (`alreadyPut`). One child per slot of `seg`.
struct SegTreeNode2 {
  engine::Ref<Segment> seg;
  bool alreadyPut{};
  std::vector<SegTreeNode2> children;
};

// Names (PName or PCategory values) used so far.
// order-free: membership only, never iterated
using UsedNames = std::unordered_set<std::string>;

// A segment with quest content: the slider lock, or one with a pickup, a put item or a puzzle.
bool isSegContent(const Segment& seg);
bool isSlotFilled(const SegSlot& slot);

// Places the collection's first door segment in the door slot (the room's `doorSeg`) and fills
// its tree depth first, every fitting segment allowed; the heap of the last put item met, or null.
const ItemHeap* putDoorSeg(Room& room, const RandomRange& randomRange, RoomSlot* roomSlotDoor);

// Plans a fill of every empty slot below `node.seg`, each name of `usedSegs` repeated only when
// nothing else is left; true when every slot got a segment. Nothing is placed.
bool createSegTree(Room& room, const RandomRange& randomRange, SegTreeNode2& node, UsedNames& usedSegs);
// Places a planned fill, depth first.
void buildSegTree(Room& room, SegTreeNode2& node);

// Fills every placed room segment, then puts a filled dummy room segment of a category not in
// `usedRoomSegs` (which gains it) into every free room slot; false, with the reason logged, when a
// fill or a dummy cannot be found.
bool fillEmptySlotsWithDummy(Room& room, const RandomRange& randomRange, UsedNames& usedRoomSegs);
