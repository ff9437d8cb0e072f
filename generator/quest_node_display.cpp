// A quest node's description for debug views and the debug view of a whole quest.
#include "generator/quest_node_display.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/device.h"
#include "match/room.h"

// A plain node's first line is the prefix alone, so with a prefix its pickups start a line of
// their own.
std::string Room::getQuestNodeString(const QuestNode& node, const std::string& linePrefix) {
  std::string text = linePrefix;
  if (const auto* hint = dynamic_cast<const HintPuzzleNode*>(&node)) {
    text += "H puzzle: " + (hint->puzzle ? hint->puzzle->id.value() : std::string());
  } else if (const auto* puzzle = dynamic_cast<const ItemPuzzleNode*>(&node)) {
    text += "I puzzle: " + puzzle->puzzleId.value();
  } else if (const auto* put = dynamic_cast<const PutItemsNode*>(&node)) {
    text += "Put Item: " + put->itemHeap.id.value();
  }
  if (!node.pickups.empty()) {
    if (!text.empty()) text += "\r\n" + linePrefix;
    text += "Pickup: ";
    for (std::size_t i = 0; i < node.pickups.size(); ++i) text += (i ? ", " : "") + node.pickups[i].id().value();
  }
  // The node's number in its run stands where a node's address would: the same in every run.
  return text + "\r\n" + linePrefix + "Hash: " + std::to_string(node.serial);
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
