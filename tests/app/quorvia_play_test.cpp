// `quorvia play` as a player runs it: the local servers and two bot clients as processes of
// their own, each player reaching the room of its tutorial match, nothing left running after.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

namespace {

const std::string QUORVIA = std::string(QUORVIA_BINARY_DIR) + "/quorvia";

bool listening(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool open = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return open;
}

// The number right after the first `prefix` whose line holds nothing else after it.
std::optional<int> portAfter(const std::string& text, const std::string& prefix) {
  for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
    const std::size_t start = at + prefix.size();
    const std::size_t end = text.find('\n', start);
    const std::string digits = text.substr(start, end - start);
    if (!digits.empty() && digits.size() <= 5 && digits.find_first_not_of("0123456789") == std::string::npos) {
      return std::stoi(digits);
    }
  }
  return std::nullopt;
}

TEST(QuorviaPlay, BothPlayersReachTheirRoomsAndNoServerIsLeft) {
  FILE* run = popen((QUORVIA + " play --time-limit 60 2>&1").c_str(), "r");
  ASSERT_NE(run, nullptr);
  std::string output;
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, run)) > 0) output.append(buffer, got);
  const int status = pclose(run);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;

  for (const char* player : {"[p1] ", "[p2] "}) {
    // A new account wears the default look, which its own icon shows from the hat down.
    for (const char* step : {"signed in as ", "match token received", "connected to the match server",
                             "match found: theme DetectiveOffice", "room active: DetectiveOffice",
                             "opponent look: ", "own icon: Cap M, Short M, T-shirt M"}) {
      EXPECT_NE(output.find(std::string(player) + step), std::string::npos) << player << step << "\n" << output;
    }
  }
  EXPECT_NE(output.find("both players reached their rooms"), std::string::npos);
  // No secret or token reaches the output.
  EXPECT_EQ(output.find("QUORVIA_MATCH_SECRET"), std::string::npos);
  EXPECT_EQ(output.find("\"token\""), std::string::npos);

  const std::optional<int> matchPort = portAfter(output, "[match] Listening on 127.0.0.1:");
  ASSERT_TRUE(matchPort) << output;
  EXPECT_FALSE(listening(*matchPort));
  // The backend prints its port alone on a line.
  const std::optional<int> backendPort = portAfter(output, "\n[backend] ");
  ASSERT_TRUE(backendPort) << output;
  EXPECT_FALSE(listening(*backendPort));
}

TEST(QuorviaClient, WithoutABackendItGivesUpAtItsTimeLimit) {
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
