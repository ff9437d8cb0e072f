// The quorvia-backend executable as a player's machine runs it.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/local_backend.h"

namespace {

using namespace testing_support;

const std::string EXECUTABLE = std::string(QUORVIA_BINARY_DIR) + "/quorvia-backend";

struct Process {
  pid_t pid = -1;
  FILE* output = nullptr;

  // Starts the executable with the arguments and the match secret in its environment.
  explicit Process(std::vector<std::string> arguments) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    pid = fork();
    if (pid == 0) {
      dup2(pipeEnds[1], STDOUT_FILENO);
      close(pipeEnds[0]);
      close(pipeEnds[1]);
      setenv("QUORVIA_MATCH_SECRET", TEST_MATCH_SECRET.c_str(), 1);
      std::vector<char*> argv{const_cast<char*>(EXECUTABLE.c_str())};
      for (auto& argument : arguments) argv.push_back(argument.data());
      argv.push_back(nullptr);
      execv(EXECUTABLE.c_str(), argv.data());
      _exit(127);
    }
    close(pipeEnds[1]);
    output = fdopen(pipeEnds[0], "r");
  }
  ~Process() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (output) fclose(output);
  }
  std::string readLine() {
    char line[256] = {};
    if (!output || !fgets(line, sizeof line, output)) return {};
    return line;
  }
  int waitForExit() {
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST(BackendExecutable, PrintsThePickedPortServesAndStopsOnSigterm) {
  Process backend({"--port", "0", "--match-port", "7000"});
  int port = std::atoi(backend.readLine().c_str());
  ASSERT_GT(port, 0);

  backend::Client client(clientSettings("ws://127.0.0.1:" + std::to_string(port)));
  ASSERT_FALSE(signInWithDevice(client).hasErrors());
  backend::Answer token =
      sendEvent(client, "GET_TOKEN", backend::ScriptData().set("MATCH_TYPE", "regular"));
  ASSERT_FALSE(token.hasErrors()) << token.errorsJson();
  EXPECT_EQ(token.scriptData.getString("port"), "7000");

  kill(backend.pid, SIGTERM);
  EXPECT_EQ(backend.waitForExit(), 0);
}

TEST(BackendExecutable, RefusesToListenBeyondLoopback) {
  Process backend({"--address", "0.0.0.0", "--port", "0"});
  EXPECT_EQ(backend.readLine(), "");
  EXPECT_EQ(backend.waitForExit(), 1);
}

}  // namespace
