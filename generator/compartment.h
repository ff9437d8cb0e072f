#pragma once
// Compartments: runs of quest nodes the generator places together in one stretch of the room.
// Compartments side by side in the list end up in the same or neighbouring room slots, so the
// list keeps a node away from the node that feeds it and two powerup pickups apart; an empty
// compartment is a separator, a valid neighbour of anything. See room_compartments.cpp.
//
// The functions take the room and explicit draws: the room controller's operations hand them
// its own seeded draws, tests scripted ones. Broken collection data (a content id without a
// path table entry) throws GeneratorError; the room's operations log it and give no list.
#include <climits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/ordered_map.h"
#include "generator/quest_node.h"
#include "generator/segment_paths_group.h"
#include "generator/quest_node_builders.h"

using PathsGroupList = std::vector<std::shared_ptr<SegmentPathsGroup>>;

struct Compartment {
  static constexpr int UNLIMITED_NODES = INT_MAX;

  QuestNodeList questNodes;  // in the order they joined
  // The merged groups that build all of `questNodes` in one room segment; absent in an empty
  // compartment, and in one whose first node has no group at all.
  std::optional<PathsGroupList> possibleGroups;
  // Filled by the fitting stage: the groups by the room segment group each ends in, and those
  // room segment groups in first-seen order.
  engine::OrderedMap<SegGroupKey, PathsGroupList> roomSegToGroupsMap;
  std::vector<engine::SharedRecord<SegGroup>> roomSegs;
  std::shared_ptr<SegmentPathsGroup> selectedGroup;  // the fitting stage's choice
  int maxNodes{};  // 1, 2 or UNLIMITED_NODES around a node; 0 for a separator
};

using CompartmentList = std::vector<std::shared_ptr<Compartment>>;

// A node never stands beside (or with) a node whose pickups feed its puzzle or its put heap, and
// two powerup pickups never stand side by side. Symmetric; a missing node has no producer id.
bool areQuestNodesValidNeigbors(const RoomCollection& collection, const QuestNode* questNode1,
                                const QuestNode* questNode2);
// Every node of the one beside every node of the other; a compartment without nodes is a valid
// neighbour of anything.
bool areTwoCompartmentsValidNeighbors(const RoomCollection& collection, const Compartment& compartment1,
                                      const Compartment& compartment2);
bool areAllCompartmentsValidNeighbors(const RoomCollection& collection, const CompartmentList& compartments);

// Whether the node may join the compartment; on true `newPossibleGroups` holds the compartment's
// groups with the node added. In the tutorial every node keeps a compartment of its own.
bool canCompartmentSupport(Room& room, const RandomRange& randomRange, const Compartment& compartment,
                           QuestNode& node, std::optional<PathsGroupList>& newPossibleGroups, bool isTutorial);

// Splits the nodes into compartments and orders them along the room. The node's path groups are
// computed at its first support test (or when it opens a compartment), with their draws, in the
// middle of this stage's own.
CompartmentList createCompartmentsFromQuestNodes(Room& room, const QuestNodeList& questNodes, bool tutorial,
                                                 const QuestDraws& draws);

// Drops, from every compartment with nodes and groups, the groups whose room segment requires a
// quest and has an enabler link that no path of the group enters through either end. A dropped
// group's place takes the list's last group.
void filterRoomSegsWithUnusedEnablers(CompartmentList& compartments);
