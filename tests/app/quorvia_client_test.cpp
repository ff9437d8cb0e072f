// `quorvia client --bot` as a process against servers of the test's own: what it reports and the
// code it exits with.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "backend/services/services.h"
#include "tests/servers/match_test_support.h"
#include "tests/support/local_backend.h"
#include "tests/support/temp_dir.h"

namespace {

// Each test starts its own local backend, passes it to runBot, and judges the finished client by
// its exit code and by phrases in its output. runBot blocks until the client ends, so servers held
// as locals of the test stay up for the whole run. The exit code starts at -1, which matches no
// expected code when the client could not be launched.
struct ClientRun {
  int exitCode = -1;
  std::string output;
};

// Runs the bot against the backend with the extra arguments, in a fresh data directory.
ClientRun runBot(const testing_support::LocalBackend& backend, const std::string& arguments) {
  testing_support::TempDir device("quorvia-client-device");
  // The arguments join a shell command unquoted, so the shell splits them into words and an empty
  // string adds nothing.
  const std::string command = std::string(QUORVIA_BINARY_DIR) + "/quorvia client --bot --backend " + backend.url() +
                              " --data-dir " + device.path().string() + " --time-limit 30 " + arguments + " 2>&1";
  ClientRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
  // The loop above reads to end of file first; a client blocked on a full pipe would otherwise
  // never exit, and pclose waits for that exit.
  const int status = pclose(pipe);
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}

}  // namespace

TEST(QuorviaClientBot, AnOutOfDateClientSaysSoAndExitsWithItsOwnCode) {
  backend_server::BackendSettings settings = testing_support::localBackendSettings();
  settings.minimumVersion = 2;
  testing_support::LocalBackend backend(settings);
  const ClientRun run = runBot(backend, "");
  EXPECT_EQ(run.exitCode, 3) << run.output;
  EXPECT_NE(run.output.find("the backend reports this client out of date"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("the start-up scene reloaded"), std::string::npos) << run.output;
}

TEST(QuorviaClientBot, AFriendCodeInviteLinkReachesTheGamesInvite) {
  std::unique_ptr<MatchServer> match = match_testing::startServer(match_testing::testSettings());
  backend_server::BackendSettings settings = testing_support::localBackendSettings();
  settings.matchSecret = match_testing::SECRET;
  // The match server has to be running by now, because its port goes into the settings the backend
  // is built from.
  settings.matchPort = static_cast<uint16_t>(match->port());
  testing_support::LocalBackend backend(settings);
  // The link is a services path with the code ab12z appended; the client must report the code
  // alone, with the path stripped.
  const ClientRun run = runBot(backend, "--invite-link " + Services::PATHS[1] + "ab12z");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("invite from the launch link: ab12z"), std::string::npos) << run.output;
}
