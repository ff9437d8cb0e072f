#pragma once
// The menu scene under the headless host: the save and the backend pointed at a temporary
// directory and a closed port, the match connection replaced by a recorder whose status the test
// sets, and a player who already has a name (so the start-up asks the backend for nothing).
// `start()` loads "Menu" and steps its first frame: the start-up and one frame of the menu.
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "backend/net/net_client.h"
#include "backend/save/player_data.h"
#include "backend/save/save_data.h"
#include "backend/services/services.h"
#include "engine/host.h"
#include "engine/input/input.h"
#include "engine/object/game_object.h"
#include "engine/random.h"
#include "engine/scene/scene.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "menu/menu.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"
#include "ui/corvel_ui.h"

namespace testing_support {

// Counts the whole-file writes of one file of a folder (each ends in a rename onto the name).
class FileWrites {
 public:
  FileWrites(const std::filesystem::path& folder, std::string name) : name_(std::move(name)) {
    fd_ = inotify_init1(IN_NONBLOCK);
    inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
  }
  ~FileWrites() { close(fd_); }
  FileWrites(const FileWrites&) = delete;
  FileWrites& operator=(const FileWrites&) = delete;

  // The writes since the last call.
  int take() {
    int count = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t got; (got = read(fd_, buffer, sizeof buffer)) > 0;) {
      for (char* at = buffer; at < buffer + got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        if (event->len > 0 && name_ == event->name && (event->mask & IN_MOVED_TO)) ++count;
        at += sizeof(inotify_event) + event->len;
      }
    }
    return count;
  }

 private:
  std::string name_;
  int fd_ = -1;
};

class MenuSceneTest : public testing::Test {
 protected:
  struct Sent {
    NetMessage message;
    std::shared_ptr<NetPacketData> data;
  };

  MenuSceneTest() {
    engine::Storage::setDataDirectory(dir.path());
    ::setenv("QUORVIA_BACKEND_URL", "ws://127.0.0.1:9", 1);
    engine::Host::setFixedStep(engine::Host::kDefaultFixedStep);
    NetClient::init();
    NetClient::instance->status = NetStatus::Disconnected;
    NetClient::instance->packets.clear();
    NetClient::instance->sendPacket = [this](std::uint8_t message, std::shared_ptr<NetPacketData> data) {
      sent.push_back({static_cast<NetMessage>(message), std::move(data)});
    };
    SaveData::init();
    PlayerData& player = *PlayerData::instance;
    player.displayName = "Tester";
    player.setInitialDisplayName = true;
  }

  ~MenuSceneTest() override {
    engine::Random::setGenerator(nullptr);
    if (NetClient::instance) {
      NetClient::instance->sendPacket = nullptr;
      NetClient::instance->packets.clear();
      NetClient::instance->status = NetStatus::Disconnected;
    }
    Menu::soundtrack = nullptr;
    Menu::menuParams = MenuParams();
    engine::SceneManager::loadScene("Init");
    // The backend host's connection thread ends here, while the world stands, not at exit.
    if (Services::instance) engine::destroyImmediate(Services::instance->backendGO.get());
    Services::instance.reset();
    PlayerData::instance.reset();
    engine::Storage::setDataDirectory({});
    ::unsetenv("QUORVIA_BACKEND_URL");
  }

  // Loads the menu and steps the frame in which it starts.
  Menu* start() {
    EXPECT_TRUE(engine::SceneManager::loadScene("Menu"));
    engine::Host::step();
    return menu();
  }
  static Menu* menu() { return engine::findObjectOfType<Menu>(true); }

  // Steps until the opening fade has ended and the start's refresh (the daily deal's end is not
  // known yet) has been answered: clicks count again.
  void endFade() {
    for (int i = 0; i < 120 && menu()->mainMenu.isDirty > 0; ++i) engine::Host::step();
    ASSERT_EQ(menu()->mainMenu.isDirty, 0);
    if (const std::shared_ptr<Request>& request = Services::instance->request) {
      request->result = RequestResult::Succeded;
      engine::Host::step();
    }
    ASSERT_FALSE(Services::instance->request);
  }
  // A click as the toolkit raises it; the menu gets it in the next frame's first step.
  static void click(engine::Button* button) { button->onClick.invoke(); }
  // The back key's press in the next frame.
  static void pressBack() { engine::ScriptedInput::pressKey(engine::KeyCode::Escape); }
  static void releaseBack() { engine::ScriptedInput::releaseKey(engine::KeyCode::Escape); }

  // The slot holds a request of that job with that result.
  static std::shared_ptr<Request> putRequest(RequestJob job, RequestResult result,
                                             std::optional<std::string> error = std::nullopt,
                                             RequestError errorType = RequestError::None) {
    auto request = std::make_shared<Request>();
    request->job = job;
    request->result = result;
    request->error = std::move(error);
    request->errorType = errorType;
    Services::instance->request = request;
    return request;
  }

  std::vector<Sent> sent;
  TempDir dir{"quorvia-menu-device"};
  LogCapture log;
};

}  // namespace testing_support
