/*
 * Registers the test-room subcommand and runs it from the options the parser filled. A run points
 * the engine's storage at a temporary folder, builds the room through buildTestRoom, prints what
 * was placed and may hand the room to walkTestRoom. Both calls write into one result, which
 * decides the exit code. The folder must be set before NetClient::init and is removed before the
 * outcome is reported.
 */
#include "app/test_room_command.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <system_error>

#include "backend/net/net_client.h"
#include "engine/storage.h"
#include "match/test_room_run.h"

CLI::App* addTestRoomCommand(CLI::App& app, TestRoomOptions& o) {
  CLI::App* command = app.add_subcommand(
      "test-room", "Build a debug room around one puzzle or one segment of a theme, print it and maybe walk it");
  command->add_option("--scene", o.scene, "The room scene's name (its theme)")->required();
  CLI::Option* puzzle = command->add_option("--puzzle", o.puzzle, "The puzzle's id: a room around that puzzle");
  CLI::Option* segment =
      command->add_option("--segment", o.segment, "The segment template's name: a room around that segment");
  // The parser refuses both options together, but it lets a call with neither through; runTestRoom
  // catches that one.
  puzzle->excludes(segment);
  command->add_option("--seed", o.seed, "The room's seed, also the engine's random's; -1 asks for a clock seed")
      ->capture_default_str();
  command->add_flag("--walk", o.walk, "Solve the room's puzzles by touches");
  return command;
}

int runTestRoom(const TestRoomOptions& o) {
  // Equal emptiness means neither or both were given: "" and "" compare true == true and return 2,
  // while a puzzle alone compares false == true and goes on.
  if (o.puzzle.empty() == o.segment.empty()) {
    std::cerr << "test-room: give --puzzle or --segment\n";
    return 2;
  }
  // A save of its own; the room is tried alone, with neither backend nor match server.
  std::error_code ignored;
  // The process id in the name keeps runs at the same time out of each other's saves.
  const std::filesystem::path save =
      std::filesystem::temp_directory_path() / ("quorvia-test-room-" + std::to_string(::getpid()));
  std::filesystem::create_directories(save, ignored);
  engine::Storage::setDataDirectory(save);
  NetClient::init();
  NetClient::instance->status = NetStatus::Disconnected;

  TestRoomCase c;
  c.scene = o.scene;
  c.procedure = o.puzzle.empty() ? RoomGenProcedure::SegTesting : RoomGenProcedure::ScriptableTesting;
  c.name = o.puzzle.empty() ? o.segment : o.puzzle;
  c.seed = o.seed;
  TestRoomResult result;
  Room* room = buildTestRoom(c, result);
  if (room) {
    std::cout << "test-room: seed " << result.seed << '\n';
    for (const std::string& line : result.segments) std::cout << line << '\n';
    std::cout << "test-room: room digest " << result.digest << '\n';
  }
  if (room && result.ok && o.walk) {
    walkTestRoom(*room, c.frameLimit, result, [](const std::string& line) { std::cout << line << '\n'; });
  }
  std::cout.flush();
  // Storage lets go of the folder before it is deleted.
  engine::Storage::setDataDirectory({});
  std::filesystem::remove_all(save, ignored);
  if (!result.ok) {
    std::cerr << "test-room: " << result.error << '\n';
    return 1;
  }
  if (o.walk) std::cout << "test-room: " << result.proofText() << '\n';
  return 0;
}
