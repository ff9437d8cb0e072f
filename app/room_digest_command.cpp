/*
 * Builds rooms and prints or stores their digests, for one room given by options or for the cases
 * of a file. runRoomDigest picks the mode: generation cases go first through runGenerationDigests,
 * then either a single room or the --cases file. A failed case is reported on stderr and counted
 * while the rest go on. The exit code is 0 when all went well, 1 when a room or a file failed, and
 * 2 when the options or a case file cannot be used.
 */
#include "app/room_digest_command.h"

#include <filesystem>
#include <fstream>
#include <iostream>

#include "match/room_digest.h"
#include "match/room_digest_generation.h"
#include "match/room_digest_run.h"
#include "match/room_walker.h"
// The fixture rooms hold probe puzzles: registered here, where the command's scenes are read.
#include "tests/support/probe_puzzle.h"

namespace {

// Creates the missing folders first, so an output folder need not exist. Binary mode keeps the
// bytes as they are, which matters because the tree files go through here too.
bool writeFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

// The options are bound to the fields of `o` by reference and filled during parsing, so `o` has to
// outlive the parse.
CLI::App* addRoomDigestCommand(CLI::App& app, RoomDigestOptions& o) {
  CLI::App* command = app.add_subcommand("room-digest", "Build a room from a scene, a tree and a seed and print its digest");
  command->add_option("--cases", o.cases, "A case file: build each of its rooms");
  command->add_option("--generation-cases", o.generationCases,
                      "A generation case file: generate each case's tree, then build it");
  command->add_option("--out-dir", o.outDir,
                      "With --cases: write each digest to <name>.digest there; with --generation-cases also "
                      "<name>.tree and <name>.draws");
  command->add_flag("--write-goldens", o.writeGoldens,
                    "With --cases or --generation-cases: rewrite the goldens beside the case files")
      ->excludes("--out-dir");
  command->add_option("--data-root", o.dataRoot, "The data folder of the scene (default: the game's)");
  command->add_option("--scene", o.scene, "The room scene's name")->excludes("--cases");
  command->add_option("--tree", o.tree, "The room tree file")->excludes("--cases");
  command->add_option("--seed", o.seed, "The match's seed")->capture_default_str();
  command->add_option("--difficulty", o.difficulty,
                      "The match's difficulty (default: the tree's folder's name, "
                      "<theme>/<difficulty>/<name>.tree, 1 when that is no number)")
      ->check(CLI::PositiveNumber);
  command->add_option("--set", o.set, "The match's powerup set (0, 1 or 2)")->capture_default_str();
  command->add_flag("--tutorial", o.tutorial, "A tutorial match");
  command->add_option("--owned", o.owned, "Owned powerup levels, \"Dream:1,Shield:2\" (default: none handed over)");
  return command;
}

namespace {

// Each generation case's three files, written to the out folder or the goldens, or its two hashes
// printed: the number of failed cases, or -1 when the case file does not read.
int runGenerationDigests(const RoomDigestOptions& o) {
  std::string error;
  std::optional<std::vector<GenerationCase>> cases = readGenerationCases(o.generationCases, error);
  if (!cases) {
    std::cerr << "room-digest: " << error << '\n';
    return -1;
  }
  std::filesystem::path folder;
  // The folder also selects the mode: left empty, the hashes are printed and nothing is written.
  // The two options exclude each other on the command line, so at most one of these lines sets it.
  if (o.writeGoldens) folder = generationGoldenFolder(o.generationCases);
  if (!o.outDir.empty()) folder = o.outDir;
  int failed = 0;
  for (const GenerationCase& c : *cases) {
    std::optional<GenerationResult> result = runGenerationCase(c, error);
    if (!result) {
      std::cerr << "room-digest: " << c.name << ": " << error << '\n';
      ++failed;
      continue;
    }
    if (folder.empty()) {
      std::cout << c.name << " draws " << RoomDigest::hashText(RoomDigest::fnv1a64(result->drawsText)) << " room "
                << RoomDigest::hashText(RoomDigest::fnv1a64(result->digestText)) << '\n';
      continue;
    }
    // Copied into a string so that all three files can go through the same loop and writer.
    const std::string tree(result->tree.begin(), result->tree.end());
    for (const auto& [extension, text] : {std::pair<const char*, const std::string*>{".tree", &tree},
                                          {".draws", &result->drawsText}, {".digest", &result->digestText}}) {
      const std::filesystem::path file = folder / (c.name + extension);
      if (!writeFile(file, *text)) {
        std::cerr << "room-digest: cannot write " << file.string() << '\n';
        // Counts files and not cases, so one case can add up to three. The caller only asks
        // whether the number is negative, zero or more.
        ++failed;
      }
    }
  }
  return failed;
}

}  // namespace

int runRoomDigest(const RoomDigestOptions& o) {
  std::string error;
  if ((o.writeGoldens || !o.outDir.empty()) && o.cases.empty() && o.generationCases.empty()) {
    std::cerr << "room-digest: --out-dir and --write-goldens need --cases or --generation-cases\n";
    return 2;
  }
  int generationFailed = 0;
  if (!o.generationCases.empty()) {
    generationFailed = runGenerationDigests(o);
    if (generationFailed < 0) return 2;
    // Without --cases the run is over: two failures give exit code 1, none gives 0. With both case
    // files the count is carried into the second part.
    if (o.cases.empty()) return generationFailed ? 1 : 0;
  }
  if (o.cases.empty()) {
    if (o.scene.empty() || o.tree.empty()) {
      std::cerr << "room-digest: --scene and --tree, or --cases, are needed\n";
      return 2;
    }
    RoomDigestCase c;
    c.name = "room";
    if (!o.dataRoot.empty()) c.dataRoot = std::filesystem::absolute(o.dataRoot);
    c.scene = o.scene;
    c.tree = std::filesystem::absolute(o.tree);
    c.seed = o.seed;
    // Zero or less stands for no difficulty given; the option's own check lets only positive
    // numbers in. With no option, a tree at forest/3/a.tree gets difficulty 3.
    c.difficulty = o.difficulty > 0 ? o.difficulty : treeFolderDifficulty(c.tree);
    c.selectedColor = o.set;
    c.tutorial = o.tutorial;
    // Without --owned the field is left unset, which is not the same as text that does not parse:
    // that ends the run with 2.
    if (!o.owned.empty()) {
      c.owned = parseRoomDigestOwned(o.owned);
      if (!c.owned) {
        std::cerr << "room-digest: --owned expects \"Id:level,...\"\n";
        return 2;
      }
    }
    std::optional<RoomDigestResult> result = runRoomDigestCase(c, error);
    if (!result) {
      std::cerr << "room-digest: " << error << '\n';
      return 1;
    }
    // A single room prints its whole digest text, while the cases below print just a name and a
    // hash.
    std::cout << result->text;
    return 0;
  }
  std::optional<std::vector<RoomDigestCase>> cases = readRoomDigestCases(o.cases, error);
  if (!cases) {
    std::cerr << "room-digest: " << error << '\n';
    return 2;
  }
  // Starts from the failures of the generation cases, so a clean second part cannot turn a failed
  // first part into success.
  int failed = generationFailed;
  for (const RoomDigestCase& c : *cases) {
    std::optional<RoomDigestResult> result = runRoomDigestCase(c, error);
    if (!result) {
      std::cerr << "room-digest: " << c.name << ": " << error << '\n';
      ++failed;
      continue;
    }
    std::filesystem::path file;
    if (o.writeGoldens) file = roomDigestGolden(o.cases, c.name);
    if (!o.outDir.empty()) file = std::filesystem::path(o.outDir) / (c.name + ".digest");
    // Neither output option was given, so the hash goes to stdout, one line for each case.
    if (file.empty()) {
      std::cout << c.name << ' ' << RoomDigest::hashText(result->hash) << '\n';
    } else if (!writeFile(file, result->text)) {
      std::cerr << "room-digest: cannot write " << file.string() << '\n';
      ++failed;
    }
  }
  return failed ? 1 : 0;
}
