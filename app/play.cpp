/*
 * Starts programs from its own folder as child processes, relays their output with a prefix, and
 * judges the run from the lines they printed. runPlay drives one Processes object: the match
 * server, then the backend, then the clients, since each step needs an address that the one before
 * announces. There are no threads: output is read only inside pump, which until calls in a loop,
 * so a Child's lines and port change only while something waits. verdict and playFriendly then
 * compare what the two clients wrote.
 */
#include "app/play.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "platform/signed_text.h"

namespace {

using Clock = std::chrono::steady_clock;

// The record of one started process. It outlives the process, because the verdict reads its lines
// and its exit code after it has ended.
struct Child {
  std::string name;
  pid_t pid = -1;
  // Turns -1 again once the pipe is closed, which is how pump and stopAll know there is nothing
  // left to read.
  int out = -1;  // stdout and stderr, one pipe
  // The bytes after the last newline, kept until the rest of the line arrives or the pipe ends.
  std::string pending;
  std::optional<std::string> port;  // as a server announced it
  // Empty until the ended process has been reaped; the code treats an empty value as still
  // running.
  std::optional<int> exitCode;
  // Every line with the time it came, for the run's verdict.
  std::vector<std::pair<Clock::time_point, std::string>> lines;
};

// Owns the started processes and their pipes. The Child pointers that start hands out stay valid
// as long as this object does, because the vector holds unique_ptr and no entry is ever removed.
class Processes {
 public:
  ~Processes() { stopAll(); }

  // Starts the program with the arguments and extra environment entries ("KEY=VALUE").
  Child* start(const std::string& name, const std::filesystem::path& program, const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment) {
    int pipeFds[2];
    // Close-on-exec keeps both pipe ends out of the programs started later; a stray copy of the
    // write end there would hold back the end of file. The dup2 copies below do not carry the
    // flag, so the child keeps its stdout and stderr.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return nullptr;
    pid_t pid = fork();
    if (pid < 0) return nullptr;
    if (pid == 0) {
      dup2(pipeFds[1], STDOUT_FILENO);
      dup2(pipeFds[1], STDERR_FILENO);
      // putenv stores the pointer and not a copy. That works here because the strings live in the
      // forked process's own memory until execv replaces it.
      for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
      std::vector<char*> argv;
      std::string path = program.string();
      argv.push_back(path.data());
      // execv takes pointers to non-const characters, so the arguments are copied into strings
      // this process may hand out. The copies must not be resized after argv has been filled.
      std::vector<std::string> copies = arguments;
      for (std::string& argument : copies) argv.push_back(argument.data());
      argv.push_back(nullptr);
      execv(path.c_str(), argv.data());
      // Reached only when execv failed. _exit leaves out the exit handlers and unflushed buffers
      // copied from the parent. The 127 becomes the child's exitCode, so waitForPort gives up at
      // once instead of waiting out its limit.
      _exit(127);
    }
    // The parent must drop its own write end, or read would never report the end of the child's
    // output.
    close(pipeFds[1]);
    std::cout << "started " << name << " (pid " << pid << ")" << std::endl;
    auto child = std::make_unique<Child>();
    child->name = name;
    child->pid = pid;
    child->out = pipeFds[0];
    children_.push_back(std::move(child));
    return children_.back().get();
  }

  // Relays output for up to `waitMs` and reaps ended children.
  void pump(int waitMs) {
    std::vector<pollfd> fds;
    // Runs parallel to fds: owners[i] is the child whose pipe is fds[i]. Closed pipes are in
    // neither, so the index is not the one in children_.
    std::vector<Child*> owners;
    for (auto& child : children_) {
      if (child->out >= 0) {
        fds.push_back({child->out, POLLIN, 0});
        owners.push_back(child.get());
      }
    }
    if (!fds.empty()) poll(fds.data(), fds.size(), waitMs);
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[4096];
      ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      Child& child = *owners[i];
      // At the end of the output a last line without a newline is still passed on, so the verdict
      // can find it.
      if (got <= 0) {
        close(child.out);
        child.out = -1;
        flushLine(child, true);
        continue;
      }
      child.pending.append(buffer, static_cast<std::size_t>(got));
      flushLine(child, false);
    }
    for (auto& child : children_) {
      int status = 0;
      // WNOHANG returns at once for a child that still runs. Children with an exit code are
      // skipped, as a pid can be waited for only once and may be reused by the system afterwards.
      if (!child->exitCode && child->pid > 0 && waitpid(child->pid, &status, WNOHANG) == child->pid) {
        // A child ended by a signal gets 128 plus the signal's number, as in a shell: SIGTERM is
        // 15, which gives 143.
        child->exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
    }
  }

  // Pumps until the condition holds or the time is up.
  bool until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!done()) {
      if (Clock::now() >= deadline) return false;
      pump(50);
    }
    return true;
  }

  // SIGTERM to every child still running, by its pid, then waits for it and its last lines.
  void stopAll() {
    for (auto& child : children_) {
      if (!child->exitCode && child->pid > 0) kill(child->pid, SIGTERM);
    }
    until([this] {
      for (auto& child : children_) {
        // Both halves are needed, because a process can be reaped while its last lines are still
        // in the pipe.
        if (!child->exitCode || child->out >= 0) return false;
      }
      return true;
    }, std::chrono::seconds(10));
    for (auto& child : children_) {
      if (!child->exitCode && child->pid > 0) {
        // For a child that ignored SIGTERM for the ten seconds. SIGKILL cannot be ignored, so the
        // blocking waitpid comes back, and 137 is 128 plus its number 9.
        kill(child->pid, SIGKILL);
        int status = 0;
        waitpid(child->pid, &status, 0);
        child->exitCode = 137;
      }
      if (child->out >= 0) close(child->out);
      child->out = -1;
    }
  }

 private:
  // Passes on the complete lines and keeps the rest. With "ab\ncd" pending it emits "ab" and keeps
  // "cd"; with `all` set it emits "cd" as well.
  static void flushLine(Child& child, bool all) {
    std::size_t end;
    while ((end = child.pending.find('\n')) != std::string::npos) {
      emit(child, child.pending.substr(0, end));
      child.pending.erase(0, end + 1);
    }
    if (all && !child.pending.empty()) {
      emit(child, child.pending);
      child.pending.clear();
    }
  }
  static void emit(Child& child, const std::string& line) {
    // The first line that reads as a port wins and later ones are ignored. Every child's lines are
    // tested, but only waitForPort's callers use the result.
    if (!child.port) child.port = announcedPort(line);
    child.lines.emplace_back(Clock::now(), line);
    std::cout << "[" << child.name << "] " << line << std::endl;
  }
  // The backend prints its port alone on a line, the match server "Listening on HOST:PORT".
  static std::optional<std::string> announcedPort(const std::string& line) {
    std::string port = line;
    const std::size_t at = line.find("Listening on ");
    if (at != std::string::npos) port = line.substr(line.rfind(':') + 1);
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) {
      return std::nullopt;
    }
    return port;
  }

  std::vector<std::unique_ptr<Child>> children_;
};

// The folder of the running executable, where the sibling programs are looked up whatever the
// current directory is. The current directory serves only when the link cannot be read.
std::filesystem::path ownFolder() {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::current_path() : self.parent_path();
}

// Written beside and renamed into place, so that a reader never sees half of it.
void writeWhole(const std::filesystem::path& file, const std::string& text) {
  const std::filesystem::path part = file.string() + ".part";
  {
    // The stream is closed at the end of this block, so the text has left its buffer before the
    // rename makes the file visible.
    std::ofstream out(part, std::ios::trunc);
    out << text;
  }
  std::error_code error;
  std::filesystem::rename(part, file, error);
}

// Takes the null that start returns on failure, so callers need not test for it. The wait also
// ends when the child exits, in which case the port is usually none.
std::optional<std::string> waitForPort(Processes& processes, Child* child) {
  if (!child) return std::nullopt;
  processes.until([child] { return child->port.has_value() || child->exitCode.has_value(); },
                  std::chrono::seconds(20));
  return child->port;
}

// The rest of the first line that starts with `prefix`; none without one.
std::optional<std::string> lineAfter(const Child& child, const std::string& prefix) {
  for (const auto& [at, line] : child.lines) {
    if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
  }
  return std::nullopt;
}

// The time the line was read here, by this process's steady clock, so times of different clients
// can be compared with each other.
std::optional<Clock::time_point> timeOf(const Child& child, const std::string& prefix) {
  for (const auto& [at, line] : child.lines) {
    if (line.rfind(prefix, 0) == 0) return at;
  }
  return std::nullopt;
}

// "<ID> against <ID> (<name>)" of the match found line: the own id, the other's and its name.
struct FoundMatch {
  std::string self;
  std::string other;
  std::string otherName;
};
std::optional<FoundMatch> foundMatch(const Child& child) {
  // Each search starts where the one before matched. In "R, as A1 against B2 (Bob)" the marks are
  // at 1, 8, 19 and 24, which gives "A1", "B2" and "Bob"; the 5, 9 and 2 below are the lengths of
  // ", as ", " against " and " (". After a failed search the next starts at 0, only to keep the
  // index valid, and the check below rejects the line.
  const std::optional<std::string> line = lineAfter(child, "match found: ");
  if (!line) return std::nullopt;
  const std::size_t as = line->find(", as ");
  const std::size_t against = line->find(" against ", as == std::string::npos ? 0 : as);
  const std::size_t open = line->find(" (", against == std::string::npos ? 0 : against);
  const std::size_t close = line->find(')', open == std::string::npos ? 0 : open);
  if (as == std::string::npos || against == std::string::npos || open == std::string::npos || close == std::string::npos) {
    return std::nullopt;
  }
  return FoundMatch{line->substr(as + 5, against - as - 5), line->substr(against + 9, open - against - 9),
                    line->substr(open + 2, close - open - 2)};
}

// Gives "-" when either line never came, so a run that broke off still prints its phases.
std::string secondsBetween(std::optional<Clock::time_point> from, std::optional<Clock::time_point> to) {
  if (!from || !to) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", std::chrono::duration<double>(*to - *from).count());
  return text;
}

// The run's verdict from the two clients' lines: empty when it passed, else why not; `winner`
// names the winner both saw.
std::string verdict(const std::vector<Child*>& clients, std::string& winner) {
  // Null and failed clients are sorted out first; the code below dereferences both entries and
  // expects exactly two, p1 before p2.
  for (const Child* client : clients) {
    if (!client) return "a client did not start";
    if (client->exitCode.value_or(-1) != 0) {
      return client->name + " ended with " + (client->exitCode ? std::to_string(*client->exitCode) : std::string("no exit"));
    }
  }
  const std::optional<std::string> roomA = lineAfter(*clients[0], "match: room hash ");
  const std::optional<std::string> roomB = lineAfter(*clients[1], "match: room hash ");
  if (!roomA || !roomB) return "a client printed no line of its match's room";
  if (*roomA != *roomB) return "the rooms differ: p1 room hash " + *roomA + ", p2 room hash " + *roomB;
  const std::optional<FoundMatch> a = foundMatch(*clients[0]);
  const std::optional<FoundMatch> b = foundMatch(*clients[1]);
  if (!a || !b) return "a client printed no match found line";
  // Each client must name the other as its opponent. One side alone would not do, since a client
  // could have met some other player.
  if (a->self != b->other || b->self != a->other) return "the clients were not paired with each other";
  std::optional<std::string> seen;
  for (const Child* client : clients) {
    const std::optional<std::string> end = lineAfter(*client, "match end: winner ");
    if (!end) return client->name + " printed no match end";
    // The id runs to the first comma: "A1, 3 to 2" gives "A1". Without a comma the whole rest of
    // the line is the id.
    const std::string id = end->substr(0, end->find(','));
    if (seen && *seen != id) return "the clients name different winners: " + *seen + " and " + id;
    seen = id;
  }
  if (*seen == a->self) {
    // A client's line holds only its opponent's name, so p1's name comes from p2's line and the
    // other way round.
    winner = "p1 (" + b->otherName + ")";
  } else if (*seen == b->self) {
    winner = "p2 (" + a->otherName + ")";
  } else {
    return "the winner " + *seen + " is neither player";
  }
  return "";
}

// The link of the last share the client's data directory recorded: the last word of its text.
std::optional<std::string> sharedLink(const std::filesystem::path& dataDir) {
  std::ifstream in(dataDir / "shares.log");
  std::string last;
  // Empty lines are passed over, so a trailing blank line does not hide the last entry. A last
  // entry of "join with abc" gives "abc"; one without a space, or ending in one, gives none.
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) last = line;
  }
  const std::size_t space = last.find_last_of(" \t");
  if (last.empty() || space == std::string::npos || space + 1 >= last.size()) return std::nullopt;
  return last.substr(space + 1);
}

// "<self> against <other>, seed <seed>" of the friendly match line.
struct FriendlyMatch {
  std::string self;
  std::string other;
  std::string seed;
};
std::optional<FriendlyMatch> friendlyMatch(const Child& child) {
  const std::optional<std::string> line = lineAfter(child, "friendly match: ");
  if (!line) return std::nullopt;
  // In "A1 against B2, seed 42" the marks are at 2 and 13: the ids are "A1" and "B2", and the
  // seed, from 13 + 7 on, is "42". The seed stays text, as it is only compared.
  const std::size_t against = line->find(" against ");
  const std::size_t seed = line->find(", seed ");
  if (against == std::string::npos || seed == std::string::npos || seed < against) return std::nullopt;
  return FriendlyMatch{line->substr(0, against), line->substr(against + 9, seed - against - 9), line->substr(seed + 7)};
}

// Both tutorials, the first client's code shared, the second started again with its link; empty
// when both reached the match start of one friendly match, else why not.
std::string playFriendly(Processes& processes, const std::filesystem::path& folder, const std::filesystem::path& scratch,
                         const std::vector<std::string>& common, const std::string& platformSecret, double timeLimit) {
  auto arguments = [&common, &scratch](const char* player, std::vector<std::string> extra) {
    std::vector<std::string> all = common;
    all.push_back("--data-dir");
    all.push_back((scratch / player).string());
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
  };
  Child* host = processes.start("p1", folder / "quorvia", arguments("p1", {"--whole-game", "--friendly"}), {platformSecret});
  Child* tutorial = processes.start("p2", folder / "quorvia", arguments("p2", {"--whole-game", "--tutorial-only"}), {platformSecret});
  if (!host || !tutorial) return "a client did not start";
  // Ten seconds more than the limit handed to the clients, so that they can end by themselves
  // first: 600 s gives 610000 ms.
  const auto limit = std::chrono::milliseconds(static_cast<int64_t>(timeLimit * 1000) + 10000);
  std::optional<std::string> link;
  processes.until([&] {
    // Tried again on every pass until the file yields a link, so it does not matter if the line
    // arrives before the entry can be read.
    if (!link && lineAfter(*host, "menu: code shared")) link = sharedLink(scratch / "p1");
    // An ended host stops the wait early. The first p2 must have ended before the next one starts,
    // because both use the same data directory.
    return host->exitCode.has_value() || (tutorial->exitCode.has_value() && link.has_value());
  }, limit);
  if (tutorial->exitCode.value_or(-1) != 0) return "p2's tutorial did not end in the menu";
  if (!link) return "p1 shared no link";
  std::cout << "friendly: p2 opens " << *link << std::endl;
  // A second Child under the same name, with lines of its own, so nothing the tutorial process
  // printed can count for the friendly match.
  Child* guest = processes.start("p2", folder / "quorvia", arguments("p2", {"--invite", *link}), {platformSecret});
  if (!guest) return "p2 did not start again";
  processes.until([&] { return host->exitCode.has_value() && guest->exitCode.has_value(); }, limit);
  for (const Child* client : {host, guest}) {
    if (client->exitCode.value_or(-1) != 0) {
      return client->name + " ended with " + (client->exitCode ? std::to_string(*client->exitCode) : std::string("no exit"));
    }
  }
  const std::optional<FriendlyMatch> a = friendlyMatch(*host);
  const std::optional<FriendlyMatch> b = friendlyMatch(*guest);
  if (!a || !b) return "a client printed no friendly match";
  if (a->self != b->other || b->self != a->other) return "the clients were not paired with each other";
  if (a->seed != b->seed) return "the clients' seeds differ";
  // Guest minus host, so a negative figure means that the guest got there first.
  std::cout << "friendly: both at the match start, " << secondsBetween(timeOf(*host, "match start loaded"), timeOf(*guest, "match start loaded"))
            << " apart" << std::endl;
  return "";
}

}  // namespace

int runPlay(const PlayOptions& options) {
  // A running match server has its own secret, which the backend must share: the one in this
  // process's environment, as that server was started with it.
  const char* runningSecret = options.match.empty() ? nullptr : std::getenv("QUORVIA_MATCH_SECRET");
  if (!options.match.empty() && (!runningSecret || !*runningSecret)) {
    std::cerr << "quorvia play: --match needs QUORVIA_MATCH_SECRET, the running match server's secret" << std::endl;
    return 1;
  }
  // Its results go to the backend this run starts, whose address it can only read from its file.
  if (!options.match.empty() && options.backendUrl.empty() && options.backendFile.empty()) {
    std::cerr << "quorvia play: --match needs --backend-file, the file the running match server reads the "
                 "backend's address from (its --backend-file)"
              << std::endl;
    return 1;
  }
  const std::filesystem::path folder = ownFolder();
  // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/quorvia-play-XXXXXX";
  if (!mkdtemp(pattern)) {
    std::cerr << "quorvia play: no temporary folder" << std::endl;
    return 1;
  }
  const std::filesystem::path scratch = pattern;
  // Fresh secrets (but a running match server's), handed only to the processes that share them.
  const std::string matchSecret =
      "QUORVIA_MATCH_SECRET=" + (runningSecret ? std::string(runningSecret) : randomHexBytes(32));
  const std::string platformSecret = "QUORVIA_PLATFORM_SECRET=" + randomHexBytes(32);
  // Failure is the starting value; only a finished run with an empty reason turns it into 0.
  int code = 1;
  std::string reason;
  {
    // Lives in a block of its own so that every child has been stopped before the scratch folder
    // they use is removed.
    Processes processes;
    std::string backendUrl = options.backendUrl;
    bool ready = true;
    // With a backend address given, no server is started here and the clients go straight to that
    // backend.
    if (backendUrl.empty()) {
      std::string matchHost = "127.0.0.1";
      std::string matchPort;
      // The match server starts first and reports results to the backend, whose address it
      // reads from this file once the backend has started (a running server's own file).
      const std::filesystem::path backendFile = options.match.empty() ? scratch / "backend-url" : options.backendFile;
      if (options.match.empty()) {
        // The server's bot waits longer than a client plays: the two clients meet each other.
        std::vector<std::string> arguments{"--port", "0", "--seed", std::to_string(std::random_device{}() & 0x7fffffff),
                                           "--backend-file", backendFile.string(), "--bot-wait",
                                           std::to_string(options.botWaitSeconds.value_or(options.timeLimitSeconds + 60))};
        if (options.bonusSeconds) {
          arguments.push_back("--bonus-time");
          arguments.push_back(std::to_string(*options.bonusSeconds));
        }
        Child* match = processes.start("match", folder / "quorvia-match-server", arguments, {matchSecret});
        if (std::optional<std::string> port = waitForPort(processes, match)) matchPort = *port;
      } else {
        // Split at the last colon, so colons within the host stay there. Without a colon matchPort
        // stays empty and the run ends as having no match server.
        const std::size_t colon = options.match.rfind(':');
        if (colon != std::string::npos) {
          matchHost = options.match.substr(0, colon);
          matchPort = options.match.substr(colon + 1);
        }
      }
      if (matchPort.empty()) {
        std::cerr << "quorvia play: no match server" << std::endl;
        ready = false;
      } else {
        Child* backend = processes.start(
            "backend", folder / "quorvia-backend",
            {"--port", "0", "--database", ":memory:", "--match-host", matchHost, "--match-port", matchPort},
            {matchSecret, platformSecret});
        std::optional<std::string> port = waitForPort(processes, backend);
        if (port) {
          backendUrl = "ws://127.0.0.1:" + *port;
          writeWhole(backendFile, backendUrl + "\n");
        } else {
          std::cerr << "quorvia play: the backend did not start" << std::endl;
          ready = false;
        }
      }
    }
    if (ready && options.friendly) {
      reason = playFriendly(processes, folder, scratch,
                            {"client", "--bot", "--backend", backendUrl, "--time-limit", std::to_string(options.timeLimitSeconds)},
                            platformSecret, options.timeLimitSeconds);
      code = reason.empty() ? 0 : 1;
    } else if (ready) {
      std::vector<Child*> clients;
      for (const char* player : {"p1", "p2"}) {
        clients.push_back(processes.start(player, folder / "quorvia",
                                          {"client", "--bot", "--whole-game", "--backend", backendUrl, "--data-dir",
                                           (scratch / player).string(), "--time-limit",
                                           std::to_string(options.timeLimitSeconds)},
                                          {platformSecret}));
      }
      processes.until([&clients] {
        for (Child* client : clients) {
          // A client that did not start counts as done here; verdict reports it afterwards.
          if (client && !client->exitCode) return false;
        }
        return true;
      }, std::chrono::milliseconds(static_cast<int64_t>(options.timeLimitSeconds * 1000) + 10000));
      // A client that outlived its own limit is ended here, and counted as failed.
      processes.stopAll();
      std::string winner;
      reason = verdict(clients, winner);
      code = reason.empty() ? 0 : 1;
      for (const Child* client : clients) {
        if (!client) continue;
        std::cout << client->name << ": tutorial " << secondsBetween(timeOf(*client, "tutorial found: "), timeOf(*client, "tutorial end: "))
                  << ", menu " << secondsBetween(timeOf(*client, "tutorial end: "), timeOf(*client, "match found: "))
                  << ", match " << secondsBetween(timeOf(*client, "match found: "), timeOf(*client, "match end: ")) << std::endl;
      }
      if (code == 0) std::cout << "winner: " << winner << std::endl;
    } else {
      reason = "the servers did not start";
    }
    processes.stopAll();
  }
  std::error_code error;
  std::filesystem::remove_all(scratch, error);
  if (code != 0) std::cout << "quorvia play: " << reason << std::endl;
  return code;
}
