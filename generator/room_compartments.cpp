// The compartments of a generator run: the quest nodes, producers first, each in shuffled order,
// are offered to the compartments at random positions; a node joins one that can build it
// together with its nodes, when its neighbours allow it there (or once the compartment has been
// swapped to a place where they do), else it opens a compartment of its own, whose size limit is
// drawn, inserted at a random position between valid neighbours, or at the end behind a separator.
//
// Draws, in order: the two shuffles, one randomPercent nothing uses, then per node the position
// draws, with a move's draws, the new compartment's size draws and its insertion draws; a node's
// path groups are computed (with their draws) at its first support test that gets that far, or
// when it opens a compartment.
#include <algorithm>

#include "engine/log.h"
#include "generator/path_groups.h"
#include "generator/segment_path_rules.h"
#include "match/room.h"

namespace {

// The pickup's id as the neighbour rules see it: a hint part stands for the puzzle it is the
// hint of, an item part for its put or puzzle heap, a powerup for itself.
PID getIdFromHintPartId(const RoomCollection& collection, const PID& hintPartId) {
  for (const ScriptableHint& hint : collection.itemsIds.puzzleHint) {
    const bool holds = std::any_of(hint.parts.begin(), hint.parts.end(),
                                   [&](const engine::Ref<SegItem>& part) { return part && part->id == hintPartId; });
    if (holds) return hint.scriptable ? hint.scriptable->id : hintPartId;
  }
  return hintPartId;
}

PID getItemIdFromPartId(const RoomCollection& collection, const PID& partId) {
  const ItemsIds& items = collection.itemsIds;
  if (std::find(items.powerups.begin(), items.powerups.end(), partId) != items.powerups.end()) return partId;
  for (const auto* heaps : {&items.put, &items.puzzle}) {
    for (const ItemHeap& heap : *heaps) {
      if (std::find(heap.partsIds.begin(), heap.partsIds.end(), partId) != heap.partsIds.end()) return heap.id;
    }
  }
  return PID::None;
}

bool pickupsHaveId(const RoomCollection& collection, const std::vector<PickupItemPart>& pickups, const PID& id) {
  return std::any_of(pickups.begin(), pickups.end(), [&](const PickupItemPart& part) {
    const PID pickupId = part.hintPart ? getIdFromHintPartId(collection, part.hintPart->id)
                                       : getItemIdFromPartId(collection, part.itemPartId);
    return pickupId == id;
  });
}

PID getQuestNodeActionId(const QuestNode* node) {
  if (!node) return PID::None;
  return node->producerId().value_or(PID::None);
}

// No two nodes of a compartment yield parts for the same puzzle.
bool shareItemParent(const QuestNode& node, const QuestNode& other) {
  return std::any_of(node.pickups.begin(), node.pickups.end(), [&](const PickupItemPart& part) {
    return part.itemParentId != PID::None &&
           std::any_of(other.pickups.begin(), other.pickups.end(),
                       [&](const PickupItemPart& theirs) { return theirs.itemParentId == part.itemParentId; });
  });
}

std::shared_ptr<Compartment> newEmptyCompartment() { return std::make_shared<Compartment>(); }

struct CompartmentBuild {
  Room& room;
  const RoomCollection& collection;
  const QuestDraws& draws;
  bool tutorial;
  CompartmentList compartments;

  bool validPair(std::size_t left, std::size_t right) const {
    return areTwoCompartmentsValidNeighbors(collection, *compartments[left], *compartments[right]);
  }
  // The compartment at `index` stands between valid neighbours.
  bool fitsAt(std::size_t index) const {
    return (index == 0 || validPair(index - 1, index)) && (index + 1 >= compartments.size() || validPair(index, index + 1));
  }

  // Swaps the compartment at `index` with one drawn from every position in turn until both stand
  // between valid neighbours; false, with nothing moved, when none does.
  bool tryToMoveCompartment(std::size_t index) {
    std::vector<int> pool = GenUtils::createArrayIndices(static_cast<int>(compartments.size()));
    for (std::size_t turn = 0; turn < compartments.size(); ++turn) {
      const int drawn = GenUtils::nextRandomIndex(draws.randomRange, pool);
      if (drawn < 0) break;
      const auto j = static_cast<std::size_t>(drawn);
      if (j == index) continue;
      std::swap(compartments[j], compartments[index]);
      if (fitsAt(index) && fitsAt(j)) return true;
      std::swap(compartments[j], compartments[index]);
    }
    return false;
  }

  // The node joins a compartment drawn from every position in turn; false when none takes it.
  bool joinCompartment(const std::shared_ptr<QuestNode>& node) {
    std::vector<int> pool = GenUtils::createArrayIndices(static_cast<int>(compartments.size()));
    while (!pool.empty()) {
      const auto i = static_cast<std::size_t>(GenUtils::nextRandomIndex(draws.randomRange, pool));
      std::shared_ptr<Compartment> compartment = compartments[i];
      std::optional<PathsGroupList> groups;
      if (!canCompartmentSupport(room, draws.randomRange, *compartment, *node, groups, tutorial)) continue;
      compartment->questNodes.push_back(node);
      if (fitsAt(i) || tryToMoveCompartment(i)) {
        compartment->possibleGroups = std::move(groups);
        return true;
      }
      compartment->questNodes.pop_back();
    }
    return false;
  }

  void openCompartment(const std::shared_ptr<QuestNode>& node) {
    auto compartment = std::make_shared<Compartment>();
    compartment->questNodes.push_back(node);
    const double count = static_cast<double>(compartments.size()) + 1.0;
    if (draws.randomPercent() < 0.75 / count) {
      compartment->maxNodes = 1;
    } else {
      compartment->maxNodes = draws.randomPercent() < 0.9 / count ? 2 : Compartment::UNLIMITED_NODES;
    }
    compartment->possibleGroups = getCompartmentNewPossibleGroups(room, draws.randomRange, *compartment, *node, tutorial);

    std::vector<int> pool = GenUtils::createArrayIndices(static_cast<int>(compartments.size()) + 1);
    while (!pool.empty()) {
      const auto k = static_cast<std::size_t>(GenUtils::nextRandomIndex(draws.randomRange, pool));
      const bool leftValid = k == 0 || areTwoCompartmentsValidNeighbors(collection, *compartments[k - 1], *compartment);
      const bool rightValid =
          k == compartments.size() || areTwoCompartmentsValidNeighbors(collection, *compartment, *compartments[k]);
      if (leftValid && rightValid) {
        compartments.insert(compartments.begin() + static_cast<std::ptrdiff_t>(k), std::move(compartment));
        return;
      }
    }
    compartments.push_back(newEmptyCompartment());
    compartments.push_back(std::move(compartment));
  }
};

// A group whose room segment requires a quest, where a slot opens another and no path of the
// group enters through either.
bool groupIsInvalid(const SegmentPathsGroup& group) {
  if (group.paths.empty()) return false;
  const Segment& roomSeg = segment_paths::representativeOf(group.paths.front()->last().segGroup);
  if (!roomSeg.requiresQuest) return false;
  auto entered = [&group](const SegSlot* slot) {
    return std::any_of(group.paths.begin(), group.paths.end(),
                       [slot](const std::shared_ptr<SegmentPath>& path) { return path->last().childSlot.get() == slot; });
  };
  for (const engine::Ref<SegSlot>& i : roomSeg.slots) {
    if (!i) continue;
    for (const engine::Ref<SegSlot>& n : roomSeg.slots) {
      if (!n || n == i || !segment_paths::opens(*i, n.get())) continue;
      if (!entered(i.get()) && !entered(n.get())) return true;
    }
  }
  return false;
}

}  // namespace

bool areQuestNodesValidNeigbors(const RoomCollection& collection, const QuestNode* questNode1,
                                const QuestNode* questNode2) {
  if (questNode1 && questNode2 && questNode1->isPowerupPickup && questNode2->isPowerupPickup) return false;
  const PID a = getQuestNodeActionId(questNode1);
  const PID b = getQuestNodeActionId(questNode2);
  if (a == PID::None && b == PID::None) return true;
  if (a != PID::None && questNode2 && pickupsHaveId(collection, questNode2->pickups, a)) return false;
  if (b != PID::None && questNode1 && pickupsHaveId(collection, questNode1->pickups, b)) return false;
  return true;
}

bool areTwoCompartmentsValidNeighbors(const RoomCollection& collection, const Compartment& compartment1,
                                      const Compartment& compartment2) {
  for (const std::shared_ptr<QuestNode>& node1 : compartment1.questNodes) {
    for (const std::shared_ptr<QuestNode>& node2 : compartment2.questNodes) {
      if (!areQuestNodesValidNeigbors(collection, node1.get(), node2.get())) return false;
    }
  }
  return true;
}

bool areAllCompartmentsValidNeighbors(const RoomCollection& collection, const CompartmentList& compartments) {
  for (std::size_t i = 1; i < compartments.size(); ++i) {
    if (!areTwoCompartmentsValidNeighbors(collection, *compartments[i - 1], *compartments[i])) return false;
  }
  return true;
}

bool canCompartmentSupport(Room& room, const RandomRange& randomRange, const Compartment& compartment,
                           QuestNode& node, std::optional<PathsGroupList>& newPossibleGroups, bool isTutorial) {
  newPossibleGroups.reset();
  const int held = static_cast<int>(compartment.questNodes.size());
  if (held == 0 || held >= compartment.maxNodes || isTutorial) return false;
  // Its first node has no group: taken as a new compartment, its groups would be the new node's
  // alone and the first node would silently leave the room.
  if (!compartment.possibleGroups) return false;
  if (isPickupQuestNode(&node)) {
    const auto pickupNodes = std::count_if(compartment.questNodes.begin(), compartment.questNodes.end(),
                                           [](const std::shared_ptr<QuestNode>& e) { return isPickupQuestNode(e.get()); });
    if (pickupNodes > 3) return false;
  }
  for (const std::shared_ptr<QuestNode>& e : compartment.questNodes) {
    if (!areQuestNodesValidNeigbors(room.roomCollection, e.get(), &node) || shareItemParent(node, *e)) return false;
  }
  newPossibleGroups = getCompartmentNewPossibleGroups(room, randomRange, compartment, node, isTutorial);
  return newPossibleGroups && !newPossibleGroups->empty();
}

CompartmentList createCompartmentsFromQuestNodes(Room& room, const QuestNodeList& questNodes, bool tutorial,
                                                 const QuestDraws& draws) {
  QuestNodeList producers;
  QuestNodeList pickups;
  for (const std::shared_ptr<QuestNode>& node : questNodes) {
    (isPickupQuestNode(node.get()) ? pickups : producers).push_back(node);
  }
  GenUtils::shuffle(draws.randomRange, producers);
  GenUtils::shuffle(draws.randomRange, pickups);
  producers.insert(producers.end(), pickups.begin(), pickups.end());

  CompartmentBuild build{room, room.roomCollection, draws, tutorial, {}};
  draws.randomPercent();  // drawn and never used: it only advances the room's generator
  for (const std::shared_ptr<QuestNode>& node : producers) {
    if (!build.joinCompartment(node)) build.openCompartment(node);
  }
  if (tutorial) {
    const auto first = std::find_if(build.compartments.begin(), build.compartments.end(),
                                    [](const std::shared_ptr<Compartment>& c) { return !c->questNodes.empty(); });
    const auto at = first == build.compartments.end() ? build.compartments.begin() : first + 1;
    build.compartments.insert(at, newEmptyCompartment());
  }
  return build.compartments;
}

void filterRoomSegsWithUnusedEnablers(CompartmentList& compartments) {
  for (const std::shared_ptr<Compartment>& compartment : compartments) {
    // A compartment whose first node has no group keeps its absent list; the fitting stage
    // refuses it.
    if (compartment->questNodes.empty() || !compartment->possibleGroups) continue;
    PathsGroupList& groups = *compartment->possibleGroups;
    for (std::size_t i = 0; i < groups.size();) {
      if (groupIsInvalid(*groups[i])) {
        groups[i] = groups.back();
        groups.pop_back();
      } else {
        ++i;
      }
    }
  }
}

std::optional<CompartmentList> Room::createCompartmentsFromQuestNodes(const QuestNodeList& questNodes, bool tutorial) {
  const QuestDraws draws{randomRangeBinding(), [this] { return randomPercent(); }};
  try {
    return ::createCompartmentsFromQuestNodes(*this, questNodes, tutorial, draws);
  } catch (const GeneratorError& error) {
    engine::logError(error.what());
    return std::nullopt;
  }
}

void Room::filterRoomSegsWithUnusedEnablers() { ::filterRoomSegsWithUnusedEnablers(genCompartments); }
