// `quorvia client` as a process without servers to play against. (`quorvia play`'s whole run is
// in play_match_test.cpp.)
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Points the client at a loopback port where no backend is expected, and checks that its own
// three-second limit ends it with a nonzero exit code and a message naming that limit.
const std::string QUORVIA = std::string(QUORVIA_BINARY_DIR) + "/quorvia";

TEST(QuorviaClient, WithoutABackendItGivesUpAtItsTimeLimit) {
  // mkdtemp replaces the X characters in place, so this must be a writable array rather than a
  // pointer to a literal.
  char folder[] = "/tmp/quorvia-client-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string command =
      QUORVIA + " client --bot --backend ws://127.0.0.1:9 --data-dir " + folder + " --time-limit 3 2>&1";
  FILE* run = popen(command.c_str(), "r");
  ASSERT_NE(run, nullptr);
  std::string output;
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, run)) > 0) output.append(buffer, got);
  const int status = pclose(run);
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
  EXPECT_NE(output.find("time limit"), std::string::npos) << output;
}

}  // namespace
