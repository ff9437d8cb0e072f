// The quorvia-match-server program: the port it picks is printed, it serves until told to stop,
// and it will not start without the token secret.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "tests/servers/match_test_support.h"

using namespace match_testing;

namespace {

struct Program {
  pid_t pid = -1;
  int output = -1;  // the program's standard output
};

Program launch(bool withSecret) {
  int out[2];
  EXPECT_EQ(::pipe(out), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    if (withSecret)
      ::setenv("QUORVIA_MATCH_SECRET", SECRET.c_str(), 1);
    else
      ::unsetenv("QUORVIA_MATCH_SECRET");
    std::string program = std::string(QUORVIA_BINARY_DIR) + "/quorvia-match-server";
    ::execl(program.c_str(), program.c_str(), "--port", "0", "--seed", "5", nullptr);
    ::_exit(127);
  }
  ::close(out[1]);
  return Program{pid, out[0]};
}

int exitCode(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(MatchServerProgram, PrintsThePortItPickedServesAndStopsOnRequest) {
  Program program = launch(true);
  std::string line;
  char c;
  while (::read(program.output, &c, 1) == 1 && c != '\n') line += c;
  ::close(program.output);
  const std::string prefix = "Listening on 127.0.0.1:";
  ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
  int port = std::stoi(line.substr(prefix.size()));
  EXPECT_GT(port, 0);
  {
    ProtocolPlayer player(port);
    player.request("codereq", "ann");
    player.expect(NetMessage::FRIENDLY_CODE);
  }
  ::kill(program.pid, SIGTERM);
  EXPECT_EQ(exitCode(program.pid), 0);
}

TEST(MatchServerProgram, RefusesToStartWithoutTheTokenSecret) {
  Program program = launch(false);
  ::close(program.output);
  EXPECT_EQ(exitCode(program.pid), 2);
}

}  // namespace
