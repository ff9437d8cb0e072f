#pragma once
// The full-screen blur of the room camera (the Daze condition blurs the player's view): the
// component hands its camera a pass each frame, which runs after the transparent objects and
// records the blur while it is on.
#include <memory>
#include <string>

#include "engine/object/component_type.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_pass.h"

class BlurPass : public engine::RenderPass {
 public:
  static constexpr const char* TAG = "Blur pass";

  // The camera's colour target, refreshed every frame by the blur component.
  std::string colorHandle;
  bool isEnabled = false;
  float strength = 0.0f;
  std::shared_ptr<engine::Material> material;

  void init(std::shared_ptr<engine::Shader> shader);
  // Copies the target out, blurs it back and forth six times through the material's passes 1
  // and 2, and copies it back; nothing while off.
  void execute(engine::CommandBuffer& commands) override;
};

class BlurEffect : public engine::Component, public engine::RenderPassProvider {
 public:
  std::shared_ptr<engine::Shader> blurShader;
  // Made the first time the camera renders.
  std::unique_ptr<BlurPass> pass;
  bool isEnabled = false;
  float blurStrength = 0.0f;

  // Kept here, and in the pass once there is one.
  void set(bool enabled, float strength);
  engine::RenderPass* getPassToEnqueue(engine::Camera& camera) override;

  template <class V>
  void fields(V& v) {
    v("blurShader", blurShader);
    v("isEnabled", isEnabled);
    v("blurStrength", blurStrength);
  }
};
ENGINE_DECLARE_COMPONENT(BlurEffect)
