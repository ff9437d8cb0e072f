#pragma once
// The quest stages' tests: the generator room's scene with a generation context, scripted draws
// (every randomRange asserted, randomPercent from a queue), hand-made nodes, and the one-line text
// of a quest that the golden table and quest_nodes_reference.py write alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "generator/quest_node_builders.h"
#include "tests/generator/generator_scene.h"
#include "tests/generator/quest_draws_script.h"
#include "tests/support/random_range_script.h"

// A node's kind and ids, "(" its nested node ")", "{" its pickups' ids "}", "@" its level and,
// for a node of `list`, "^" its parents' indices in the list ("-" for none, "?" outside it):
//   put:Lantern{DoorKey}@0^-   item:Safe[GemA](hint:Code[Note]{Book}@1){}@1^0   pick{Note}@2^1
inline std::string questNodeText(const QuestNode& node, const QuestNodeList* list = nullptr) {
  std::string text;
  auto joined = [](const std::vector<PID>& ids) {
    std::string out;
    for (const PID& id : ids) out += (out.empty() ? "" : ",") + id.value();
    return out;
  };
  if (const auto* put = dynamic_cast<const PutItemsNode*>(&node)) {
    text = "put:" + put->itemHeap.id.value();
  } else if (const auto* item = dynamic_cast<const ItemPuzzleNode*>(&node)) {
    text = "item:" + item->puzzleId.value() + (item->reqItemIds.empty() ? "" : "[" + joined(item->reqItemIds) + "]");
  } else if (const auto* hint = dynamic_cast<const HintPuzzleNode*>(&node)) {
    text = "hint:" + hint->puzzle->id.value() + "[" + hint->reqHintItem->id.value() + "]";
  } else {
    text = node.isPowerupPickup ? "powerup" : "pick";
  }
  if (node.nestedNode) text += "(" + questNodeText(*node.nestedNode) + ")";
  std::vector<PID> pickups;
  for (const PickupItemPart& part : node.pickups) pickups.push_back(part.id());
  text += "{" + joined(pickups) + "}@" + std::to_string(node.treeLevel);
  if (list) {
    std::string parents;
    for (const std::shared_ptr<QuestNode>& parent : node.parents) {
      const auto at = std::find(list->begin(), list->end(), parent);
      parents += (parents.empty() ? "" : ",") + (at == list->end() ? "?" : std::to_string(at - list->begin()));
    }
    text += "^" + (parents.empty() ? "-" : parents);
  }
  return text;
}

inline std::string questText(const QuestNodeList& nodes) {
  std::string text;
  for (const std::shared_ptr<QuestNode>& node : nodes) text += (text.empty() ? "" : " ") + questNodeText(*node, &nodes);
  return text;
}

inline std::string questText(const std::optional<QuestNodeList>& nodes) { return nodes ? questText(*nodes) : "null"; }

struct QuestBench : ScriptedQuestDraws {
  Room* room = nullptr;
  ItemHeap keyHeap;  // the collection's DoorKey, kept when a test changes the put heaps

  QuestBench() {
    room = loadGeneratorScene();
    if (!room) throw std::runtime_error("the generator room's scene does not load");
    // The quest scenarios name each put heap apart from its parts (the key's DoorKey, the two-part
    // Lantern, the BookShelf that takes the "Book"), so that a quest's text tells a heap from the
    // parts it yields; the stages treat heap ids as names alone.
    room->roomCollection.itemsIds.put = {ItemHeap{PID("DoorKey"), {PID("Key")}},
                                         ItemHeap{PID("Lantern"), {PID("LanternBase"), PID("LanternGlass")}},
                                         ItemHeap{PID("BookShelf"), {PID("Book")}}};
    Room::roomParams.seed = 1;
    Room::roomParams.difficulty = 2;
    if (!room->initGen()) throw std::runtime_error("no generation context");
    keyHeap = room->roomCollection.itemsIds.put.front();
  }

  Generation& gen() { return *room->gen; }
  const ItemHeap& key() const { return keyHeap; }
  const ItemHeap& heap(const std::string& id) {
    for (const ItemHeap& h : room->roomCollection.itemsIds.put) {
      if (h.id.value() == id) return h;
    }
    throw std::runtime_error("no put heap " + id);
  }
  // The collection's hint of the puzzle id.
  const ScriptableHint& hint(const std::string& id) {
    for (const auto* list : {&room->roomCollection.itemsIds.puzzleHint, &room->roomCollection.itemsIds.interactionHint}) {
      for (const ScriptableHint& h : *list) {
        if (h.scriptable->id.value() == id) return h;
      }
    }
    throw std::runtime_error("no hint of " + id);
  }

  std::shared_ptr<PutItemsNode> put(const std::string& heapId) {
    auto node = newQuestNode<PutItemsNode>(gen().questNodeSerials);
    node->itemHeap = heap(heapId);
    return node;
  }
  std::shared_ptr<ItemPuzzleNode> item(const std::string& id, std::vector<PID> reqItemIds = {}) {
    auto node = newQuestNode<ItemPuzzleNode>(gen().questNodeSerials);
    node->puzzleId = PID(id);
    node->reqItemIds = std::move(reqItemIds);
    return node;
  }
  std::shared_ptr<HintPuzzleNode> hinted(const std::string& id) {
    auto node = newQuestNode<HintPuzzleNode>(gen().questNodeSerials);
    node->puzzle = hint(id).scriptable;
    node->reqHintItem = hint(id).parts.front();
    return node;
  }
  std::shared_ptr<QuestNode> pick(const std::string& id) {
    auto node = newQuestNode(gen().questNodeSerials);
    node->pickups.push_back(itemPartOf(PID(id)));
    return node;
  }

  // The valid-pair sets, "" for no second pickup.
  void pickupPairs(std::initializer_list<std::array<const char*, 3>> pairs) {
    gen().validQuestPickupPairs.clear();
    for (const auto& p : pairs) gen().validQuestPickupPairs.push_back(QuestPair{PID(p[0]), PID(p[1]), PID(p[2])});
  }
  void nestedPairs(std::initializer_list<std::array<const char*, 2>> pairs) {
    gen().validQuestNestedPairs.clear();
    for (const auto& p : pairs) gen().validQuestNestedPairs.push_back(QuestPair{PID(p[0]), PID(p[1]), PID::None});
  }
};
