#include "app/play.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

struct Child {
  std::string name;
  pid_t pid = -1;
  int out = -1;  // stdout and stderr, one pipe
  std::string pending;
  std::optional<std::string> port;  // as a server announced it
  std::optional<int> exitCode;
};

class Processes {
 public:
  ~Processes() { stopAll(); }

  // Starts the program with the arguments and extra environment entries ("KEY=VALUE").
  Child* start(const std::string& name, const std::filesystem::path& program, const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return nullptr;
    pid_t pid = fork();
    if (pid < 0) return nullptr;
    if (pid == 0) {
      dup2(pipeFds[1], STDOUT_FILENO);
      dup2(pipeFds[1], STDERR_FILENO);
      for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
      std::vector<char*> argv;
      std::string path = program.string();
      argv.push_back(path.data());
      std::vector<std::string> copies = arguments;
      for (std::string& argument : copies) argv.push_back(argument.data());
      argv.push_back(nullptr);
      execv(path.c_str(), argv.data());
      _exit(127);
    }
    close(pipeFds[1]);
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
      if (!child->exitCode && child->pid > 0 && waitpid(child->pid, &status, WNOHANG) == child->pid) {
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
        if (!child->exitCode || child->out >= 0) return false;
      }
      return true;
    }, std::chrono::seconds(10));
    for (auto& child : children_) {
      if (!child->exitCode && child->pid > 0) {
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
    if (!child.port) child.port = announcedPort(line);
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

std::filesystem::path ownFolder() {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::current_path() : self.parent_path();
}

// Written beside and renamed into place, so that a reader never sees half of it.
void writeWhole(const std::filesystem::path& file, const std::string& text) {
  const std::filesystem::path part = file.string() + ".part";
  {
    std::ofstream out(part, std::ios::trunc);
    out << text;
  }
  std::error_code error;
  std::filesystem::rename(part, file, error);
}

std::optional<std::string> waitForPort(Processes& processes, Child* child) {
  if (!child) return std::nullopt;
  processes.until([child] { return child->port.has_value() || child->exitCode.has_value(); },
                  std::chrono::seconds(20));
  return child->port;
}

}  // namespace

int runPlay(const PlayOptions& options) {
  const std::filesystem::path folder = ownFolder();
  char pattern[] = "/tmp/quorvia-play-XXXXXX";
  if (!mkdtemp(pattern)) {
    std::cerr << "quorvia play: no temporary folder" << std::endl;
    return 1;
  }
  const std::filesystem::path scratch = pattern;
  // Fresh secrets, handed only to the processes that share them.
  const std::string matchSecret = "QUORVIA_MATCH_SECRET=" + randomHexBytes(32);
  const std::string platformSecret = "QUORVIA_PLATFORM_SECRET=" + randomHexBytes(32);
  int code = 1;
  {
    Processes processes;
    std::string backendUrl = options.backendUrl;
    bool ready = true;
    if (backendUrl.empty()) {
      std::string matchHost = "127.0.0.1";
      std::string matchPort;
      // The match server starts first and reports results to the backend, whose address it
      // reads from this file once the backend has started.
      const std::filesystem::path backendFile = scratch / "backend-url";
      if (options.match.empty()) {
        Child* match = processes.start("match", folder / "quorvia-match-server",
                                       {"--port", "0", "--seed", std::to_string(std::random_device{}() & 0x7fffffff),
                                        "--backend-file", backendFile.string()},
                                       {matchSecret});
        if (std::optional<std::string> port = waitForPort(processes, match)) matchPort = *port;
      } else {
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
    if (ready) {
      std::vector<Child*> clients;
      for (const char* player : {"p1", "p2"}) {
        clients.push_back(processes.start(player, folder / "quorvia",
                                          {"client", "--bot", "--backend", backendUrl, "--data-dir",
                                           (scratch / player).string(), "--time-limit",
                                           std::to_string(options.timeLimitSeconds)},
                                          {platformSecret}));
      }
      processes.until([&clients] {
        for (Child* client : clients) {
          if (client && !client->exitCode) return false;
        }
        return true;
      }, std::chrono::milliseconds(static_cast<int64_t>(options.timeLimitSeconds * 1000) + 10000));
      code = 0;
      for (Child* client : clients) {
        if (!client || client->exitCode.value_or(1) != 0) code = 1;
      }
    }
    processes.stopAll();
  }
  std::error_code error;
  std::filesystem::remove_all(scratch, error);
  std::cout << (code == 0 ? "both players reached their rooms" : "a player did not reach its room") << std::endl;
  return code;
}
