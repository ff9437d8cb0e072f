#include "room/room_tree.h"

#include <algorithm>
#include <set>

namespace {

class TreeCheck {
 public:
  TreeCheck(const RoomTree& tree, const RoomTreeCollection& collection)
      : tree_(tree), collection_(collection) {
    if (tree.puzzles) {
      for (const auto& puzzle : *tree.puzzles) {
        if (puzzle) puzzleIds_.insert(puzzle->id);
      }
    }
  }

  std::optional<std::string> run(std::size_t flatRoomSlotCount) {
    std::set<std::uint8_t> usedRoomSlots;
    int doors = 0;
    const std::vector<std::optional<TreeRootNode>> none;
    const auto& roots = tree_.roomSegs ? *tree_.roomSegs : none;
    for (std::size_t i = 0; i < roots.size(); ++i) {
      std::string where = "roomSegs[" + std::to_string(i) + "]";
      if (!roots[i]) return where + " is null";
      const TreeRootNode& root = *roots[i];
      if (auto problem = checkTemplate(root, where)) return problem;
      if (!collection_.isRoomSeg(root.segId)) {
        return where + ": template " + std::to_string(root.segId) + " is not a room segment";
      }
      if (root.roomSlotId >= flatRoomSlotCount) {
        return where + ": room slot " + std::to_string(root.roomSlotId) + " is outside the " +
               std::to_string(flatRoomSlotCount) + " room slots";
      }
      if (!usedRoomSlots.insert(root.roomSlotId).second) {
        return where + ": room slot " + std::to_string(root.roomSlotId) + " is used twice";
      }
      if (root.roomSlotId == 0) ++doors;
      if (auto problem = checkChildren(root, where)) return problem;
    }
    if (doors != 1) return "the tree has " + std::to_string(doors) + " door segments, not 1";
    return std::nullopt;
  }

 private:
  std::optional<std::string> checkTemplate(const TreeNode& node, const std::string& where) {
    if (node.segId >= collection_.segCount()) {
      return where + ": template " + std::to_string(node.segId) + " is outside the " +
             std::to_string(collection_.segCount()) + " templates";
    }
    for (const std::string& id : collection_.listedPuzzleIds(node.segId)) {
      if (!puzzleIds_.contains(id)) return where + ": puzzle " + id + " has no difficulty";
    }
    return std::nullopt;
  }

  std::optional<std::string> checkChildren(const TreeNode& parent, const std::string& where) {
    if (!parent.children) return std::nullopt;
    std::size_t slots = collection_.slotCount(parent.segId);
    std::set<std::uint8_t> usedSlots;
    for (std::size_t i = 0; i < parent.children->size(); ++i) {
      std::string childWhere = where + ".children[" + std::to_string(i) + "]";
      const auto& child = (*parent.children)[i];
      if (!child) return childWhere + " is null";
      if (child->parentSlotId >= slots) {
        return childWhere + ": slot " + std::to_string(child->parentSlotId) + " is outside the " +
               std::to_string(slots) + " slots of its parent";
      }
      if (!usedSlots.insert(child->parentSlotId).second) {
        return childWhere + ": slot " + std::to_string(child->parentSlotId) + " is used twice";
      }
      if (auto problem = checkTemplate(*child, childWhere)) return problem;
      if (collection_.segId(child->segId) !=
          collection_.slotFitSegId(parent.segId, child->parentSlotId)) {
        return childWhere + ": template " + std::to_string(child->segId) +
               " does not fit slot " + std::to_string(child->parentSlotId);
      }
      if (auto problem = checkChildren(*child, childWhere)) return problem;
    }
    return std::nullopt;
  }

  const RoomTree& tree_;
  const RoomTreeCollection& collection_;
  std::set<std::string> puzzleIds_;
};

}  // namespace

std::optional<std::string> validateRoomTree(const RoomTree& tree,
                                            const RoomTreeCollection& collection,
                                            std::size_t flatRoomSlotCount) {
  return TreeCheck(tree, collection).run(flatRoomSlotCount);
}
