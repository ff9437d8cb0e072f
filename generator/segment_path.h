#pragma once
// Segment paths: where a piece of quest content can stand. A path is the chain of segment groups
// from the group whose segment carries the content up to a room segment's group, each step
// naming the slot of its representative (the group's first segment) that holds the step before.
//
// Nodes are shared on purpose: a path extended from another holds the same node objects for
// their common prefix, and the merge stage's nested segment written on a node is seen by every
// path and group that holds that node.
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "engine/object/field.h"
#include "engine/ordered_map.h"
#include "room/segment.h"
#include "room/srand.h"

class Room;

struct SegmentPathNode {
  engine::Ref<SegSlot> childSlot;  // absent on the first node
  engine::SharedRecord<SegGroup> segGroup;
  // Further slots of the same representative that would also hold the step before; absent on
  // the first node, a list (possibly empty) on every other.
  std::optional<std::vector<engine::Ref<SegSlot>>> otherSlots;
  // Set by the merge stage: a segment to be placed in `nestedSegmentSlot`, an enabler slot of
  // this step's segment.
  engine::Ref<Segment> nestedSegment;
  engine::Ref<SegSlot> nestedSegmentSlot;
};

// Groups are keys by identity: one object per declared group.
struct SegGroupKey {
  const void* identity = nullptr;
  bool operator==(const SegGroupKey&) const = default;
};
inline SegGroupKey groupKey(const engine::SharedRecord<SegGroup>& group) { return {group.identity()}; }

struct SegmentPath {
  std::vector<std::shared_ptr<SegmentPathNode>> path;  // content first, room segment last
  engine::OrderedMap<SegGroupKey, int> map;             // each group's index in `path`
  bool mainPath{};             // carries a quest node's own puzzle, lock or put item
  bool containsAnimEnabler{};  // a slot an animation enabler fills guards the chain

  // Appends the node; a group the path already holds is broken collection data (a cycle in the
  // fitting slots) and throws GeneratorError.
  void add(std::shared_ptr<SegmentPathNode> node);
  int count() const { return static_cast<int>(path.size()); }
  const std::shared_ptr<SegmentPathNode>& operator[](int i) const { return path[static_cast<std::size_t>(i)]; }
  const SegmentPathNode& last() const { return *path.back(); }
  // The index of the group in the path, or -1.
  int indexOf(const engine::SharedRecord<SegGroup>& group) const;

  // A new path holding the same node objects, with a copy of the map and both flags.
  static std::shared_ptr<SegmentPath> copyFrom(const SegmentPath& from);
};

// The room's precomputePaths drawing from `randomRange` (the room's own binding in a run).
// order-free: the filter is membership only
bool precomputePaths(Room& room, const std::optional<std::unordered_set<PID>>& filter, bool isTutorial,
                     const RandomRange& randomRange);
