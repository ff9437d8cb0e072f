// The views of a linked quest that later stages read: its layers (the room tree lists the quest
// layer by layer) and the ids it names (the path stage precomputes paths for exactly those).
#include <algorithm>
#include <cstddef>
#include <vector>

#include "generator/quest_node_tree.h"

std::vector<QuestNodeList> sortQuestNodesTree(const QuestNodeList& nodes) {
  // Edge (parent, node): the parent needs the node's yield.
  struct Edge {
    std::shared_ptr<QuestNode> parent;
    const QuestNode* node;
    bool removed;
  };
  std::vector<Edge> edges;
  for (const std::shared_ptr<QuestNode>& node : nodes) {
    for (const std::shared_ptr<QuestNode>& parent : node->parents) edges.push_back(Edge{parent, node.get(), false});
  }
  auto edgesLeft = [&](const QuestNode* parent) {
    return std::count_if(edges.begin(), edges.end(),
                         [&](const Edge& e) { return !e.removed && e.parent.get() == parent; });
  };

  QuestNodeList ready;
  for (const std::shared_ptr<QuestNode>& node : nodes) {
    if (edgesLeft(node.get()) == 0) ready.push_back(node);
  }
  std::vector<QuestNodeList> layers;
  QuestNodeList layer;
  QuestNodeList next;
  while (!ready.empty()) {
    const std::shared_ptr<QuestNode> node = ready.back();
    ready.pop_back();
    if (std::find(layer.begin(), layer.end(), node) == layer.end()) {
      layer.push_back(node);
      for (Edge& edge : edges) {
        if (edge.removed || edge.node != node.get()) continue;
        edge.removed = true;
        if (edgesLeft(edge.parent.get()) > 0) continue;
        if (std::find(next.begin(), next.end(), edge.parent) == next.end()) next.push_back(edge.parent);
      }
    }
    if (ready.empty()) {
      ready.swap(next);
      next.clear();
      layers.push_back(std::move(layer));
      layer.clear();
    }
  }
  return layers;
}

namespace {

void addQuestNodeIds(const QuestNode& node, std::vector<PID>& ids) {
  auto add = [&](const PID& id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  };
  if (node.nestedNode) addQuestNodeIds(*node.nestedNode, ids);
  for (const PickupItemPart& part : node.pickups) add(part.id());
  if (const std::optional<PID> id = node.producerId()) add(*id);
}

}  // namespace

std::vector<PID> allIdsFromQuestNodes(const QuestNodeList& nodes) {
  std::vector<PID> ids;
  for (const std::shared_ptr<QuestNode>& node : nodes) addQuestNodeIds(*node, ids);
  return ids;
}
