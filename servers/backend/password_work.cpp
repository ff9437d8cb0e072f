/*
 * Runs password jobs on worker threads and spaces them out after failures. A job enters through
 * submit() into its connection's waiting queue, startNext() moves it to readyJobs_ with its
 * earliest start time, and run() picks it up once that time has come. The posted follow-up calls
 * `done` and then startNext() again, so a connection has at most one job ready or running.
 * failed() and succeeded() keep the holds that startNext() reads. One mutex guards the queues,
 * flags and failure maps, and it is released while a job or its `done` runs.
 */
#include "servers/backend/password_work.h"

#include <algorithm>

namespace backend_server {

namespace {

// User names tried are remembered up to this many; beyond it those no longer held are dropped.
constexpr size_t MAX_REMEMBERED_NAMES = 10000;

// Changes ASCII letters only and leaves other bytes alone, so "ANNA" and "anna" share one failure
// entry whatever the locale.
std::string lowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

PasswordWork::PasswordWork(int threads, Post post) : post_(std::move(post)) {
  for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { run(); });
}

PasswordWork::~PasswordWork() { stop(); }

// A running job is finished first, while queued ones stay unrun. A second call finds no threads
// left. It must not be called from a worker, which would join itself.
void PasswordWork::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  ready_.notify_all();
  for (std::thread& thread : threads_)
    if (thread.joinable()) thread.join();
  threads_.clear();
}

void PasswordWork::submit(uint64_t connection, const std::string& userName,
                          std::function<bool()> work, std::function<void(bool)> done) {
  std::lock_guard<std::mutex> lock(mutex_);
  waiting_[connection].push_back(Job{connection, lowerCase(userName), std::move(work), std::move(done), {}});
  // A busy connection needs nothing here: the follow-up of its current job starts the next one.
  if (!busy_[connection]) startNext(connection);
}

void PasswordWork::startNext(uint64_t connection) {
  auto queue = waiting_.find(connection);
  if (queue == waiting_.end() || queue->second.empty()) {
    busy_.erase(connection);
    if (queue != waiting_.end()) waiting_.erase(queue);
    return;
  }
  Job job = std::move(queue->second.front());
  queue->second.pop_front();
  // A connection without failures gets a default entry, whose hold lies at the clock's epoch and
  // so delays nothing.
  job.notBefore = connectionFailures_[connection].holdUntil;
  // A job without a user name (a password change) waits for its connection only.
  if (auto user = userFailures_.find(job.userName); !job.userName.empty() && user != userFailures_.end())
    job.notBefore = std::max(job.notBefore, user->second.holdUntil);
  busy_[connection] = true;
  readyJobs_.push_back(std::move(job));
  ready_.notify_one();
}

void PasswordWork::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    if (stopping_) return;
    Clock::time_point now = Clock::now();
    // Takes the first due job, not simply the front one, so that a held-back job does not block
    // those behind it.
    auto due = std::find_if(readyJobs_.begin(), readyJobs_.end(),
                            [now](const Job& job) { return job.notBefore <= now; });
    if (due == readyJobs_.end()) {
      if (readyJobs_.empty()) {
        ready_.wait(lock);
      } else {
        auto next = std::min_element(readyJobs_.begin(), readyJobs_.end(),
                                     [](const Job& a, const Job& b) { return a.notBefore < b.notBefore; });
        // Sleeps until the earliest hold ends; a newly readied job wakes it sooner, and the loop
        // then looks again.
        ready_.wait_until(lock, next->notBefore);
      }
      continue;
    }
    Job job = std::move(*due);
    readyJobs_.erase(due);
    lock.unlock();
    bool result = job.work();
    post_([this, connection = job.connection, done = std::move(job.done), result] {
      // Runs without the lock, because `done` may call failed() or submit(), which take the same
      // non-recursive mutex. A hold set there already counts for the next job.
      done(result);
      std::lock_guard<std::mutex> relock(mutex_);
      busy_[connection] = false;
      startNext(connection);
    });
    lock.lock();
  }
}

std::chrono::milliseconds PasswordWork::failed(uint64_t connection, const std::string& userName) {
  std::lock_guard<std::mutex> lock(mutex_);
  Clock::time_point now = Clock::now();
  if (userFailures_.size() >= MAX_REMEMBERED_NAMES) {
    // Must come before byName is taken: a fresh entry has a hold in the past and would be swept
    // away under the pointer.
    std::erase_if(userFailures_, [now](const auto& entry) { return entry.second.holdUntil <= now; });
  }
  Failures& byConnection = connectionFailures_[connection];
  // An empty user name is nobody's: it slows down its connection only.
  Failures* byName = userName.empty() ? nullptr : &userFailures_[lowerCase(userName)];
  int count = ++byConnection.count;
  if (byName) count = std::max(count, ++byName->count);
  std::chrono::milliseconds penalty = FIRST_PENALTY;
  // Failures 1, 2 and 3 give 100, 200 and 400 ms; the sixth gives 3200, and the seventh reaches
  // 6400 and is cut to 5000. Stopping at the cap keeps a large count from overflowing.
  for (int i = 1; i < count && penalty < MAX_PENALTY; ++i) penalty *= 2;
  penalty = std::min(penalty, MAX_PENALTY);
  byConnection.holdUntil = now + penalty;
  if (byName) byName->holdUntil = now + penalty;
  return penalty;
}

void PasswordWork::succeeded(uint64_t connection, const std::string& userName) {
  std::lock_guard<std::mutex> lock(mutex_);
  userFailures_.erase(lowerCase(userName));
  connectionFailures_.erase(connection);
}

void PasswordWork::forget(uint64_t connection) {
  std::lock_guard<std::mutex> lock(mutex_);
  waiting_.erase(connection);
  connectionFailures_.erase(connection);
  // A job already running finishes; its follow-up finds the connection gone.
  if (std::erase_if(readyJobs_, [connection](const Job& job) { return job.connection == connection; }))
    busy_.erase(connection);
}

}  // namespace backend_server
