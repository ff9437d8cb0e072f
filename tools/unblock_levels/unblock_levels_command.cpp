/*
 * Registers the command's options, then generates the table and writes it out, keeping notes and
 * sums on standard error.
 */
#include "tools/unblock_levels/unblock_levels_command.h"

#include <fstream>
#include <iostream>

#include "tools/unblock_levels/unblock_levels_tool.h"

CLI::App* addUnblockLevelsCommand(CLI::App& app, UnblockLevelsOptions& o) {
  CLI::App* command = app.add_subcommand("unblock-levels", "Write the block-sliding level table from a seed");
  // CLI11 keeps references to the fields, so `o` must outlive parsing.
  command->add_option("--seed", o.seed, "seed of the random source")->required();
  command->add_option("--out", o.out, "the table file to write (standard output without)");
  return command;
}

int runUnblockLevels(const UnblockLevelsOptions& o) {
  const auto table = UnblockLevelsTool::generate(o.seed, UnblockLevelsTool::tablePlan(), std::cerr);
  // Nothing is opened yet, so failed generation leaves an existing file intact.
  if (!table) return 1;
  UnblockLevelsTool::printKindSums(std::cerr, *table);
  if (o.out.empty()) {
    UnblockLevelsTool::write(std::cout, o.seed, *table);
    return std::cout.good() ? 0 : 1;
  }
  std::ofstream file(o.out, std::ios::binary | std::ios::trunc);
  UnblockLevelsTool::write(file, o.seed, *table);
  // Closing flushes the buffer first, so the check below catches failed opens, writes and flushes
  // alike.
  file.close();
  if (!file) {
    std::cerr << "unblock-levels: could not write " << o.out << "\n";
    return 1;
  }
  return 0;
}
