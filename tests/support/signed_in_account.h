#pragma once
// A test signed in to a local backend with its own database file: the backend's clock and seed
// are the test's, and the test reads and writes the account through the backend's store.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>

#include "backend/save/player_data.h"
#include "backend/services/backend_host.h"
#include "backend/services/services.h"
#include "servers/backend/backend_store.h"
#include "tests/support/services_harness.h"

namespace testing_support {

using backend_server::AccountChange;
using backend_server::BackendStore;

constexpr int64_t START_MS = 1'800'000'000'000;

// Signed in with the device account against a local backend whose clock (epoch milliseconds)
// and draws the test sets, with the backend's store open beside it.
class SignedInAccountTest : public testing::Test {
 protected:
  explicit SignedInAccountTest(backend_server::FaultSettings faults = {})
      : harness_(settings(std::move(faults))), store_((database_ / "backend.db").string()) {
    harness_.start();
    harness_.signIn();
  }

  backend_server::BackendSettings settings(backend_server::FaultSettings faults) {
    backend_server::BackendSettings settings = localBackendSettings();
    settings.database = (database_ / "backend.db").string();
    settings.clockMs = [this] { return clockMs_.load(); };
    settings.randomSeed = 7;
    settings.faults = std::move(faults);
    return settings;
  }

  Services& services() { return *Services::instance; }
  PlayerData& player() { return *PlayerData::instance; }
  int64_t accountId() { return store_.accountByDevice(BackendHost::deviceId())->id; }
  nlohmann::json playerData() { return store_.accountById(accountId())->playerData; }
  void change(const AccountChange& change) { ASSERT_TRUE(store_.apply(accountId(), change)); }
  void setPlayerData(const nlohmann::json& data) {
    AccountChange c;
    c.playerData = data;
    change(c);
  }

  bool sync() {
    std::optional<bool> result;
    services().syncPlayerWithServer([&](bool ok) { result = ok; });
    EXPECT_TRUE(harness_.stepUntil([&] { return result.has_value(); }));
    return result.value_or(false);
  }
  bool pull() {
    std::optional<bool> result;
    services().pullItems([&](bool ok) { result = ok; });
    EXPECT_TRUE(harness_.stepUntil([&] { return result.has_value(); }));
    return result.value_or(false);
  }
  // Waits for the slot's request to finish, then for the sync that follows a success.
  std::shared_ptr<Request> finish() {
    std::shared_ptr<Request> request = services().request;
    EXPECT_TRUE(request);
    if (!request) return request;
    EXPECT_TRUE(harness_.stepUntil([&] { return request->result != RequestResult::InProgress; }));
    player().dirty = false;
    if (request->result == RequestResult::Succeded) {
      EXPECT_TRUE(harness_.stepUntil([&] { return player().dirty; }));
    }
    return request;
  }

  TempDir database_{"quorvia-economy"};
  std::atomic<int64_t> clockMs_{START_MS};
  ServicesHarness harness_;
  BackendStore store_;
};

}  // namespace testing_support
