#pragma once
// Password hashing away from the backend's network thread. A hash takes tens of milliseconds on
// purpose, so a storm of sign-ins must not stall every other player: the work runs on a few
// threads of its own, one job at a time per connection (a client that pipelines sign-ins waits
// for its own), and the result is handed back to the network thread. Repeated failed sign-ins
// slow down, per connection and per user name.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace backend_server {

class PasswordWork {
 public:
  using Clock = std::chrono::steady_clock;
  // Runs a finished job's follow-up on the network thread.
  using Post = std::function<void(std::function<void()>)>;

  // The first failure waits this long before its answer, each further one twice as long as the
  // one before, up to the cap.
  static constexpr std::chrono::milliseconds FIRST_PENALTY{100};
  static constexpr std::chrono::milliseconds MAX_PENALTY{5'000};

  PasswordWork(int threads, Post post);
  ~PasswordWork();
  PasswordWork(const PasswordWork&) = delete;
  PasswordWork& operator=(const PasswordWork&) = delete;

  // Queues `work` for the connection; `done` gets its result on the network thread once the
  // connection's earlier jobs are done and no slow-down of the connection or the user name
  // (lower-cased) holds it back.
  void submit(uint64_t connection, const std::string& userName, std::function<bool()> work,
              std::function<void(bool)> done);

  // A failed sign-in: the delay before its answer, which also holds back the next job of the
  // connection and of the user name.
  std::chrono::milliseconds failed(uint64_t connection, const std::string& userName);
  // A successful sign-in forgets the user name's failures.
  void succeeded(uint64_t connection, const std::string& userName);
  // The connection is gone: its queued jobs are dropped.
  void forget(uint64_t connection);

  void stop();

 private:
  struct Job {
    uint64_t connection = 0;
    std::string userName;
    std::function<bool()> work;
    std::function<void(bool)> done;
    Clock::time_point notBefore{};
  };
  struct Failures {
    int count = 0;
    Clock::time_point holdUntil{};
  };

  void run();
  // With the lock held: moves the connection's next job to the ready queue.
  void startNext(uint64_t connection);

  Post post_;
  std::mutex mutex_;
  std::condition_variable ready_;
  bool stopping_ = false;
  std::deque<Job> readyJobs_;
  std::map<uint64_t, std::deque<Job>> waiting_;  // per connection, behind its running job
  std::map<uint64_t, bool> busy_;                // a connection with a job running or held back
  std::map<uint64_t, Failures> connectionFailures_;
  std::map<std::string, Failures> userFailures_;
  std::vector<std::thread> threads_;
};

}  // namespace backend_server
