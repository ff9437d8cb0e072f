#pragma once
// The unblock-levels command: writes the block-sliding level table from a seed (see
// unblock_levels_tool.h), to a file or to standard output, with its progress and statistics on
// standard error.
#include <string>

#include <CLI/CLI.hpp>

struct UnblockLevelsOptions {
  int seed{};
  std::string out;
};

CLI::App* addUnblockLevelsCommand(CLI::App& app, UnblockLevelsOptions& options);
// 0 once the table is written; 1 with the reason on stderr otherwise.
int runUnblockLevels(const UnblockLevelsOptions& options);
