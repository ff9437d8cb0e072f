/*
 * Turns one seeded random source into tilt boards, one row of text for each run that gives a
 * board. Parsing the command line fills the options, runTiltSets passes them on with standard
 * output for rows and standard error for notes, and printTiltSets runs the chosen tool. Rows can
 * thus be redirected without the notes.
 */
#include "tools/tilt_sets/tilt_sets_command.h"

#include <iostream>

#include "puzzles/grid/multi_move_tools.h"

CLI::App* addTiltSetsCommand(CLI::App& app, TiltSetsOptions& o) {
  CLI::App* command = app.add_subcommand("tilt-sets", "Generate tilt boards as rows of the board table");
  // CLI11 binds each option to its field by reference and writes it during parsing, so `o` must
  // outlive the parse.
  command->add_option("--seed", o.seed, "seed of the random source")->required();
  command->add_option("--count", o.count, "tool runs")->check(CLI::NonNegativeNumber)->capture_default_str();
  command->add_option("--tool", o.tool, "generate (generator and curator) or test (the test bench)")
      ->check(CLI::IsMember({"generate", "test"}))
      ->capture_default_str();
  return command;
}

// {{1, 2}, {3}} becomes "{{1, 2}, {3}},"; an empty set becomes "{},".
std::string formatTiltSet(const std::vector<std::vector<int>>& set) {
  std::string row = "{";
  for (std::size_t l = 0; l < set.size(); ++l) {
    row += l == 0 ? "{" : ", {";
    for (std::size_t i = 0; i < set[l].size(); ++i) row += (i == 0 ? "" : ", ") + std::to_string(set[l][i]);
    row += "}";
  }
  return row + "},";
}

void printTiltSets(std::ostream& rows, std::ostream& notes, const TiltSetsOptions& o) {
  CorvelUtils::Srand srand;
  CorvelUtils::Srand::init(srand, o.seed);
  // Captured by reference so that every run continues the same sequence; a board depends on the
  // seed and on the draws before it.
  const RandomRange randomRange = [&srand](int min, int max) { return CorvelUtils::Srand::next(srand, min, max); };
  for (int run = 0; run < o.count; ++run) {
    if (o.tool == "test") {
      if (const auto set = MultiMoveTools::test(randomRange)) {
        rows << formatTiltSet(*set) << '\n';
      } else {
        notes << "run " << run << ": no board after " << MultiMoveTools::TEST_ATTEMPTS << " attempts\n";
      }
      continue;
    }
    const Solution solution = MultiMoveTools::generate(randomRange);
    if (MultiMoveTools::curator(solution)) {
      rows << formatTiltSet(solution.data()) << '\n';
    } else {
      notes << "run " << run << ": the curator found a short solution\n";
    }
  }
}

int runTiltSets(const TiltSetsOptions& o) {
  printTiltSets(std::cout, std::cerr, o);
  // A run without a board leaves the exit code at 0; a failed row stream gives 1.
  return std::cout.good() ? 0 : 1;
}
