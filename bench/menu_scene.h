#pragma once
// The real menu scene for the menu benchmarks: a data folder of its own, no backend or match
// server (the packets go nowhere) and a signed-in player.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "backend/net/net_client.h"
#include "backend/save/player_data.h"
#include "backend/save/save_data.h"
#include "backend/scene_components.h"
#include "backend/services/services.h"
#include "engine/host.h"
#include "engine/object/game_object.h"
#include "engine/scene/scene.h"
#include "engine/storage.h"
#include "menu/menu.h"

namespace bench_support {

// Loads the menu scene and runs its first frames; null when the scene does not load.
inline Menu* loadMenuScene(const char* dataFolder, int frames) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / dataFolder;
  std::filesystem::create_directories(data);
  engine::Storage::setDataDirectory(data);
  ::setenv("QUORVIA_BACKEND_URL", "ws://127.0.0.1:9", 1);
  registerSceneComponents();
  NetClient::init();
  NetClient::instance->sendPacket = [](std::uint8_t, std::shared_ptr<NetPacketData>) {};
  SaveData::init();
  PlayerData::instance->displayName = "Bench";
  PlayerData::instance->setInitialDisplayName = true;
  if (!engine::SceneManager::loadScene("Menu")) return nullptr;
  engine::Host::step(frames);
  return engine::findObjectOfType<Menu>();
}

// The menu at rest on the battle tab: its start-up done, the fade over and the start's refresh
// answered.
inline Menu* restingMenu(const char* dataFolder) {
  Menu* menu = loadMenuScene(dataFolder, 90);
  if (!menu) return nullptr;
  if (const std::shared_ptr<Request>& request = Services::instance->request) {
    request->result = RequestResult::Succeded;
  }
  engine::Host::step(5);
  return menu->startedUp() && menu->mainMenu.isDirty == 0 ? menu : nullptr;
}

}  // namespace bench_support
