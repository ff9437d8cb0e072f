// The path groups of a quest node: a group per accepted path of the node's own content (its main
// path), into which one path of each item the node yields is merged in pickup order, behind the
// main path's enabler slot; a node that only yields items merges its items' direct paths alone.
// A node with a nested node yields its items through it, and the nested node's segment may take
// an enabler slot below the main path.
//
// A node gets no group at all, rather than a group that leaves something out, when none of its
// content's paths passes the difficulty test (the puzzle would never be placed) and when an item
// of a node that only yields items has no path (it would be missing from the room).
#include <algorithm>
#include <string>

#include "engine/log.h"
#include "generator/generator_error.h"
#include "generator/path_groups.h"
#include "generator/segment_path_rules.h"
#include "match/room.h"

namespace {

using PathList = std::vector<std::shared_ptr<SegmentPath>>;
// order-free: membership only, never iterated
using SegmentSet = std::unordered_set<const Segment*>;

struct GroupBuild {
  const Room& room;
  const RandomRange& randomRange;
  const Generation& gen;
};

bool withinDifficulty(const SegScriptable& puzzle, int difficulty) {
  return puzzle.requiredDifficulyMin <= difficulty && puzzle.requiredDifficulyMax >= difficulty;
}

// A segment that carries the puzzle `id` for `difficulty` and no put item of another id; a
// segment without a puzzle never does.
bool carriesPuzzle(const Segment& seg, const PID& id, int difficulty) {
  if (seg.putItem && seg.putItem->id != id) return false;
  return seg.scriptable && seg.scriptable->id == id && withinDifficulty(*seg.scriptable, difficulty);
}

const PathList& pathsOf(const Generation::PathTable& table, const PID& id, const char* tableName) {
  auto found = table.find(id);
  if (found == table.end()) {
    throw GeneratorError("Room.possibleNodePathGroups: no segment carries the id " + id.value() + " (" + tableName + ")");
  }
  return found->second;
}

std::shared_ptr<SegmentPathsGroup> singlePathGroup(const std::shared_ptr<SegmentPath>& path, const GeneratingId& id) {
  auto group = std::make_shared<SegmentPathsGroup>();
  group->paths = {path};
  group->generatingIds = {id};
  group->behindEnabler = {-1};
  return group;
}

// Each group O of `groups` with each candidate j merged into a copy of O, the successful copies in
// order. A copy is reused for the next candidate unless the merge took it or left it changed.
template <class Merge, class Capacity>
PathsGroupList mergeIntoCopies(const PathsGroupList& groups, std::size_t candidates, Capacity capacity, Merge merge) {
  PathsGroupList merged;
  for (const std::shared_ptr<SegmentPathsGroup>& original : groups) {
    auto copy = std::make_shared<SegmentPathsGroup>(groupCopy(*original, capacity(0)));
    for (std::size_t j = 0; j < candidates; ++j) {
      bool dirty = false;
      const bool last = j + 1 == candidates;
      if (merge(*copy, *original, j, dirty)) {
        merged.push_back(copy);
        if (!last) copy = std::make_shared<SegmentPathsGroup>(groupCopy(*original, capacity(j + 1)));
      } else if (dirty && !last) {
        copy = std::make_shared<SegmentPathsGroup>(groupCopy(*original, capacity(j + 1)));
      }
    }
  }
  return merged;
}

// In the tutorial the Dream pickup, or every pickup when there is no Dream, keeps only the paths
// through segments without animations.
bool isTutorialPathValid(const SegmentPath& path, int index, int tutorialFirstSegPowerupIndex) {
  if (tutorialFirstSegPowerupIndex != -1 && index != tutorialFirstSegPowerupIndex) return true;
  return std::none_of(path.path.begin(), path.path.end(), [](const std::shared_ptr<SegmentPathNode>& node) {
    return !segment_paths::representativeOf(node->segGroup).anims.empty();
  });
}

void constructPickupItemsMergedGroups(const GroupBuild& b, PathsGroupList& groups,
                                      const std::vector<PickupItemPart>& pickups, const Generation::PathTable& pathMap,
                                      bool overlapMustBeEnabler, const SegmentSet* allowedNestedSegments,
                                      bool tutorialCheck) {
  int tutorialFirstSegPowerupIndex = -1;
  if (tutorialCheck) {
    const auto dream = std::find_if(pickups.begin(), pickups.end(),
                                    [](const PickupItemPart& part) { return part.itemPartId == PowerupIds::Dream; });
    if (dream != pickups.end()) tutorialFirstSegPowerupIndex = static_cast<int>(dream - pickups.begin());
  }
  for (std::size_t k = 0; k < pickups.size(); ++k) {
    const PID& id = pickups[k].id();
    PathList paths = pathsOf(pathMap, id, "pickup paths");
    if (tutorialCheck) {
      std::erase_if(paths, [&](const std::shared_ptr<SegmentPath>& path) {
        return !isTutorialPathValid(*path, static_cast<int>(k), tutorialFirstSegPowerupIndex);
      });
    }
    if (groups.empty()) {
      // Only a node that yields nothing but items starts its groups here; an item without a
      // path leaves it without a group rather than silently missing from the room.
      for (const std::shared_ptr<SegmentPath>& path : paths) groups.push_back(singlePathGroup(path, {id, -1}));
      if (groups.empty()) return;
      continue;
    }
    groups = mergeIntoCopies(
        groups, paths.size(), [](std::size_t) { return 1; },
        [&](SegmentPathsGroup& group, const SegmentPathsGroup&, std::size_t j, bool& dirty) {
          return tryToMergePathIntoGroup(b.room, b.randomRange, group, paths[j], {id, -1}, overlapMustBeEnabler, -1,
                                         allowedNestedSegments, tutorialCheck, dirty);
        });
    if (groups.empty()) return;
  }
}

void constructPickupsMergedGroups(const GroupBuild& b, PathsGroupList& groups, const Generation::PathTable& pathMap,
                                  const PID& id, int difficulty, const std::vector<PickupItemPart>& nestedPickups,
                                  const SegmentSet* allowedNestedSegments) {
  const PathList& paths = pathsOf(pathMap, id, "content paths");
  const std::size_t before = groups.size();
  for (const std::shared_ptr<SegmentPath>& path : paths) {
    bool main = difficulty == -1;
    if (!main) {
      const SegGroup& first = *(*path)[0]->segGroup;
      main = std::any_of(first.segs.begin(), first.segs.end(), [&](const engine::Ref<Segment>& seg) {
        return seg && carriesPuzzle(*seg, id, difficulty);
      });
    }
    if (!main) continue;
    path->mainPath = true;
    groups.push_back(singlePathGroup(path, {id, difficulty}));
  }
  // Without a main path the items' groups would build the node without its own content.
  if (groups.size() == before) return;
  constructPickupItemsMergedGroups(b, groups, nestedPickups, b.gen.pickupToRoomSegmentPaths, true,
                                   allowedNestedSegments, false);
}

void constructNestedQuestMergedGroups(const GroupBuild& b, PathsGroupList& groups, const QuestNode* nestedNode,
                                      const Generation::PathTable& pathMap, const PID& id, int difficulty) {
  SegmentSet allowed;
  if (const auto* hint = dynamic_cast<const HintPuzzleNode*>(nestedNode)) {
    if (!hint->puzzle || !hint->puzzle->seg) {
      throw GeneratorError("Room.possibleNodePathGroups: a nested hint puzzle node has no puzzle in a segment");
    }
    allowed.insert(hint->puzzle->seg.get());
  } else if (const auto* put = dynamic_cast<const PutItemsNode*>(nestedNode)) {
    for (const engine::Ref<Segment>& seg : b.room.getSegsWithPutItem(put->itemHeap.id)) allowed.insert(seg.get());
  } else if (const auto* item = dynamic_cast<const ItemPuzzleNode*>(nestedNode)) {
    for (const engine::Ref<Segment>& seg : b.room.getSegsWithScriptable(item->puzzleId)) {
      if (item->difficulty == -1 || withinDifficulty(*seg->scriptable, item->difficulty)) allowed.insert(seg.get());
    }
  } else {
    engine::logError("Nested node can't be pickup node!");
    return;
  }
  constructPickupsMergedGroups(b, groups, pathMap, id, difficulty, nestedNode->pickups, &allowed);
}

// Adds group2's paths, in order, to newGroup (a copy of group1): an item behind its own node's
// main path stays behind it, now past group1's paths. The tutorial rules never apply here.
bool tryToMergeGroups(const GroupBuild& b, SegmentPathsGroup& newGroup, const SegmentPathsGroup& group1,
                      const SegmentPathsGroup& group2, bool& dirty) {
  dirty = false;
  const int c = static_cast<int>(group1.paths.size());
  for (std::size_t i = 0; i < group2.paths.size(); ++i) {
    const int behind = group2.behindEnabler[i];
    bool merged = false;
    if (!tryToMergePathIntoGroup(b.room, b.randomRange, newGroup, group2.paths[i], group2.generatingIds[i],
                                 behind != -1, behind + c, nullptr, false, merged)) {
      dirty = dirty || merged;
      return false;
    }
    dirty = true;
  }
  return true;
}

int slotIndexIn(const engine::SharedRecord<SegGroup>& group, const SegSlot* slot) {
  const std::vector<engine::Ref<SegSlot>>& slots = segment_paths::representativeOf(group).slots;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].get() == slot) return static_cast<int>(i);
  }
  throw GeneratorError("Room.getMergedPathsRootNode: a slot is not on the first segment of " + group.name());
}

// The first segment of the group that carries the content (a pickup, a put item, or the puzzle
// for the difficulty), or -1.
int contentIndexOf(const SegGroup& group, const GeneratingId& content) {
  const auto& [id, difficulty] = content;
  for (std::size_t i = 0; i < group.segs.size(); ++i) {
    const Segment* seg = group.segs[i].get();
    if (!seg) continue;
    if ((seg->pickupItem && seg->pickupItem->id == id) || (seg->putItem && seg->putItem->id == id) ||
        (seg->scriptable && seg->scriptable->id == id && withinDifficulty(*seg->scriptable, difficulty))) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace

PathsGroupList possibleNodePathGroups(const Room& room, const RandomRange& randomRange, const QuestNode& node,
                                      bool isTutorial) {
  if (!room.gen) throw GeneratorError("Room.possibleNodePathGroups: no room is being generated");
  const GroupBuild b{room, randomRange, *room.gen};
  PathsGroupList groups;
  PID id;
  int difficulty = -1;
  const Generation::PathTable* map = &b.gen.directPuzzleToRoomSegmentPaths;
  if (const auto* hint = dynamic_cast<const HintPuzzleNode*>(&node)) {
    if (!hint->puzzle) throw GeneratorError("Room.possibleNodePathGroups: a hint puzzle node has no puzzle");
    id = hint->puzzle->id;
    difficulty = hint->difficulty;
  } else if (const auto* item = dynamic_cast<const ItemPuzzleNode*>(&node)) {
    id = item->puzzleId;
    difficulty = item->difficulty;
  } else if (const auto* put = dynamic_cast<const PutItemsNode*>(&node)) {
    id = put->itemHeap.id;
    map = &b.gen.directPutToRoomSegmentPaths;
  } else {
    constructPickupItemsMergedGroups(b, groups, node.pickups, b.gen.directPickupToRoomSegmentPaths, false, nullptr,
                                     isTutorial);
    return groups;
  }
  if (node.nestedNode) {
    constructNestedQuestMergedGroups(b, groups, node.nestedNode.get(), *map, id, difficulty);
  } else {
    constructPickupsMergedGroups(b, groups, *map, id, difficulty, node.pickups, nullptr);
  }
  return groups;
}

std::optional<PathsGroupList> getCompartmentNewPossibleGroups(const Room& room, const RandomRange& randomRange,
                                                              const Compartment& compartment, QuestNode& node,
                                                              bool isTutorial) {
  if (!room.gen) throw GeneratorError("Room.getCompartmentNewPossibleGroups: no room is being generated");
  if (!node.possiblePathsGroups) node.possiblePathsGroups = possibleNodePathGroups(room, randomRange, node, isTutorial);
  const PathsGroupList& nodeGroups = *node.possiblePathsGroups;
  if (nodeGroups.empty()) {
    engine::log("INVALID: " + std::to_string(node.serial));
    engine::logError("Invalid quest node!");
    return std::nullopt;
  }
  if (!compartment.possibleGroups) return nodeGroups;
  const GroupBuild b{room, randomRange, *room.gen};
  return mergeIntoCopies(
      *compartment.possibleGroups, nodeGroups.size(),
      [&](std::size_t j) { return static_cast<int>(nodeGroups[j]->paths.size()); },
      [&](SegmentPathsGroup& group, const SegmentPathsGroup& original, std::size_t j, bool& dirty) {
        return tryToMergeGroups(b, group, original, *nodeGroups[j], dirty);
      });
}

std::shared_ptr<MergedSegmentPathNode> getMergedPathsRootNode(const SegmentPathsGroup& group) {
  auto root = std::make_shared<MergedSegmentPathNode>();
  if (group.paths.empty()) return root;
  root->segmentGroup = group.paths.front()->last().segGroup;
  int longest = 0;
  for (const std::shared_ptr<SegmentPath>& path : group.paths) longest = std::max(longest, path->count());
  if (longest < 2) return root;

  const std::size_t count = group.paths.size();
  std::vector<MergedSegmentPathNode*> parents(count, root.get());
  std::vector<const SegmentPathNode*> lastNodes(count);
  for (std::size_t k = 0; k < count; ++k) lastNodes[k] = &group.paths[k]->last();

  // A tree node of one depth, and where it hangs: two paths share it only when they reach its
  // group under the same parent through the same slot, so two instances of one group stay two.
  struct Placed {
    MergedSegmentPathNode* node;
    const MergedSegmentPathNode* parent;
    int slotIndex;
  };
  for (int d = 1; d < longest; ++d) {
    std::vector<Placed> depth;
    for (std::size_t k = 0; k < count; ++k) {
      const SegmentPath& path = *group.paths[k];
      if (path.count() <= d) continue;
      const int at = path.count() - 1 - d;
      const SegmentPathNode& p = *path[at];
      const int slotIndex = slotIndexIn(lastNodes[k]->segGroup, lastNodes[k]->childSlot.get());
      auto shared = std::find_if(depth.begin(), depth.end(), [&](const Placed& placed) {
        return groupKey(placed.node->segmentGroup) == groupKey(p.segGroup) && placed.parent == parents[k] &&
               placed.slotIndex == slotIndex;
      });
      MergedSegmentPathNode* treeNode = nullptr;
      if (shared != depth.end()) {
        treeNode = shared->node;
      } else {
        auto made = std::make_shared<MergedSegmentPathNode>();
        made->segmentGroup = p.segGroup;
        parents[k]->slotIndices.push_back(slotIndex);
        parents[k]->childs.push_back(made);
        if (p.nestedSegment) {
          auto nested = std::make_shared<MergedSegmentPathNode>();
          const SegGroup& nestedGroup = *p.nestedSegment->segGroup;
          const auto index = std::find(nestedGroup.segs.begin(), nestedGroup.segs.end(), p.nestedSegment);
          nested->segmentGroup = p.nestedSegment->segGroup;
          nested->contentIndex = index == nestedGroup.segs.end() ? -1 : static_cast<int>(index - nestedGroup.segs.begin());
          made->slotIndices.push_back(slotIndexIn(p.segGroup, p.nestedSegmentSlot.get()));
          made->childs.push_back(std::move(nested));
        }
        treeNode = made.get();
        depth.push_back({treeNode, parents[k], slotIndex});
      }
      if (at == 0) {
        const int content = contentIndexOf(*p.segGroup, group.generatingIds[k]);
        if (content != -1) treeNode->contentIndex = content;
      }
      parents[k] = treeNode;
      lastNodes[k] = &p;
    }
  }
  return root;
}
