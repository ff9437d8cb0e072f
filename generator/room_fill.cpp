// The door step, the planned fills and the dummy room segments. A fill is planned completely over
// the pool's templates before anything is placed, so a failed plan leaves nothing behind; each
// empty slot draws its candidates without replacement, content and powerbox segments skipped
// uncounted, a name already used taken only when the slot has nothing else (or after 50 counted
// candidates, or for a segment that allows repeats), else kept as the fallback.
#include <algorithm>

#include "engine/log.h"
#include "generator/generator_error.h"
#include "generator/segment_fill.h"
#include "generator/segment_path_rules.h"
#include "match/room.h"

namespace {

constexpr int kMaxCountedCandidates = 50;
const PName kSliderLockName{"sliderLock#segLock.000"};

struct Fill {
  Room& room;
  const RandomRange& randomRange;
  UsedNames& usedSegs;

  bool plan(SegTreeNode2& node) {
    Segment& seg = *node.seg;
    node.children.assign(seg.slots.size(), SegTreeNode2{});
    for (std::size_t i = 0; i < seg.slots.size(); ++i) {
      if (!planSlot(*seg.slots[i], node.children[i])) return false;
    }
    return true;
  }

  bool planSlot(const SegSlot& slot, SegTreeNode2& child) {
    if (isSlotFilled(slot)) {
      child.alreadyPut = true;
      child.seg = slot.assignedSeg;
      return plan(child);
    }
    std::vector<engine::Ref<Segment>> segs = room.getSegsForSlot(slot);
    Segment* fallback = nullptr;
    int n = 0;
    while (!segs.empty()) {
      const int drawn = randomRange(0, static_cast<int>(segs.size()));
      Segment* candidate = segs[static_cast<std::size_t>(drawn)].get();
      segs.erase(segs.begin() + drawn);
      if (!candidate || isSegContent(*candidate) || segment_paths::isPowerbox(room.roomCollection, *candidate)) continue;
      const bool used = usedSegs.contains(candidate->pname.value);
      if (!used || n == kMaxCountedCandidates - 1 || candidate->allowRepeat || segs.empty()) {
        if (useSeg(child, candidate)) return true;
      } else {
        fallback = candidate;
      }
      if (++n >= kMaxCountedCandidates) break;
    }
    return fallback && useSeg(child, fallback);
  }

  // The name stays used only when the attempt succeeds or was not the one to add it.
  bool useSeg(SegTreeNode2& child, Segment* seg) {
    child.seg = seg;
    const bool added = usedSegs.insert(seg->pname.value).second;
    if (plan(child)) return true;
    if (added) usedSegs.erase(seg->pname.value);
    return false;
  }
};

const ItemHeap* expandDoorSegTree(Room& room, const RandomRange& randomRange, Segment& seg, const ItemHeap* result) {
  if (seg.putItem) result = room.getItemHeap(seg.putItem->id);
  for (std::size_t i = 0; i < seg.slots.size(); ++i) {
    SegSlot* slot = seg.slots[i].get();
    if (!slot) continue;
    const std::vector<engine::Ref<Segment>> segs = room.getSegsForSlot(*slot);
    if (segs.empty()) {
      throw GeneratorError("Room.putDoorSeg: nothing fits the slot " + slot->gameObject()->name() + " of " +
                           seg.gameObject()->name() + " in the door's tree");
    }
    Segment* placed = room.putSeg(segs[static_cast<std::size_t>(randomRange(0, static_cast<int>(segs.size())))].get(), slot);
    result = expandDoorSegTree(room, randomRange, *placed, result);
  }
  return result;
}

// A room segment of the slot's exact size and hang, free of quests and content, whose category is
// not used yet; drawn from the pool's room segments without replacement.
Segment* drawDummyFor(Room& room, const RandomRange& randomRange, const RoomSlot& slot, const UsedNames& usedRoomSegs) {
  const Generation& gen = *room.gen;
  std::vector<int> pool = GenUtils::createArrayIndices(gen.roomSegCount);
  while (!pool.empty()) {
    const int index = GenUtils::nextRandomIndex(randomRange, pool);
    if (index < 0 || static_cast<std::size_t>(index) >= gen.segPool->size()) {
      throw GeneratorError("Room.fillEmptySlotsWithDummy: the collection's room segment count passes its pool");
    }
    Segment* seg = (*gen.segPool)[static_cast<std::size_t>(index)].get();
    if (!seg || seg->width != slot.width || seg->height != slot.height || seg->hang != slot.hang ||
        seg->requiresQuest || isSegContent(*seg)) {
      continue;
    }
    if (!usedRoomSegs.contains(seg->category.value)) return seg;
  }
  return nullptr;
}

}  // namespace

bool isSegContent(const Segment& seg) {
  return seg.pname == kSliderLockName || seg.pickupItem || seg.putItem || seg.scriptable;
}

bool isSlotFilled(const SegSlot& slot) { return static_cast<bool>(slot.assignedSeg); }

const ItemHeap* putDoorSeg(Room& room, const RandomRange& randomRange, RoomSlot* roomSlotDoor) {
  if (!room.gen || !roomSlotDoor) throw GeneratorError("Room.putDoorSeg: no room is being generated");
  const auto& pool = *room.gen->segPool;
  const auto door = std::find_if(pool.begin(), pool.end(), [](const engine::Ref<Segment>& s) { return s && s->isDoor; });
  if (door == pool.end()) throw GeneratorError("Room.putDoorSeg: the collection has no door segment");
  Segment* placed = room.putRoomSeg(door->get(), roomSlotDoor);
  room.doorSeg = placed;
  return expandDoorSegTree(room, randomRange, *placed, nullptr);
}

bool createSegTree(Room& room, const RandomRange& randomRange, SegTreeNode2& node, UsedNames& usedSegs) {
  Fill fill{room, randomRange, usedSegs};
  return fill.plan(node);
}

void buildSegTree(Room& room, SegTreeNode2& node) {
  for (std::size_t i = 0; i < node.children.size(); ++i) {
    SegTreeNode2& child = node.children[i];
    if (!child.alreadyPut) child.seg = room.putSeg(child.seg.get(), node.seg->slots[i].get());
    buildSegTree(room, child);
  }
}

bool fillEmptySlotsWithDummy(Room& room, const RandomRange& randomRange, UsedNames& usedRoomSegs) {
  if (!room.gen) throw GeneratorError("Room.fillEmptySlotsWithDummy: no room is being generated");
  UsedNames usedSegs;
  // The list grows while it is walked: the fills' segments join it (they are not room segments).
  for (std::size_t i = 0; i < room.segList.size(); ++i) {
    engine::Ref<Segment> seg = room.segList[i];
    if (!seg || !Room::isRoomSeg(*seg)) continue;
    SegTreeNode2 node{seg, false, {}};
    if (!createSegTree(room, randomRange, node, usedSegs)) {
      engine::logError("Could not find valid dummy room seg tree for '" + seg->pname.value + "'");
      return false;
    }
    buildSegTree(room, node);
  }
  Generation& gen = *room.gen;
  while (!gen.freeRoomSlots.empty()) {
    RoomSlot* top = gen.freeRoomSlots.front().get();
    std::vector<engine::Ref<RoomSlot>> candidates;
    if (top->remainingChildSlots.size() == top->childSlots.size()) candidates.emplace_back(top);
    candidates.insert(candidates.end(), top->remainingChildSlots.begin(), top->remainingChildSlots.end());
    GenUtils::shuffle(randomRange, candidates);
    Segment* dummy = nullptr;
    RoomSlot* slot = nullptr;
    for (const engine::Ref<RoomSlot>& candidate : candidates) {
      dummy = drawDummyFor(room, randomRange, *candidate, usedRoomSegs);
      if (dummy) {
        slot = candidate.get();
        break;
      }
    }
    if (!dummy) {
      engine::logWarning("No unused room segs for dummy");
      return false;
    }
    SegTreeNode2 node{room.putRoomSeg(dummy, slot), false, {}};
    usedRoomSegs.insert(dummy->category.value);
    if (!createSegTree(room, randomRange, node, usedSegs)) {
      engine::logWarning("Coulnd't createSegTree for dummy");
      return false;
    }
    buildSegTree(room, node);
  }
  return true;
}

std::optional<const ItemHeap*> Room::putDoorSeg(RoomSlot* roomSlotDoor) {
  try {
    return ::putDoorSeg(*this, randomRangeBinding(), roomSlotDoor);
  } catch (const GeneratorError& error) {
    engine::logError(error.what());
    return std::nullopt;
  }
}

bool Room::fillEmptySlotsWithDummy(UsedNames& usedRoomSegs) {
  try {
    return ::fillEmptySlotsWithDummy(*this, randomRangeBinding(), usedRoomSegs);
  } catch (const GeneratorError& error) {
    engine::logError(error.what());
    return false;
  }
}
