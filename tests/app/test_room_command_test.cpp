// The test-room command as a user runs it: a puzzle room walked to its end, a segment room that
// a seed repeats, and an id no template holds.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

// runTestRoomCommand runs the command through a shell, gathers its output until the pipe closes
// and reduces the wait status to a plain exit code; the tests then look for exact lines in that
// text with holds. No server is involved, and each check rests on finished runs. A status of -1
// means that the command could not be launched or that no normal exit was reported.
struct TestRoomRun {
  int status = -1;
  std::string output;
};

// The command's standard output (and its log, with `withLog`) and exit status.
TestRoomRun runTestRoomCommand(const std::string& arguments, bool withLog = false) {
  TestRoomRun run;
  // Standard error is dropped by default, so log lines cannot disturb checks on the output;
  // withLog merges it in for tests that look for messages.
  const std::string command = std::string(QUORVIA_BINARY_DIR) + "/quorvia test-room " + arguments +
                              (withLog ? " 2>&1" : " 2>/dev/null");
  FILE* process = popen(command.c_str(), "r");
  if (!process) return run;
  char buffer[4096];
  std::size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, process)) > 0) run.output.append(buffer, got);
  const int status = pclose(process);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(TestRoomCommand, APuzzleRoomIsWalkedToItsEnd) {
  const TestRoomRun run = runTestRoomCommand("--scene DetectiveOffice --puzzle TileRot --seed 2 --walk");
  EXPECT_EQ(run.status, 0) << run.output;
  // The closing newline pins the end of the line, so a longer slot name starting with slotSmall
  // would not match.
  EXPECT_TRUE(holds(run.output, "TileRot Left#roomslot/Gem2#slotSmall\n")) << run.output;
  EXPECT_TRUE(holds(run.output, "test-room: room digest ")) << run.output;
  EXPECT_TRUE(holds(run.output, "test-room: 1 of 1 puzzles finished\n")) << run.output;
}

TEST(TestRoomCommand, ASegmentRoomRepeatsWithItsSeed) {
  const TestRoomRun first = runTestRoomCommand("--scene DetectiveOffice --segment Desk --seed 3");
  const TestRoomRun again = runTestRoomCommand("--scene DetectiveOffice --segment Desk --seed 3");
  EXPECT_EQ(first.status, 0) << first.output;
  // The newline inside the text requires the placement to follow directly after the seed line.
  EXPECT_TRUE(holds(first.output, "test-room: seed 3\nDesk Left#roomslot\n")) << first.output;
  // Compares the whole standard output, so anything printed there that varies between runs, such
  // as a time or a path, would fail this.
  EXPECT_EQ(again.output, first.output);
}

TEST(TestRoomCommand, AnUnknownPuzzleOrTwoKindsOfRoomFail) {
  const TestRoomRun unknown = runTestRoomCommand("--scene DetectiveOffice --puzzle Nope", true);
  EXPECT_EQ(unknown.status, 1) << unknown.output;
  EXPECT_TRUE(holds(unknown.output, "Test room: no template holds the puzzle Nope")) << unknown.output;
  EXPECT_TRUE(holds(unknown.output, "test-room: nothing was placed")) << unknown.output;
  // Naming both a puzzle and a segment must be refused; any nonzero status will do, and the
  // message is not checked.
  const TestRoomRun both = runTestRoomCommand("--scene DetectiveOffice --puzzle TileRot --segment Desk");
  EXPECT_NE(both.status, 0);
}
