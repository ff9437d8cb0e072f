#pragma once
// The packing-bench command: runs the polyomino packing bench in its scene and writes what it
// logs, every cover of the nine pieces on the 6 x 6 board, to a file or to stdout.
#include <string>

#include <CLI/CLI.hpp>

struct PackingBenchOptions {
  std::string logFile;  // empty: stdout
};

CLI::App* addPackingBenchCommand(CLI::App& app, PackingBenchOptions& options);
// 0 once the whole log is written; 1 with the reason on stderr when the scene does not load or
// the log cannot be written.
int runPackingBench(const PackingBenchOptions& options);
