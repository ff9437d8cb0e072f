// A quest node's description for debug views and the debug view of a whole quest.
#include "generator/quest_node_display.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/device.h"
#include "match/room.h"

std::string Room::getQuestNodeString(const QuestNode& node, const std::string& linePrefix) {
  std::vector<std::string> lines;
  if (const auto* hint = dynamic_cast<const HintPuzzleNode*>(&node)) {
    lines.push_back("H puzzle: " + (hint->puzzle ? hint->puzzle->id.value() : std::string()));
  } else if (const auto* puzzle = dynamic_cast<const ItemPuzzleNode*>(&node)) {
    lines.push_back("I puzzle: " + puzzle->puzzleId.value());
  } else if (const auto* put = dynamic_cast<const PutItemsNode*>(&node)) {
    lines.push_back("Put Item: " + put->itemHeap.id.value());
  }
  if (!node.pickups.empty()) {
    std::string pickups = "Pickup: ";
    for (std::size_t i = 0; i < node.pickups.size(); ++i) pickups += (i ? ", " : "") + node.pickups[i].id().value();
    lines.push_back(pickups);
  }
  // The node's number in its run stands where a node's address would: the same in every run.
  lines.push_back("Hash: " + std::to_string(node.serial));
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + linePrefix + line;
  return text;
}

DisplayQuestTree createDisplayQuestTree(const QuestNodeList& questNodes, const RoomStats& stats) {
  DisplayQuestTree tree;
  for (const std::shared_ptr<QuestNode>& node : questNodes) {
    auto shown = std::make_shared<DisplayQuestNode>();
    shown->treeLevel = node->treeLevel;
    shown->str = Room::getQuestNodeString(*node, "");
    if (node->nestedNode) shown->str += "\r\n" + Room::getQuestNodeString(*node->nestedNode, "NESTED: ");
    tree.nodes.push_back(shown);
  }
  for (std::size_t i = 0; i < questNodes.size(); ++i) {
    for (const std::shared_ptr<QuestNode>& parent : questNodes[i]->parents) {
      // A parent outside the list has no display node to link to.
      const auto at = std::find(questNodes.begin(), questNodes.end(), parent);
      if (at != questNodes.end()) tree.nodes[i]->parents.push_back(tree.nodes[static_cast<std::size_t>(at - questNodes.begin())]);
    }
  }
  tree.puzzles = static_cast<int>(stats.puzzles.size());
  tree.statsLabelStyle.alignment = engine::TextAnchor::MiddleCenter;
  tree.statsLabelStyle.fontSize = static_cast<int>(engine::Device::screenHeight() * 0.03);
  tree.statsLabelStyle.textColor = engine::Color::white;
  return tree;
}
