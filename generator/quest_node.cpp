// What a quest node and a yielded part say of themselves: their ids and kinds.
#include "generator/quest_node.h"

const PID& PickupItemPart::id() const { return hintPart ? hintPart->id : itemPartId; }

std::optional<PID> HintPuzzleNode::producerId() const {
  if (!puzzle) return std::nullopt;
  return puzzle->id;
}

bool isPickupQuestNode(const QuestNode* node) {
  return !node || !(dynamic_cast<const PutItemsNode*>(node) || dynamic_cast<const ItemPuzzleNode*>(node) ||
                    dynamic_cast<const HintPuzzleNode*>(node));
}

const PID& tutorialFirstPickupPID() {
  static const PID book("Book");
  return book;
}
