// Writes the character model of the cosmetics catalogue into every file that holds one, below a
// data folder (by default the game's), and prints each file written. A catalogue that fails its
// checks is refused with the fault and nothing is written.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>

#include "cosmetics/catalogue.h"
#include "tools/character_models/character_models.h"

int main(int argc, char** argv) {
  const std::filesystem::path data = argc > 1 ? argv[1] : QUORVIA_DATA_ROOT;
  const std::filesystem::path catalogueFile = argc > 2 ? std::filesystem::path(argv[2]) : data / "cosmetics/catalogue.json";
  std::optional<CosmeticsCatalogue> catalogue;
  try {
    catalogue = CosmeticsCatalogue::load(catalogueFile);
  } catch (const CatalogueError& error) {
    std::cerr << "quorvia-character-models: " << error.what() << "\n";
    return 1;
  }
  // Characters that share a file are written one after the other into it.
  std::map<std::filesystem::path, nlohmann::ordered_json> files;
  for (const ModelHolder& holder : modelHolders()) {
    const std::filesystem::path file = data / holder.file;
    std::optional<nlohmann::ordered_json> current;
    if (auto written = files.find(file); written != files.end()) {
      current = written->second;
    } else if (std::ifstream in(file); in) {
      current = nlohmann::ordered_json::parse(in, nullptr, false);
      if (current->is_discarded()) {
        std::cerr << "quorvia-character-models: " << file.string() << " is not JSON\n";
        return 1;
      }
    }
    files[file] = writeModelInto(*catalogue, holder, current);
  }
  for (const auto& [file, content] : files) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file);
    out << content.dump(1) << "\n";
    if (!out) {
      std::cerr << file.string() << ": cannot be written\n";
      return 1;
    }
    std::cout << file.string() << "\n";
  }
  return 0;
}
