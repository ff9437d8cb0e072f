// Writes the authored room trees below a rooms folder (by default the game's data/rooms).
#include <filesystem>
#include <iostream>

#include "tools/room_trees/authored_trees.h"

int main(int argc, char** argv) {
  const std::filesystem::path folder = argc > 1 ? argv[1] : QUORVIA_DATA_ROOT "/rooms";
  for (const AuthoredTree& authored : authoredRoomTrees()) {
    const std::filesystem::path file = folder / authored.file;
    std::filesystem::create_directories(file.parent_path());
    Serialized<RoomTree>::writeFile(authored.tree, file);
    std::cout << file.string() << "\n";
  }
  return 0;
}
