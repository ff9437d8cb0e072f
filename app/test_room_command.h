#pragma once
// The test-room command: a debug room around one puzzle or one segment template of a theme,
// built as the debug reload builds it, its placed segments and digest printed and, with --walk,
// its puzzles solved by touches (see match/test_room_run.h).
#include <string>

#include <CLI/CLI.hpp>

struct TestRoomOptions {
  std::string scene;
  std::string puzzle;
  std::string segment;
  int seed = 1;
  bool walk = false;
};

CLI::App* addTestRoomCommand(CLI::App& app, TestRoomOptions& options);
// 0 when something was placed and, with --walk, every initialised puzzle was finished; 1 with the
// reason on stderr otherwise.
int runTestRoom(const TestRoomOptions& options);
