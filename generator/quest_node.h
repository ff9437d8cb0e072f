#pragma once
// The quest of a generated room is a graph of quest nodes: producers (put places, puzzles) and
// pickup nodes (items or powerups lying in the room), linked by what each yields and what each
// needs, ending at the door key. The builders (room_quest_nodes.cpp) make the producers, the tree
// stage (room_quest_tree.cpp) links them, and the later stages hold the same node objects, so
// nodes are shared.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/object.h"
#include "room/pid.h"
#include "room/room_collection.h"
#include "room/seg_scriptable.h"

struct SegmentPathsGroup;  // the path stage's

// One thing a node yields.
struct PickupItemPart {
  engine::Ref<SegItem> hintPart;  // the hint part to pick up, or null
  PID itemPartId;                 // the item part or powerup
  PID itemParentId = PID::None;   // the puzzle that needs the part, else None
  PID pid;                        // not used by the generator

  // The hint part's id when there is one, else itemPartId.
  const PID& id() const;
};

// A part that is an item part or powerup, with no hint part.
inline PickupItemPart itemPartOf(const PID& itemPartId) {
  PickupItemPart part;
  part.itemPartId = itemPartId;
  return part;
}

// A plain node is a pickup node: items or a powerup lying in the room.
struct QuestNode {
  virtual ~QuestNode() = default;

  std::vector<PickupItemPart> pickups;  // what the node yields when done
  std::shared_ptr<QuestNode> nestedNode;  // a node placed inside this one, or null
  std::vector<std::shared_ptr<QuestNode>> parents;  // the nodes that need this node's yield
  // The level at which the node joined the quest: 0 for the node that yields the key and for the
  // powerups lying in the room; a node of level j yields what a node of level j - 1 needs.
  int treeLevel{};
  bool isPowerupPickup{};
  // Every way to build the node in one room segment: computed by the path stage on first use and
  // kept, an empty list included, so that its draws are made once.
  std::optional<std::vector<std::shared_ptr<SegmentPathsGroup>>> possiblePathsGroups;
  PID pid;  // neither set nor read by the generator
  // The node's number in its generator run, counted from 1: logs name a node by it, as a node's
  // address would differ between two runs of one seed.
  int serial{};

  // The puzzle's or heap's id; none for a plain node.
  virtual std::optional<PID> producerId() const { return std::nullopt; }
};

// A put place: the heap's parts are put here.
struct PutItemsNode : QuestNode {
  ItemHeap itemHeap;
  std::optional<PID> producerId() const override { return itemHeap.id; }
};

// A puzzle that needs nothing or the listed items.
struct ItemPuzzleNode : QuestNode {
  int difficulty{};
  PID puzzleId;
  std::vector<PID> reqItemIds;
  std::optional<PID> producerId() const override { return puzzleId; }
};

// A puzzle solved with the help of a hint part.
struct HintPuzzleNode : QuestNode {
  int difficulty{};
  engine::Ref<SegScriptable> puzzle;
  engine::Ref<SegItem> reqHintItem;
  std::optional<PID> producerId() const override;
};

using QuestNodeList = std::vector<std::shared_ptr<QuestNode>>;

// A new node of the run whose node count is `serials`.
template <class Node = QuestNode>
std::shared_ptr<Node> newQuestNode(int& serials) {
  auto node = std::make_shared<Node>();
  node->serial = ++serials;
  return node;
}

// True for a plain node and for a missing one.
bool isPickupQuestNode(const QuestNode* node);

// The tutorial's first pickup, "Book".
const PID& tutorialFirstPickupPID();
