// The quest node tree: the producers linked backwards from the door key, level by level. At each
// step one pending part (or two, sometimes with a powerup) goes to a producer that may yield it
// by the valid-pair sets, whose needs then wait at the next level; a part no producer takes
// becomes a pickup lying in the room. An attempt succeeds when the needs run out with every
// producer attached; a failed attempt's draws stay drawn and the next goes on from there.
//
// Draws of a step, in order: the attach test (not at level 0; made even when no producer
// remains), the part count, for two parts the powerup test and index, then the search's draws
// over the pending parts or their pairs, then the producer among the candidates, or, when none
// was found, the draws of the pending parts that become pickups.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "generator/quest_node_stage.h"
#include "generator/quest_node_tree.h"

namespace {

constexpr int kMaxTreeAttempts = 2500;
constexpr float kAttachChance = 0.6f;

// For membership only: nothing walks these sets.
struct QuestPairHash {
  std::size_t operator()(const QuestPair& pair) const noexcept {
    const std::hash<PID> id;
    return (id(pair.parent) * 31 + id(pair.pickup)) * 31 + id(pair.pickup2);
  }
};

// The id a producer is tested with: its innermost nested node's.
std::optional<PID> questTestId(const QuestNode& node) {
  const QuestNode* inner = &node;
  while (inner->nestedNode) inner = inner->nestedNode.get();
  return inner->producerId();
}

// A pending part of a level and the node that needs it (null for the key).
struct PendingPart {
  PickupItemPart part;
  std::shared_ptr<QuestNode> owner;
};

class QuestTreeBuilder {
 public:
  QuestTreeBuilder(Generation& gen, const QuestNodeList& nodes, const ItemHeap& key, const std::vector<PID>& powerups,
                   const QuestDraws& draws)
      : gen_(gen), nodes_(nodes), key_(key), draws_(draws) {
    bool shield = false;
    for (const PID& id : powerups) {
      if (id == PowerupIds::Shield) {
        shield = true;
      } else {
        powerupParts_.push_back(itemPartOf(id));
      }
    }
    if (!shield) throw GeneratorError("createQuestNodesTree: the room's powerups lack " + PowerupIds::Shield.value());
    pickupPairs_.insert(gen.validQuestPickupPairs.begin(), gen.validQuestPickupPairs.end());
    twoPickups_.insert(gen.validParentsWithTwoPickups.begin(), gen.validParentsWithTwoPickups.end());
    for (const std::shared_ptr<QuestNode>& node : nodes_) testIds_.push_back(questTestId(*node));
  }

  std::optional<QuestNodeList> run() {
    for (int attempts = 1; attempts <= kMaxTreeAttempts; ++attempts) {
      if (!attempt()) continue;
      engine::log("Success in " + std::to_string(attempts) + " tries.");
      result_.push_back(powerupNode(itemPartOf(PowerupIds::Shield)));
      for (std::size_t open : open_) result_.push_back(powerupNode(powerupParts_[open]));
      return std::move(result_);
    }
    engine::logError("Failed creating quest node tree");
    return std::nullopt;
  }

 private:
  bool attempt() {
    result_.clear();
    open_.clear();
    for (std::size_t i = 0; i < powerupParts_.size(); ++i) open_.push_back(i);
    producers_.clear();
    for (std::size_t i = 0; i < nodes_.size(); ++i) producers_.push_back(i);
    pending_.assign(1, PendingPart{itemPartOf(key_.id), nullptr});
    next_.clear();
    for (int level = 0;; ++level) {
      while (!pending_.empty()) step(level);
      if (next_.empty()) return producers_.empty();
      pending_.swap(next_);
      next_.clear();
    }
  }

  int draw(int min, int max) { return draws_.randomRange(min, max); }
  int draw(std::size_t max) { return draw(0, static_cast<int>(max)); }

  bool valid(const PID& parent, const PID& pickup, const PID& pickup2) const {
    return pickupPairs_.contains(QuestPair{parent, pickup, pickup2});
  }

  // Among the chosen parts of a step, given as pending positions: the step's powerup.
  static constexpr std::ptrdiff_t kPowerup = -1;

  void step(int level) {
    bool attach = true;
    if (level > 0) {
      const double p = draws_.randomPercent();
      attach = static_cast<float>(p) < kAttachChance && !producers_.empty();
    }
    const int l = draw(0, 4);
    std::size_t takes = attach && l != 0 && pending_.size() > 1 ? 2 : 1;
    std::optional<std::size_t> powerup;  // its position in the open list
    if (takes == 2 && !open_.empty() && draw(0, 3) == 0) powerup = static_cast<std::size_t>(draw(open_.size()));

    std::vector<std::ptrdiff_t> chosen;
    std::vector<std::size_t> candidates;  // positions among the remaining producers
    if (attach && takes == 1) {
      std::vector<int> pool = GenUtils::createArrayIndices(static_cast<int>(pending_.size()));
      while (!pool.empty() && candidates.empty()) {
        const int at = GenUtils::nextRandomIndex(draws_.randomRange, pool);
        const PID& id = pending_[static_cast<std::size_t>(at)].part.id();
        for (std::size_t p = 0; p < producers_.size(); ++p) {
          const std::optional<PID>& t = testIds_[producers_[p]];
          if (t && valid(*t, id, PID::None)) candidates.push_back(p);
        }
        if (!candidates.empty()) chosen = {at};
      }
    } else if (attach) {
      searchPairs(powerup, takes, chosen, candidates);
    }

    if (candidates.empty()) {
      // Nothing attached: as many pending parts as the step takes become pickups lying in the
      // room; a powerup of the step stays open.
      chosen.clear();
      std::vector<int> pool = GenUtils::createArrayIndices(static_cast<int>(pending_.size()));
      for (std::size_t i = 0; i < takes; ++i) chosen.push_back(GenUtils::nextRandomIndex(draws_.randomRange, pool));
      for (std::ptrdiff_t at : chosen) {
        const PendingPart& pending = pending_[static_cast<std::size_t>(at)];
        auto pickup = newQuestNode(gen_.questNodeSerials);
        pickup->pickups.push_back(pending.part);
        pickup->treeLevel = level;
        if (pending.owner) pickup->parents.push_back(pending.owner);
        result_.push_back(pickup);
      }
    } else {
      attachProducer(level, candidates[static_cast<std::size_t>(draw(candidates.size()))], chosen, powerup);
    }

    // order-free: distinct indices: every sort gives one order
    std::sort(chosen.begin(), chosen.end(), std::greater<>());
    for (std::ptrdiff_t at : chosen) {
      if (at != kPowerup) pending_.erase(pending_.begin() + at);
    }
  }

  // Two parts: the pairs of pending parts (or the powerup with each pending part), drawn without
  // repetition; the first producer that takes a pair ends the search. A producer that yields
  // only one part is tried when it is one of the last two remaining, and the step then takes
  // one part (dropping its powerup when that is the part it cannot take).
  void searchPairs(std::optional<std::size_t>& powerup, std::size_t& takes, std::vector<std::ptrdiff_t>& chosen,
                   std::vector<std::size_t>& candidates) {
    std::vector<std::pair<std::ptrdiff_t, std::ptrdiff_t>> pairs;
    const auto pendingCount = static_cast<std::ptrdiff_t>(pending_.size());
    for (std::ptrdiff_t a = 0; a < pendingCount; ++a) {
      if (powerup) {
        pairs.emplace_back(kPowerup, a);
      } else {
        for (std::ptrdiff_t b = a + 1; b < pendingCount; ++b) pairs.emplace_back(a, b);
      }
    }
    std::vector<int> pool = GenUtils::createArrayIndices(static_cast<int>(pairs.size()));
    while (!pool.empty()) {
      const auto [first, second] = pairs[static_cast<std::size_t>(GenUtils::nextRandomIndex(draws_.randomRange, pool))];
      const PID& id1 = first == kPowerup ? powerupParts_[open_[*powerup]].id() : pending_[first].part.id();
      const PID& id2 = pending_[second].part.id();
      for (std::size_t p = 0; p < producers_.size(); ++p) {
        const std::optional<PID>& t = testIds_[producers_[p]];
        if (!t) continue;
        if (twoPickups_.contains(*t)) {
          if (!valid(*t, id1, id2)) continue;
          chosen = {first, second};
        } else if (p + 2 >= producers_.size()) {
          if (first != kPowerup && valid(*t, id1, PID::None)) {
            chosen = {first};
          } else if (valid(*t, id2, PID::None)) {
            chosen = {second};
            powerup.reset();
          } else {
            continue;
          }
          takes = 1;
        } else {
          continue;
        }
        candidates = {p};
        return;
      }
    }
  }

  void attachProducer(int level, std::size_t at, const std::vector<std::ptrdiff_t>& chosen,
                      const std::optional<std::size_t>& powerup) {
    const std::shared_ptr<QuestNode> producer = nodes_[producers_[at]];
    producers_.erase(producers_.begin() + static_cast<std::ptrdiff_t>(at));
    const std::shared_ptr<QuestNode>& nested = producer->nestedNode;
    queueNeeds(*producer, producer);
    if (nested) queueNeeds(*nested, producer);
    for (QuestNode* n : {producer.get(), nested.get()}) {
      if (!n) continue;
      n->parents.clear();
      n->pickups.clear();
      n->treeLevel = level;
    }
    QuestNode& yielder = nested ? *nested : *producer;
    for (std::ptrdiff_t c : chosen) {
      if (c == kPowerup) {
        yielder.pickups.push_back(powerupParts_[open_[*powerup]]);
        continue;
      }
      const PendingPart& pending = pending_[static_cast<std::size_t>(c)];
      yielder.pickups.push_back(pending.part);
      std::vector<std::shared_ptr<QuestNode>>& parents = producer->parents;
      if (pending.owner && std::find(parents.begin(), parents.end(), pending.owner) == parents.end()) {
        parents.push_back(pending.owner);
      }
    }
    if (powerup && std::find(chosen.begin(), chosen.end(), kPowerup) != chosen.end()) {
      open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(*powerup));
    }
    result_.push_back(producer);
  }

  // The node's needs wait at the next level, owned by `owner`.
  void queueNeeds(const QuestNode& node, const std::shared_ptr<QuestNode>& owner) {
    if (const auto* hint = dynamic_cast<const HintPuzzleNode*>(&node)) {
      PickupItemPart part;
      part.hintPart = hint->reqHintItem;
      part.itemPartId = PID::None;
      next_.push_back(PendingPart{part, owner});
    } else if (const auto* puzzle = dynamic_cast<const ItemPuzzleNode*>(&node)) {
      for (const PID& id : puzzle->reqItemIds) {
        PickupItemPart part = itemPartOf(id);
        part.itemParentId = puzzle->puzzleId;
        next_.push_back(PendingPart{part, owner});
      }
    } else if (const auto* put = dynamic_cast<const PutItemsNode*>(&node)) {
      for (const PID& id : put->itemHeap.partsIds) next_.push_back(PendingPart{itemPartOf(id), owner});
    }
  }

  std::shared_ptr<QuestNode> powerupNode(const PickupItemPart& part) {
    auto node = newQuestNode(gen_.questNodeSerials);
    node->pickups.push_back(part);
    node->isPowerupPickup = true;
    return node;
  }

  Generation& gen_;
  const QuestNodeList& nodes_;
  const ItemHeap& key_;
  const QuestDraws& draws_;
  std::vector<PickupItemPart> powerupParts_;  // the room's powerups but Shield, in order
  // order-free: both sets are membership only, never iterated
  std::unordered_set<QuestPair, QuestPairHash> pickupPairs_;
  std::unordered_set<PID> twoPickups_;
  std::vector<std::optional<PID>> testIds_;  // per input node
  // One attempt.
  std::vector<std::size_t> open_;       // the powerups not yet given, as positions in powerupParts_
  std::vector<std::size_t> producers_;  // the remaining producers, as positions in nodes_
  std::vector<PendingPart> pending_;    // the level's
  std::vector<PendingPart> next_;       // the next level's
  QuestNodeList result_;
};

}  // namespace

std::optional<QuestNodeList> createQuestNodesTree(Room& room, const QuestNodeList& questNodes, const ItemHeap& reqKey,
                                                  const std::vector<PID>& powerups, const QuestDraws& draws) {
  return guardedQuestStage([&] {
    return QuestTreeBuilder(questGeneration(room, "createQuestNodesTree"), questNodes, reqKey, powerups, draws).run();
  });
}

std::optional<QuestNodeList> Room::createQuestNodesTree(const QuestNodeList& questNodes, const ItemHeap& reqKey,
                                                        const std::vector<PID>& powerups) {
  const QuestDraws draws{randomRangeBinding(), [this] { return randomPercent(); }};
  return ::createQuestNodesTree(*this, questNodes, reqKey, powerups, draws);
}
