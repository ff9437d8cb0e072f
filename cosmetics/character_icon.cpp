// A character's icon: a copy of the character base dressed in the look, its banner stand hidden,
// photographed once by the base's own camera into a new texture that the caller keeps.
#include "cosmetics/menu_looks.h"
#include "engine/log.h"
#include "engine/object/instantiate.h"

std::shared_ptr<engine::RenderTexture> MenuLooks::renderCharacterIcon(engine::GameObject* base,
                                                                      const PlayerDataPackage& playerData, int width,
                                                                      int height, bool tutorialGenderSwap) {
  auto texture = std::make_shared<engine::RenderTexture>(width, height, 16, engine::RenderTextureFormat::ARGB32);
  engine::GameObject* copy = base ? engine::instantiate(base) : nullptr;
  CharacterRoom* room = copy ? copy->getComponent<CharacterRoom>() : nullptr;
  if (!room || !room->characterGO || !room->renderCamera) {
    engine::logError("renderCharacterIcon: " + std::string(base ? base->name() : "null") +
                     " is no character base with a model and a camera");
    texture->clear(true, true, engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    if (copy) engine::destroyImmediate(copy);
    return texture;
  }
  engine::GameObject* character = room->characterGO.get();
  applyPlayerItems(character, playerData, tutorialGenderSwap);
  if (engine::Transform* banners = character->transform()->find("Banners")) banners->gameObject()->setActive(false);
  engine::Camera* camera = room->renderCamera.get();
  camera->setEnabled(true);
  camera->targetTexture = texture;
  camera->render();
  camera->targetTexture = nullptr;
  camera->setEnabled(false);
  copy->setActive(false);
  engine::destroyImmediate(copy);
  return texture;
}
