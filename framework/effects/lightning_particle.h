#pragma once
// A particle effect that freezes on its last frame: once the particle system beside it has
// played its duration it is paused, so what it shows stays on screen.
#include "engine/object/component_type.h"
#include "engine/object/object.h"
#include "engine/render/particle_system.h"

class LightningParticle : public engine::Component {
 public:
  // Found when the component starts.
  engine::Ref<engine::ParticleSystem> ps;

 protected:
  void start() override;
  void update() override;
};
ENGINE_DECLARE_COMPONENT(LightningParticle)
