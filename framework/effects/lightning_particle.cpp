/*
 * Polls the particle system beside it each frame; without one, update does nothing.
 */
#include "framework/effects/lightning_particle.h"

ENGINE_DEFINE_COMPONENT(LightningParticle)

void LightningParticle::start() { ps = getComponent<engine::ParticleSystem>(); }

void LightningParticle::update() {
  if (ps && ps->isPlaying() && ps->time() >= ps->duration) ps->pause();
}
