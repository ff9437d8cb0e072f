// Fitting and instantiating the compartments. A fitting try only chooses groups and marks room
// slots; every slot is free again after its walk. Draws of a try, in order: the animated-enabler
// budget, each compartment's group choice, the offset (none in a packed try), the direction, one
// draw per compartment placed; a failed walk then draws the reversal and the rotation.
//
// An instantiation try places the fitted groups, sets up the quest nodes (whose puzzles draw from
// the room's generator as they are initialised) and fills the rest with dummies. A failed try is
// taken back: what it placed is destroyed and its room slots freed, and the heap counts, the
// maximum points and the picture pool are as on entry. Its draws stay drawn, and the categories of
// its dummies stay used.
#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/object/instantiate.h"
#include "generator/compartment_fit.h"
#include "generator/generator_error.h"
#include "generator/path_groups.h"
#include "generator/segment_path_rules.h"
#include "match/room.h"

namespace {

// Fitting and instantiating are counted apart: up to 1000 group choices with slot walks until one
// fit is found, then up to 10 placements of that single fit. A placement that fails does not lead
// back to a new fitting.
constexpr int kFittingTries = 1000;
constexpr int kInstantiationTries = 10;
const PID kTrashSlotId{"Trash"};

// Names a compartment in log text by its index and the serials of its quest nodes. A null node
// shows as 0.
std::string compartmentName(const CompartmentList& compartments, std::size_t index) {
  std::string nodes;
  for (const std::shared_ptr<QuestNode>& node : compartments[index]->questNodes) {
    nodes += (nodes.empty() ? "" : ", ") + std::to_string(node ? node->serial : 0);
  }
  return "the compartment at " + std::to_string(index) + " (quest nodes " + nodes + ")";
}

// The room segment group a group ends in, and its room segment.
const engine::SharedRecord<SegGroup>& roomSegGroupOf(const SegmentPathsGroup& group) {
  // The first path stands for the whole group: its last node names the room segment group, so the
  // paths of a group are expected to end in the same one. The returned reference points into that
  // path and lives no longer than the group does.
  if (group.paths.empty() || !group.paths.front() || group.paths.front()->path.empty()) {
    throw GeneratorError("Room.instantiateCompartments: a path group without a path");
  }
  return group.paths.front()->last().segGroup;
}

Segment& roomSegOf(const SegmentPathsGroup& group) { return segment_paths::representativeOf(roomSegGroupOf(group)); }

bool groupHasAnimEnabler(const SegmentPathsGroup& group) {
  return std::any_of(group.paths.begin(), group.paths.end(),
                     [](const std::shared_ptr<SegmentPath>& path) { return path && path->containsAnimEnabler; });
}

bool exactFit(const RoomSlot& slot, const Segment& seg) {
  return slot.hang == seg.hang && slot.width == seg.width && slot.height == seg.height;
}
bool biggerFit(const RoomSlot& slot, const Segment& seg) {
  return slot.hang == seg.hang && slot.width >= seg.width && slot.height >= seg.height;
}

// The candidates for the room segment in the root slot: the root itself only while no compartment
// stands in it, then its remaining children; exact fits, else bigger ones.
std::vector<RoomSlot*> getRoomSlots(RoomSlot& rootSlot, const Segment& roomSeg, int atRoomSlotCompartments) {
  // Bigger fits are looked for only when neither the root nor a child fits exactly. For a 1x1
  // segment, a free 2x1 root with one remaining 1x1 child of the same hang gives just the child;
  // without that child the root itself is the candidate.
  std::vector<RoomSlot*> found;
  auto pass = [&](auto fits) {
    if (atRoomSlotCompartments == 0 && fits(rootSlot, roomSeg)) found.push_back(&rootSlot);
    for (const engine::Ref<RoomSlot>& child : rootSlot.remainingChildSlots) {
      if (child && fits(*child, roomSeg)) found.push_back(child.get());
    }
  };
  pass(exactFit);
  if (found.empty()) pass(biggerFit);
  return found;
}

// Every room slot free, as before the first placement of the stage.
void freeAllRoomSlots(Generation& gen) {
  // The free list is rebuilt in the order of `allRoomSlots`, and each root gets its full child
  // list back. `getRoomSlots` reads `remainingChildSlots`, so a leftover mark would hide a slot
  // from the next walk.
  gen.freeRoomSlots.clear();
  for (const engine::Ref<RoomSlot>& top : *gen.allRoomSlots) {
    if (!top) continue;
    gen.freeRoomSlots.push_back(top);
    top->remainingChildSlots = top->childSlots;
  }
}

// The search for a fit. `prepare` runs once, then each try picks a group per compartment, walks
// the slots and frees them. It works on the caller's objects: `compartments` is reordered in place
// and their selected groups are set, while `fit` receives the slots and the used categories.
// `allowedAnimEnablers` is the budget of the current try and is drawn afresh for the next.
struct Fitting {
  Room& room;
  const RandomRange& randomRange;
  CompartmentList& compartments;
  CompartmentFit& fit;
  int allowedAnimEnablers = 0;

  // No path of a kept group puts a node into a "Trash" slot, and none puts a powerbox into a room
  // segment that scrolls.
  bool meetsTutorialCriteria(const SegmentPathsGroup& group) const {
    const bool scrolls = Room::isSegWithScrollableArea(roomSegOf(group));
    for (const std::shared_ptr<SegmentPath>& path : group.paths) {
      for (const std::shared_ptr<SegmentPathNode>& node : path->path) {
        if (node->childSlot && node->childSlot->fitSegId == kTrashSlotId) return false;
        if (scrolls && segment_paths::isPowerbox(room.roomCollection, segment_paths::representativeOf(node->segGroup))) {
          return false;
        }
      }
    }
    return true;
  }

  // Sorts the path groups of each compartment by the room segment group they end in. The result
  // does not depend on a try, and it hangs on the compartment objects, so it survives the
  // reordering in `shuffleCompartments`. Compartments without quest nodes are skipped; one with
  // nodes but no usable group ends the fitting before the first try.
  bool prepare(bool isTutorial) {
    for (std::size_t i = 0; i < compartments.size(); ++i) {
      Compartment& compartment = *compartments[i];
      if (compartment.questNodes.empty()) continue;
      if (!compartment.possibleGroups || compartment.possibleGroups->empty()) {
        engine::logError("Room.instantiateCompartments: " + compartmentName(compartments, i) + " has no path group");
        return false;
      }
      // A copy, so that the tutorial filter below leaves `possibleGroups` as it was.
      PathsGroupList groups = *compartment.possibleGroups;
      if (isTutorial) {
        std::erase_if(groups, [&](const std::shared_ptr<SegmentPathsGroup>& g) { return !meetsTutorialCriteria(*g); });
        if (groups.empty()) {
          engine::logError("Compartment doesn't have a group that meets tutorial criteria");
          return false;
        }
      }
      compartment.roomSegToGroupsMap = {};
      compartment.roomSegs.clear();
      for (const std::shared_ptr<SegmentPathsGroup>& group : groups) {
        const engine::SharedRecord<SegGroup>& roomSegGroup = roomSegGroupOf(*group);
        const SegGroupKey key = groupKey(roomSegGroup);
        // The test has to come before the insertion below, which creates the key. This way
        // `roomSegs` holds each room segment group once, however many path groups end in it.
        if (!compartment.roomSegToGroupsMap.contains(key)) compartment.roomSegs.push_back(roomSegGroup);
        compartment.roomSegToGroupsMap[key].push_back(group);
      }
    }
    return true;
  }

  // A group with an animated enabler spends the try's budget; one without is always accepted.
  bool checkSelectedGroup(const SegmentPathsGroup& group) {
    // Called at the moment a group is taken, because acceptance already spends the budget. A
    // refusal costs nothing, and what an earlier compartment spent is not given back until the
    // next try draws a new budget.
    if (!groupHasAnimEnabler(group)) return true;
    if (allowedAnimEnablers < 1) return false;
    --allowedAnimEnablers;
    return true;
  }

  // Takes a path group ending in this room segment group, unless its category already stands in
  // another compartment of this try. On success the choice is left in `selectedGroup`.
  bool canSelectRoomSeg(Compartment& compartment, const engine::SharedRecord<SegGroup>& roomSegGroup) {
    if (fit.usedRoomSegs.contains(segment_paths::representativeOf(roomSegGroup).category.value)) return false;
    PathsGroupList& groups = compartment.roomSegToGroupsMap[groupKey(roomSegGroup)];
    const auto drawn = static_cast<std::size_t>(randomRange(0, static_cast<int>(groups.size())));
    if (checkSelectedGroup(*groups[drawn])) {
      compartment.selectedGroup = groups[drawn];
      return true;
    }
    // The drawn group was refused because the budget is used up, so this pass can only succeed
    // with a group that has no animated enabler. The shuffle reorders the list in the
    // compartment's map itself, and later tries draw from that order.
    GenUtils::shuffle(randomRange, groups);
    for (const std::shared_ptr<SegmentPathsGroup>& group : groups) {
      if (checkSelectedGroup(*group)) {
        compartment.selectedGroup = group;
        return true;
      }
    }
    return false;
  }

  // Draws the room segment group first and a path group within it second, so a room segment with
  // many paths is not favoured. With nine groups ending in A and one in B, the first draw still
  // gives A and B the same chance; a draw over the groups would give B one in ten.
  bool selectRandomGroupWithUniformRoomSegDistribution(Compartment& compartment) {
    compartment.selectedGroup = nullptr;
    const auto drawn = static_cast<std::size_t>(randomRange(0, static_cast<int>(compartment.roomSegs.size())));
    if (canSelectRoomSeg(compartment, compartment.roomSegs[drawn])) return true;
    GenUtils::shuffle(randomRange, compartment.roomSegs);
    // A copy: the list's order is what the shuffle left, whatever a try below does.
    const std::vector<engine::SharedRecord<SegGroup>> order = compartment.roomSegs;
    for (const engine::SharedRecord<SegGroup>& roomSegGroup : order) {
      if (canSelectRoomSeg(compartment, roomSegGroup)) return true;
    }
    compartment.selectedGroup = nullptr;
    return false;
  }

  // The slot walk of one try; true when every compartment with nodes got a room slot.
  bool walk(bool packed) {
    // Moves once through the root slots, never back. `p` is the position in walking direction and
    // `k` tells whether the previous compartment was put into the root at `p`. The chosen slots
    // are appended in compartment order, one for each compartment with nodes, which is the order
    // `placeCompartments` reads them in.
    Generation& gen = *room.gen;
    const std::vector<engine::Ref<RoomSlot>>& all = *gen.allRoomSlots;
    const int count = static_cast<int>(all.size());
    fit.selectedRoomSlots.clear();
    // A packed try makes no offset draw, so it uses one draw fewer than the others. Otherwise one
    // value in five leaves the first root in walking direction empty.
    const int offset = packed ? 0 : (randomRange(0, 5) == 0 ? 1 : 0);
    const bool fromEnd = randomRange(0, 2) == 0;
    auto rootAt = [&](int p) { return all[static_cast<std::size_t>(fromEnd ? count - 1 - p : p)].get(); };
    int p = offset;
    int k = 0;
    bool allPlaced = true;
    for (const std::shared_ptr<Compartment>& compartment : compartments) {
      if (compartment->questNodes.empty()) {
        // An empty compartment keeps one root slot free. With A in root 0, `p` is 0 and `k` is 1,
        // so `p` becomes 2 and root 1 stays empty. With two compartments in root 0, `p` is already
        // 1 and one step more gives 2 as well. A packed try leaves no gap and keeps `k`, so the
        // next compartment may still share the root.
        if (!packed) {
          p += k > 0 ? 2 : 1;
          k = 0;
        }
        continue;
      }
      const Segment& roomSeg = roomSegOf(*compartment->selectedGroup);
      bool placed = false;
      while (p < count) {
        RoomSlot* root = rootAt(p);
        // A null root gives no candidates and is passed over like one in which nothing fits.
        const std::vector<RoomSlot*> candidates = root ? getRoomSlots(*root, roomSeg, k) : std::vector<RoomSlot*>{};
        const int atRoot = k;
        // Reset before the outcome is known: if this root offers nothing, the walk moves on to a
        // root that no compartment stands in yet, where the root itself is a candidate again.
        k = 0;
        if (candidates.empty()) {
          ++p;
          continue;
        }
        RoomSlot* chosen = candidates[static_cast<std::size_t>(randomRange(0, static_cast<int>(candidates.size())))];
        // Marked at once, because the next compartment may look for its slot among the remaining
        // children of the same root.
        room.markRoomSlotAsUsed(chosen);
        fit.selectedRoomSlots.emplace_back(chosen);
        // A second compartment in one root slot moves the walk on; a third never joins them.
        if (atRoot == 0) {
          k = 1;
        } else {
          ++p;
        }
        placed = true;
        break;
      }
      // The walk has then reached the end of the roots, so the compartments after this one find no
      // slot either and make no slot draws.
      if (!placed) allPlaced = false;
    }
    return allPlaced;
  }

  // Changes the order for the next try. A reversal keeps all neighbouring pairs together, but a
  // rotation makes the last and the first compartment neighbours, so it needs `canBeRotated`. With
  // r = 1, [A, B, C] becomes [C, A, B]; r = 0 leaves the order alone.
  void shuffleCompartments(bool canBeRotated) {
    if (randomRange(0, 2) == 0) std::reverse(compartments.begin(), compartments.end());
    if (!canBeRotated) return;
    const int count = static_cast<int>(compartments.size());
    const int r = randomRange(0, count);
    if (r < 1) return;
    CompartmentList rotated(compartments.size());
    for (int i = 0; i < count; ++i) rotated[static_cast<std::size_t>((r + i) % count)] = compartments[static_cast<std::size_t>(i)];
    compartments = std::move(rotated);
  }

  bool run(bool isTutorial) {
    // An empty list has no first or last compartment to compare; it fits on the first try.
    const bool canBeRotated =
        !compartments.empty() &&
        areTwoCompartmentsValidNeighbors(room.roomCollection, *compartments.front(), *compartments.back());
    if (!prepare(isTutorial)) return false;
    for (int t = 1; t <= kFittingTries; ++t) {
      fit.usedRoomSegs.clear();
      // The packed tries are 12, 15, 18 and so on up to 999. The first eleven tries all leave gaps
      // for the empty compartments.
      const bool packed = t >= 11 && t % 3 == 0;
      // The upper bound is exclusive, so the second draw gives 0, 1 or 2. With even draws the
      // budget is 1 in two tries of three (1/2 + 1/6), and 0 or 2 in one of six each.
      allowedAnimEnablers = randomRange(0, 2) == 0 ? 1 : randomRange(0, 3);
      const bool grouped = std::all_of(compartments.begin(), compartments.end(), [&](const std::shared_ptr<Compartment>& c) {
        if (c->questNodes.empty()) return true;
        if (!selectRandomGroupWithUniformRoomSegDistribution(*c)) return false;
        // Recorded directly after the choice, so that the compartments after it cannot take a room
        // segment of the same category. After a successful try the set stays filled and goes on to
        // the dummy fill.
        fit.usedRoomSegs.insert(roomSegOf(*c->selectedGroup).category.value);
        return true;
      });
      // No slot has been marked yet, so there is nothing to free. The order of the compartments
      // stays as it is, since only a failed walk shuffles it.
      if (!grouped) continue;
      const bool placed = walk(packed);
      // Freed after a successful walk too: the choice is kept in `fit.selectedRoomSlots`, and the
      // slots have to be free when the placement begins.
      freeAllRoomSlots(*room.gen);
      if (placed) {
        engine::log("Fitting compartment success on " + std::to_string(t) + " try");
        return true;
      }
      shuffleCompartments(canBeRotated);
    }
    engine::logError("Couldn't find compartment fit");
    return false;
  }
};

// What an instantiation try changes, as on entry, to be put back when the try fails.
struct RoomSnapshot {
  std::size_t segCount;
  std::size_t roomSegCount;
  std::size_t autoplayCount;
  std::size_t zoomCount;
  engine::OrderedMap<std::string, int> itemHeapCounts;
  int maxPoints;
  TextureList svgTextures;
  TextureList svgTexturesBorder;
  std::vector<engine::Ref<RoomSlot>> freeRoomSlots;
  std::vector<std::vector<engine::Ref<RoomSlot>>> remainingChildSlots;  // per root slot of the size

  explicit RoomSnapshot(Room& room)
      : segCount(room.segList.size()),
        roomSegCount(room.roomSegList.size()),
        autoplayCount(room.autoplaySegAnims.size()),
        zoomCount(room.player.inventory.itemZooms.size()),
        itemHeapCounts(room.player.inventory.itemHeapCounts),
        maxPoints(room.player.progress.maxPoints),
        svgTextures(room.svgTextures),
        svgTexturesBorder(room.svgTexturesBorder),
        freeRoomSlots(room.gen->freeRoomSlots) {
    // Runs parallel to `allRoomSlots`, with an empty list for a null root, so that `restore` can
    // match the two by index.
    for (const engine::Ref<RoomSlot>& top : *room.gen->allRoomSlots) {
      remainingChildSlots.push_back(top ? top->remainingChildSlots : std::vector<engine::Ref<RoomSlot>>{});
    }
  }

  void restore(Room& room) const {
    // The copies placed on entry's segments go with their slots emptied; every other copy lies
    // below a room segment of the try and goes with it.
    const std::vector<engine::Ref<Segment>> placed(room.segList.begin() + static_cast<std::ptrdiff_t>(segCount),
                                                   room.segList.end());
    auto isNew = [&](const Segment* seg) {
      return std::any_of(placed.begin(), placed.end(), [seg](const engine::Ref<Segment>& s) { return s.get() == seg; });
    };
    // Only the topmost new objects are collected, because destroying one takes its children along.
    // They are gathered first and destroyed afterwards, since the loop still reads the slots and
    // parents of the placed segments.
    std::vector<engine::GameObject*> tops;
    for (const engine::Ref<Segment>& seg : placed) {
      if (!seg) continue;
      if (Room::isRoomSeg(*seg)) {
        tops.push_back(seg->gameObject());
        continue;
      }
      SegSlot* slot = seg->mySlot.get();
      // A slot whose owner is new goes down with that owner. A slot on a segment from before the
      // try stays, so its `assignedSeg` is cleared or it would go on pointing at the destroyed
      // copy.
      if (slot && !isNew(slot->seg.get())) {
        slot->assignedSeg = nullptr;
        tops.push_back(seg->gameObject());
      }
    }
    for (engine::GameObject* go : tops) engine::destroyImmediate(go);
    room.segList.resize(segCount);
    room.roomSegList.resize(roomSegCount);
    room.autoplaySegAnims.resize(autoplayCount);
    room.player.inventory.itemZooms.resize(zoomCount);
    room.player.inventory.itemHeapCounts = itemHeapCounts;
    room.player.progress.maxPoints = maxPoints;
    room.svgTextures = svgTextures;
    room.svgTexturesBorder = svgTexturesBorder;
    room.gen->freeRoomSlots = freeRoomSlots;
    const std::vector<engine::Ref<RoomSlot>>& all = *room.gen->allRoomSlots;
    for (std::size_t i = 0; i < all.size() && i < remainingChildSlots.size(); ++i) {
      if (all[i]) all[i]->remainingChildSlots = remainingChildSlots[i];
    }
  }
};

// A quest node whose puzzle or item is not among the placed content: the try cannot go on.
struct MissingContent {
  std::string what;
};

// One placement of the fitted compartments. `placeCompartments` fills the three content lists as
// it puts segments down, and `initQuestNode` then looks up puzzles and items in them, so the whole
// placement has to come first.
struct Instantiation {
  Room& room;
  const RandomRange& randomRange;
  const std::vector<PID>& powerups;
  const std::vector<PID>& ownedPowerups;
  std::vector<engine::Ref<SegItem>> pickupItems;
  std::vector<engine::Ref<SegItem>> putItems;
  std::vector<engine::Ref<SegScriptable>> scriptables;

  void clear() {
    pickupItems.clear();
    putItems.clear();
    scriptables.clear();
  }

  // A segment's content, at most one thing: a pickup, else a put place, else a scriptable.
  void storeContentRef(Segment& seg) {
    if (seg.pickupItem) {
      pickupItems.push_back(seg.pickupItem);
    } else if (seg.putItem) {
      putItems.push_back(seg.putItem);
    } else if (seg.scriptable) {
      scriptables.push_back(seg.scriptable);
    }
  }

  // `childs` and `slotIndices` run parallel: child i goes into the slot of the placed segment that
  // `slotIndices[i]` names.
  void instantiateChildren(const MergedSegmentPathNode& node, Segment& placed) {
    for (std::size_t i = 0; i < node.childs.size(); ++i) {
      if (i >= node.slotIndices.size() || !node.childs[i]) {
        throw GeneratorError("Room.instantiateCompartments: a merged path node without its slot");
      }
      instantiate(*node.childs[i], placed, node.slotIndices[i]);
    }
  }

  void instantiate(const MergedSegmentPathNode& node, Segment& parent, int slotIndex) {
    const std::vector<engine::Ref<Segment>>& segs = node.segmentGroup->segs;
    // A `contentIndex` of 0 or more fixes the segment of the group; a negative one leaves it to a
    // draw, so another try can place a different segment there. An empty group fails the range
    // check below whatever the draw gave.
    const int index = node.contentIndex >= 0 ? node.contentIndex : randomRange(0, static_cast<int>(segs.size()));
    if (index < 0 || static_cast<std::size_t>(index) >= segs.size() || !segs[static_cast<std::size_t>(index)] ||
        slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= parent.slots.size() ||
        !parent.slots[static_cast<std::size_t>(slotIndex)]) {
      throw GeneratorError("Room.instantiateCompartments: the group " + node.segmentGroup.name() +
                           " has no segment " + std::to_string(index) + " for the slot " + std::to_string(slotIndex) +
                           " of " + parent.gameObject()->name());
    }
    Segment* placed = room.putSeg(segs[static_cast<std::size_t>(index)].get(),
                                  parent.slots[static_cast<std::size_t>(slotIndex)].get());
    storeContentRef(*placed);
    // A player sees only the powerups they own.
    if (SegItem* pickup = placed->pickupItem.get()) {
      const bool matchPowerup = std::find(powerups.begin(), powerups.end(), pickup->id) != powerups.end();
      const bool owned = std::find(ownedPowerups.begin(), ownedPowerups.end(), pickup->id) != ownedPowerups.end();
      // The item is hidden, not removed. It was stored in `pickupItems` before, so a quest node
      // that requires it still finds it, and it still counts towards the points.
      if (matchPowerup && !owned) pickup->gameObject()->setActive(false);
    }
    // The children come last because they go into the slots of the copy just placed, not into
    // those of the group's own segment.
    instantiateChildren(node, *placed);
  }

  void placeCompartments(const CompartmentList& compartments, const CompartmentFit& fit) {
    std::size_t next = 0;
    for (const std::shared_ptr<Compartment>& compartment : compartments) {
      if (compartment->questNodes.empty()) continue;
      // `next` advances only for compartments with nodes, as the walk did when it chose the slots.
      // The order of the compartments must therefore not change between the fitting and this loop.
      if (next >= fit.selectedRoomSlots.size() || !compartment->selectedGroup) {
        throw GeneratorError("Room.instantiateCompartments: a compartment without its fitted room slot");
      }
      const std::shared_ptr<MergedSegmentPathNode> root = getMergedPathsRootNode(*compartment->selectedGroup);
      // The room segment is the representative of its group, not a draw, because the fitting
      // measured exactly that one against the slot.
      Segment* placed = room.putRoomSeg(&segment_paths::representativeOf(root->segmentGroup),
                                        fit.selectedRoomSlots[next++].get());
      storeContentRef(*placed);
      instantiateChildren(*root, *placed);
    }
  }

  SegScriptable* getInstantiatedScriptable(const PID& id) const {
    for (const engine::Ref<SegScriptable>& s : scriptables) {
      if (s && s->id == id) return s.get();
    }
    return nullptr;
  }

  // Each heap may be counted by one quest node only. The counts of a failed try are put back by
  // `RoomSnapshot::restore`; without that, the next try would throw here on its first repeated
  // heap.
  void addHeapCount(const PID& heapId, int count) {
    auto& counts = room.player.inventory.itemHeapCounts;
    if (counts.contains(heapId.value())) {
      throw GeneratorError("Room.instantiateCompartments: the item heap " + heapId.value() + " is counted twice");
    }
    counts[heapId.value()] = count;
  }

  // Connects one quest node to the placed content, depending on its type. A hint puzzle gets its
  // hint item, an item puzzle its missing items and their heap count, and a put node just its heap
  // count. A plain node needs nothing.
  void initQuestNode(const QuestNode& node) {
    const std::string name = "the quest node " + std::to_string(node.serial);
    if (const auto* hinted = dynamic_cast<const HintPuzzleNode*>(&node)) {
      const PID id = hinted->puzzle ? hinted->puzzle->id : PID::None;
      SegScriptable* puzzle = getInstantiatedScriptable(id);
      if (!puzzle) throw MissingContent{name + ": its puzzle " + id.value() + " was not placed"};
      const PuzzleDifficultyRange range = room.getPuzzleDiffRange(id);
      SegItem* item = nullptr;
      for (const engine::Ref<SegItem>& pickup : pickupItems) {
        // The hint item is matched by `pname`, not by id, and the first match in placing order is
        // taken.
        if (pickup && hinted->reqHintItem && pickup->pname == hinted->reqHintItem->pname) {
          item = pickup.get();
          break;
        }
      }
      if (!item) throw MissingContent{name + ": its hint item was not placed"};
      if (item->type == ItemType::StaticHint) {
        if (!item->hint) throw MissingContent{name + ": its hint item " + item->id.value() + " has no hint board"};
        room.connectAndInitScriptableAndHint(puzzle, hinted->difficulty, range.min, range.max, item->hint.get(), nullptr);
      } else if (item->type == ItemType::PickupHint) {
        room.initScriptableWithHintItem(puzzle, hinted->difficulty, range.min, range.max, item);
      }
    } else if (const auto* itemPuzzle = dynamic_cast<const ItemPuzzleNode*>(&node)) {
      SegScriptable* puzzle = getInstantiatedScriptable(itemPuzzle->puzzleId);
      if (!puzzle) throw MissingContent{name + ": its puzzle " + itemPuzzle->puzzleId.value() + " was not placed"};
      const PuzzleDifficultyRange range = room.getPuzzleDiffRange(itemPuzzle->puzzleId);
      puzzle->missingItems.clear();
      // `missingItems` follows the order of `reqItemIds`. The heap is looked up through the first
      // item alone, with the number of items as its count: three required items count as 3 under
      // the heap of the first.
      for (const PID& id : itemPuzzle->reqItemIds) {
        const auto found = std::find_if(pickupItems.begin(), pickupItems.end(),
                                        [&](const engine::Ref<SegItem>& item) { return item && item->id == id; });
        if (found == pickupItems.end()) throw MissingContent{name + ": its item " + id.value() + " was not placed"};
        puzzle->missingItems.push_back(*found);
      }
      if (!puzzle->missingItems.empty()) {
        addHeapCount(room.getItemHeapId(puzzle->missingItems.front()->id),
                     static_cast<int>(puzzle->missingItems.size()));
      }
      room.initScriptable(puzzle, itemPuzzle->difficulty, range.min, range.max, nullptr);
    } else if (const auto* putNode = dynamic_cast<const PutItemsNode*>(&node)) {
      addHeapCount(putNode->itemHeap.id, static_cast<int>(putNode->itemHeap.partsIds.size()));
    }
  }

  // One try; false when a node's content is missing or the dummy fill fails (unless ignored).
  bool tryOnce(const QuestNodeList& questNodes, const CompartmentList& compartments, CompartmentFit& fit,
               bool ignoreDummies) {
    placeCompartments(compartments, fit);
    try {
      for (const std::shared_ptr<QuestNode>& node : questNodes) {
        // Follows the chain of nested nodes, the outer node first, so a node that also does the
        // work of others has all of them set up.
        for (const QuestNode* at = node.get(); at; at = at->nestedNode.get()) initQuestNode(*at);
      }
    } catch (const MissingContent& missing) {
      engine::logError("Room.instantiateCompartments: " + missing.what);
      return false;
    }
    // The fill runs even when `ignoreDummies` is set; the flag only keeps its failure from failing
    // the try.
    return ::fillEmptySlotsWithDummy(room, randomRange, fit.usedRoomSegs) || ignoreDummies;
  }
};

}  // namespace

// Two items of type `Pickup`, one put place and one puzzle give 8 + 2 +
// `SCRIPTABLE_PROGRESS_POINTS`. Pickups of another type, such as hints, and scriptables that are
// not puzzles give nothing.
int calcMaxPoints(const std::vector<engine::Ref<SegItem>>& pickupItems, const std::vector<engine::Ref<SegItem>>& putItems,
                  const std::vector<engine::Ref<SegScriptable>>& scriptables) {
  int points = 0;
  for (const engine::Ref<SegItem>& item : pickupItems) {
    if (item && item->type == ItemType::Pickup) points += 4;
  }
  points += 2 * static_cast<int>(putItems.size());
  for (const engine::Ref<SegScriptable>& s : scriptables) {
    if (s && s->isPuzzle) points += Room::SCRIPTABLE_PROGRESS_POINTS;
  }
  return points;
}

// On success `compartments` is in the order that was fitted, which may differ from the order on
// entry, and `fit` holds the slots in that same order. After false neither holds a usable fit.
bool fitCompartments(Room& room, const RandomRange& randomRange, CompartmentList& compartments, bool isTutorial,
                     CompartmentFit& fit) {
  if (!room.gen || !room.gen->allRoomSlots) throw GeneratorError("Room.instantiateCompartments: no room is being generated");
  Fitting fitting{room, randomRange, compartments, fit};
  return fitting.run(isTutorial);
}

bool instantiateCompartments(Room& room, const RandomRange& randomRange, const QuestNodeList& questNodes,
                             const std::vector<PID>& powerups, const std::vector<PID>& ownedPowerups, bool isTutorial,
                             bool ignoreDummies) {
  CompartmentFit fit;
  if (!fitCompartments(room, randomRange, room.genCompartments, isTutorial, fit)) return false;
  Instantiation instantiation{room, randomRange, powerups, ownedPowerups, {}, {}, {}};
  // All tries share one fit and differ only in their draws: the segments picked within groups, the
  // puzzles and the dummies.
  for (int u = 1; u <= kInstantiationTries; ++u) {
    const RoomSnapshot entry(room);
    if (instantiation.tryOnce(questNodes, room.genCompartments, fit, ignoreDummies)) {
      // Added only once a try has succeeded and on top of the current value, so a failed try
      // leaves no points behind.
      room.player.progress.maxPoints +=
          calcMaxPoints(instantiation.pickupItems, instantiation.putItems, instantiation.scriptables);
      engine::log("Filling dummy slots success on " + std::to_string(u) + " try");
      return true;
    }
    // The lists still refer to the copies that `restore` destroys, and the next try appends to
    // them, so they have to be emptied in between.
    instantiation.clear();
    entry.restore(room);
  }
  engine::logError("Couldn't fill empty slots with dummy");
  return false;
}

bool Room::instantiateCompartments(const QuestNodeList& questNodes, const std::vector<PID>& powerups,
                                   const std::vector<PID>& ownedPowerups, bool isTutorial, bool ignoreDummies) {
  try {
    // The `::` is needed: without it the name would resolve to this member and not to the free
    // function above.
    return ::instantiateCompartments(*this, randomRangeBinding(), questNodes, powerups, ownedPowerups, isTutorial,
                                     ignoreDummies);
  } catch (const GeneratorError& error) {
    engine::logError(error.what());
    return false;
  }
}
