#include "framework/effects/ui_blur.h"

#include "engine/device.h"

namespace {

// Holds the object by handle: it may be gone by the time the routine starts.
engine::Routine activate(engine::Ref<engine::GameObject> target) {
  if (target) target->setActive(true);
  co_return;
}

}  // namespace

engine::Routine UIBlur::grab(engine::GameObject* enableOnGrab, int passes) {
  (void)passes;
  return activate(enableOnGrab);
}

void UIBlur::init() {
  if (!blurMaterial) blurMaterial = std::make_shared<engine::Material>(engine::Shader::find(BLUR_SHADER));
  const int width = engine::Device::screenWidth();
  const int height = engine::Device::screenHeight();
  if (grabbedTexture && grabbedTexture->width() == width && grabbedTexture->height() == height) return;
  if (grabbedTexture) grabbedTexture->release();
  grabbedTexture = std::make_shared<engine::RenderTexture>(width, height, 0,
                                                           engine::RenderTextureFormat::ARGB32);
  grabbedTexture->setFilterMode(engine::FilterMode::Bilinear);
}
