// `quorvia play` as a player runs it: the local servers and two bot clients as processes of their
// own, each bot through its tutorial, the menu and a whole match against the other, one winner
// named by both; and the run's faults: a client killed mid-match, the backend stopped once the
// match is over.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <thread>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/signed_text.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string kQuorviaProgram = std::string(QUORVIA_BINARY_DIR) + "/quorvia";
// Each client's limit: a whole game takes well under it, the largest office included. A run that
// waits for nothing but the limit (the fault table's stopped backend) takes the shorter one, which
// its checks hold under whether or not the match ended first.
constexpr int kTimeLimit = 200;
constexpr int kFaultTimeLimit = 100;
constexpr int kBonusTime = 5;

struct PlayRun {
  std::string output;
  std::vector<std::string> lines;
  int exitCode = -1;
  std::map<std::string, pid_t> pids;  // as the run printed them: "started NAME (pid N)"
};

// Runs `quorvia play` with the arguments (after the environment's "KEY=VALUE " entries, if any);
// `onLine` sees each line as it comes.
PlayRun play(const std::string& arguments, const std::function<void(const std::string&, PlayRun&)>& onLine = {},
             const std::string& environment = "") {
  PlayRun run;
  FILE* pipe = popen((environment + kQuorviaProgram + " play " + arguments + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char* buffer = nullptr;
  size_t size = 0;
  for (ssize_t got; (got = getline(&buffer, &size, pipe)) > 0;) {
    std::string line(buffer, static_cast<size_t>(got));
    run.output += line;
    if (!line.empty() && line.back() == '\n') line.pop_back();
    run.lines.push_back(line);
    char name[32];
    int pid = 0;
    if (std::sscanf(line.c_str(), "started %31s (pid %d)", name, &pid) == 2) run.pids[name] = pid;
    if (onLine) onLine(line, run);
  }
  free(buffer);
  const int status = pclose(pipe);
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}

std::string shortSettings(int timeLimit = kTimeLimit) {
  return "--time-limit " + std::to_string(timeLimit) + " --bonus-time " + std::to_string(kBonusTime);
}

// The player's lines without its prefix.
std::vector<std::string> linesOf(const PlayRun& run, const std::string& player) {
  const std::string prefix = "[" + player + "] ";
  std::vector<std::string> out;
  for (const std::string& line : run.lines) {
    if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
  }
  return out;
}

// The first line from `from` on that starts with `prefix`; lines.size() for none.
std::size_t find(const std::vector<std::string>& lines, const std::string& prefix, std::size_t from = 0) {
  for (std::size_t i = from; i < lines.size(); ++i) {
    if (lines[i].rfind(prefix, 0) == 0) return i;
  }
  return lines.size();
}

int count(const std::vector<std::string>& lines, const std::string& prefix) {
  int n = 0;
  for (const std::string& line : lines) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
  return n;
}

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

// The port a server announced: the match server "Listening on HOST:PORT", the backend alone on a line.
std::optional<int> portOf(const PlayRun& run, const std::string& server) {
  for (const std::string& line : linesOf(run, server)) {
    std::string digits = line;
    if (const std::size_t at = line.find("Listening on "); at != std::string::npos) digits = line.substr(line.rfind(':') + 1);
    if (!digits.empty() && digits.size() <= 5 && digits.find_first_not_of("0123456789") == std::string::npos) {
      return std::stoi(digits);
    }
  }
  return std::nullopt;
}

TEST(PlayMatch, TwoBotsPlayTheirTutorialsThenAWholeMatchToOneWinner) {
  const PlayRun run = play(shortSettings());
  ASSERT_EQ(run.exitCode, 0) << run.output;

  // Each player's road, in order.
  for (const char* player : {"p1", "p2"}) {
    SCOPED_TRACE(player);
    const std::vector<std::string> lines = linesOf(run, player);
    std::size_t at = 0;
    for (const char* step :
         {"signed in as ", "match token received", "connected to the match server", "tutorial found: theme ",
          "tutorial: room hash ", "tutorial: duel: attacking with Dream", "tutorial: duel picks: ",
          "tutorial: out through the door", "tutorial end: winner ", "MatchEnd: Back", "Menu", "solvedTutorial true",
          "bought COMBINE_DazePowerup_1", "bought COMBINE_FreezePowerup_1", "bought COMBINE_DreamPowerup_1",
          "powerup levels: ", "menu: Play", "match found: theme DetectiveOffice", "match: room hash ",
          "match: room built, walking", "match end: winner "}) {
      at = find(lines, step, at);
      ASSERT_LT(at, lines.size()) << "\"" << step << "\" missing in order\n" << run.output;
    }
    EXPECT_EQ(count(lines, "quorvia client: "), 0) << "no error line\n" << run.output;
    // A hit lands a condition on the defender, which it answers to its end.
    for (std::size_t i = find(lines, "match: duel: defending"); i < lines.size(); i = find(lines, "match: duel: defending", i + 1)) {
      const std::size_t picks = find(lines, "match: duel picks: ", i);
      ASSERT_LT(picks, lines.size()) << run.output;
      if (lines[picks].find(", hit") == std::string::npos) continue;
      const std::string powerup = lines[i].substr(std::string("match: duel: defending with ").size(),
                                                  lines[i].find(',') - std::string("match: duel: defending with ").size());
      const std::size_t received = find(lines, "match: condition received: " + powerup, picks);
      EXPECT_LT(received, lines.size()) << powerup << "\n" << run.output;
      // Each is answered to its end before the player's door; Daze plays on and ends by itself,
      // so in a short room the match may end first.
      const std::size_t ended = find(lines, "match: condition ended: " + powerup, received);
      if (powerup == "Daze" && ended == lines.size()) {
        EXPECT_LT(find(lines, "match end: winner ", received), lines.size()) << run.output;
      } else {
        EXPECT_LT(ended, lines.size()) << run.output;
      }
    }
  }
  // The match: both in one room, at least one throw duelled with both picks, one winner.
  const std::vector<std::string> p1 = linesOf(run, "p1");
  const std::vector<std::string> p2 = linesOf(run, "p2");
  ASSERT_EQ(count(p1, "match: room hash "), 1);
  ASSERT_EQ(count(p2, "match: room hash "), 1);
  EXPECT_EQ(p1[find(p1, "match: room hash ")], p2[find(p2, "match: room hash ")]);
  EXPECT_GE(count(p1, "match: duel picks: attacker frame ") + count(p2, "match: duel picks: attacker frame "), 1)
      << run.output;
  EXPECT_EQ(count(run.lines, "winner: p"), 1) << run.output;
  const int doors = count(p1, "match: out through the door") + count(p2, "match: out through the door");
  EXPECT_GE(doors, 1) << run.output;

  // No secret or token reaches the output, and nothing the run started is left.
  EXPECT_EQ(run.output.find("QUORVIA_MATCH_SECRET"), std::string::npos);
  EXPECT_EQ(run.output.find("\"token\""), std::string::npos);
  for (const char* server : {"match", "backend"}) {
    const std::optional<int> port = portOf(run, server);
    ASSERT_TRUE(port) << server << "\n" << run.output;
    EXPECT_FALSE(listening(*port)) << server;
  }
}

// A server process of the test's own, its output in a file; stopped by its pid.
class Server {
 public:
  Server(const std::string& program, const std::vector<std::string>& arguments, const std::string& secret,
         const std::filesystem::path& log)
      : log_(log) {
    pid_ = fork();
    if (pid_ == 0) {
      const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(out, STDOUT_FILENO);
      dup2(out, STDERR_FILENO);
      setenv("QUORVIA_MATCH_SECRET", secret.c_str(), 1);
      std::vector<std::string> copies = arguments;
      std::string path = std::string(QUORVIA_BINARY_DIR) + "/" + program;
      std::vector<char*> argv{path.data()};
      for (std::string& argument : copies) argv.push_back(argument.data());
      argv.push_back(nullptr);
      execv(path.c_str(), argv.data());
      _exit(127);
    }
  }
  ~Server() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  std::string log() const {
    std::ifstream in(log_);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The port it announced, waited for up to 20 s.
  std::optional<int> port() const {
    for (int i = 0; i < 200; ++i) {
      std::istringstream lines(log());
      for (std::string line; std::getline(lines, line);) {
        std::string digits = line;
        if (const std::size_t at = line.find("Listening on "); at != std::string::npos) digits = line.substr(line.rfind(':') + 1);
        if (!digits.empty() && digits.size() <= 5 && digits.find_first_not_of("0123456789") == std::string::npos) {
          return std::stoi(digits);
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return std::nullopt;
  }

 private:
  std::filesystem::path log_;
  pid_t pid_ = -1;
};

// A match server with a fixed seed and its backend, as `quorvia play --backend` plays against them;
// or the match server alone, as `quorvia play --match` plays against it with a backend of its own.
struct SeededServers {
  SeededServers(int seed, const std::filesystem::path& folder, bool withBackend = true)
      : secret(randomHexBytes(32)),
        backendFile(folder / "backend-url"),
        match("quorvia-match-server",
              {"--port", "0", "--seed", std::to_string(seed), "--backend-file", backendFile.string(), "--bot-wait",
               "600", "--bonus-time", std::to_string(kBonusTime)},
              secret, folder / "match.log") {
    const std::optional<int> matchPort = match.port();
    if (!matchPort) return;
    matchAddress = "127.0.0.1:" + std::to_string(*matchPort);
    if (!withBackend) return;
    backend = std::make_unique<Server>(
        "quorvia-backend",
        std::vector<std::string>{"--port", "0", "--database", ":memory:", "--match-port", std::to_string(*matchPort)},
        secret, folder / "backend.log");
    if (const std::optional<int> port = backend->port()) {
      url = "ws://127.0.0.1:" + std::to_string(*port);
      std::ofstream(folder / "backend-url") << url << "\n";
    }
  }
  std::string secret;
  std::filesystem::path backendFile;  // where the match server reads the backend's address
  Server match;
  std::unique_ptr<Server> backend;
  std::string matchAddress;  // HOST:PORT; empty when the match server did not start
  std::string url;           // the backend's; empty when it did not start or was not asked for
};

// The match server's line of the regular match, without the players' ids: its room and seed.
std::string regularMatch(const std::string& log) {
  const std::size_t at = log.find("regular match ");
  if (at == std::string::npos) return "";
  const std::string line = log.substr(at, log.find('\n', at) - at);
  return line.substr(line.find(" in "));
}

// The match found line's theme, seed and colour.
std::string foundWithoutPlayers(const std::vector<std::string>& lines) {
  const std::size_t at = find(lines, "match found: ");
  if (at == lines.size()) return "";
  return lines[at].substr(0, lines[at].find(", as "));
}

// The same seed twice: the same match, and the same room built by all four clients. (The throws
// and the Shields' frames follow the bots' timing: they are not compared.) The second run plays
// against the running match server alone, with a backend of its own whose address it writes
// into that server's file: both runs end with their awards.
TEST(PlayMatch, AFixedSeedRepeatsTheMatchAndItsRoom) {
  testing_support::TempDir first("quorvia-play-seed");
  testing_support::TempDir second("quorvia-play-seed");
  SeededServers a(4242, first.path());
  SeededServers b(4242, second.path(), false);
  ASSERT_FALSE(a.url.empty()) << a.match.log();
  ASSERT_FALSE(b.matchAddress.empty()) << b.match.log();
  PlayRun runA;
  std::thread other([&] { runA = play("--backend " + a.url + " --time-limit " + std::to_string(kTimeLimit)); });
  const PlayRun runB = play("--match " + b.matchAddress + " --backend-file " + b.backendFile.string() + " --time-limit " +
                                std::to_string(kTimeLimit),
                            {}, "QUORVIA_MATCH_SECRET=" + b.secret + " ");
  other.join();
  ASSERT_EQ(runA.exitCode, 0) << runA.output;
  ASSERT_EQ(runB.exitCode, 0) << runB.output;
  const std::string match = regularMatch(a.match.log());
  ASSERT_FALSE(match.empty()) << a.match.log();
  EXPECT_EQ(regularMatch(b.match.log()), match);
  const std::vector<std::string> room = {linesOf(runA, "p1")[find(linesOf(runA, "p1"), "match: room hash ")]};
  for (const PlayRun* run : {static_cast<const PlayRun*>(&runA), &runB}) {
    for (const char* player : {"p1", "p2"}) {
      const std::vector<std::string> lines = linesOf(*run, player);
      EXPECT_EQ(lines[find(lines, "match: room hash ")], room.front()) << player;
      EXPECT_EQ(foundWithoutPlayers(lines), foundWithoutPlayers(linesOf(runA, "p1"))) << player;
    }
  }
}

// A running match server cannot be told the address of the backend the run starts but through its
// file: without one the run is refused before anything starts.
TEST(PlayMatch, ARunningMatchServerNeedsItsBackendFile) {
  const PlayRun run = play("--match 127.0.0.1:9 --time-limit 5", {}, "QUORVIA_MATCH_SECRET=x ");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("--match needs --backend-file"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("started "), std::string::npos) << run.output;
}

// One case per fault: what the test does once a line shows, and the reason the run ends with.
struct Fault {
  const char* name;
  const char* trigger;  // in the line after which the test acts
  const char* victim;   // the process it stops
  const char* reason;   // the start of the run's last line
};

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

class PlayMatchFaults : public testing::TestWithParam<Fault> {};

TEST_P(PlayMatchFaults, EndTheRunWithTheirReason) {
  const Fault& c = GetParam();
  const std::string victim = c.victim;
  const std::string trigger = c.trigger;
  const bool afterTheMatch = victim == "backend";
  bool acted = false;
  // Only a stopped backend leaves the clients waiting for their limit; a killed client's opponent
  // ends by itself and keeps the whole game's limit.
  const int limit = afterTheMatch ? kFaultTimeLimit : kTimeLimit;
  const PlayRun run = play(shortSettings(limit), [&](const std::string& line, PlayRun& now) {
    if (acted || line.find(trigger) == std::string::npos) return;
    acted = true;
    kill(now.pids.at(victim), afterTheMatch ? SIGTERM : SIGKILL);
  });
  ASSERT_TRUE(acted) << run.output;
  EXPECT_EQ(run.exitCode, 1) << run.output;
  ASSERT_FALSE(run.lines.empty());
  EXPECT_EQ(run.lines.back().rfind(c.reason, 0), 0u) << run.lines.back();
  EXPECT_EQ(count(run.lines, "winner: p"), 0);
  const std::vector<std::string> p1 = linesOf(run, "p1");
  if (afterTheMatch) {
    EXPECT_EQ(find(p1, "match end: winner "), p1.size()) << "no awards came\n" << run.output;
    EXPECT_GE(count(run.lines, "[p1] quorvia client: time limit") + count(run.lines, "[p2] quorvia client: time limit"), 1)
        << run.output;
    return;
  }
  // The other player wins by the forfeit, settles its awards and exits.
  const std::size_t end = find(p1, "match end: winner ");
  ASSERT_LT(end, p1.size()) << run.output;
  const std::string winner = p1[end].substr(18, p1[end].find(',') - 18);
  EXPECT_NE(p1[find(p1, "match found: ")].find(", as " + winner + " against"), std::string::npos)
      << "p1 wins by the forfeit\n" << run.output;
  EXPECT_LT(find(p1, "match: the match ended by the server's word: winner " + winner + " (a forfeit)"), p1.size())
      << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlayMatchFaults,
    testing::Values(
        // The other player wins by the forfeit; the run ends 1 naming the killed client.
        Fault{"ClientKilledMidMatch", "[p2] match: room built, walking", "p2", "quorvia play: p2 ended with "},
        // The awards never come: the clients wait at the match end until their limit. The backend
        // is stopped once the match is under way, so the awards cannot beat the stop to the door.
        Fault{"BackendStoppedAfterTheMatch", "] match: room built, walking", "backend", "quorvia play: p"}),
    [](const testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

}  // namespace
