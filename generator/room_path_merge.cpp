// A segment path merged into a path group. The new path must end in the group's room segment
// group and, from where it first meets each path of the group, coincide with it up to the room
// segment, entering the meeting group through a slot of its own (one of its other fitting slots
// when the first is taken). On request it must sit behind a main path's enabler slot, and a
// segment may be nested into an enabler slot below the meeting point, drawn from the allowed ones.
//
// Every refusal is a false result, never an error. A nested segment is written on the nodes the
// new path holds at that moment, which are shared with every group holding the same path unless
// this merge has already copied it, and stays there when the merge is refused.
#include <algorithm>
#include <optional>

#include "generator/segment_path_rules.h"
#include "match/room.h"

namespace {

struct PathMerge {
  const Room& room;
  const RandomRange& randomRange;
  SegmentPathsGroup& group;
  std::shared_ptr<SegmentPath> path;  // the path being merged, or its copy once one is made
  bool isTutorial;
  // order-free: membership only, never iterated
  const std::unordered_set<const Segment*>* allowedNestedSegs;
  engine::Ref<SegSlot> enablerSlot;
  bool alreadyCopied = false;
};

// The path's own copy, made at most once per merge and only where a slot must change, so the
// paths of the path tables never change by a replacement. The nested segment goes with the
// copy: without it the copy's nested segment would never be placed.
void pathDeepCopy(PathMerge& merge) {
  if (merge.alreadyCopied) return;
  const SegmentPath& from = *merge.path;
  auto copy = std::make_shared<SegmentPath>();
  copy->path.reserve(from.path.size());
  for (const std::shared_ptr<SegmentPathNode>& node : from.path) {
    copy->path.push_back(std::make_shared<SegmentPathNode>(*node));
  }
  copy->map = from.map;
  copy->mainPath = from.mainPath;
  copy->containsAnimEnabler = from.containsAnimEnabler;
  merge.path = std::move(copy);
  merge.alreadyCopied = true;
}

// Where path2 (the new one) meets path1; absent when they do not meet, differ after meeting, or
// enter the meeting group through one slot that cannot be moved.
std::optional<SegmentOverlap> findOverlap(const SegmentPath& path1, const SegmentPath& path2,
                                          // order-free: the set is membership only
                                          const std::unordered_set<const SegSlot*>& usedSlots, bool isTutorial) {
  if (groupKey(path1.last().segGroup) != groupKey(path2.last().segGroup)) return std::nullopt;
  std::optional<SegmentOverlap> overlap;
  int c = -1;
  for (const std::shared_ptr<SegmentPathNode>& node2 : path2.path) {
    if (overlap) {
      if (c + 1 >= path1.count()) return std::nullopt;
      const SegmentPathNode& next1 = *path1[c + 1];
      if (groupKey(next1.segGroup) != groupKey(node2->segGroup) || next1.childSlot != node2->childSlot) {
        return std::nullopt;
      }
      ++c;
      continue;
    }
    const int i = path1.indexOf(node2->segGroup);
    if (i < 0) continue;
    const SegmentPathNode& node1 = *path1[i];
    if (!node1.childSlot && !node2->childSlot) continue;  // both start here
    SegmentOverlap found{node2->segGroup, node1.childSlot, node2->childSlot, false};
    c = i;
    if (found.slot1 == found.slot2) {
      if (isTutorial || !node2->otherSlots) return std::nullopt;
      const auto other = std::find_if(node2->otherSlots->begin(), node2->otherSlots->end(),
                                     [&](const engine::Ref<SegSlot>& slot) {
                                       return slot != found.slot1 && !usedSlots.contains(slot.get());
                                     });
      if (other == node2->otherSlots->end()) return std::nullopt;
      found.slot2 = *other;
      found.replacedSlot2 = true;
    }
    overlap = found;
  }
  if (overlap && c == path1.count() - 1) return overlap;
  return std::nullopt;
}

// A slot of the node's representative, other than its child slot, that must be filled to open
// the child slot and that no animation enabler fills; powerbox segments have none.
SegSlot* firstBlockingSlot(const RoomCollection& collection, const SegmentPathNode& node) {
  Segment& representative = segment_paths::representativeOf(node.segGroup);
  if (segment_paths::isPowerbox(collection, representative)) return nullptr;
  for (const engine::Ref<SegSlot>& slot : representative.slots) {
    if (slot && slot != node.childSlot && segment_paths::opens(*slot, node.childSlot.get()) &&
        !segment_paths::fitsAnimEnabler(collection, *slot)) {
      return slot.get();
    }
  }
  return nullptr;
}

// Below a main path's meeting point (nodes 1 to n-1 of the new path): without allowed nested
// segments no node may have a blocking slot; with them, the first node whose first blocking
// slot an allowed segment fits (drawn from the shuffled fitting segments) takes it, and the
// search ends there. False when the path is refused.
bool nestBelowMeetingPoint(PathMerge& merge, int n) {
  const RoomCollection& collection = merge.room.roomCollection;
  if (!merge.allowedNestedSegs) {
    for (int k = 1; k < n; ++k) {
      if (firstBlockingSlot(collection, *(*merge.path)[k])) return false;
    }
    return true;
  }
  for (int k = 1; k < n; ++k) {
    SegmentPathNode& node = *(*merge.path)[k];
    SegSlot* blocking = firstBlockingSlot(collection, node);
    if (!blocking) continue;
    std::vector<engine::Ref<Segment>> segs = merge.room.getSegsForSlot(*blocking);
    GenUtils::shuffle(merge.randomRange, segs);
    for (const engine::Ref<Segment>& seg : segs) {
      if (merge.allowedNestedSegs->contains(seg.get())) {
        node.nestedSegment = seg;
        node.nestedSegmentSlot = blocking;
        return true;
      }
    }
  }
  return false;
}

// The new path against one path E of the group; absent when it is refused.
std::optional<SegmentOverlap> processPathOverlap(PathMerge& merge, const SegmentPath& existing, bool shouldCheckEnabler,
                                                 bool& isDirty) {
  isDirty = false;
  std::optional<SegmentOverlap> overlap = findOverlap(existing, *merge.path, merge.group.usedSlots, merge.isTutorial);
  if (!overlap) return std::nullopt;
  // A path that starts in the meeting group has no slot there, so no camera area (nor, below,
  // a segment to compare): such an overlap is refused, so every placed path stands in a slot.
  if (merge.isTutorial) {
    if (!overlap->slot1 || !overlap->slot2) return std::nullopt;
    if (overlap->slot1->getComponentInParent<SegCamArea>(true) != overlap->slot2->getComponentInParent<SegCamArea>(true)) {
      return std::nullopt;
    }
  }
  if (shouldCheckEnabler) {
    const bool skipped = !existing.mainPath && overlap->slot2 && overlap->slot2->seg != merge.enablerSlot->seg;
    if (!skipped) {
      if (!overlap->slot2 || !overlap->slot1) return std::nullopt;
      const SegSlot& opener = existing.mainPath ? *overlap->slot1 : *merge.enablerSlot;
      if (!segment_paths::opens(opener, overlap->slot2.get())) return std::nullopt;
      if (existing.mainPath && !nestBelowMeetingPoint(merge, merge.path->indexOf(overlap->segGroup))) {
        return std::nullopt;
      }
    }
  }
  if (overlap->replacedSlot2) {
    pathDeepCopy(merge);
    SegmentPathNode& node = *(*merge.path)[merge.path->indexOf(overlap->segGroup)];
    std::erase(*node.otherSlots, overlap->slot2);
    node.childSlot = overlap->slot2;
    isDirty = true;
    merge.group.usedSlots.insert(overlap->slot2.get());
  }
  return overlap;
}

}  // namespace

SegmentPathsGroup groupCopy(const SegmentPathsGroup& group, int capacityExpansion) {
  SegmentPathsGroup copy;
  const std::size_t capacity = group.paths.size() + static_cast<std::size_t>(std::max(capacityExpansion, 0));
  copy.paths.reserve(capacity);
  copy.generatingIds.reserve(capacity);
  copy.behindEnabler.reserve(capacity);
  copy.paths.insert(copy.paths.end(), group.paths.begin(), group.paths.end());
  copy.generatingIds.insert(copy.generatingIds.end(), group.generatingIds.begin(), group.generatingIds.end());
  copy.behindEnabler.insert(copy.behindEnabler.end(), group.behindEnabler.begin(), group.behindEnabler.end());
  copy.usedSlots = group.usedSlots;
  return copy;
}

std::vector<engine::Ref<Segment>> Room::getSegsForSlot(const SegSlot& slot) const { return getSegsWithId(slot.fitSegId); }

bool Room::tryToMergePathIntoGroup(SegmentPathsGroup& group, const std::shared_ptr<SegmentPath>& path,
                                   const GeneratingId& generatingId, bool overlapMustBeEnabler, int enablerIndex,
                                   // order-free: the set is membership only
                                   const std::unordered_set<const Segment*>* allowedNestedSegs, bool isTutorial,
                                   bool& dirty) {
  return ::tryToMergePathIntoGroup(*this, randomRangeBinding(), group, path, generatingId, overlapMustBeEnabler,
                                   enablerIndex, allowedNestedSegs, isTutorial, dirty);
}

bool tryToMergePathIntoGroup(const Room& room, const RandomRange& randomRange, SegmentPathsGroup& group,
                             const std::shared_ptr<SegmentPath>& path, const GeneratingId& generatingId,
                             bool overlapMustBeEnabler, int enablerIndex,
                             // order-free: the set is membership only
                             const std::unordered_set<const Segment*>* allowedNestedSegs, bool isTutorial, bool& dirty) {
  dirty = false;
  if (group.paths.empty() || groupKey(group.paths.front()->last().segGroup) != groupKey(path->last().segGroup)) {
    return false;
  }
  PathMerge merge{room, randomRange, group, path, isTutorial, allowedNestedSegs, {}, false};
  if (group.usedSlots.empty()) {
    for (const std::shared_ptr<SegmentPath>& member : group.paths) {
      for (const std::shared_ptr<SegmentPathNode>& node : member->path) {
        if (node->childSlot) group.usedSlots.insert(node->childSlot.get());
      }
    }
  }
  int e = enablerIndex;
  for (std::size_t i = 0; i < group.paths.size(); ++i) {
    if (!group.paths[i]->mainPath) continue;
    const int index = static_cast<int>(i);
    const bool shouldCheckEnabler = overlapMustBeEnabler && (enablerIndex == -1 || index == enablerIndex);
    bool isDirty = false;
    const std::optional<SegmentOverlap> overlap = processPathOverlap(merge, *group.paths[i], shouldCheckEnabler, isDirty);
    if (!overlap) return false;
    dirty = dirty || isDirty;
    if (shouldCheckEnabler) {
      merge.enablerSlot = overlap->slot1;
      e = enablerIndex == -1 ? index : enablerIndex;
    }
  }
  for (const std::shared_ptr<SegmentPath>& existing : group.paths) {
    if (existing->mainPath) continue;
    bool isDirty = false;
    if (!processPathOverlap(merge, *existing, static_cast<bool>(merge.enablerSlot), isDirty)) return false;
    dirty = dirty || isDirty;
  }
  for (const std::shared_ptr<SegmentPathNode>& node : merge.path->path) {
    if (node->childSlot && group.usedSlots.insert(node->childSlot.get()).second) dirty = true;
  }
  group.paths.push_back(merge.path);
  group.generatingIds.push_back(generatingId);
  group.behindEnabler.push_back(overlapMustBeEnabler ? e : -1);
  dirty = true;
  return true;
}
