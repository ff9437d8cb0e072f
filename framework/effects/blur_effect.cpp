/*
 * Blurs by passing a copy of the screen between two temporary targets, then writes the result to
 * the camera's target. getPassToEnqueue makes the pass on first use and hands it the component's
 * current state on every call.
 */
#include "framework/effects/blur_effect.h"

ENGINE_DEFINE_COMPONENT(BlurEffect)

namespace {

constexpr const char* SCREEN_COPY_1 = "_ScreenCopy1";
constexpr const char* SCREEN_COPY_2 = "_ScreenCopy2";
constexpr int BLUR_ROUNDS = 6;

}  // namespace

void BlurPass::init(std::shared_ptr<engine::Shader> shader) {
  material = std::make_shared<engine::Material>(std::move(shader));
}

void BlurPass::execute(engine::CommandBuffer& commands) {
  // Leaving before the temporary targets are requested keeps each request paired with its release.
  if (!isEnabled) return;
  commands.setName(TAG);
  commands.beginSample(TAG);
  commands.getTemporaryRT(SCREEN_COPY_1);
  commands.getTemporaryRT(SCREEN_COPY_2);
  commands.blit(colorHandle, SCREEN_COPY_1);
  commands.setGlobalFloat("_BlurStrength", strength);
  // Each round ends in the first copy, which the next round and the final blit read; six rounds
  // record twelve blits.
  for (int round = 0; round < BLUR_ROUNDS; ++round) {
    commands.blit(SCREEN_COPY_1, SCREEN_COPY_2, material, 1);
    commands.blit(SCREEN_COPY_2, SCREEN_COPY_1, material, 2);
  }
  commands.blit(SCREEN_COPY_1, colorHandle);
  commands.releaseTemporaryRT(SCREEN_COPY_1);
  commands.releaseTemporaryRT(SCREEN_COPY_2);
  commands.endSample(TAG);
}

void BlurEffect::set(bool enabled, float strength) {
  isEnabled = enabled;
  blurStrength = strength;
  // Before the first render there is no pass; the stored fields reach it later.
  if (pass) {
    pass->isEnabled = enabled;
    pass->strength = strength;
  }
}

engine::RenderPass* BlurEffect::getPassToEnqueue(engine::Camera&) {
  if (!pass) {
    pass = std::make_unique<BlurPass>();
    pass->init(blurShader);
  }
  pass->colorHandle = engine::CAMERA_TARGET;
  pass->isEnabled = isEnabled;
  pass->strength = blurStrength;
  return pass.get();
}
