#pragma once
// A local backend on a loopback port for the length of a test, and helpers that drive the
// backend client library's poll until its answers arrive.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/backend/backend_client.h"
#include "servers/backend/backend_server.h"

namespace testing_support {

inline const std::string TEST_MATCH_SECRET = "test-match-secret";

inline backend_server::BackendSettings localBackendSettings() {
  backend_server::BackendSettings settings;
  settings.matchHost = "127.0.0.1";
  settings.matchPort = 7777;
  settings.matchSecret = TEST_MATCH_SECRET;
  settings.passwordIterations = 1000;  // quick hashes; the stored form records the count
  return settings;
}

class LocalBackend {
 public:
  explicit LocalBackend(backend_server::BackendSettings settings = localBackendSettings())
      : server_(std::make_unique<backend_server::BackendServer>(std::move(settings))),
        port_(server_->start()) {}

  uint16_t port() const { return port_; }
  std::string url() const { return "ws://127.0.0.1:" + std::to_string(port_); }
  backend_server::BackendServer& server() { return *server_; }
  void stop() { server_->stop(); }

 private:
  std::unique_ptr<backend_server::BackendServer> server_;
  uint16_t port_;
};

inline backend::ClientSettings clientSettings(const std::string& url,
                                              const std::string& deviceId = "device-1") {
  backend::ClientSettings settings;
  settings.url = url;
  settings.deviceId = deviceId;
  settings.defaultTimeoutMs = 5000;
  settings.reconnectMinDelayMs = 50;
  settings.reconnectMaxDelayMs = 400;
  return settings;
}

// Polls every few milliseconds until done() holds; false when the time ran out first.
inline bool pollUntil(backend::Client& client, const std::function<bool()>& done,
                      int timeoutMs = 5000) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    client.poll();
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Starts a request through start(callback) and polls until its answer arrives.
template <class A, class Start>
A await(backend::Client& client, Start start, int timeoutMs = 5000) {
  std::optional<A> answer;
  start([&answer](const A& received) { answer = received; });
  if (!pollUntil(client, [&answer] { return answer.has_value(); }, timeoutMs)) {
    ADD_FAILURE() << "no answer within " << timeoutMs << " ms";
    return A{};
  }
  return *answer;
}

inline backend::AuthenticationAnswer signInWithDevice(backend::Client& client) {
  return await<backend::AuthenticationAnswer>(client, [&](auto callback) {
    client.deviceAuthentication(backend::ScriptData().set("version", 1), std::nullopt, callback);
  });
}

inline backend::Answer sendEvent(backend::Client& client, const std::string& key,
                                 const backend::ScriptData& attributes = {},
                                 std::optional<int> timeout = std::nullopt, int waitMs = 5000) {
  return await<backend::Answer>(
      client, [&](auto callback) { client.logEvent(key, attributes, timeout, callback); }, waitMs);
}

}  // namespace testing_support
