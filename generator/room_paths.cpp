// The segment paths of the quest content: for each content id, every chain of segment groups
// from a segment that carries it up to a room segment, found depth first, and among them the
// direct ones, along which no further slot has to be filled to open the way.
//
// The only draws are the shuffles of each expanded segment's fitting slots, one draw per slot,
// in the order the paths are expanded; the ids are searched in the collection's order below, so
// that order is part of the room.
#include <algorithm>
#include <string>

#include "engine/log.h"
#include "generator/generator_error.h"
#include "generator/segment_path_rules.h"
#include "match/room.h"

namespace {

using PathList = std::vector<std::shared_ptr<SegmentPath>>;

// In a tutorial, pickup paths of this id are kept only when they pass a slot that fits the drawer
// id below.
const PID kTutorialBookId("Book");
const PID kTutorialDrawerSlotId("TableDrawer2");

// The reference points into the segment itself, so no shared pointer is copied. A missing group
// throws, which precomputePaths turns into a logged error and a false result.
const engine::SharedRecord<SegGroup>& groupOf(const Segment& seg) {
  if (!seg.segGroup) {
    throw GeneratorError("Room.precomputePaths: the segment " + seg.gameObject()->name() + " has no segment group");
  }
  return seg.segGroup;
}

// The first node of a path has no childSlot, hence the null test; one matching slot anywhere on
// the chain is enough.
bool passesTutorialDrawer(const SegmentPath& path) {
  return std::any_of(path.path.begin(), path.path.end(), [](const std::shared_ptr<SegmentPathNode>& node) {
    return node->childSlot && node->childSlot->fitSegId == kTutorialDrawerSlotId;
  });
}

// Works on whole paths rather than visited groups: a group reached along two chains is expanded
// once for each. The result is empty when no chain ends at a room segment.
PathList dfsFindRoomSegments(const Room& room, const RandomRange& randomRange,
                             const std::vector<engine::Ref<Segment>>& startingSegments, bool tutorialSegCheck) {
  PathList stack;
  std::vector<SegGroupKey> groups;  // small: a linear set keeps the code plain
  auto holds = [&groups](const SegGroupKey& key) { return std::find(groups.begin(), groups.end(), key) != groups.end(); };
  for (const engine::Ref<Segment>& start : startingSegments) {
    const engine::SharedRecord<SegGroup>& group = groupOf(*start);
    // Starting segments of one group share a single path.
    if (holds(groupKey(group))) continue;
    groups.push_back(groupKey(group));
    auto path = std::make_shared<SegmentPath>();
    auto node = std::make_shared<SegmentPathNode>();
    node->segGroup = group;
    path->add(std::move(node));
    stack.push_back(std::move(path));
  }

  PathList result;
  engine::OrderedMap<SegGroupKey, std::shared_ptr<SegmentPathNode>> nodeOfGroup;
  while (!stack.empty()) {
    std::shared_ptr<SegmentPath> popped = std::move(stack.back());
    stack.pop_back();
    Segment& representative = segment_paths::representativeOf(popped->last().segGroup);
    if (Room::isRoomSeg(representative)) {
      // The move leaves popped null, so the loop must go on at once. A room segment ends its chain
      // even when the tutorial test rejects the path.
      if (!tutorialSegCheck || passesTutorialDrawer(*popped)) result.push_back(std::move(popped));
      continue;
    }
    std::vector<engine::Ref<SegSlot>> slots = room.getSlotsFor(representative);
    // Shuffling comes before the tests below, so slots dropped there have used their draws too;
    // filtering first would shift all later draws.
    GenUtils::shuffle(randomRange, slots);
    // Both are reset together because the at() below relies on each key in groups having a node.
    // On the first round this also drops the starting groups.
    groups.clear();
    nodeOfGroup.clear();
    for (const engine::Ref<SegSlot>& slot : slots) {
      Segment* host = slot->seg.get();
      if (!host) continue;  // a slot without its segment holds nothing
      const engine::SharedRecord<SegGroup>& hostGroup = groupOf(*host);
      // Slots on other members of a group are passed over, so a group counts through its
      // representative alone.
      if (&segment_paths::representativeOf(hostGroup) != host) continue;
      const SegGroupKey key = groupKey(hostGroup);
      // A host group extends the path once, through its first slot in shuffled order. With slots
      // a1, b1, a2 on groups A, B, A, two paths are pushed: A with childSlot a1 and a2 among its
      // otherSlots, and B with b1. B is on top of the stack and is expanded first.
      if (!holds(key)) {
        groups.push_back(key);
        auto node = std::make_shared<SegmentPathNode>();
        node->childSlot = slot;
        node->segGroup = hostGroup;
        node->otherSlots.emplace();
        std::shared_ptr<SegmentPath> extended = SegmentPath::copyFrom(*popped);
        extended->add(node);
        stack.push_back(std::move(extended));
        // The map shares the node with the path already on the stack, so slots added to it later
        // still reach that path.
        nodeOfGroup[key] = std::move(node);
      } else {
        nodeOfGroup.at(key)->otherSlots->push_back(slot);
      }
    }
  }
  return result;
}

// The direct list shares its path objects with the full list, so a flag set here shows in both
// tables.
PathList filterDirectPaths(const RoomCollection& collection, const PathList& allPaths) {
  PathList direct;
  for (const std::shared_ptr<SegmentPath>& path : allPaths) {
    bool isDirect = true;
    for (const std::shared_ptr<SegmentPathNode>& node : path->path) {
      const Segment& representative = segment_paths::representativeOf(node->segGroup);
      // Nothing has to be opened at the first node, which has no childSlot, and powerbox segments
      // never make a path indirect.
      if (segment_paths::isPowerbox(collection, representative) || !node->childSlot) continue;
      for (const engine::Ref<SegSlot>& slot : representative.slots) {
        if (!slot || slot == node->childSlot || !segment_paths::opens(*slot, node->childSlot.get())) continue;
        if (segment_paths::fitsAnimEnabler(collection, *slot)) {
          // Such a slot marks the path instead of ruling it out. The flag is dependable for direct
          // paths only, since the walk over an indirect one stops at its first blocking slot.
          path->containsAnimEnabler = true;
          continue;
        }
        isDirect = false;
        break;
      }
      if (!isDirect) break;
    }
    if (isDirect) direct.push_back(path);
  }
  return direct;
}

}  // namespace

// order-free: the filter is membership only
bool Room::precomputePaths(const std::optional<std::unordered_set<PID>>& filter, bool isTutorial) {
  // The leading colons are needed: without them the name would find this member, not the free
  // function.
  return ::precomputePaths(*this, filter, isTutorial, randomRangeBinding());
}

// order-free: the filter is membership only
bool precomputePaths(Room& room, const std::optional<std::unordered_set<PID>>& filter, bool isTutorial,
                     const RandomRange& randomRange) {
  if (!room.gen) {
    engine::logError("Room.precomputePaths: no room is being built");
    return false;
  }
  Generation& g = *room.gen;
  const RoomCollection& collection = room.roomCollection;
  // Old entries must go first, because search throws on an id that already has some. After a
  // failure the tables may be partly filled.
  g.puzzleToRoomSegmentPaths = {};
  g.putToRoomSegmentPaths = {};
  g.pickupToRoomSegmentPaths = {};
  g.directPuzzleToRoomSegmentPaths = {};
  g.directPutToRoomSegmentPaths = {};
  g.directPickupToRoomSegmentPaths = {};
  try {
    // No filter admits all ids, while a present but empty one admits none.
    auto wanted = [&filter](const PID& id) { return !filter || filter->contains(id); };
    auto search = [&](Generation::PathTable& table, const PID& id, const std::vector<engine::Ref<Segment>>& starts,
                      bool tutorialSegCheck) {
      // An id without a carrying segment gets no entry and costs no draw; one whose chains reach
      // no room gets an empty list.
      if (starts.empty()) return;
      PathList paths = dfsFindRoomSegments(room, randomRange, starts, tutorialSegCheck);
      if (table.contains(id)) {
        throw GeneratorError("Room.precomputePaths: the id " + id.value() + " has paths already");
      }
      table[id] = std::move(paths);
    };
    const ItemsIds& items = collection.itemsIds;
    // Both kinds share one table, so an id with segments that is listed in both ends the run with
    // an error.
    for (const auto* ids : {&collection.puzzlesIds.all, &collection.interactionsIds.all}) {
      for (const PID& id : *ids) {
        if (wanted(id)) search(g.puzzleToRoomSegmentPaths, id, room.getSegsWithScriptable(id), false);
      }
    }
    for (const ItemHeap& heap : items.put) {
      if (wanted(heap.id)) search(g.putToRoomSegmentPaths, heap.id, room.getSegsWithPutItem(heap.id), false);
    }
    // A second pass, not merged with the first: all put searches draw before the first pickup
    // search.
    for (const ItemHeap& heap : items.put) {
      if (wanted(heap.id)) {
        search(g.pickupToRoomSegmentPaths, heap.id, room.getSegsWithPickupItem(heap.id),
               isTutorial && heap.id == kTutorialBookId);
      }
    }
    for (const ScriptableHint& hint : items.puzzleHint) {
      for (const engine::Ref<SegItem>& part : hint.parts) {
        // Hints may share a part, or name one already searched as a heap pickup. It is skipped
        // here before any draw, whereas the loops below let a repeated id throw.
        if (!part || !wanted(part->id) || g.pickupToRoomSegmentPaths.contains(part->id)) continue;
        search(g.pickupToRoomSegmentPaths, part->id, room.getSegsWithPickupItem(part->id), false);
      }
    }
    for (const ItemHeap& heap : items.puzzle) {
      for (const PID& id : heap.partsIds) {
        if (wanted(id)) search(g.pickupToRoomSegmentPaths, id, room.getSegsWithPickupItem(id), false);
      }
    }
    for (const PID& id : items.powerups) {
      if (wanted(id)) search(g.pickupToRoomSegmentPaths, id, room.getSegsWithPickupItem(id), false);
    }

    // Each searched id also gets a direct entry, which is empty when all its paths are indirect.
    for (auto [all, direct] : {std::pair{&g.puzzleToRoomSegmentPaths, &g.directPuzzleToRoomSegmentPaths},
                               std::pair{&g.putToRoomSegmentPaths, &g.directPutToRoomSegmentPaths},
                               std::pair{&g.pickupToRoomSegmentPaths, &g.directPickupToRoomSegmentPaths}}) {
      for (const auto& [id, paths] : *all) (*direct)[id] = filterDirectPaths(collection, paths);
    }
  } catch (const GeneratorError& error) {
    engine::logError(error.what());
    return false;
  }
  return true;
}

// Maps each segment that owns a fitting slot to the pickup carriers that could go there. Carriers
// are not deduplicated: one listed under two item ids and fitting two slots of the same holder
// appears four times. Without a generation the map is empty.
engine::OrderedMap<const Segment*, std::vector<engine::Ref<Segment>>> Room::getAllPickupHolderSegments() const {
  engine::OrderedMap<const Segment*, std::vector<engine::Ref<Segment>>> holders;
  if (!gen) return holders;
  for (const auto& [id, segs] : gen->segsWithPickupItemId) {
    for (const engine::Ref<Segment>& seg : segs) {
      for (const engine::Ref<SegSlot>& slot : getSlotsFor(*seg)) {
        if (slot->seg) holders[slot->seg.get()].push_back(seg);
      }
    }
  }
  return holders;
}
