#pragma once
// The laser puzzle's level generator as an authoring tool: from one seeded source, runs
// Reflection::generate on freshly built boards (the puzzle's template, its holders made, nothing
// placed) and prints each accepted level as a row of the built-in table's form with the attempts
// it took.
#include <ostream>

#include <CLI/CLI.hpp>

struct LaserLevelsOptions {
  int seed = 0;
  int count = 1;
};

CLI::App* addLaserLevelsCommand(CLI::App& app, LaserLevelsOptions& options);
// Rows on `out`; a note on `err` for each run that found no level. 0 when every run found one.
int printLaserLevels(const LaserLevelsOptions& options, std::ostream& out, std::ostream& err);
