#pragma once
// Generated rooms as goldens: a generator run on a room scene, its encoded tree, its draw log and
// the digest of the room a match builds from that tree. A seed must give one tree and one room on
// every toolchain and machine, so the three files of each case are compared byte for byte.
//
// A generation case file holds one case per line, blanks between the fields, '#' starting a
// comment:
//   name  data-root  scene  difficulty  seed  mode  match-seed  set  owned  caps
// The data root is relative to the case file's folder and holds the scene and the valid-pair sets
// (generator/<theme>.json); `mode` is regular, tutorial or random; `match-seed`, `set` and `owned`
// are the match's hand-over the tree is built with (owned as in a room digest case); `caps` is "-"
// or a batch size: the run gets the batch's puzzle caps (getMaxPuzzlesCount) and empty counts.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "generator/room_generation_run.h"

struct GenerationCase {
  std::string name;
  std::filesystem::path dataRoot;
  std::string scene;
  int difficulty = 1;
  int seed = 1;
  GenerationMode mode = GenerationMode::Regular;
  int matchSeed{};
  int selectedColor = 1;
  std::optional<std::vector<std::pair<std::string, int>>> owned;  // none: not handed over
  int capsBatch{};                                                 // 0: no puzzle caps
};

// One draw of the generator run: a randomRange (min, max, result) or a randomPercent (its double).
struct GenerationDraw {
  bool percent{};
  int min{};
  int max{};
  int result{};
  double value{};
};

struct GenerationResult {
  std::vector<std::uint8_t> tree;  // the encoded tree
  std::vector<GenerationDraw> draws;
  std::string drawsText;   // one line per draw, its FNV-1a line last
  std::string digestText;  // the built room's digest text
};

// The cases of a generation case file, paths resolved; nothing and `error` set when the file is
// missing or a line does not fit.
std::optional<std::vector<GenerationCase>> readGenerationCases(const std::filesystem::path& file, std::string& error);
// The folder of the goldens of that file's cases: "goldens" beside it.
std::filesystem::path generationGoldenFolder(const std::filesystem::path& caseFile);
// The draw log's text: "range <min> <max> <result>" or "percent <the double's 16 hex digits>" per
// draw, then "fnv1a64 <hash of the lines before>".
std::string generationDrawsText(const std::vector<GenerationDraw>& draws);
// Loads the scene, runs the generator with the case's difficulty, seed and mode, then loads the
// scene again and builds the tree for the case's match. Nothing and `error` set when a step fails.
std::optional<GenerationResult> runGenerationCase(const GenerationCase& c, std::string& error);
