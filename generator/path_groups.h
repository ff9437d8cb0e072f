#pragma once
// The path groups of quest nodes: every way to build a node inside one room segment (a path of
// its own puzzle, lock or put item, merged with one path of each item it yields), the groups of a
// compartment with a node added, and the tree of segments to place for a chosen group, rooted at
// the room segment. See room_path_groups.cpp.
//
// The only draws are the nested segments' shuffles of the merge, for a node with a nested node.
#include <memory>
#include <optional>
#include <vector>

#include "generator/compartment.h"

// One node of the tree of a chosen group.
struct MergedSegmentPathNode {
  engine::SharedRecord<SegGroup> segmentGroup;
  std::vector<std::shared_ptr<MergedSegmentPathNode>> childs;  // placed in slots of this segment
  // Parallel to `childs`: each child's slot, by its index in the group's first segment's slots.
  std::vector<int> slotIndices;
  // The index in `segmentGroup->segs` of the segment to use (the one carrying a path's content,
  // or a nested segment); -1 when this stage fixes none.
  int contentIndex = -1;
};

// Every group that builds the node in one room segment; empty when there is none. Throws
// GeneratorError for a content or pickup id that its path table lacks.
PathsGroupList possibleNodePathGroups(const Room& room, const RandomRange& randomRange, const QuestNode& node,
                                      bool isTutorial);

// The compartment's groups merged with the node's (the node's own groups, in a new list, for a new
// compartment); absent, with an error, when the node has no group at all. The node's groups are
// computed once and kept on it.
std::optional<PathsGroupList> getCompartmentNewPossibleGroups(const Room& room, const RandomRange& randomRange,
                                                              const Compartment& compartment, QuestNode& node,
                                                              bool isTutorial);

// The segments of the group as a tree from its room segment down to each path's content.
std::shared_ptr<MergedSegmentPathNode> getMergedPathsRootNode(const SegmentPathsGroup& group);
