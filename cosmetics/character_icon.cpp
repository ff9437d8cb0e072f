// A character's portrait: a copy of the character template rendered once, alone on the item
// layer, through a temporary perspective camera into a new texture that the caller keeps.
#include "engine/object/instantiate.h"
#include "engine/physics/layers.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "menu/menu.h"
#include "room/utility.h"

std::shared_ptr<engine::RenderTexture> Menu::renderCharacterIcon(const engine::TemplateRef& characterTemplate,
                                                                 const PlayerDataPackage& look, int width, int height,
                                                                 bool tutorialGenderSwap) {
  // Dressing the copy in the look comes with the appearance operations.
  (void)look;
  (void)tutorialGenderSwap;
  auto texture = std::make_shared<engine::RenderTexture>(width, height, 24);
  engine::GameObject* original = characterTemplate.get();
  if (!original) return texture;
  engine::GameObject* cameraObject = engine::GameObject::create("CharacterIconCam");
  auto* camera = cameraObject->addComponent<engine::Camera>();
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  camera->backgroundColor = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
  camera->cullingMask = engine::LayerMask::getMask({"Item"});
  engine::GameObject* copy = engine::instantiate(original);
  copy->transform()->setParent(cameraObject->transform(), false);
  copy->transform()->setLocalPosition(engine::Vector3(0.0f, -1.0f, 3.0f));
  Utility::applyZarvoLayerToGO(*copy, ZarvoLayer::Item);
  camera->targetTexture = texture;
  camera->render();
  camera->targetTexture = nullptr;
  engine::destroyImmediate(cameraObject);
  return texture;
}
