#pragma once
// The walk-room command: plays a single-player room of a scene, a tree and a seed by touches
// alone and prints one line per step (see match/room_walker.h).
#include <string>

#include <CLI/CLI.hpp>

struct WalkRoomOptions {
  std::string scene;
  std::string tree;
  int seed{};
  int frameLimit = 20000;
};

CLI::App* addWalkRoomCommand(CLI::App& app, WalkRoomOptions& options);
// 0 when the exit flight ended with all points; 1 with the reason on stderr otherwise.
int runWalkRoom(const WalkRoomOptions& options);
