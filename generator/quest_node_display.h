#pragma once
// The debug view of a quest: one described node per quest node, linked like the quest, for the
// room's debug overlay (which lays it out and draws it). No stage of a run builds it.
#include <memory>
#include <string>
#include <vector>

#include "engine/debug_gui/debug_gui.h"
#include "engine/math/vector2.h"
#include "generator/quest_node.h"
#include "generator/room_stats.h"

struct DisplayQuestNode {
  std::vector<std::shared_ptr<DisplayQuestNode>> parents;
  int treeLevel{};
  std::string str;  // the node's description
  engine::Vector2 pos;  // set by the overlay
};

struct DisplayQuestTree {
  std::vector<std::shared_ptr<DisplayQuestNode>> nodes;
  std::string difficulty;
  int puzzles{};
  int pickupItemParts{};
  int pickupPuzzleItemParts{};
  engine::GuiStyle statsLabelStyle;
  bool graphDataCollected{};
  float nodeWidth{};
  float nodeHeight{};
};

// Per quest node its level and description (with its nested node's after "NESTED: "), its
// parents the display nodes of the quest node's parents in `questNodes`.
DisplayQuestTree createDisplayQuestTree(const QuestNodeList& questNodes, const RoomStats& stats);
