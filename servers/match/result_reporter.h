#pragma once
// Delivers the match server's signed result reports to the backend over its WebSocket, one at a
// time and in order, on a thread of its own. A backend that cannot be reached, or that fails to
// answer, gets the report again after a back-off that doubles up to its longest; a report the
// backend answers, accepted or refused, is done.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

struct ResultReporterSettings {
  // The backend's address ("ws://127.0.0.1:PORT"); when empty, read from `backendUrlFile` at
  // each attempt (for a backend started after this server).
  std::string backendUrl;
  std::filesystem::path backendUrlFile;
  std::chrono::milliseconds firstRetry{250};
  std::chrono::milliseconds longestRetry{10'000};
  std::chrono::milliseconds answerTimeout{5'000};
};

class ResultReporter {
 public:
  explicit ResultReporter(ResultReporterSettings settings);
  ~ResultReporter();
  ResultReporter(const ResultReporter&) = delete;
  ResultReporter& operator=(const ResultReporter&) = delete;

  // Safe from any thread.
  void add(std::string signedReport);
  // Reports not yet answered.
  std::size_t pending() const;

 private:
  enum class Outcome { Answered, Retry };
  void run();
  std::string backendUrl() const;
  // Sends the report on a fresh connection and waits for the answer.
  Outcome deliver(const std::string& url, const std::string& signedReport);

  ResultReporterSettings settings_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::string> queue_;
  bool stopping_ = false;
  std::int64_t nextId_ = 1;
  std::thread thread_;
};
