/*
 * Generates laser puzzle levels from the command line and prints them as text rows. The command
 * fills an options struct, and the run loop then builds a fresh puzzle tree per run, generates on
 * it, formats the row and destroys the tree. One random source, seeded before the loop, serves all
 * the runs, so a run's draws follow on from those before it.
 */
#include "tools/laser_levels/laser_levels.h"

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/object/instantiate.h"
#include "engine/object/object.h"
#include "engine/scene/templates.h"
#include "puzzles/place/reflection.h"
#include "puzzles/place/reflection_generator.h"
#include "room/srand.h"

// CLI11 keeps references to the option fields, so `o` must outlive parsing. The defaults shown in
// the help are the values `o` holds at this call.
CLI::App* addLaserLevelsCommand(CLI::App& app, LaserLevelsOptions& o) {
  CLI::App* command =
      app.add_subcommand("laser-levels", "Generate laser puzzle levels as rows of the built-in level table");
  command->add_option("--seed", o.seed, "seed of the random source")->capture_default_str();
  command->add_option("--count", o.count, "generator runs")->check(CLI::NonNegativeNumber)->capture_default_str();
  return command;
}

namespace {

// "start->end, ... | positive cells | negative cells | tries n", pairs by colour.
std::string levelRow(const Reflection& puzzle) {
  // A colour at spots 2 and 9, another at 4 and 13, and positive mirrors on cells 5 and 10 after
  // three tries give "2->9, 4->13 | 5, 10 | none | tries 3".
  std::string pairs;
  for (int colour = 0; colour < static_cast<int>(reflection::GemColor::Count); ++colour) {
    int start = -1;
    int end = -1;
    for (int s = 0; s < ReflectionBoard::SPOTS; ++s) {
      const Reflection::GemData& gem = puzzle.gemSpotsLocations[static_cast<std::size_t>(s)];
      if (!gem.gemGO || static_cast<int>(gem.color) != colour) continue;
      (gem.type == reflection::GemType::Beginning ? start : end) = s;
    }
    // A colour without a beginning gem is left out; one without an end prints "?" for it.
    if (start < 0) continue;
    pairs += (pairs.empty() ? "" : ", ") + std::to_string(start) + "->" + (end < 0 ? "?" : std::to_string(end));
  }
  std::string positive;
  std::string negative;
  for (engine::GameObject* mirror : puzzle.placedMirrors) {
    int cell = 0;
    while (cell < ReflectionBoard::CELLS && puzzle.gridSpotsLocations[static_cast<std::size_t>(cell)] != mirror) ++cell;
    std::string& list = puzzle.mirrorYaw(*mirror) == reflection::YAW_POSITIVE ? positive : negative;
    list += (list.empty() ? "" : ", ") + std::to_string(cell);
  }
  return pairs + " | " + (positive.empty() ? "none" : positive) + " | " + (negative.empty() ? "none" : negative) +
         " | tries " + std::to_string(puzzle.lastGeneratorStats.tries);
}

}  // namespace

int printLaserLevels(const LaserLevelsOptions& o, std::ostream& out, std::ostream& err) {
  const engine::GameObject* source = engine::Templates::load("Puzzles/Reflection");
  if (!source) {
    err << "laser-levels: no template Puzzles/Reflection\n";
    return 1;
  }
  CorvelUtils::Srand srand;
  CorvelUtils::Srand::init(srand, o.seed);
  ScriptableInitInfo info;
  info.randomRange = [&srand](int min, int max) { return CorvelUtils::Srand::next(srand, min, max); };
  int failed = 0;
  for (int run = 0; run < o.count; ++run) {
    engine::GameObject* tree = engine::instantiate(source);
    Reflection* puzzle = tree->getComponentInChildren<Reflection>(true);
    // The solver's progress is the log's: only the rows and the failures are printed.
    engine::setLogSink([](engine::LogLevel, const std::string&) {});
    const bool made = puzzle && puzzle->prepareBoard() && puzzle->generate(info);
    engine::setLogSink({});
    if (made) {
      // The row reads gems and mirrors through the puzzle, so it must be built before the tree is
      // destroyed.
      out << levelRow(*puzzle) << "\n";
    } else {
      err << "laser-levels: run " << run + 1 << " found no level after " << ReflectionGenerator::MAX_TRIES << " tries\n";
      ++failed;
    }
    engine::destroyImmediate(tree);
  }
  out.flush();
  // A failed run doesn't stop the later ones; a count of 0 prints nothing and returns 0.
  return failed == 0 ? 0 : 1;
}
