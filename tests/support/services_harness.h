#pragma once
// The game's backend client against a local backend on loopback, for a test's length: a data
// root holding the client's own authored files (the backend host template, the version asset)
// and an "Init" scene to reload into, a fresh data directory, the save, and Services stepped by
// the host's frames as the scenes' per-frame hook steps it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backend/save/player_data.h"
#include "backend/services/services.h"
#include "engine/host.h"
#include "engine/resources.h"
#include "engine/scene/scene.h"
#include "engine/storage.h"
#include "tests/support/local_backend.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

// Requests as the local backend saw them (its observer runs on the server's thread).
class SeenRequests {
 public:
  std::function<void(const nlohmann::json&)> observer() {
    return [this](const nlohmann::json& request) {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(request);
    };
  }
  std::vector<nlohmann::json> all() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  // The last request of the type (or event key, for custom events); null when none came.
  nlohmann::json last(const std::string& typeOrEvent) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = requests_.rbegin(); it != requests_.rend(); ++it) {
      if ((*it)["type"] == typeOrEvent || it->value("eventKey", "") == typeOrEvent) return *it;
    }
    return nullptr;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<nlohmann::json> requests_;
};

class ServicesHarness {
 public:
  explicit ServicesHarness(backend_server::BackendSettings settings = localBackendSettings())
      : backend_(withObserver(std::move(settings))) {
    for (const char* file : {"templates/BackendHost.json", "templates/IAPUI.json", "resources/GameVersion.json"}) {
      std::filesystem::create_directories((root_ / file).parent_path());
      std::filesystem::copy_file(buildData_ / file, root_ / file);
    }
    root_.write("scenes/Init.json", R"({ "roots": [ { "name": "InitRoot" } ] })");
    root_.write("scenes/Start.json", R"({ "roots": [ { "name": "StartRoot" } ] })");
    engine::Storage::setDataDirectory(dataDir_.path());
    ::setenv("QUORVIA_BACKEND_URL", backend_.url().c_str(), 1);
  }
  ~ServicesHarness() {
    // The backend host's connection thread ends here, while the world stands, not at exit.
    if (Services::instance) {
      engine::destroyImmediate(Services::instance->backendGO.get());
      engine::destroyImmediate(Services::instance->iapScreen.get());
    }
    Services::instance.reset();
    PlayerData::instance.reset();
    engine::Storage::setDataDirectory({});
    ::unsetenv("QUORVIA_BACKEND_URL");
  }

  // A first scene and what its start-up hook does, then Services stepped every frame.
  void start() {
    engine::SceneManager::loadScene("Start");
    SaveData::init();
    Services::init();
    engine::Host::addBeforeUpdate([] { Services::update(); });
  }

  // Steps frames (a few milliseconds of real time apart) until done() holds.
  bool stepUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      engine::Host::step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  // Available and signed in with the device account.
  void signIn() {
    ASSERT_TRUE(stepUntil([] { return Services::instance->available; }));
    bool done = false;
    Services& services = *Services::instance;
    services.client()->deviceAuthentication(
        services.versionScriptData(), Services::REQUEST_TIMEOUT,
        [&](const backend::AuthenticationAnswer& answer) {
          ASSERT_FALSE(answer.hasErrors()) << answer.errorsJson();
          services.backendUserId = answer.userId;
          services.authenticatedWith = providerBits(AuthenticationProvider::DeviceId);
          done = true;
        });
    ASSERT_TRUE(stepUntil([&] { return done; }));
  }

  LocalBackend& backend() { return backend_; }
  SeenRequests& seen() { return seen_; }
  const TempDir& dataDir() const { return dataDir_; }

 private:
  backend_server::BackendSettings withObserver(backend_server::BackendSettings settings) {
    settings.requestObserver = seen_.observer();
    return settings;
  }

  SeenRequests seen_;
  std::filesystem::path buildData_ = engine::dataRoot();
  TempDataRoot root_{"quorvia-services-data"};
  TempDir dataDir_{"quorvia-services-device"};
  LocalBackend backend_;
};

}  // namespace testing_support
