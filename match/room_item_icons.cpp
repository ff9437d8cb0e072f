// Icons of items: a copy of an item's model rendered alone, on the item layer, through a
// temporary orthographic camera into a new texture that the caller keeps.
#include "engine/object/instantiate.h"
#include "engine/physics/layers.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "match/room.h"

// Photographs an item without touching the original: a clone is posed before a temporary camera,
// both are turned together, one frame is rendered by hand, and the camera is destroyed with the
// clone as its child. The scene's fog setting is changed only for the duration of the render. The
// caller owns the returned texture.
std::shared_ptr<engine::RenderTexture> Room::renderTextureForItem(engine::GameObject* itemGO, int width, int height,
                                                                  float grayscaleFactor, float orthographicSize) {
  (void)grayscaleFactor;  // has no effect
  engine::GameObject* cameraObject = engine::GameObject::create("ItemRenderTextureCam");
  auto* camera = cameraObject->addComponent<engine::Camera>();
  camera->depth = 30.0f;
  camera->orthographic = true;
  camera->orthographicSize = orthographicSize;
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  // Zero alpha leaves everything around the item transparent, so the icon can lie over any
  // background.
  camera->backgroundColor = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
  camera->cullingMask = engine::LayerMask::getMask({"Item"});
  camera->nearClipPlane = 0.01f;
  camera->farClipPlane = 500.0f;

  engine::GameObject* copy = engine::instantiate(itemGO);
  engine::Transform* copyTransform = copy->transform();
  copyTransform->setRotation(itemGO->transform()->rotation());
  copyTransform->setPosition(engine::Vector3(0.0f, 0.0f, 0.25f));
  copyTransform->rotate(engine::Vector3(90.0f, 0.0f, 0.0f));
  copyTransform->rotate(engine::Vector3(0.0f, 180.0f, 0.0f));
  // Parenting keeps the world pose, so the later turn of the camera carries the clone along and
  // the view of it does not change. It also ties the clone's life to the camera object.
  copyTransform->setParent(cameraObject->transform(), true);
  Utility::applyZarvoLayerToGO(*copy, ZarvoLayer::Item);
  for (engine::Renderer* renderer : copy->getComponentsInChildren<engine::Renderer>(true)) {
    for (const std::shared_ptr<engine::Material>& material : renderer->materials()) {
      if (material) material->setFloat("_ReceiveShadows", 0.0f);
    }
  }

  const bool fog = engine::RenderSettings::fog();
  engine::RenderSettings::setFog(false);
  cameraObject->transform()->rotate(engine::Vector3(90.0f, 0.0f, 0.0f));
  auto texture = std::make_shared<engine::RenderTexture>(width, height, 24);
  camera->targetTexture = texture;
  camera->render();
  // The texture is detached before the camera is destroyed, since it has to outlive it.
  camera->targetTexture = nullptr;
  engine::destroyImmediate(cameraObject);
  engine::RenderSettings::setFog(fog);
  return texture;
}
