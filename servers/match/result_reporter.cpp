#include "servers/match/result_reporter.h"

#include <fstream>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "platform/backend/websocket_client.h"
#include "platform/match_report.h"

ResultReporter::ResultReporter(ResultReporterSettings settings) : settings_(std::move(settings)) {
  thread_ = std::thread([this] { run(); });
}

ResultReporter::~ResultReporter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void ResultReporter::add(std::string signedReport) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(signedReport));
  }
  wake_.notify_all();
}

std::size_t ResultReporter::pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size();
}

std::string ResultReporter::backendUrl() const {
  if (!settings_.backendUrl.empty() || settings_.backendUrlFile.empty()) return settings_.backendUrl;
  std::ifstream in(settings_.backendUrlFile);
  std::string url;
  std::getline(in, url);
  return url;
}

void ResultReporter::run() {
  std::chrono::milliseconds retry = settings_.firstRetry;
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    const std::string report = queue_.front();
    lock.unlock();
    const std::string url = backendUrl();
    const Outcome outcome = url.empty() ? Outcome::Retry : deliver(url, report);
    lock.lock();
    if (outcome == Outcome::Answered) {
      queue_.pop_front();
      retry = settings_.firstRetry;
      continue;
    }
    engine::logWarning("The backend did not take a match result; trying again in " + std::to_string(retry.count()) +
                       " ms");
    if (wake_.wait_for(lock, retry, [this] { return stopping_; })) return;
    retry = std::min(retry * 2, settings_.longestRetry);
  }
}

ResultReporter::Outcome ResultReporter::deliver(const std::string& url, const std::string& signedReport) {
  // The connection's events arrive on its own thread.
  struct Exchange {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    bool closed = false;
    std::optional<nlohmann::json> answer;
  };
  auto exchange = std::make_shared<Exchange>();
  std::int64_t id = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    id = nextId_++;
  }
  backend::WebSocketEvents events;
  events.onOpen = [exchange] {
    std::lock_guard<std::mutex> lock(exchange->mutex);
    exchange->open = true;
    exchange->changed.notify_all();
  };
  events.onClose = [exchange] {
    std::lock_guard<std::mutex> lock(exchange->mutex);
    exchange->closed = true;
    exchange->changed.notify_all();
  };
  events.onError = [](const std::string&) {};  // onClose follows and ends the wait
  events.onMessage = [exchange, id](const std::string& data, bool binary) {
    if (binary) return;
    nlohmann::json body = nlohmann::json::parse(data, nullptr, false);
    if (!body.is_object() || body.value("id", std::int64_t{-1}) != id) return;
    std::lock_guard<std::mutex> lock(exchange->mutex);
    exchange->answer = std::move(body);
    exchange->changed.notify_all();
  };
  std::unique_ptr<backend::WebSocketClient> socket = backend::WebSocketClient::create(url, events, {});
  if (!socket) return Outcome::Retry;
  socket->connect();
  const auto deadline = std::chrono::steady_clock::now() + settings_.answerTimeout;
  std::unique_lock<std::mutex> lock(exchange->mutex);
  if (!exchange->changed.wait_until(lock, deadline, [&] { return exchange->open || exchange->closed; }) ||
      exchange->closed) {
    lock.unlock();
    socket.reset();
    return Outcome::Retry;
  }
  lock.unlock();
  socket->sendText(nlohmann::json{{"id", id}, {"type", MATCH_REPORT_REQUEST}, {"report", signedReport}}.dump());
  lock.lock();
  exchange->changed.wait_until(lock, deadline, [&] { return exchange->answer.has_value() || exchange->closed; });
  std::optional<nlohmann::json> answer = exchange->answer;
  lock.unlock();
  socket->close();
  socket.reset();
  if (!answer) return Outcome::Retry;
  auto errors = answer->find("errors");
  if (errors == answer->end()) return Outcome::Answered;
  // A server fault may pass; a refusal stays one.
  if (errors->is_object() && errors->value("error", std::string()) == "serverError") return Outcome::Retry;
  engine::logWarning("The backend refused a match result: " + errors->dump());
  return Outcome::Answered;
}
