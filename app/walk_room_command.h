#pragma once
// The walk-room command: plays a single-player room of a scene, a tree and a seed by touches
// alone, prints one line per step and, last, what the walk proved (see match/room_walker.h).
#include <string>

#include <CLI/CLI.hpp>

struct WalkRoomOptions {
  std::string scene;
  std::string tree;
  int seed{};
  int difficulty{};  // 0: the tree's folder's
  int frameLimit = 20000;
};

CLI::App* addWalkRoomCommand(CLI::App& app, WalkRoomOptions& options);
// 0 when the player left through the door with every point earned and every puzzle finished; 1
// with the reason on stderr otherwise.
int runWalkRoom(const WalkRoomOptions& options);
