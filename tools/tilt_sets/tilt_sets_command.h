#pragma once
// The tilt-sets command: new tilt boards from a seed, printed as rows of the built-in table. The
// generator's boards are printed only when the curator finds no short solution; the test bench
// prints the board it accepts.
#include <ostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

struct TiltSetsOptions {
  int seed{};
  int count = 10;
  std::string tool = "generate";
};

CLI::App* addTiltSetsCommand(CLI::App& app, TiltSetsOptions& options);
// `count` runs of the tool on one seeded source; a row per board made, a note on `notes` per run
// that makes none.
void printTiltSets(std::ostream& rows, std::ostream& notes, const TiltSetsOptions& options);
// A board as a row of the table: {{obstacles}, {starts, goals}},
std::string formatTiltSet(const std::vector<std::vector<int>>& set);
int runTiltSets(const TiltSetsOptions& options);
