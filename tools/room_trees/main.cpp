// Writes the authored room trees into their folders below a data folder (by default the game's).
#include <filesystem>
#include <iostream>

#include "tools/room_trees/authored_trees.h"

int main(int argc, char** argv) {
  const std::filesystem::path data = argc > 1 ? argv[1] : QUORVIA_DATA_ROOT;
  for (const AuthoredTree& authored : authoredRoomTrees()) {
    const std::filesystem::path file = data / authored.folder / authored.file;
    std::filesystem::create_directories(file.parent_path());
    Serialized<RoomTree>::writeFile(authored.tree, file);
    std::cout << file.string() << "\n";
  }
  return 0;
}
