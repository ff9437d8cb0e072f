// quorvia: the headless game host.
#include <CLI/CLI.hpp>

#include <iostream>

#include "puzzles/picture/slide_puzzle_sets.h"

int main(int argc, char** argv) {
  CLI::App app{"Quorvia Drimmel: a real-time two-player escape-room race, run headless."};
  app.set_version_flag("--version", std::string("quorvia ") + QUORVIA_VERSION);
  app.require_subcommand(0);

  // Authoring: new token-sliding sets, printed as rows of the built-in table.
  int slideSeed = 0;
  int slideCount = 10;
  int slideSegments = 3;
  CLI::App* slideSets = app.add_subcommand("slide-sets", "Generate token-sliding sets as rows of the set table");
  slideSets->add_option("--seed", slideSeed, "seed of the random source")->capture_default_str();
  slideSets->add_option("--count", slideCount, "generator runs")->check(CLI::NonNegativeNumber)->capture_default_str();
  slideSets->add_option("--segments", slideSegments, "rounds of slides per set")
      ->check(CLI::Range(1, 16))
      ->capture_default_str();
  slideSets->callback([&] { SlidePuzzleSets::printGeneratedSets(std::cout, std::cerr, slideSeed, slideCount, slideSegments); });

  CLI11_PARSE(app, argc, argv);
  if (argc == 1) std::cout << app.help();
  return 0;
}
