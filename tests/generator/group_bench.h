#pragma once
// The path groups' and compartments' tests: the path fixture with the quest content they need,
// quest nodes made by hand, and one-line texts of groups, compartments and merged path trees.
//
// Added to the path fixture (see path_bench.h):
//   LockBox (fit Small): LockBoxEasy (puzzle Padlock, difficulties 1-4), LockBoxHard (Padlock,
//     5-8), LockBoxBare (the put item Padlock and no puzzle)
//   VaseStand (fit Small): the put item Vase, of the put heap Vase
//   DoorLock: the puzzle Cipher (1-8); LidLock: the puzzle Seal (1-8); BoltB: the puzzle Rivet
//     (1-4), BoltC: Rivet (5-8), so a node may nest Rivet into the casket's Bolt slot
//   RiddleBox (fit Nowhere): the puzzle Riddle, which no chain takes to a room segment
//   SparkBox, DreamBox (fit Small): the powerups Spark and Dream
//   Drawer: an animation (the tutorial keeps Dream out of it)
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "generator/path_groups.h"
#include "tests/generator/path_bench.h"
#include "tests/support/random_range_script.h"

struct GroupBench : PathBench {
  GroupBench() {
    Segment* easy = seg("LockBoxEasy", "LockBox", PID("Small"), {});
    puzzle(easy, "Padlock", 1, 4);
    puzzle(seg("LockBoxHard", "LockBox", PID("Small"), {}), "Padlock", 5, 8);
    testing_support::fixtureItem(seg("LockBoxBare", "LockBox", PID("Small"), {}), PID("Padlock"), ItemType::Put);
    testing_support::fixtureItem(seg("VaseStand", "VaseStand", PID("Small"), {}), PID("Vase"), ItemType::Put);
    puzzle(segs.at("DoorLock"), "Cipher", 1, 8);
    puzzle(segs.at("LidLock"), "Seal", 1, 8);
    puzzle(segs.at("BoltB"), "Rivet", 1, 4);
    puzzle(segs.at("BoltC"), "Rivet", 5, 8);
    puzzle(seg("RiddleBox", "RiddleBox", PID("Nowhere"), {}), "Riddle", 1, 8);
    pickup(seg("SparkBox", "SparkBox", PID("Small"), {}), "Spark");
    pickup(seg("DreamBox", "DreamBox", PID("Small"), {}), "Dream");
    Segment* drawer = segs.at("Drawer");
    drawer->anims.emplace_back(testing_support::fixturePiece<SegAnimation>(
        engine::GameObject::create("Slide", drawer->transform()), drawer));
    for (const char* id : {"Padlock", "Cipher", "Seal", "Rivet", "Riddle"}) c.puzzlesIds.all.emplace_back(id);
    c.itemsIds.put.push_back(ItemHeap{PID("Vase"), {PID("Vase")}});
    c.itemsIds.powerups.insert(c.itemsIds.powerups.end(), {PID("Spark"), PID("Dream")});
  }

  void puzzle(Segment* s, const char* id, int min, int max) {
    ProbePuzzle* p = buildProbePuzzle(std::string(id) + "Board", 2, s->transform());
    p->id = PID(id);
    p->seg = s;
    p->requiredDifficulyMin = min;
    p->requiredDifficulyMax = max;
    s->scriptable = p;
    s->pieces.emplace_back(p);
  }

  // Quest nodes of this run.
  int& serials() { return room->gen->questNodeSerials; }
  std::shared_ptr<PutItemsNode> put(const char* heap, std::vector<const char*> pickups = {}) {
    auto node = newQuestNode<PutItemsNode>(serials());
    node->itemHeap = ItemHeap{PID(heap), {PID(heap)}};
    yields(*node, pickups);
    return node;
  }
  std::shared_ptr<ItemPuzzleNode> item(const char* id, int difficulty, std::vector<const char*> pickups = {}) {
    auto node = newQuestNode<ItemPuzzleNode>(serials());
    node->puzzleId = PID(id);
    node->difficulty = difficulty;
    yields(*node, pickups);
    return node;
  }
  std::shared_ptr<QuestNode> pick(std::vector<const char*> pickups, bool powerup = false) {
    auto node = newQuestNode(serials());
    node->isPowerupPickup = powerup;
    yields(*node, pickups);
    return node;
  }
  // A table entry by hand: each path as PathBench::path steps.
  void table(Generation::PathTable& table, const char* id, const std::vector<std::vector<std::string>>& paths) const {
    auto& list = table[PID(id)];
    for (const auto& steps : paths) {
      auto made = path({});
      for (const std::string& step : steps) made->add(path({step})->path.front());
      list.push_back(made);
    }
  }
  static void yields(QuestNode& node, const std::vector<const char*>& pickups) {
    for (const char* id : pickups) node.pickups.push_back(itemPartOf(PID(id)));
  }

  // A group by hand: each path as PathBench::path steps, whether it is a main path, the main path
  // it is behind (-1 for none) and the content it was added for.
  struct GroupPath {
    std::vector<std::string> steps;
    bool main = false;
    int behind = -1;
    const char* id = "X";
    int difficulty = -1;
  };
  std::shared_ptr<SegmentPathsGroup> group(const std::vector<GroupPath>& paths) const {
    auto g = std::make_shared<SegmentPathsGroup>();
    for (const GroupPath& p : paths) {
      auto made = path({}, p.main);
      for (const std::string& step : p.steps) made->add(path({step})->path.front());
      g->paths.push_back(made);
      g->generatingIds.emplace_back(PID(p.id), p.difficulty);
      g->behindEnabler.push_back(p.behind);
    }
    return g;
  }
};

// "path, path" of a group with "*" before a main path and "^i" after a path behind main path i.
inline std::string groupText(const SegmentPathsGroup& group) {
  std::string text;
  for (std::size_t i = 0; i < group.paths.size(); ++i) {
    if (i) text += ", ";
    if (group.paths[i]->mainPath) text += "*";
    text += pathText(*group.paths[i]);
    if (group.behindEnabler[i] != -1) text += "^" + std::to_string(group.behindEnabler[i]);
  }
  return text;
}

// The groups one per line.
inline std::string groupsText(const PathsGroupList& groups) {
  std::string text;
  for (const std::shared_ptr<SegmentPathsGroup>& group : groups) text += groupText(*group) + "\n";
  return text;
}

inline std::string groupsText(const std::optional<PathsGroupList>& groups) {
  return groups ? groupsText(*groups) : "absent";
}

// "Group#content[slot:child, ...]" from the root down; "#content" only where one is fixed.
inline std::string treeText(const MergedSegmentPathNode& node) {
  std::string text = node.segmentGroup.name();
  if (node.contentIndex != -1) text += "#" + std::to_string(node.contentIndex);
  if (node.childs.empty()) return text;
  text += "[";
  for (std::size_t i = 0; i < node.childs.size(); ++i) {
    text += (i ? ", " : "") + std::to_string(node.slotIndices[i]) + ":" + treeText(*node.childs[i]);
  }
  return text + "]";
}

// "{serials} max g<groups>" per compartment, "|" between; a separator is "{}".
inline std::string compartmentsText(const CompartmentList& compartments) {
  std::string text;
  for (const std::shared_ptr<Compartment>& c : compartments) {
    if (!text.empty()) text += " | ";
    std::string serials;
    for (const auto& node : c->questNodes) serials += (serials.empty() ? "" : ",") + std::to_string(node->serial);
    text += "{" + serials + "}";
    if (c->questNodes.empty()) continue;
    text += " " + (c->maxNodes == Compartment::UNLIMITED_NODES ? std::string("n") : std::to_string(c->maxNodes));
    text += " g" + (c->possibleGroups ? std::to_string(c->possibleGroups->size()) : std::string("-"));
  }
  return text;
}
