// Writes the character model of the cosmetics catalogue into every file that holds one, below a
// data folder (by default the game's), and prints each file written. A catalogue that fails its
// checks is refused with the fault and nothing is written.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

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
  std::map<std::filesystem::path, nlohmann::ordered_json> files;
  for (const std::string& name : modelFiles()) {
    const std::filesystem::path file = data / name;
    std::optional<nlohmann::ordered_json> current;
    if (std::ifstream in(file); in) {
      current = nlohmann::ordered_json::parse(in, nullptr, false);
      if (current->is_discarded()) {
        std::cerr << "quorvia-character-models: " << file.string() << " is not JSON\n";
        return 1;
      }
    }
    try {
      files[file] = writeModelFile(*catalogue, name, current);
    } catch (const std::runtime_error& error) {
      std::cerr << "quorvia-character-models: " << file.string() << ": " << error.what() << "\n";
      return 1;
    }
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
