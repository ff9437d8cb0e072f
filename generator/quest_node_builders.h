#pragma once
// The builders of a generator run's quest nodes over the room and explicit draws: the room
// controller's operations hand them its own seeded draws, tests hand them scripted ones. They
// read the room's generation context (the collection's id tables, the nested pairs) and its
// lookups. See room_quest_nodes.cpp for their steps. Broken input is logged and gives no list.
#include <optional>

#include "generator/quest_node.h"
#include "generator/stats_selection.h"

class Room;

// The run's draws, as the statistics stage takes them.
using QuestDraws = RoomStatsDraws;

// The fixed tutorial quest: the "Book" put place yielding the key, and a pickup of the place's
// heap with the powerup Dream. No draws; the room's statistics become empty.
std::optional<QuestNodeList> createTutorialQuestNodes(Room& room, const ItemHeap& reqKey);

// A random test quest of unlinked nodes: the key, a put place and its heap, a puzzle and its items.
std::optional<QuestNodeList> createRandomQuestNodes(Room& room, const ItemHeap& reqKey, const RoomStats& roomStats,
                                                    const QuestDraws& draws);

// The producers of a regular room: some put places, then the chosen puzzles (shuffled in place in
// `stats`), some nested into each other, with the room's item budget shared among the puzzles
// that need items.
std::optional<QuestNodeList> createQuestNodes(Room& room, RoomStats& stats, const ItemHeap& reqKey,
                                              const QuestDraws& draws);
