// Sign-in load on the local backend over loopback, with passwords hashed at the default cost.
// "Unrelated": the time a signed-in player waits for a clock sync while the server is idle (0)
// and while another connection has just pipelined 40 wrong sign-ins (1); the storm must not
// stall the player (within a 16.7 ms frame, and near the idle time). "RefusedSignIn": a wrong
// password for a user name that exists (0) and for one nobody has (1) takes the same work, so
// the answer's time tells no user names apart. Each refused attempt is a new name on a new
// connection, so that the slow-down of repeated failures stays out of the measure.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

#include "platform/backend/backend_client.h"
#include "servers/backend/backend_server.h"

namespace {

constexpr int STORM = 40;
constexpr int KNOWN_ACCOUNTS = 12;

backend::ClientSettings clientSettings(uint16_t port, const std::string& deviceId) {
  backend::ClientSettings settings;
  settings.url = "ws://127.0.0.1:" + std::to_string(port);
  settings.deviceId = deviceId;
  settings.defaultTimeoutMs = 30000;
  return settings;
}

void pollUntil(backend::Client& client, const std::function<bool()>& done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("no answer in time");
    client.poll();
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
}

void signInWithDevice(backend::Client& client) {
  bool done = false;
  client.deviceAuthentication({}, std::nullopt, [&](const backend::AuthenticationAnswer&) { done = true; });
  pollUntil(client, [&] { return done; });
}

// The local backend with accounts "known0".."known<n-1>", each with the password "right".
struct Backend {
  Backend() {
    backend_server::BackendSettings settings;
    settings.matchSecret = "bench-secret";
    settings.matchPort = 7000;
    server = std::make_unique<backend_server::BackendServer>(settings);
    port = server->start();
    for (int i = 0; i < KNOWN_ACCOUNTS; ++i) {
      backend::Client owner(clientSettings(port, "owner" + std::to_string(i)));
      signInWithDevice(owner);
      bool done = false;
      owner.changeUserDetails({std::nullopt, "known" + std::to_string(i), "right"}, {}, std::nullopt,
                              [&](const backend::Answer&) { done = true; });
      pollUntil(owner, [&] { return done; });
    }
  }
  std::unique_ptr<backend_server::BackendServer> server;
  uint16_t port = 0;
};

Backend& backendOnce() {
  static Backend backend;
  return backend;
}

void BM_Unrelated(benchmark::State& state) {
  Backend& backend = backendOnce();
  backend::Client player(clientSettings(backend.port, "player"));
  signInWithDevice(player);
  int attempt = 0;
  for (auto _ : state) {
    std::unique_ptr<backend::Client> attacker;
    int refused = 0;
    if (state.range(0) == 1) {
      attacker = std::make_unique<backend::Client>(clientSettings(backend.port, "attacker"));
      for (int i = 0; i < STORM; ++i)
        attacker->userNameAuthentication("storm" + std::to_string(attempt++), "wrong", {}, std::nullopt,
                                         [&](const backend::AuthenticationAnswer&) { ++refused; });
      attacker->poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the storm reaches the server
    }
    bool answered = false;
    auto start = std::chrono::steady_clock::now();
    player.logEvent("CLOCK_SYNC", {}, std::nullopt, [&](const backend::Answer&) { answered = true; });
    pollUntil(player, [&] { return answered; });
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_Unrelated)->Arg(0)->Arg(1)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_RefusedSignIn(benchmark::State& state) {
  Backend& backend = backendOnce();
  int next = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::string name = (state.range(0) == 0 ? "known" : "nobody") + std::to_string(next++);
    backend::Client guesser(clientSettings(backend.port, "guesser"));
    signInWithDevice(guesser);
    state.ResumeTiming();
    bool answered = false;
    guesser.userNameAuthentication(name, "wrong", {}, std::nullopt,
                                   [&](const backend::AuthenticationAnswer&) { answered = true; });
    pollUntil(guesser, [&] { return answered; });
  }
}
BENCHMARK(BM_RefusedSignIn)->Arg(0)->Arg(1)->Iterations(KNOWN_ACCOUNTS)->Unit(benchmark::kMillisecond);

}  // namespace
