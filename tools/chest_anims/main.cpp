// Writes the chest reveal's animation file from its authored keyframes, below a data folder (by
// default the game's), and prints the file written. Faulty keyframes are refused with the fault
// and nothing is written.
#include <fstream>
#include <iostream>

#include "tools/chest_anims/chest_anims.h"

int main(int argc, char** argv) {
  if (argc > 2) {
    std::cerr << "usage: quorvia-chest-anims [DATA_FOLDER]\n";
    return 2;
  }
  const std::filesystem::path data = argc > 1 ? argv[1] : QUORVIA_DATA_ROOT;
  std::vector<std::uint8_t> bytes;
  try {
    bytes = chest_anims::buildBytes(data / chest_anims::SOURCE_FILE);
  } catch (const std::exception& error) {
    std::cerr << "quorvia-chest-anims: " << error.what() << "\n";
    return 1;
  }
  const std::filesystem::path out = data / chest_anims::OUTPUT_FILE;
  std::filesystem::create_directories(out.parent_path());
  std::ofstream file(out, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file) {
    std::cerr << "quorvia-chest-anims: " << out.string() << " cannot be written\n";
    return 1;
  }
  std::cout << out.string() << "\n";
  return 0;
}
