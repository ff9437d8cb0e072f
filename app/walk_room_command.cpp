/*
 * Registers the walk-room subcommand and plays one room from its options through walkRoom. The run
 * works on a throwaway save folder with the network client marked disconnected, prints each step
 * as it is reported and turns the result into an exit code. Storage must be redirected before
 * NetClient::init and given back before the folder is deleted.
 */
#include "app/walk_room_command.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <system_error>

#include "backend/net/net_client.h"
#include "engine/storage.h"
#include "match/room_walker.h"

CLI::App* addWalkRoomCommand(CLI::App& app, WalkRoomOptions& o) {
  CLI::App* command = app.add_subcommand(
      "walk-room", "Play a single-player room of a scene, a tree and a seed by touches alone, printing each step");
  command->add_option("--scene", o.scene, "The room scene's name")->required();
  command->add_option("--tree", o.tree,
                      "The room tree file: a tree below a folder Tutorial is played as a tutorial match "
                      "([Tutorial/]<theme>/<difficulty>/<name>.tree)")
      ->required();
  command->add_option("--seed", o.seed, "The match's seed")->required();
  // The check applies to a value typed by the user, so the default 0 still gets through and stands
  // for "not given"; typing 0 is refused.
  command->add_option("--difficulty", o.difficulty,
                      "The match's difficulty (default: the tree's folder's name, 1 when that is no number)")
      ->check(CLI::PositiveNumber);
  command->add_option("--frame-limit", o.frameLimit, "Frames before the walk gives up")
      ->capture_default_str()
      ->check(CLI::PositiveNumber);
  return command;
}

int runWalkRoom(const WalkRoomOptions& o) {
  // A save of its own; the room is played alone, with neither backend nor match server.
  std::error_code ignored;
  // One folder per process, so that parallel walks do not share a save.
  const std::filesystem::path save =
      std::filesystem::temp_directory_path() / ("quorvia-walk-room-" + std::to_string(::getpid()));
  std::filesystem::create_directories(save, ignored);
  engine::Storage::setDataDirectory(save);
  NetClient::init();
  NetClient::instance->status = NetStatus::Disconnected;

  WalkRoomCase c;
  c.scene = o.scene;
  // A relative path is resolved here against the current directory, so the walk no longer depends
  // on it.
  c.tree = std::filesystem::absolute(o.tree);
  c.seed = o.seed;
  c.difficulty = o.difficulty;
  c.frameLimit = o.frameLimit;
  const WalkRoomResult result = walkRoom(c, [](const std::string& line) { std::cout << line << '\n'; });
  std::cout.flush();
  engine::Storage::setDataDirectory({});
  std::filesystem::remove_all(save, ignored);
  if (!result.ok) {
    // The steps printed up to the failure stay on stdout; just the reason goes to stderr.
    std::cerr << "walk-room: " << result.error << '\n';
    return 1;
  }
  std::cout << "walk-room: " << result.proof.text() << '\n';
  return 0;
}
