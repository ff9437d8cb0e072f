#pragma once
// The generator room as the tests of the generator read it: its scene file loaded into the
// engine, as a generator run finds a theme's room scene.
#include <filesystem>

#include "engine/resources.h"
#include "engine/scene/scene.h"
#include "match/room.h"

// The fixture's data folder: scenes/ and the valid-pair sets in generator/.
inline const std::filesystem::path kGeneratorData = QUORVIA_FIXTURES "/room_generation";

// The room controller of the loaded scene GeneratorRoom, or null.
inline Room* loadGeneratorScene() {
  engine::setDataRoot(kGeneratorData);
  const bool loaded = engine::SceneManager::loadScene("GeneratorRoom");
  engine::setDataRoot({});
  if (!loaded) return nullptr;
  for (engine::GameObject* root : engine::SceneManager::activeScene()->rootObjects()) {
    if (Room* room = root->getComponent<Room>()) return room;
  }
  return nullptr;
}
