#pragma once
// The quest node tree over the room and explicit draws (the room controller's
// `createQuestNodesTree` hands it its own seeded draws, tests scripted ones), and the views of a
// linked quest: its layers for the room tree, the ids it names for the path stage. See
// room_quest_tree.cpp and quest_node_layers.cpp.
#include <optional>
#include <vector>

#include "generator/quest_node_builders.h"

// Links the producers backwards from the door key into the room's quest: each yields what a
// node one level nearer the door needs, needs no producer takes become pickups lying in the
// room, and the powerups (`powerups` must hold Shield) become second yields of producers or
// pickups of their own. Every producer must be attached; after 2500 attempts that leave one
// over, the failure is logged and there is no list.
std::optional<QuestNodeList> createQuestNodesTree(Room& room, const QuestNodeList& questNodes, const ItemHeap& reqKey,
                                                  const std::vector<PID>& powerups, const QuestDraws& draws);

// The quest in layers, first the nodes that need nothing from another, last the door side: every
// node lies in a later layer than each node that feeds it, and a layer lists its nodes in the
// reverse of the order they became ready. Empty when every node needs something.
std::vector<QuestNodeList> sortQuestNodesTree(const QuestNodeList& nodes);

// Every id the nodes name, each once, in the order first named: per node its nested node's
// (depth first), then its pickups' ids, then its producer id.
std::vector<PID> allIdsFromQuestNodes(const QuestNodeList& nodes);
