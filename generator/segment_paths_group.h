#pragma once
// Path groups: segment paths built together inside one room segment. The paths of a group end
// in the same room segment group and coincide from where they meet up to it; below that point
// each keeps its own chain and no two claim the same slot. A group may also put a path behind a
// main path's enabler slot. Groups grow only by the room's tryToMergePathIntoGroup.
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "generator/segment_path.h"
#include "room/pid.h"

// The content id a path was added for, and that content's difficulty (-1 for items).
using GeneratingId = std::pair<PID, int>;

struct SegmentPathsGroup {
  std::vector<std::shared_ptr<SegmentPath>> paths;  // all end in the same room segment group
  std::vector<GeneratingId> generatingIds;          // parallel to `paths`
  std::vector<int> behindEnabler;  // parallel: the main path whose enabler slot guards it, or -1
  // The child slots the paths occupy; empty until the group's first merge fills it. Membership
  // only: nothing walks it.
  // order-free: membership only, never iterated
  std::unordered_set<const SegSlot*> usedSlots;
};

// Where a new path meets a path already in a group.
struct SegmentOverlap {
  engine::SharedRecord<SegGroup> segGroup;  // the new path's first group the other also holds
  engine::Ref<SegSlot> slot1;               // the existing path's child slot there, or absent
  engine::Ref<SegSlot> slot2;               // the new path's (or its replacement), or absent
  bool replacedSlot2{};                     // the new path moves to `slot2`, one of its others
};

// A new group with the same path objects, ids and numbers, room for `capacityExpansion` more,
// and a set of its own.
SegmentPathsGroup groupCopy(const SegmentPathsGroup& group, int capacityExpansion);

// The room's tryToMergePathIntoGroup drawing from `randomRange` (the room's own binding in a run).
bool tryToMergePathIntoGroup(const Room& room, const RandomRange& randomRange, SegmentPathsGroup& group,
                             const std::shared_ptr<SegmentPath>& path, const GeneratingId& generatingId,
                             bool overlapMustBeEnabler, int enablerIndex,
                             // order-free: the set is membership only
                             const std::unordered_set<const Segment*>* allowedNestedSegs, bool isTutorial, bool& dirty);
