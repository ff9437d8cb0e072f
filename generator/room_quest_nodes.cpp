// The builders of a run's quest nodes: the fixed tutorial quest, a random test quest and the
// regular builder, whose draws come straight after the statistics stage's. The regular builder
// turns the chosen puzzles and some put heaps into producers, nests some of them into each other
// and shares the room's item budget among the puzzles that need items; the tree stage then links
// them. Its draws, in order: the shuffle of the puzzles, the heap draws, the nesting budget, per
// puzzle position its hint draw and nesting draws (with the hint draws of nested puzzles), the
// item shares, and the removals that trim each puzzle's items to its share.
//
// Broken input ends the run with no list: a put heap without parts (the heap draws could never
// end), a hint puzzle without a hint in the collection or a hint without a part, a tutorial
// collection without the "Book" heap, a test quest without a put heap or a chosen puzzle.
#include <algorithm>
#include <string>
#include <vector>

#include "generator/quest_node_builders.h"
#include "generator/quest_node_stage.h"

namespace {

// The share of the room's item pickups that may go to put places instead.
constexpr float MAX_PUT_ITEMS_CHANCE = 0.2f;

bool idListed(const std::vector<PID>& ids, const PID& id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

std::string serialText(const QuestNode& node) { return std::to_string(node.serial); }

QuestNodeList tutorialQuestNodes(Room& room, const ItemHeap& reqKey) {
  Generation& gen = questGeneration(room, "createTutorialQuestNodes");
  const ItemHeap* bookHeap = room.getItemHeap(tutorialFirstPickupPID());
  if (!bookHeap) {
    throw GeneratorError("createTutorialQuestNodes: no item heap has the part " + tutorialFirstPickupPID().value());
  }
  auto first = newQuestNode<PutItemsNode>(gen.questNodeSerials);
  first->itemHeap = *bookHeap;
  first->pickups.push_back(itemPartOf(reqKey.id));
  auto second = newQuestNode(gen.questNodeSerials);
  second->pickups = {itemPartOf(bookHeap->id), itemPartOf(PowerupIds::Dream)};
  second->parents.push_back(first);
  second->treeLevel = 1;
  second->isPowerupPickup = true;
  room.roomStats = RoomStats();
  return {first, second};
}

QuestNodeList randomQuestNodes(Room& room, const ItemHeap& reqKey, const RoomStats& roomStats,
                               const QuestDraws& draws) {
  Generation& gen = questGeneration(room, "createRandomQuestNodes");
  const std::vector<ItemHeap>& heaps = gen.itemsIds->put;
  if (heaps.empty()) throw GeneratorError("createRandomQuestNodes: the collection has no put heap");
  if (roomStats.puzzles.empty()) throw GeneratorError("createRandomQuestNodes: the room has no chosen puzzle");
  QuestNodeList nodes;
  auto keyNode = newQuestNode(gen.questNodeSerials);
  keyNode->pickups.push_back(itemPartOf(reqKey.id));
  engine::log("keynode: " + serialText(*keyNode));
  nodes.push_back(keyNode);

  const ItemHeap& heap = heaps[static_cast<std::size_t>(draws.randomRange(0, static_cast<int>(heaps.size())))];
  if (!(heap.id == reqKey.id)) {
    auto put = newQuestNode<PutItemsNode>(gen.questNodeSerials);
    put->itemHeap = heap;
    put->treeLevel = 1;
    engine::log("putNode: " + heap.id.value() + " " + serialText(*put));
    auto heapPickup = newQuestNode(gen.questNodeSerials);
    heapPickup->pickups.push_back(itemPartOf(heap.id));
    heapPickup->parents.push_back(put);
    heapPickup->treeLevel = 1;
    engine::log("putItemPickupNode: " + heap.id.value() + " " + serialText(*heapPickup));
    nodes.push_back(put);
    nodes.push_back(heapPickup);
  }

  const PuzzleWithDiff& puzzle = roomStats.puzzles[static_cast<std::size_t>(
      draws.randomRange(0, static_cast<int>(roomStats.puzzles.size())))];
  auto puzzleNode = newQuestNode<ItemPuzzleNode>(gen.questNodeSerials);
  puzzleNode->difficulty = puzzle.difficulty;
  puzzleNode->puzzleId = puzzle.id;
  puzzleNode->treeLevel = 2;
  engine::log("puzzleNode: " + puzzle.id.value() + " " + serialText(*puzzleNode));
  nodes.push_back(puzzleNode);
  const std::vector<PID> itemIds = room.getScriptablePutItemIds(puzzle.id);
  for (std::size_t i = 0; i < itemIds.size(); ++i) {
    puzzleNode->reqItemIds.push_back(itemIds[i]);
    auto pickup = newQuestNode(gen.questNodeSerials);
    pickup->pickups.push_back(itemPartOf(itemIds[i]));
    pickup->parents.push_back(puzzleNode);
    pickup->treeLevel = 3;
    engine::log("pickupNode " + std::to_string(i) + ": " + serialText(*pickup));
    nodes.push_back(pickup);
  }
  return nodes;
}

// One run of the regular builder.
class QuestNodesBuilder {
 public:
  QuestNodesBuilder(Room& room, RoomStats& stats, const ItemHeap& reqKey, const QuestDraws& draws)
      : room_(room), gen_(questGeneration(room, "createQuestNodes")), stats_(stats), key_(reqKey), draws_(draws) {}

  QuestNodeList run() {
    const std::vector<ItemHeap>& heaps = gen_.itemsIds->put;
    for (const ItemHeap& heap : heaps) {
      if (heap.partsIds.empty()) throw GeneratorError("createQuestNodes: the put heap " + heap.id.value() + " has no parts");
    }
    GenUtils::shuffle(draws_.randomRange, stats_.puzzles);
    const std::vector<PuzzleWithDiff>& puzzles = stats_.puzzles;

    const int heapCount = static_cast<int>(heaps.size());
    const int putBudget =
        std::min(static_cast<int>(static_cast<float>(stats_.itemCount) * MAX_PUT_ITEMS_CHANCE), heapCount - 1);
    if (putBudget > 0) {
      std::vector<bool> taken(heaps.size());
      for (int left = putBudget; left > 0;) {
        const std::size_t h = drawFreeHeap(heaps, taken);
        taken[h] = true;
        auto put = newQuestNode<PutItemsNode>(gen_.questNodeSerials);
        put->itemHeap = heaps[h];
        putNodes_.push_back(put);
        left -= static_cast<int>(heaps[h].partsIds.size());
      }
    }

    allotted_.assign(puzzles.size(), 0);
    maximum_.assign(puzzles.size(), 0);
    nested_.assign(puzzles.size(), false);
    const int itemBudget = stats_.itemCount - putBudget;
    nestingBudget_ = draw(0, 5);

    // From the first position already nested into an earlier node on, only the nested puzzles
    // have nodes; the others stay listed in the statistics alone.
    for (std::size_t i = 0; i < puzzles.size() && !nested_[i]; ++i) {
      const PuzzleWithDiff puzzle = puzzles[i];
      std::shared_ptr<QuestNode> node = questNodeFromPuzzle(puzzle, i);
      if (node && nestingBudget_ >= 1 && tryToFindNesting(node, puzzle, i)) continue;  // inside a put place
      if (node) puzzleNodes_.push_back(Placed{node, i});
    }

    if (usedItems_ < itemBudget) {
      while (!open_.empty()) {
        const auto k = static_cast<std::size_t>(draw(0, static_cast<int>(open_.size())));
        const std::size_t position = open_[k];
        // A position whose maximum is 1 starts there, so this test never takes it out.
        if (++allotted_[position] == maximum_[position]) open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(k));
        if (++usedItems_ == itemBudget) break;
      }
    }

    // Each puzzle reads the share of its own position, also after a puzzle before it went into a
    // put place and left the list.
    for (const Placed& placed : puzzleNodes_) {
      auto* puzzle = dynamic_cast<ItemPuzzleNode*>(placed.node.get());
      const int share = allotted_[placed.position];
      if (!puzzle || share < 1) continue;
      const std::vector<PID>& itemIds = room_.getScriptablePutItemIds(puzzle->puzzleId);
      std::vector<PID>& required = puzzle->reqItemIds;
      required.insert(required.end(), itemIds.begin(), itemIds.end());
      while (required.size() > static_cast<std::size_t>(share)) {
        required.erase(required.begin() + draw(0, static_cast<int>(required.size())));
      }
    }

    QuestNodeList nodes(putNodes_.begin(), putNodes_.end());
    for (const Placed& placed : puzzleNodes_) nodes.push_back(placed.node);
    return nodes;
  }

 private:
  // A puzzle node with the position of its puzzle in the shuffled list.
  struct Placed {
    std::shared_ptr<QuestNode> node;
    std::size_t position;
  };

  int draw(int min, int max) { return draws_.randomRange(min, max); }

  // Draws put heaps until one is neither taken nor the key.
  std::size_t drawFreeHeap(const std::vector<ItemHeap>& heaps, const std::vector<bool>& taken) {
    bool anyFree = false;
    for (std::size_t h = 0; h < heaps.size(); ++h) anyFree |= !taken[h] && !(heaps[h].id == key_.id);
    if (!anyFree) throw GeneratorError("createQuestNodes: every put heap is taken or the key");
    for (;;) {
      const auto h = static_cast<std::size_t>(draw(0, static_cast<int>(heaps.size())));
      if (!taken[h] && !(heaps[h].id == key_.id)) return h;
    }
  }

  bool nestable(const PID& outer, const PID& inner) const {
    const QuestPair pair{outer, inner, PID::None};
    const std::vector<QuestPair>& pairs = gen_.validQuestNestedPairs;
    return std::find(pairs.begin(), pairs.end(), pair) != pairs.end();
  }

  std::shared_ptr<QuestNode> questNodeFromPuzzle(const PuzzleWithDiff& puzzle, std::size_t position) {
    const PID& id = puzzle.id;
    auto itemNode = [&] {
      auto node = newQuestNode<ItemPuzzleNode>(gen_.questNodeSerials);
      node->difficulty = puzzle.difficulty;
      node->puzzleId = id;
      return node;
    };
    if (idListed(gen_.puzzlesIds->reqNothing, id)) return itemNode();
    if (idListed(gen_.puzzlesIds->reqItems, id)) {
      allotted_[position] = 1;
      maximum_[position] = static_cast<int>(room_.getScriptablePutItemIds(id).size());
      open_.push_back(position);
      ++usedItems_;
      return itemNode();
    }
    if (idListed(gen_.puzzlesIds->reqHint, id) || idListed(gen_.interactionIds->reqHint, id)) {
      const std::vector<ScriptableHint> hints = room_.getScriptableHintsFor(id);
      if (hints.empty()) throw GeneratorError("createQuestNodes: the hint puzzle " + id.value() + " has no hint");
      const ScriptableHint& hint = hints[static_cast<std::size_t>(draw(0, static_cast<int>(hints.size())))];
      if (hint.parts.empty()) {
        throw GeneratorError("createQuestNodes: a hint of the puzzle " + id.value() + " has no hint part");
      }
      auto node = newQuestNode<HintPuzzleNode>(gen_.questNodeSerials);
      node->difficulty = puzzle.difficulty;
      node->puzzle = hint.scriptable;
      node->reqHintItem = hint.parts.front();
      ++usedItems_;
      return node;
    }
    engine::logError("Unkown puzzle type " + id.value() + "!");
    return nullptr;
  }

  // Nests the node into a put place, a put place into it, or a later puzzle into it, while the
  // nesting budget lasts. True when the node itself went into a put place.
  bool tryToFindNesting(const std::shared_ptr<QuestNode>& node, const PuzzleWithDiff& puzzle, std::size_t i) {
    bool intoPut = false;
    bool nested;
    if (draw(0, 2) != 0) {
      nested = tryToUsePut(node, puzzle, intoPut) || tryToUseOtherPuzzles(node, puzzle, i);
    } else {
      nested = tryToUseOtherPuzzles(node, puzzle, i) || tryToUsePut(node, puzzle, intoPut);
    }
    if (nested) --nestingBudget_;
    return intoPut;
  }

  // The first later puzzle that may go into this one, up to the first position already nested.
  bool tryToUseOtherPuzzles(const std::shared_ptr<QuestNode>& node, const PuzzleWithDiff& puzzle, std::size_t i) {
    const std::vector<PuzzleWithDiff>& puzzles = stats_.puzzles;
    for (std::size_t k = i + 1; k < puzzles.size() && !nested_[k]; ++k) {
      if (!nestable(puzzle.id, puzzles[k].id)) continue;
      const PuzzleWithDiff inner = puzzles[k];
      node->nestedNode = questNodeFromPuzzle(inner, k);
      nested_[k] = true;
      return true;
    }
    return false;
  }

  // Per put place, in order, one draw says whether the puzzle goes into it or it into the puzzle
  // first; the first nesting that fits ends the search.
  bool tryToUsePut(const std::shared_ptr<QuestNode>& node, const PuzzleWithDiff& puzzle, bool& intoPut) {
    for (std::size_t p = 0; p < putNodes_.size(); ++p) {
      const bool puzzleFirst = draw(0, 2) != 0;
      if (puzzleFirst && tryPuzzleInPut(node, puzzle, p)) {
        intoPut = true;
        return true;
      }
      if (tryPutInPuzzle(node, puzzle, p)) return true;
      if (!puzzleFirst && tryPuzzleInPut(node, puzzle, p)) {
        intoPut = true;
        return true;
      }
    }
    return false;
  }

  // The put place goes into the puzzle and leaves the put places.
  bool tryPutInPuzzle(const std::shared_ptr<QuestNode>& node, const PuzzleWithDiff& puzzle, std::size_t p) {
    if (!nestable(puzzle.id, putNodes_[p]->itemHeap.id)) return false;
    node->nestedNode = putNodes_[p];
    putNodes_.erase(putNodes_.begin() + static_cast<std::ptrdiff_t>(p));
    return true;
  }

  // The puzzle goes into the put place, in place of a puzzle nested there before.
  bool tryPuzzleInPut(const std::shared_ptr<QuestNode>& node, const PuzzleWithDiff& puzzle, std::size_t p) {
    if (!nestable(putNodes_[p]->itemHeap.id, puzzle.id)) return false;
    putNodes_[p]->nestedNode = node;
    return true;
  }

  Room& room_;
  Generation& gen_;
  RoomStats& stats_;
  const ItemHeap& key_;
  const QuestDraws& draws_;
  std::vector<std::shared_ptr<PutItemsNode>> putNodes_;  // not nested into a puzzle, in the order taken
  std::vector<Placed> puzzleNodes_;
  // Per puzzle position: its item share, the most it can take, whether it is nested.
  std::vector<int> allotted_;
  std::vector<int> maximum_;
  std::vector<bool> nested_;
  std::vector<std::size_t> open_;  // positions that may take more items
  int usedItems_ = 0;
  int nestingBudget_ = 0;
};

}  // namespace

std::optional<QuestNodeList> createTutorialQuestNodes(Room& room, const ItemHeap& reqKey) {
  return guardedQuestStage([&] { return tutorialQuestNodes(room, reqKey); });
}

std::optional<QuestNodeList> createRandomQuestNodes(Room& room, const ItemHeap& reqKey, const RoomStats& roomStats,
                                                    const QuestDraws& draws) {
  return guardedQuestStage([&] { return randomQuestNodes(room, reqKey, roomStats, draws); });
}

std::optional<QuestNodeList> createQuestNodes(Room& room, RoomStats& stats, const ItemHeap& reqKey,
                                              const QuestDraws& draws) {
  return guardedQuestStage([&] { return QuestNodesBuilder(room, stats, reqKey, draws).run(); });
}

std::optional<QuestNodeList> Room::createTutorialQuestNodes(const ItemHeap& reqKey) {
  return ::createTutorialQuestNodes(*this, reqKey);
}

std::optional<QuestNodeList> Room::createRandomQuestNodes(const ItemHeap& reqKey, const RoomStats& stats) {
  const QuestDraws draws{randomRangeBinding(), [this] { return randomPercent(); }};
  return ::createRandomQuestNodes(*this, reqKey, stats, draws);
}

std::optional<QuestNodeList> Room::createQuestNodes(RoomStats& stats, const ItemHeap& reqKey) {
  const QuestDraws draws{randomRangeBinding(), [this] { return randomPercent(); }};
  return ::createQuestNodes(*this, stats, reqKey, draws);
}
