// The debug test rooms: instead of a match's tree, a small room around one puzzle or one segment
// template, with what it needs around it, so that a puzzle or a piece of furniture being worked on
// can be tried at once without a match. The build runs them after setting up its generation
// context and keeps the context afterwards. Also the printer of a tree's quest graph, which the
// authoring tools use.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "match/room.h"
#include "room/collection_check.h"

namespace {

// The indices of the quest graph that the printer follows: each node's room segment among the
// tree's and each required node among all nodes.
std::optional<std::string> checkQuestLayers(const RoomTree& tree) {
  if (!tree.questLayers) return std::nullopt;
  const std::size_t roomSegs = tree.roomSegs ? tree.roomSegs->size() : 0;
  std::size_t nodes = 0;
  for (std::size_t l = 0; l < tree.questLayers->size(); ++l) {
    const auto& layer = (*tree.questLayers)[l];
    if (!layer) return "questLayers[" + std::to_string(l) + "] is null";
    nodes += layer->size();
  }
  for (std::size_t l = 0; l < tree.questLayers->size(); ++l) {
    const auto& layer = *(*tree.questLayers)[l];
    for (std::size_t i = 0; i < layer.size(); ++i) {
      const std::string where = "questLayers[" + std::to_string(l) + "][" + std::to_string(i) + "]";
      if (!layer[i]) return where + " is null";
      const CompactQuestNode& node = *layer[i];
      if (node.roomSegId >= roomSegs) {
        return where + ": room segment " + std::to_string(node.roomSegId) + " is outside the " +
               std::to_string(roomSegs) + " room segments";
      }
      if (!node.requiredQuests) continue;
      for (std::uint8_t required : *node.requiredQuests) {
        if (required >= nodes) {
          return where + ": required node " + std::to_string(required) + " is outside the " + std::to_string(nodes) +
                 " nodes";
        }
      }
    }
  }
  return std::nullopt;
}

}  // namespace

void Room::debugPrintRoomTreeQuest(const RoomTree& tree) const {
  const std::size_t flatCount = std::min(getFlatAllRoomSlots().size(), MAX_ROOM_SLOTS);
  std::optional<std::string> problem = validateRoomTree(tree, RoomCollectionForTrees(roomCollection), flatCount);
  if (!problem) problem = checkQuestLayers(tree);
  if (problem) {
    engine::logError("Room tree rejected: " + *problem);
    return;
  }
  if (!tree.questLayers) return;
  const auto& layers = *tree.questLayers;
  // Required nodes are named by their flat index, layer by layer.
  std::vector<std::string> names;
  for (std::size_t l = 0; l < layers.size(); ++l) {
    for (std::size_t i = 0; i < layers[l]->size(); ++i) {
      names.push_back("(" + std::to_string(l) + ", " + std::to_string(i) + ")");
    }
  }
  for (std::size_t l = 0; l < layers.size(); ++l) {
    engine::log("Layer " + std::to_string(l) + ":");
    for (std::size_t i = 0; i < layers[l]->size(); ++i) {
      const CompactQuestNode& node = *(*layers[l])[i];
      const std::size_t segId = (*tree.roomSegs)[node.roomSegId]->segId;
      const Segment* seg = roomCollection.segs[segId].get();
      std::string required;
      if (node.requiredQuests) {
        for (std::uint8_t k : *node.requiredQuests) required += (required.empty() ? "" : ", ") + names[k];
      }
      engine::log("Node (" + std::to_string(l) + "," + std::to_string(i) + ") = roomSeg [" +
                  (seg ? seg->pname.value : std::string("null")) + "], points [" + std::to_string(node.points) +
                  "], time [" + std::to_string(node.time) + "], powerup [" + std::to_string(node.powerup) +
                  "], required [" + required + "]");
    }
  }
}
