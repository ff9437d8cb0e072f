// A segment path's own operations: appending a node, copying the chain onto new paths.
#include "generator/segment_path.h"

#include "generator/generator_error.h"

void SegmentPath::add(std::shared_ptr<SegmentPathNode> node) {
  const SegGroupKey key = groupKey(node->segGroup);
  // The check runs before anything changes, so a throw leaves both the chain and the map as they
  // were.
  if (map.contains(key)) {
    throw GeneratorError("SegmentPath: the group " + node->segGroup.name() +
                         " is already on the path (the collection's fitting slots form a cycle)");
  }
  path.push_back(std::move(node));
  // The node is already in the chain here, so its index is the new count less one: the first node
  // gets 0, the second 1.
  map[key] = count() - 1;
}

int SegmentPath::indexOf(const engine::SharedRecord<SegGroup>& group) const {
  auto found = map.find(groupKey(group));
  return found == map.end() ? -1 : found->second;
}

std::shared_ptr<SegmentPath> SegmentPath::copyFrom(const SegmentPath& from) {
  auto copy = std::make_shared<SegmentPath>();
  // Copies the pointers only, so adding to the copy leaves the source path's chain alone.
  copy->path = from.path;
  copy->map = from.map;
  copy->mainPath = from.mainPath;
  copy->containsAnimEnabler = from.containsAnimEnabler;
  return copy;
}
