// The door step, the planned fills and the dummy room segments. A fill is planned completely over
// the pool's templates before anything is placed, so a failed plan leaves nothing behind; each
// empty slot draws its candidates without replacement, content and powerbox segments skipped
// uncounted, a name already used taken only when the slot has nothing else (or after 50 counted
// candidates, or for a segment that allows repeats), else kept as the fallback.
#include <algorithm>

#include "engine/log.h"
#include "generator/generator_error.h"
#include "generator/old_fillers.h"
#include "generator/segment_fill.h"
#include "generator/segment_path_rules.h"
#include "match/room.h"

namespace {

// Counts candidates that pass the null, content and powerbox tests, whether they were tried or set
// aside as the fallback.
constexpr int kMaxCountedCandidates = 50;
const PName kSliderLockName{"sliderLock#segLock.000"};

// Plans in memory and places nothing. plan and planSlot call each other down the tree, and
// buildSegTree later turns the finished records into placed segments. usedSegs is the caller's
// set, so names claimed here carry over to the caller's next plan.
struct Fill {
  Room& room;
  const RandomRange& randomRange;
  UsedNames& usedSegs;

  // Needs node.seg set. A segment without slots plans trivially, which ends the recursion. Slots
  // are planned in order, and the first slot that can't be planned fails the node, without
  // redrawing the slots before it.
  bool plan(SegTreeNode2& node) {
    Segment& seg = *node.seg;
    // Children run parallel to the slots, index for index, and buildSegTree relies on that. The
    // assign also wipes records left by an earlier attempt on this node.
    node.children.assign(seg.slots.size(), SegTreeNode2{});
    for (std::size_t i = 0; i < seg.slots.size(); ++i) {
      if (!planSlot(*seg.slots[i], node.children[i])) return false;
    }
    return true;
  }

  bool planSlot(const SegSlot& slot, SegTreeNode2& child) {
    // A filled slot keeps its segment, but planning continues below it because deeper slots may
    // still be empty.
    if (isSlotFilled(slot)) {
      child.alreadyPut = true;
      child.seg = slot.assignedSeg;
      return plan(child);
    }
    std::vector<engine::Ref<Segment>> segs = room.getSegsForSlot(slot);
    Segment* fallback = nullptr;
    int n = 0;
    while (!segs.empty()) {
      // The upper bound must be exclusive, since the result is used directly as an index: 3
      // candidates give 0, 1 or 2.
      const int drawn = randomRange(0, static_cast<int>(segs.size()));
      Segment* candidate = segs[static_cast<std::size_t>(drawn)].get();
      segs.erase(segs.begin() + drawn);
      if (!candidate || isSegContent(*candidate) || segment_paths::isPowerbox(room.roomCollection, *candidate)) continue;
      const bool used = usedSegs.contains(candidate->pname.value);
      // The segment has already been erased from segs, so segs.empty() means this is the last one
      // drawn. With n at 49, the 50th counted candidate is tried even if its name is used, and
      // then the count reaches 50 and the loop ends.
      if (!used || n == kMaxCountedCandidates - 1 || candidate->allowRepeat || segs.empty()) {
        if (useSeg(child, candidate)) return true;
      } else {
        // A later used candidate replaces an earlier one, so the fallback is the last one set
        // aside.
        fallback = candidate;
      }
      if (++n >= kMaxCountedCandidates) break;
    }
    // Reached when the draws run out or the count hits the limit. Without a fallback the slot
    // fails, and so does the node that owns it.
    return fallback && useSeg(child, fallback);
  }

  // The name stays used only when the attempt succeeds or was not the one to add it.
  bool useSeg(SegTreeNode2& child, Segment* seg) {
    // plan reads child.seg, so it has to be set first. After a failure it still holds the rejected
    // template until the next attempt overwrites it.
    child.seg = seg;
    // insert reports false in second when the name was already there. A repeated name is then left
    // in the set on failure, because an earlier use still owns it.
    const bool added = usedSegs.insert(seg->pname.value).second;
    if (plan(child)) return true;
    if (added) usedSegs.erase(seg->pname.value);
    return false;
  }
};

// Places segments at once, depth first, instead of planning them. result is threaded through the
// calls, so the heap of the last put item visited wins: with one in the door and one in its second
// slot, the second slot's is returned. With none, the value passed in comes back.
const ItemHeap* expandDoorSegTree(Room& room, const RandomRange& randomRange, Segment& seg, const ItemHeap* result) {
  if (seg.putItem) result = room.getItemHeap(seg.putItem->id);
  for (std::size_t i = 0; i < seg.slots.size(); ++i) {
    SegSlot* slot = seg.slots[i].get();
    if (!slot) continue;
    const std::vector<engine::Ref<Segment>> segs = room.getSegsForSlot(*slot);
    if (segs.empty()) {
      // Segments placed before the throw stay placed, as nothing here takes them back.
      throw GeneratorError("Room.putDoorSeg: nothing fits the slot " + slot->gameObject()->name() + " of " +
                           seg.gameObject()->name() + " in the door's tree");
    }
    // The recursion needs the placed copy that putSeg returns, because the next segments go into
    // that copy's slots and not into the template's.
    Segment* placed = room.putSeg(segs[static_cast<std::size_t>(randomRange(0, static_cast<int>(segs.size())))].get(), slot);
    result = expandDoorSegTree(room, randomRange, *placed, result);
  }
  return result;
}

// A room segment of the slot's exact size and hang, free of quests and content, whose category is
// not used yet; drawn from the pool's room segments without replacement.
Segment* drawDummyFor(Room& room, const RandomRange& randomRange, const RoomSlot& slot, const UsedNames& usedRoomSegs) {
  const Generation& gen = *room.gen;
  // The indices are used directly on segPool, so the room segments must be its first roomSegCount
  // entries.
  std::vector<int> pool = GenUtils::createArrayIndices(gen.roomSegCount);
  while (!pool.empty()) {
    const int index = GenUtils::nextRandomIndex(randomRange, pool);
    // Guards the lookup below against a count larger than the pool, for example a count of 12 with
    // 10 entries, where index 10 or 11 would read past the end.
    if (index < 0 || static_cast<std::size_t>(index) >= gen.segPool->size()) {
      throw GeneratorError("Room.fillEmptySlotsWithDummy: the collection's room segment count passes its pool");
    }
    Segment* seg = (*gen.segPool)[static_cast<std::size_t>(index)].get();
    if (!seg || seg->width != slot.width || seg->height != slot.height || seg->hang != slot.hang ||
        seg->requiresQuest || isSegContent(*seg)) {
      continue;
    }
    // Uniqueness goes by category and not by pname, so two differently named room segments of one
    // category exclude each other.
    if (!usedRoomSegs.contains(seg->category.value)) return seg;
  }
  return nullptr;
}

}  // namespace

// One segment is recognised by its exact name and counts as content even when it holds no pickup,
// put item or scriptable.
bool isSegContent(const Segment& seg) {
  return seg.pname == kSliderLockName || seg.pickupItem || seg.putItem || seg.scriptable;
}

bool isSlotFilled(const SegSlot& slot) { return static_cast<bool>(slot.assignedSeg); }

// Takes the first door segment in pool order, with no draw, then fills its tree by random draws.
// Returns the put item's heap found in that tree, or null when the tree has no put item.
const ItemHeap* putDoorSeg(Room& room, const RandomRange& randomRange, RoomSlot* roomSlotDoor) {
  if (!room.gen || !roomSlotDoor) throw GeneratorError("Room.putDoorSeg: no room is being generated");
  const auto& pool = *room.gen->segPool;
  const auto door = std::find_if(pool.begin(), pool.end(), [](const engine::Ref<Segment>& s) { return s && s->isDoor; });
  if (door == pool.end()) throw GeneratorError("Room.putDoorSeg: the collection has no door segment");
  Segment* placed = room.putRoomSeg(door->get(), roomSlotDoor);
  // Set before the tree is expanded, so doorSeg already points to the placed door if the expansion
  // throws.
  room.doorSeg = placed;
  return expandDoorSegTree(room, randomRange, *placed, nullptr);
}

bool createSegTree(Room& room, const RandomRange& randomRange, SegTreeNode2& node, UsedNames& usedSegs) {
  Fill fill{room, randomRange, usedSegs};
  return fill.plan(node);
}

// Needs a node whose own segment is already placed and whose plan succeeded. Works top down:
// putSeg swaps the child's template for its placed copy, and the recursion then uses that copy's
// slots. Children that were already put are not placed again but are still descended into.
void buildSegTree(Room& room, SegTreeNode2& node) {
  for (std::size_t i = 0; i < node.children.size(); ++i) {
    SegTreeNode2& child = node.children[i];
    if (!child.alreadyPut) child.seg = room.putSeg(child.seg.get(), node.seg->slots[i].get());
    buildSegTree(room, child);
  }
}

// Works in two passes: first the empty slots of room segments already placed, then the free room
// slots, each of which gets a dummy with its own tree. A false return does not undo what earlier
// rounds placed.
bool fillEmptySlotsWithDummy(Room& room, const RandomRange& randomRange, UsedNames& usedRoomSegs) {
  if (!room.gen) throw GeneratorError("Room.fillEmptySlotsWithDummy: no room is being generated");
  // Shared by both passes, so a name used under one room segment counts as used under the next.
  // usedRoomSegs belongs to the caller and holds categories instead.
  UsedNames usedSegs;
  // The list grows while it is walked: the fills' segments join it (they are not room segments).
  for (std::size_t i = 0; i < room.segList.size(); ++i) {
    // Held by value and not by reference, because building the tree below grows the list being
    // indexed.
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
  // Nothing in the loop body takes the front slot out of the list, so its end depends on the
  // room's put calls updating freeRoomSlots and remainingChildSlots.
  while (!gen.freeRoomSlots.empty()) {
    RoomSlot* top = gen.freeRoomSlots.front().get();
    std::vector<engine::Ref<RoomSlot>> candidates;
    // The whole slot is on offer only while none of its child slots is taken. With 4 child slots
    // all remaining there are 5 candidates; once one is taken, the 3 remaining child slots are the
    // candidates.
    if (top->remainingChildSlots.size() == top->childSlots.size()) candidates.emplace_back(top);
    candidates.insert(candidates.end(), top->remainingChildSlots.begin(), top->remainingChildSlots.end());
    GenUtils::shuffle(randomRange, candidates);
    Segment* dummy = nullptr;
    RoomSlot* slot = nullptr;
    // The shuffled order decides: the first candidate slot with a matching dummy is used, and the
    // others wait for a later round.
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
    // The dummy is placed before its slots are planned, since buildSegTree needs a placed root. If
    // the plan then fails, the dummy stays in the room and its category stays used.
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

// Has two kinds of empty result: nullopt means the step failed and was logged, while an optional
// holding a null pointer means the door was placed and its tree has no put item. Callers must test
// the optional first.
std::optional<const ItemHeap*> Room::putDoorSeg(RoomSlot* roomSlotDoor) {
  try {
    return ::putDoorSeg(*this, randomRangeBinding(), roomSlotDoor);
  } catch (const GeneratorError& error) {
    engine::logError(error.what());
    return std::nullopt;
  }
}

// A GeneratorError ends as a logged false, the same result as a plan that found nothing. Other
// exceptions pass through.
bool Room::fillEmptySlotsWithDummy(UsedNames& usedRoomSegs) {
  try {
    return ::fillEmptySlotsWithDummy(*this, randomRangeBinding(), usedRoomSegs);
  } catch (const GeneratorError& error) {
    engine::logError(error.what());
    return false;
  }
}

// The older fillers: plans over SegTreeNode records with a list of used names, placed only once a
// plan is complete, so a failed plan places nothing.
namespace {

bool isNameUsed(const std::vector<PName>& names, const PName& pname) {
  return std::find(names.begin(), names.end(), pname) != names.end();
}

// Removes the last occurrence, since names may be listed more than once. From {A, B, A}, releasing
// A leaves {A, B}: the newest claim goes and the older one stands. std::next(at).base() converts
// the reverse iterator to a forward one on the same element.
void releaseName(std::vector<PName>& names, const PName& pname) {
  const auto at = std::find(names.rbegin(), names.rend(), pname);
  if (at != names.rend()) names.erase(std::next(at).base());
}

// Climbs from the slot's segment through the slots that host it until a segment sits in no slot.
// Returns null when the slot has no segment.
Segment* roomSegHolding(SegSlot& slot) {
  Segment* seg = slot.seg.get();
  while (seg && seg->mySlot && seg->mySlot->seg) seg = seg->mySlot->seg.get();
  return seg;
}

// The names of every segment placed below the segment, through filled slots.
void collectUsedSegs(const Segment& seg, std::vector<PName>& names) {
  for (const engine::Ref<SegSlot>& slot : seg.slots) {
    const Segment* placed = slot ? slot->assignedSeg.get() : nullptr;
    if (!placed) continue;
    names.push_back(placed->pname);
    collectUsedSegs(*placed, names);
  }
}

// Planner and builder for the older fillers. The plan functions record templates in SegTreeNode
// trees and claim names in usedSegs; build then places the result. Callers may seed usedSegs with
// names already in the room, which bars those from being drawn again.
struct OldFill {
  Room& room;
  const RandomRange& randomRange;
  std::vector<PName> usedSegs;

  // The first drawn fitting segment that `allowed` lets in, whose name is free and whose own
  // slots plan; its name stays used.
  template <class Allowed, class PlanChild>
  bool drawFor(const SegSlot& slot, SegTreeNode& child, Allowed allowed, PlanChild planChild) {
    std::vector<engine::Ref<Segment>> segs = room.getSegsForSlot(slot);
    while (!segs.empty()) {
      const auto drawn = static_cast<std::size_t>(randomRange(0, static_cast<int>(segs.size())));
      Segment* candidate = segs[drawn].get();
      segs.erase(segs.begin() + static_cast<std::ptrdiff_t>(drawn));
      // A used name is skipped outright; unlike Fill there is no fallback, repeat allowance or
      // candidate limit.
      if (!candidate || !allowed(*candidate) || isNameUsed(usedSegs, candidate->pname)) continue;
      // Claimed before the child's slots are planned, so the segment can't be drawn again below
      // itself. This also bounds the depth of the recursion.
      usedSegs.push_back(candidate->pname);
      child = SegTreeNode{candidate, SegTreeNodePutFlag::Put, {}};
      if (planChild(child)) return true;
      releaseName(usedSegs, candidate->pname);
    }
    return false;
  }

  // Pickup items pass this test, while withoutContent bars them too. Neither looks at the
  // segment's name, as isSegContent does.
  static bool withoutPutOrPuzzle(const Segment& seg) { return !seg.putItem && !seg.scriptable; }
  static bool withoutContent(const Segment& seg) { return !seg.pickupItem && withoutPutOrPuzzle(seg); }

  // Every empty slot below the node but the item-only ones.
  bool planMissing(SegTreeNode& node) {
    node.children.assign(node.seg->slots.size(), SegTreeNode{});
    for (std::size_t i = 0; i < node.children.size(); ++i) {
      const SegSlot& slot = *node.seg->slots[i];
      SegTreeNode& child = node.children[i];
      if (isSlotFilled(slot)) {
        // Instantiated children are planned below as well, so the tree must be built with
        // intoInstantiated set, or those deeper fills would not be placed.
        child = SegTreeNode{slot.assignedSeg, SegTreeNodePutFlag::Instantiated, {}};
        if (!planMissing(child)) return false;
      } else if (!slot.canHostItemsOnlySeg) {
        if (!drawFor(slot, child, withoutPutOrPuzzle, [this](SegTreeNode& c) { return planMissing(c); })) return false;
      }
    }
    return true;
  }

  // Every empty slot of the node with segments free of content; filled slots are left as they are.
  bool planDummyStuff(SegTreeNode& node) {
    node.children.assign(node.seg->slots.size(), SegTreeNode{});
    for (std::size_t i = 0; i < node.children.size(); ++i) {
      const SegSlot& slot = *node.seg->slots[i];
      SegTreeNode& child = node.children[i];
      if (isSlotFilled(slot)) {
        // Unlike planMissing, this doesn't descend into the filled slot, so empty slots further
        // down stay empty.
        child = SegTreeNode{slot.assignedSeg, SegTreeNodePutFlag::Instantiated, {}};
      } else if (!drawFor(slot, child, withoutContent, [this](SegTreeNode& c) { return planDummyStuff(c); })) {
        return false;
      }
    }
    return true;
  }

  // Every other slot along a chain: the chain's own child is kept, every empty slot gets a segment
  // without a put item or a puzzle.
  bool planFromSlotToItem(SegTreeNode& node) {
    // Chain nodes arrive with their children already sized and the chain's child in place;
    // resetting them would lose the path to the item. Freshly drawn nodes and the item's own
    // segment arrive with no children and get blank ones here.
    if (node.children.empty()) node.children.assign(node.seg->slots.size(), SegTreeNode{});
    for (std::size_t i = 0; i < node.children.size(); ++i) {
      SegTreeNode& child = node.children[i];
      // At this point a Put child is the next link of the chain. It keeps its segment, but its own
      // other slots still need planning.
      if (child.putFlag == SegTreeNodePutFlag::Put) {
        if (!planFromSlotToItem(child)) return false;
        continue;
      }
      if (!drawFor(*node.seg->slots[i], child, withoutPutOrPuzzle,
                   [this](SegTreeNode& c) { return planFromSlotToItem(c); })) {
        return false;
      }
    }
    return true;
  }

  // Upwards from `current` through the slots that take it to a segment fitting `startSlot`.
  bool planFromItemToSlot(SegTreeNode current, const SegSlot& startSlot, SegTreeNode& top) {
    std::vector<engine::Ref<SegSlot>> slots = room.getSlotsFor(*current.seg);
    while (!slots.empty()) {
      const auto drawn = static_cast<std::size_t>(randomRange(0, static_cast<int>(slots.size())));
      const SegSlot* slot = slots[drawn].get();
      slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(drawn));
      Segment* host = slot ? slot->seg.get() : nullptr;
      // Room segments can't be part of the chain. The name check also keeps a host from appearing
      // twice on the way up, so the climb can't go round in circles.
      if (!host || Room::isRoomSeg(*host) || isNameUsed(usedSegs, host->pname)) continue;
      usedSegs.push_back(host->pname);
      SegTreeNode parent{host, SegTreeNodePutFlag::Put, std::vector<SegTreeNode>(host->slots.size())};
      const auto at = std::find_if(host->slots.begin(), host->slots.end(),
                                   [slot](const engine::Ref<SegSlot>& s) { return s.get() == slot; });
      // Copied and not moved, because current is needed again if this host fails and another slot
      // is drawn.
      parent.children[static_cast<std::size_t>(at - host->slots.begin())] = current;
      // Side slots are planned once the chain reaches startSlot, so a climb that leads nowhere
      // draws nothing for them. A host that fits but can't be planned is dropped, not climbed
      // through.
      if (host->id == startSlot.fitSegId) {
        if (planFromSlotToItem(parent)) {
          top = std::move(parent);
          return true;
        }
      } else if (withoutPutOrPuzzle(*host) && planFromItemToSlot(std::move(parent), startSlot, top)) {
        return true;
      }
      releaseName(usedSegs, host->pname);
    }
    return false;
  }

  // Places the Put children under the node's segment, descending into them and, when asked, into
  // the segments already there.
  void build(SegTreeNode& node, bool intoInstantiated) {
    for (std::size_t i = 0; i < node.children.size(); ++i) {
      SegTreeNode& child = node.children[i];
      if (child.putFlag == SegTreeNodePutFlag::Skip) continue;
      if (child.putFlag == SegTreeNodePutFlag::Put) {
        // The child's template is replaced by its placed copy before the recursion, which puts the
        // grandchildren into that copy's slots.
        child.seg = room.putSeg(child.seg.get(), node.seg->slots[i].get());
      } else if (!intoInstantiated) {
        continue;
      }
      build(child, intoInstantiated);
    }
  }
};

// The chain's node of the item's own segment.
SegTreeNode* chainBottom(SegTreeNode& node, const Segment* itemTemplate) {
  // Compares pointers with the template, so it works only before build replaces the chain's
  // segments by their copies.
  if (node.seg.get() == itemTemplate) return &node;
  for (SegTreeNode& child : node.children) {
    if (child.putFlag != SegTreeNodePutFlag::Put) continue;
    if (SegTreeNode* found = chainBottom(child, itemTemplate)) return found;
  }
  return nullptr;
}

}  // namespace

// With a roomSlot, roomSeg is a template that is placed once its plan succeeds. With a null
// roomSlot, roomSeg is filled where it stands and must already be in the room.
bool fillMissingSlotsForRoomSeg(Room& room, const RandomRange& randomRange, Segment* roomSeg, RoomSlot* roomSlot) {
  OldFill fill{room, randomRange, {}};
  SegTreeNode root{roomSeg, SegTreeNodePutFlag::Instantiated, {}};
  if (!fill.planMissing(root)) return false;
  if (roomSlot) root.seg = room.putRoomSeg(roomSeg, roomSlot);
  fill.build(root, true);
  return true;
}

// Returns a copy of the list, so callers can erase entries as they draw. No generation or an
// unknown id gives an empty list.
std::vector<engine::Ref<SegItem>> getPickupItemsWithId(const Room& room, const PID& itemId) {
  if (!room.gen) return {};
  const auto found = room.gen->pickupItemsWithId.find(itemId.value());
  return found == room.gen->pickupItemsWithId.end() ? std::vector<engine::Ref<SegItem>>{} : found->second;
}

// Draws the items with this id without replacement until one can be placed. The call inside the
// loop goes to the overload taking a SegItem, which does the planning.
SegItem* fillSlotsForItem(Room& room, const RandomRange& randomRange, SegSlot* startSlot, const PID& itemId) {
  std::vector<engine::Ref<SegItem>> items = getPickupItemsWithId(room, itemId);
  SegItem* result = nullptr;
  while (!result && !items.empty()) {
    const auto drawn = static_cast<std::size_t>(randomRange(0, static_cast<int>(items.size())));
    SegItem* item = items[drawn].get();
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(drawn));
    if (item) result = fillSlotsForItem(room, randomRange, startSlot, item);
  }
  return result;
}

// segItem is a template; the returned item belongs to the placed copy of its segment. The chain is
// planned from the item's segment up to startSlot, then placed from startSlot down.
SegItem* fillSlotsForItem(Room& room, const RandomRange& randomRange, SegSlot* startSlot, SegItem* segItem) {
  Segment* itemSeg = segItem ? segItem->seg.get() : nullptr;
  if (!startSlot || !itemSeg) return nullptr;
  OldFill fill{room, randomRange, {}};
  // Names already placed under the same room segment are barred from the draws. The room segment's
  // own name is not collected.
  if (Segment* roomSeg = roomSegHolding(*startSlot)) collectUsedSegs(*roomSeg, fill.usedSegs);
  SegTreeNode top;
  SegTreeNode bottom{itemSeg, SegTreeNodePutFlag::Put, {}};
  // The item's segment fits the slot directly, so there is no chain to climb and just its own
  // slots need planning.
  if (itemSeg->id == startSlot->fitSegId) {
    top = std::move(bottom);
    if (!fill.planFromSlotToItem(top)) return nullptr;
  } else if (!fill.planFromItemToSlot(std::move(bottom), *startSlot, top)) {
    return nullptr;
  }
  // The chain's segment templates, before the build replaces them by their placed copies.
  SegTreeNode* itemNode = chainBottom(top, itemSeg);
  top.seg = room.putSeg(top.seg.get(), startSlot);
  // itemNode points into the tree, which build doesn't resize, so the pointer still holds
  // afterwards and its seg is then the placed copy.
  const bool topIsItem = itemNode == &top;
  fill.build(top, false);
  Segment* placedItemSeg = topIsItem ? top.seg.get() : (itemNode ? itemNode->seg.get() : nullptr);
  SegItem* item = placedItemSeg ? placedItemSeg->pickupItem.get() : nullptr;
  // The placed item is a different object from the template, so the two are matched by pname.
  if (!item || item->pname != segItem->pname) return nullptr;
  item->gameObject()->setActive(true);
  return item;
}

// startSlot merely selects the segment: all empty slots of its owner are filled, not startSlot
// alone. Siblings that are already filled are left untouched.
bool fillSlotThatCanHostItemsWithDummyStuff(Room& room, const RandomRange& randomRange, SegSlot* startSlot) {
  Segment* owner = startSlot ? startSlot->seg.get() : nullptr;
  if (!owner) return false;
  OldFill fill{room, randomRange, {}};
  if (Segment* roomSeg = roomSegHolding(*startSlot)) collectUsedSegs(*roomSeg, fill.usedSegs);
  SegTreeNode node{owner, SegTreeNodePutFlag::Instantiated, {}};
  if (!fill.planDummyStuff(node)) return false;
  fill.build(node, false);
  return true;
}

// Collects pieces in the order they are found, without duplicates: first what the piece's own
// actions reach, then the slots enclosing it and what those reach. The piece itself appears only
// if some action leads back to it.
std::vector<SegPiece*> getAllPiecesDisabledBy(SegPiece& piece) {
  std::vector<SegPiece*> result;
  auto process = [&](auto& self, SegPiece& at) -> void {
    auto add = [&](SegPiece* p) {
      // The duplicate check also ends the recursion when pieces refer to each other in a loop.
      if (!p || std::find(result.begin(), result.end(), p) != result.end()) return;
      result.push_back(p);
      self(self, *p);
    };
    for (const engine::Ref<SegPiece>& p : at.actions.enable) add(p.get());
    for (const engine::Ref<SegPiece>& p : at.actions.show) add(p.get());
    for (const engine::Ref<SegAnimation>& a : at.actions.play) add(a.get());
    // A camera area attached to something does not pass on its interactables.
    if (auto* area = dynamic_cast<SegCamArea*>(&at); area && !area->attachedTo) {
      for (const engine::Ref<SegPiece>& p : area->interactables) add(p.get());
    }
  };
  process(process, piece);
  for (SegSlot* slot = piece.seg ? piece.seg->mySlot.get() : nullptr; slot;
       slot = slot->seg ? slot->seg->mySlot.get() : nullptr) {
    // A slot already found had its actions followed then, so it is skipped, but the walk outward
    // goes on past it.
    if (std::find(result.begin(), result.end(), slot) != result.end()) continue;
    result.push_back(slot);
    process(process, *slot);
  }
  return result;
}

// Keeps the slots without a segment, in the order getAllPiecesDisabledBy found them.
std::vector<SegSlot*> getEmptySlotsDisabledBy(SegPiece& piece) {
  std::vector<SegSlot*> slots;
  for (SegPiece* p : getAllPiecesDisabledBy(piece)) {
    auto* slot = dynamic_cast<SegSlot*>(p);
    if (slot && !slot->assignedSeg) slots.push_back(slot);
  }
  return slots;
}

// An empty list returns null without drawing, so it does not advance the random sequence.
RoomSlot* getRandomRoomSlot(const RandomRange& randomRange, const std::vector<engine::Ref<RoomSlot>>& roomSlots) {
  if (roomSlots.empty()) return nullptr;
  return roomSlots[static_cast<std::size_t>(randomRange(0, static_cast<int>(roomSlots.size())))].get();
}

SegSlot* getRandomSlot(const RandomRange& randomRange, const std::vector<engine::Ref<SegSlot>>& slots) {
  if (slots.empty()) return nullptr;
  return slots[static_cast<std::size_t>(randomRange(0, static_cast<int>(slots.size())))].get();
}

// Draws from startIndex up to, but not including, startIndex + count: 3 and 4 give indices 3 to 6.
// The caller must keep that range within the list, as only an empty list is checked.
Segment* getRandomSeg(const RandomRange& randomRange, const std::vector<engine::Ref<Segment>>& segs, int startIndex,
                      int count) {
  if (segs.empty()) return nullptr;
  return segs[static_cast<std::size_t>(startIndex + randomRange(0, count))].get();
}

Segment* getRandomSeg(const RandomRange& randomRange, const std::vector<engine::Ref<Segment>>& segs, int startIndex) {
  // The count covers the rest of the list: 10 segments from index 4 leave 6, so indices 4 to 9 can
  // be drawn.
  return getRandomSeg(randomRange, segs, startIndex, static_cast<int>(segs.size()) - startIndex);
}

Segment* getRandomSeg(const RandomRange& randomRange, const std::vector<engine::Ref<Segment>>& segs) {
  return getRandomSeg(randomRange, segs, 0, static_cast<int>(segs.size()));
}

// Counts room segments in the room's segment list; other segments of the same category don't
// count.
int roomSegCountWithCategoryPut(const Room& room, const PCategory& category) {
  return static_cast<int>(std::count_if(room.segList.begin(), room.segList.end(), [&](const engine::Ref<Segment>& s) {
    return s && Room::isRoomSeg(*s) && s->category.value == category.value;
  }));
}

bool roomSegWithPNamePut(const Room& room, const PName& pname) {
  return std::any_of(room.segList.begin(), room.segList.end(),
                     [&](const engine::Ref<Segment>& s) { return s && Room::isRoomSeg(*s) && s->pname == pname; });
}
