#pragma once
// The room trees the match server hands out: files "<theme>/<difficulty>/<name>.tree" below one
// folder, each holding one encoded RoomTree, and the tutorial's rooms laid out the same way below
// its folder "Tutorial". The theme folder's name is a room theme name; a tree only makes sense
// with its own theme's room collection.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "room/room_tree.h"

struct RoomEntry {
  int themeIndex = 0;
  int difficulty = 0;
  RoomTree tree;
  std::filesystem::path file;
};

class RoomLibrary {
 public:
  static constexpr const char* TUTORIAL_FOLDER = "Tutorial";

  // Reads every tree file below the folder in path order, so that a seeded draw picks the same
  // tree on every run. Fails with `error` set when the folder holds no tree or no tutorial tree,
  // or a file or folder that does not fit the layout.
  static std::optional<RoomLibrary> load(const std::filesystem::path& folder, std::string& error);

  const std::vector<RoomEntry>& entries() const { return entries_; }
  const std::vector<RoomEntry>& tutorials() const { return tutorials_; }

 private:
  std::vector<RoomEntry> entries_;
  std::vector<RoomEntry> tutorials_;
};
