// Writes the puzzle templates below a templates folder (by default the game's data/templates).
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tools/puzzle_templates/puzzle_templates.h"

int main(int argc, char** argv) {
  const std::filesystem::path folder = argc > 1 ? argv[1] : QUORVIA_DATA_ROOT "/templates";
  for (const PuzzleTemplate& entry : puzzleTemplates()) {
    const std::filesystem::path file = folder / (entry.name + ".json");
    // Entry names contain a subfolder, as in "Puzzles/Dots", and opening an output stream doesn't
    // create directories.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file);
    out << templateFile(entry).dump(1) << "\n";
    // A file that couldn't be opened also ends up here; files written before it stay on disk.
    if (!out) {
      std::cerr << file.string() << ": cannot be written\n";
      return 1;
    }
    std::cout << file.string() << "\n";
  }
  return 0;
}
