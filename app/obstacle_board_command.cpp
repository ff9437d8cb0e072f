/*
 * Declares the command's options and runs the bench with the values parsed into them. The first
 * function ties each option to the options struct, and the second reads that struct after parsing.
 */
#include "app/obstacle_board_command.h"

#include <iostream>

#include "backend/scene_components.h"

// The callbacks and flags keep references to o, so it must outlive the parsing.
CLI::App* addObstacleBoardCommand(CLI::App& app, ObstacleBoardOptions& o) {
  CLI::App* command = app.add_subcommand(
      "obstacle-board", "Run the obstacle board bench in its scene and print its log and boards");
  // The callback runs only when the option is given, so an untouched field leaves the scene's
  // value in force.
  command->add_option_function<int>("--width", [&o](int value) { o.run.width = value; },
                                    "Board columns (the scene's unless given)");
  command->add_option_function<int>("--height", [&o](int value) { o.run.height = value; },
                                    "Board rows (the scene's unless given)");
  command->add_option_function<int>("--seed", [&o](int value) { o.run.seed = value; },
                                    "Seed of the tile shuffle (the scene's unless given)");
  command->add_option_function<int>("--obstacles", [&o](int value) { o.run.obstacleCount = value; },
                                    "Obstacles wanted (the scene's unless given)");
  command->add_flag("--vertical", o.run.verticalSymmetry, "Mirror every obstacle across the middle row");
  command->add_flag("--horizontal", o.run.horizontalSymmetry,
                    "Mirror every obstacle across the middle column");
  // Help shows the field's initial value as the default, and a negative count is rejected during
  // parsing.
  command->add_option("--reseed", o.run.reseeds, "Presses of the R key after the first board, one frame each")
      ->capture_default_str()
      ->check(CLI::NonNegativeNumber);
  return command;
}

int runObstacleBoardCommand(const ObstacleBoardOptions& o) {
  registerSceneComponents();
  const int code = runObstacleBoard(o.run, std::cout, std::cerr);
  // Flushed here so the boards are written out before the exit code is returned.
  std::cout.flush();
  return code;
}
