// The generator driver: one run from the reset room to a checked tree. The stages draw from the
// room's seeded generator in this order: door, quest nodes, paths, compartments, instantiation;
// the writer draws nothing; the check build then draws on from where the run left the generator,
// so the room it leaves in the scene proves the tree builds, not what a match's seed builds.
// Every failing stage logs its own reason; the driver adds none to the log, and names the stage
// that gave up in the generation context for whoever ran it.
#include <algorithm>
#include <unordered_set>

#include "engine/log.h"
#include "generator/generator_error.h"
#include "generator/quest_node_tree.h"
#include "generator/room_tree_writer.h"
#include "match/room.h"

namespace {

// Two templates sharing a pname cannot be told apart in a tree, which names the first of them.
std::optional<std::string> duplicateTemplateName(const RoomCollection& collection) {
  const auto& segs = collection.segs;
  for (std::size_t i = 0; i < segs.size(); ++i) {
    for (std::size_t j = i + 1; j < segs.size(); ++j) {
      if (segs[i] && segs[j] && segs[i]->pname == segs[j]->pname) {
        return "the templates " + segs[i]->gameObject()->name() + " and " + segs[j]->gameObject()->name() +
               " share the pname " + segs[i]->pname.value;
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<RoomTree> Room::generateRoomTree(RoomSlot* doorSlot, const RoomGenParams& genParams,
                                               const PuzzleStats& puzzleStats, const PuzzleCounts* puzzleCounts,
                                               const PuzzleCounts* maxPuzzleCounts, const std::vector<PID>& powerups,
                                               const std::vector<PID>& ownedPowerups, bool isTutorial,
                                               bool randomRoom) {
  auto gaveUp = [this](const char* stage) -> std::optional<RoomTree> {
    if (gen) gen->failedStage = stage;
    return std::nullopt;
  };
  if (std::find(powerups.begin(), powerups.end(), PowerupIds::Shield) == powerups.end()) {
    engine::logError("Room.generateRoomTree: the powerups hold no Shield");
    return gaveUp("inputs");
  }
  if (const std::optional<std::string> duplicate = duplicateTemplateName(roomCollection)) {
    engine::logError("Room.generateRoomTree: " + *duplicate);
    return gaveUp("inputs");
  }
  // 1.
  resetRoom();
  // 2.
  const std::optional<const ItemHeap*> door = putDoorSeg(doorSlot);
  if (!door) return gaveUp("door");
  if (!*door) {
    engine::logError("Room.generateRoomTree: the door's tree holds no put item for a key");
    return gaveUp("door");
  }
  const ItemHeap& key = **door;
  // 3.
  if (player.inventory.itemHeapCounts.contains(key.id.value())) {
    engine::logError("Room.generateRoomTree: the key's heap " + key.id.value() + " is counted twice");
    return gaveUp("door");
  }
  player.inventory.itemHeapCounts[key.id.value()] = static_cast<int>(key.partsIds.size());
  itemKeyID = key.id;
  player.progress.maxPoints += 2;
  player.progress.maxPoints += 2;
  // 4.
  std::optional<QuestNodeList> nodes;
  if (isTutorial) {
    nodes = createTutorialQuestNodes(key);
  } else {
    std::optional<RoomStats> stats = createRoomStats(genParams, puzzleStats, puzzleCounts, maxPuzzleCounts);
    if (!stats) return gaveUp("room statistics");
    roomStats = std::move(*stats);
    if (randomRoom) {
      nodes = createRandomQuestNodes(key, roomStats);
    } else if (std::optional<QuestNodeList> producers = createQuestNodes(roomStats, key)) {
      nodes = createQuestNodesTree(*producers, key, powerups);
    }
  }
  // 5.
  if (!nodes) return gaveUp("quest nodes");
  // 6.
  const std::vector<PID> idList = allIdsFromQuestNodes(*nodes);
  // order-free: membership only, never iterated
  std::optional<std::unordered_set<PID>> ids(std::in_place, idList.begin(), idList.end());
  auto release = [&] {
    nodes.reset();
    ids.reset();
    genCompartments.clear();
  };
  if (!precomputePaths(ids, isTutorial)) {
    release();
    return gaveUp("paths");
  }
  // 7.
  std::optional<CompartmentList> compartments = createCompartmentsFromQuestNodes(*nodes, isTutorial);
  if (!compartments) {
    release();
    return gaveUp("compartments");
  }
  genCompartments = std::move(*compartments);
  filterRoomSegsWithUnusedEnablers();
  // 8.
  if (!instantiateCompartments(*nodes, powerups, ownedPowerups, isTutorial, randomRoom)) {
    release();
    return gaveUp("instantiation");
  }
  // 9.
  std::optional<RoomTree> tree;
  try {
    tree = createRoomTree(*this, *nodes, puzzleStats, powerups, isTutorial || randomRoom);
  } catch (const GeneratorError& error) {
    engine::logError(error.what());
  }
  // 10.
  release();
  // 11.
  if (!tree) return gaveUp("tree writer");
  resetRoom();
  instantiateFromRoomTree(*tree, powerups, powerups, ownedPowerups, isTutorial);
  return tree;
}
