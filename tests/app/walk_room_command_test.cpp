// The walk-room and room-digest commands as a user runs them: the difficulty a tree's folder gives,
// the walk's last line, and the tutorial's walk that stops at its powerup throw.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <tuple>

namespace {

const std::string kQuorviaCommand = std::string(QUORVIA_BINARY_DIR) + "/quorvia";
const std::string kRoomTrees = std::string(QUORVIA_DATA_ROOT) + "/rooms/";

struct CommandRun {
  int status = -1;
  std::string output;  // stdout and stderr together
};

CommandRun runCommand(const std::string& arguments) {
  CommandRun result;
  FILE* process = popen((kQuorviaCommand + " " + arguments + " 2>&1").c_str(), "r");
  if (!process) return result;
  char buffer[4096];
  std::size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, process)) > 0) result.output.append(buffer, got);
  const int status = pclose(process);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string lastLineOf(const std::string& text) {
  const std::size_t end = text.find_last_not_of('\n');
  if (end == std::string::npos) return {};
  const std::size_t start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

bool outputHolds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

// A tree under .../5/ builds at room size 1 through both commands, one under .../2/ at room size
// 0, unless --difficulty says otherwise.
TEST(WalkRoomCommand, BothCommandsTakeTheDifficultyFromTheTreesFolder) {
  const auto tree = [](const char* folder) {
    return " --scene DetectiveOffice --tree " + kRoomTrees + "DetectiveOffice/" + folder + "/office.tree --seed 3";
  };
  const CommandRun walk = runCommand("walk-room" + tree("5"));
  EXPECT_EQ(walk.status, 0) << walk.output;
  EXPECT_TRUE(outputHolds(walk.output, "Room size: 1")) << walk.output;
  const CommandRun small = runCommand("walk-room" + tree("2") + " --frame-limit 5");
  EXPECT_TRUE(outputHolds(small.output, "Room size: 0")) << small.output;
  const CommandRun given = runCommand("walk-room" + tree("2") + " --difficulty 5 --frame-limit 5");
  EXPECT_TRUE(outputHolds(given.output, "Room size: 1")) << given.output;

  for (const auto& [folder, difficulty, size] : {std::tuple{"5", "", "1"}, {"2", "", "0"}, {"2", " --difficulty 5", "1"}}) {
    const CommandRun digest = runCommand("room-digest" + tree(folder) + difficulty);
    EXPECT_EQ(digest.status, 0) << digest.output;
    EXPECT_TRUE(outputHolds(digest.output, std::string("\nroomDataIndex ") + size + "\n")) << folder << difficulty;
  }
}

// A walk says once, as information, that it runs without a backend, and last what it proved.
TEST(WalkRoomCommand, AProvenWalkEndsWithWhatItProved) {
  const CommandRun walk = runCommand("walk-room --scene DetectiveOffice --tree " + kRoomTrees + "DetectiveOffice/2/study.tree --seed 4242");
  EXPECT_EQ(walk.status, 0) << walk.output;
  const std::string last = lastLineOf(walk.output);
  EXPECT_EQ(last.rfind("walk-room: out through the door at frame ", 0), 0u) << last;
  EXPECT_TRUE(outputHolds(last, ": 44 of 46 points earned before the exit, 3 of 3 puzzles finished")) << last;
  std::size_t backendLines = 0;
  for (std::size_t at = walk.output.find("backend"); at != std::string::npos; at = walk.output.find("backend", at + 1)) {
    ++backendLines;
  }
  EXPECT_EQ(backendLines, 1u) << walk.output;
  EXPECT_TRUE(outputHolds(walk.output, "[info] walk-room: the walk runs without a backend")) << walk.output;
}

// Until the duel exists, the tutorial's walk stops at its powerup throw, says so and fails.
TEST(WalkRoomCommand, TheTutorialsWalkStopsAtItsPowerupThrowAndFails) {
  const CommandRun walk =
      runCommand("walk-room --scene DetectiveOffice --tree " + kRoomTrees + "Tutorial/DetectiveOffice/1/tutorial.tree --seed 1");
  EXPECT_EQ(walk.status, 1) << walk.output;
  EXPECT_TRUE(outputHolds(lastLineOf(walk.output), "the tutorial waits at its powerup throw")) << walk.output;
}
