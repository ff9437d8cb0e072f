// Writes the authored room trees into their folders below a data folder (by default the game's).
#include <filesystem>
#include <iostream>

#include "tools/room_trees/authored_trees.h"

int main(int argc, char** argv) {
  // One optional folder; an option (say --help) is no folder to write into.
  if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
    std::cerr << "usage: quorvia-room-trees [DATA_FOLDER]\n";
    return 2;
  }
  const std::filesystem::path data = argc > 1 ? argv[1] : QUORVIA_DATA_ROOT;
  for (const AuthoredTree& authored : authoredRoomTrees()) {
    const std::filesystem::path file = data / authored.folder / authored.file;
    std::filesystem::create_directories(file.parent_path());
    Serialized<RoomTree>::writeFile(authored.tree, file);
    std::cout << file.string() << "\n";
  }
  return 0;
}
