/*
 * Runs the generator on a scene's room, has a match build the resulting tree, and returns the
 * encoded tree, the draw log and the digest text together. runGenerationCase records the draws
 * through two observers on the room, encodes the tree, then gives it to buildRoomDigest, which
 * loads the scene a second time. Nothing taken from the first load, such as `room` or its stats,
 * may be used after that call.
 */
#include "match/room_digest_generation.h"

#include <bit>
#include <cstdio>

#include "backend/serialization/serialized.h"
#include "engine/resources.h"
#include "engine/scene/scene.h"
#include "generator/puzzle_counts.h"
#include "match/room.h"
#include "match/room_digest.h"
#include "match/room_digest_run.h"

namespace {

std::optional<GenerationMode> parseGenerationMode(const std::string& text) {
  if (text == "regular") return GenerationMode::Regular;
  if (text == "tutorial") return GenerationMode::Tutorial;
  if (text == "random") return GenerationMode::RandomRoom;
  return std::nullopt;
}

Room* generationRoomOfScene(const std::filesystem::path& dataRoot, const std::string& scene) {
  engine::setDataRoot(dataRoot);
  const bool loaded = engine::SceneManager::loadScene(scene);
  // The data root is shared state, so it is reset before the result is tested and a failed load
  // leaves no root behind.
  engine::setDataRoot({});
  if (!loaded) return nullptr;
  for (engine::GameObject* root : engine::SceneManager::activeScene()->rootObjects()) {
    if (Room* room = root->getComponent<Room>()) return room;
  }
  return nullptr;
}

}  // namespace

std::optional<std::vector<GenerationCase>> readGenerationCases(const std::filesystem::path& file, std::string& error) {
  const std::optional<std::vector<CaseFileLine>> lines = readCaseFileLines(file, error);
  if (!lines) return std::nullopt;
  const std::filesystem::path folder = file.parent_path();
  std::vector<GenerationCase> cases;
  for (const auto& [number, f] : *lines) {
    // Fields are read only when the count fits, as f[9] does not exist on a short line.
    const bool sized = f.size() == 10;
    GenerationCase c;
    const std::optional<int> difficulty = sized ? parseCaseInt(f[3]) : std::nullopt;
    const std::optional<int> seed = sized ? parseCaseInt(f[4]) : std::nullopt;
    const std::optional<GenerationMode> mode = sized ? parseGenerationMode(f[5]) : std::nullopt;
    const std::optional<int> matchSeed = sized ? parseCaseInt(f[6]) : std::nullopt;
    const std::optional<int> set = sized ? parseCaseInt(f[7]) : std::nullopt;
    // "-" and "0" both mean no caps; "-1" parses but is refused below.
    const std::optional<int> caps = sized ? (f[9] == "-" ? 0 : parseCaseInt(f[9])) : std::nullopt;
    if (sized && f[8] != "-") c.owned = parseRoomDigestOwned(f[8]);
    // On a line of the wrong length `difficulty` is empty and the test stops there, before f[8] is
    // touched.
    if (!difficulty || !seed || !mode || !matchSeed || !set || !caps || *caps < 0 || (f[8] != "-" && !c.owned)) {
      error = file.string() + ":" + std::to_string(number) +
              ": expected name, data root, scene, difficulty, seed, mode (regular, tutorial, random), match seed, "
              "set, owned levels or -, caps batch size or -";
      return std::nullopt;
    }
    c.name = f[0];
    // Folder "cases" and field "../data" give "data"; the disk is not consulted.
    c.dataRoot = (folder / f[1]).lexically_normal();
    c.scene = f[2];
    c.difficulty = *difficulty;
    c.seed = *seed;
    c.mode = *mode;
    c.matchSeed = *matchSeed;
    c.selectedColor = *set;
    c.capsBatch = *caps;
    cases.push_back(std::move(c));
  }
  return cases;
}

std::filesystem::path generationGoldenFolder(const std::filesystem::path& caseFile) {
  return caseFile.parent_path() / "goldens";
}

std::string generationDrawsText(const std::vector<GenerationDraw>& draws) {
  std::string text;
  // The longest range line, with three 11-character numbers, takes 42 characters and fits. A
  // percent draw of 0.5 is written as "percent 3fe0000000000000".
  char line[64];
  for (const GenerationDraw& d : draws) {
    if (d.percent) {
      std::snprintf(line, sizeof line, "percent %016llx\n",
                    static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(d.value)));
    } else {
      std::snprintf(line, sizeof line, "range %d %d %d\n", d.min, d.max, d.result);
    }
    text += line;
  }
  // The right side is evaluated before the append, so the hash covers the draw lines only.
  text += "fnv1a64 " + RoomDigest::hashText(RoomDigest::fnv1a64(text)) + '\n';
  return text;
}

std::optional<GenerationResult> runGenerationCase(const GenerationCase& c, std::string& error) {
  Room* room = generationRoomOfScene(c.dataRoot, c.scene);
  if (!room) {
    error = "cannot load the scene " + c.scene + " with a room controller";
    return std::nullopt;
  }
  GenerationRequest request;
  request.difficulty = c.difficulty;
  request.seed = c.seed;
  request.mode = c.mode;
  request.pairSetsFile = c.dataRoot / "generator" / (room->roomCollection.theme + ".json");
  // The request keeps plain pointers to both, so they are declared out here to live until the run
  // is over.
  PuzzleCounts counts;
  std::optional<PuzzleCounts> caps;
  if (c.capsBatch > 0) {
    const PuzzleStats* stats = room->shared ? room->shared->puzzleStats.get() : nullptr;
    if (stats) caps = getMaxPuzzlesCount(*stats, c.difficulty, c.capsBatch);
    if (!caps) {
      error = "no puzzle caps for the difficulty " + std::to_string(c.difficulty);
      return std::nullopt;
    }
    request.puzzleCounts = &counts;
    request.maxPuzzleCounts = &*caps;
  }

  GenerationResult result;
  // Both observers append to one list, which keeps the two kinds of draw in the order they
  // happened. They hold a reference to the local `result`, so they are removed right after the
  // run, ahead of the failure return.
  room->drawObserver = [&result](int min, int max, int drawn) {
    result.draws.push_back(GenerationDraw{false, min, max, drawn, 0.0});
  };
  room->percentObserver = [&result](double value) { result.draws.push_back(GenerationDraw{true, 0, 0, 0, value}); };
  GeneratedRoom generated = runRoomGeneration(*room, request);
  room->drawObserver = nullptr;
  room->percentObserver = nullptr;
  if (!generated.tree) {
    error = generated.error;
    return std::nullopt;
  }
  // Encoded here because the tree is moved away below.
  result.tree = Serialized<RoomTree>::write(*generated.tree);
  result.drawsText = generationDrawsText(result.draws);

  RoomDigestCase build;
  build.name = c.name;
  build.dataRoot = c.dataRoot;
  build.scene = c.scene;
  // The build draws from the match seed; c.seed served the generator alone.
  build.seed = c.matchSeed;
  build.difficulty = c.difficulty;
  build.selectedColor = c.selectedColor;
  build.tutorial = c.mode == GenerationMode::Tutorial;
  build.owned = c.owned;
  std::optional<RoomDigestResult> digest = buildRoomDigest(build, std::move(*generated.tree), error);
  if (!digest) return std::nullopt;
  result.digestText = std::move(digest->text);
  return result;
}
