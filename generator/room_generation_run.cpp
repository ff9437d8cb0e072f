// A generator run on a loaded room scene and the checks its tree must pass before it is written.
#include "generator/room_generation_run.h"

#include "engine/log.h"
#include "generator/valid_pair_sets.h"
#include "match/room.h"
#include "room/collection_check.h"

// Runs one generation against a loaded room and gives back either a checked tree or the reason
// there is none. The run sets the room's static parameters, builds the generation context from
// them, fills it with the pair sets, picks the statistics row and calls the driver, each step
// returning early with its message on failure. The tree is moved into the result only after
// checkGeneratedTree finds no problem, so a caller never receives a refused one.
std::optional<std::string> checkGeneratedTree(const Room& room, const RoomTree& tree) {
  const RoomCollectionForTrees collection(room.roomCollection);
  if (std::optional<std::string> problem = validateRoomTree(tree, collection, room.getFlatAllRoomSlots().size())) {
    return problem;
  }
  const std::size_t roots = tree.roomSegs ? tree.roomSegs->size() : 0;
  // Counted over all layers before any node is looked at, because a requirement is a position
  // across layers: layers of 2 and 3 nodes give 5, so 4 passes and 5 is refused. A null layer adds
  // nothing here and is refused in the next loop.
  std::size_t flat = 0;
  if (tree.questLayers) {
    for (const auto& layer : *tree.questLayers) flat += layer ? layer->size() : 0;
  }
  int points = 0;
  if (tree.questLayers) {
    for (const auto& layer : *tree.questLayers) {
      if (!layer) return "a quest layer is null";
      for (const std::optional<CompactQuestNode>& node : *layer) {
        if (!node) return "a quest node is null";
        if (node->roomSegId >= roots) return "a quest node names the room segment " + std::to_string(node->roomSegId);
        if (node->requiredQuests) {
          for (std::uint8_t required : *node->requiredQuests) {
            if (required >= flat) return "a quest node requires the node " + std::to_string(required);
          }
        }
        if (node->powerup >= 4 && node->powerup != 255) {
          return "a quest node names the powerup " + std::to_string(node->powerup);
        }
        points += node->points;
      }
    }
  }
  // The driver adds the door's share as 2 twice, so quest points of 10 need a maximum of 14, and a
  // tree without quest layers needs exactly 4.
  if (tree.maxPoints != points + 4) {
    return "the maximum points " + std::to_string(tree.maxPoints) + " are not the quest's " + std::to_string(points) +
           " and the door's 4";
  }
  return std::nullopt;
}

GeneratedRoom runRoomGeneration(Room& room, const GenerationRequest& request) {
  GeneratedRoom result;
  if (request.seed == -1) {
    result.error = "the seed -1 would draw a clock seed";
    return result;
  }
  const PuzzleStats* stats = room.shared ? room.shared->puzzleStats.get() : nullptr;
  if (!stats) {
    result.error = "the room scene has no puzzle statistics";
    return result;
  }
  // Static, so both values are shared by every room and stay set after this run, even a failed
  // one.
  Room::roomParams.difficulty = request.difficulty;
  Room::roomParams.seed = request.seed;
  if (!room.initGen()) {
    result.error = "no generation context";
    return result;
  }
  const std::filesystem::path pairs =
      request.pairSetsFile.empty() ? validPairSetsFile(room.roomCollection.theme) : request.pairSetsFile;
  if (!loadValidPairSets(pairs, *room.gen)) {
    result.error = "the valid-pair sets do not load from " + pairs.string();
    return result;
  }
  const RoomGenParams* genParams = nullptr;
  // The first matching row wins; the pointer refers into the room's statistics, which must outlive
  // the generation call.
  for (const RoomGenParams& row : stats->genParams) {
    if (row.difficulty == request.difficulty) {
      genParams = &row;
      break;
    }
  }
  if (!genParams) {
    result.error = "the statistics have no row for the difficulty " + std::to_string(request.difficulty);
    return result;
  }
  // A tree does not depend on what a player owns: the powerups it is made with count as owned.
  const std::vector<PID>& powerups = Room::precomputePowerupSet();
  std::optional<RoomTree> tree = room.generateRoomTree(
      room.gen->doorSlot.get(), *genParams, *stats, request.puzzleCounts, request.maxPuzzleCounts, powerups, powerups,
      request.mode == GenerationMode::Tutorial, request.mode == GenerationMode::RandomRoom);
  if (!tree) {
    // A stage named paths, for example, ends the message with ": its paths stage gave up"; an
    // empty name adds nothing.
    const std::string stage = room.gen ? room.gen->failedStage : std::string();
    result.error = "the generator gave no tree" + (stage.empty() ? std::string() : ": its " + stage + " stage gave up");
    return result;
  }
  // The driver has already rebuilt the room from this tree, so a refusal here still leaves that
  // room standing in the scene.
  if (std::optional<std::string> problem = checkGeneratedTree(room, *tree)) {
    result.error = "the generated tree fails its check: " + *problem;
    return result;
  }
  result.tree = std::move(tree);
  return result;
}
