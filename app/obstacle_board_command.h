#pragma once
// The obstacle-board command: runs the obstacle board bench in its scene with settings from the
// command line and prints its log and every board it draws (see puzzles/place/obstacle_board_run.h).
#include <CLI/CLI.hpp>

#include "puzzles/place/obstacle_board_run.h"

struct ObstacleBoardOptions {
  ObstacleBoardRun run;
};

CLI::App* addObstacleBoardCommand(CLI::App& app, ObstacleBoardOptions& options);
int runObstacleBoardCommand(const ObstacleBoardOptions& options);
