#pragma once
// The start-up scene against a local backend on loopback (and, when asked, the local match
// server), with the game's own data: a fresh data directory, the platform's secret shared with
// the backend, and the on-screen log echoed to the engine log so tests can read its lines.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "backend/init.h"
#include "backend/net/net_client.h"
#include "backend/save/player_data.h"
#include "backend/services/services.h"
#include "engine/host.h"
#include "engine/scene/scene.h"
#include "engine/storage.h"
#include "framework/debug/screen_logger.h"
#include "platform/game_sign_in.h"
#include "servers/match/match_server.h"
#include "tests/servers/match_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/services_harness.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

inline constexpr const char* STARTUP_PLATFORM_SECRET = "startup-platform-secret";

// A match server that accepts connections and never answers.
class SilentListener {
 public:
  SilentListener() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(fd_, 8);
    socklen_t length = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~SilentListener() { close(fd_); }
  uint16_t port() const { return port_; }

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
};

struct StartupOptions {
  bool matchServer = false;
  std::optional<uint16_t> matchPort;  // a match server of the test's own
  backend_server::FaultSettings faults;
  int minimumVersion = 0;
  std::optional<std::filesystem::path> goodsFile;  // a goods catalogue other than the game's
};

class StartupHarness {
 public:
  explicit StartupHarness(StartupOptions options = {}) : options_(std::move(options)) {
    ::setenv(engine::GameSignIn::SECRET_SETTING, STARTUP_PLATFORM_SECRET, 1);
    engine::Storage::setDataDirectory(dataDir_.path());
    if (options_.matchServer) match_ = match_testing::startServer(match_testing::testSettings(3));
    backend_ = std::make_unique<LocalBackend>(backendSettings());
    ::setenv("QUORVIA_BACKEND_URL", backend_->url().c_str(), 1);
    // The on-screen log stays on in every frame (each scene start switches it off), so that its
    // lines reach the engine log.
    engine::Host::addBeforeUpdate([] { ScreenLogger::enabled = true; });
  }
  ~StartupHarness() {
    NetClient::disconnect();
    // The backend host's connection thread ends here, while the world stands, not at exit.
    if (Services::instance) {
      engine::destroyImmediate(Services::instance->backendGO.get());
      engine::destroyImmediate(Services::instance->iapScreen.get());
    }
    Services::instance.reset();
    PlayerData::instance.reset();
    engine::GameSignIn::reset();
    engine::Storage::setDataDirectory({});
    ::unsetenv("QUORVIA_BACKEND_URL");
    ::unsetenv(engine::GameSignIn::SECRET_SETTING);
  }

  // The saved state before the first scene starts.
  StoredAuthentication& saved() {
    SaveData::init();
    return *PlayerData::instance->disk->authentication;
  }
  void platformAccount(const std::string& playerId) {
    dataDir_.write(engine::GameSignIn::ACCOUNT_FILE_NAME,
                   R"({"playerId": ")" + playerId + R"(", "displayName": "Gamer"})");
  }

  void start() {
    ASSERT_TRUE(engine::SceneManager::loadScene("Init"));
    engine::Host::step();
  }
  static engine::Scene* initScene() { return engine::SceneManager::getSceneByName("Init"); }
  static Init* init() {
    engine::Scene* scene = initScene();
    if (!scene) return nullptr;
    for (engine::GameObject* root : scene->rootObjects()) {
      if (Init* found = root->getComponent<Init>()) return found;
    }
    return nullptr;
  }

  // Steps frames (a few milliseconds of real time apart, so that answers arrive) until done().
  bool stepUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      engine::Host::step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // Until the line is on the log.
  bool stepUntilLine(const std::string& line, int timeoutMs = 10000) {
    return stepUntil([&] { return log.contains(line); }, timeoutMs);
  }

  // The account of another device, made by its own sign-in.
  int64_t accountOf(const std::string& device) {
    backend::Client client(clientSettings(backend_->url(), device));
    EXPECT_FALSE(signInWithDevice(client).hasErrors());
    return store().accountByDevice(device)->id;
  }

  LocalBackend& backend() { return *backend_; }
  int matchPort() const { return match_ ? match_->port() : 0; }
  backend_server::BackendStore store() { return backend_server::BackendStore((database_ / "backend.db").string()); }
  SeenRequests& seen() { return seen_; }
  const TempDir& dataDir() const { return dataDir_; }

  LogCapture log;

 private:
  backend_server::BackendSettings backendSettings() {
    backend_server::BackendSettings settings = localBackendSettings();
    settings.database = (database_ / "backend.db").string();
    settings.platformSecret = STARTUP_PLATFORM_SECRET;
    settings.faults = options_.faults;
    settings.minimumVersion = options_.minimumVersion;
    if (options_.goodsFile) settings.goodsFile = options_.goodsFile->string();
    settings.requestObserver = seen_.observer();
    settings.matchSecret = match_testing::SECRET;
    if (match_) settings.matchPort = static_cast<uint16_t>(match_->port());
    if (options_.matchPort) settings.matchPort = *options_.matchPort;
    return settings;
  }

  StartupOptions options_;
  SeenRequests seen_;
  TempDir dataDir_{"quorvia-startup-device"};
  TempDir database_{"quorvia-startup-backend"};
  std::unique_ptr<MatchServer> match_;
  std::unique_ptr<LocalBackend> backend_;
};

}  // namespace testing_support
