#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/object/game_object.h"
#include "engine/time.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(ParticleSystem)

template <class F>
void ParticleSystem::forEach(bool withChildren, F action) {
  if (!withChildren) {
    action(*this);
    return;
  }
  for (ParticleSystem* system : getComponentsInChildren<ParticleSystem>()) action(*system);
}

float ParticleSystem::elapsed() const {
  if (!playing_) return simulated_;
  return simulated_ + (Time::time() - since_) * simulationSpeed_;
}

void ParticleSystem::settle() {
  simulated_ = elapsed();
  since_ = Time::time();
}

void ParticleSystem::play(bool withChildren) {
  forEach(withChildren, [](ParticleSystem& system) {
    if (system.isPlaying()) return;
    if (!system.paused_) system.simulated_ = 0.0f;
    system.paused_ = false;
    system.playing_ = true;
    system.since_ = Time::time();
  });
}

void ParticleSystem::stop(bool withChildren) {
  forEach(withChildren, [](ParticleSystem& system) {
    system.playing_ = false;
    system.paused_ = false;
    system.simulated_ = 0.0f;
  });
}

void ParticleSystem::pause(bool withChildren) {
  forEach(withChildren, [](ParticleSystem& system) {
    if (!system.isPlaying()) return;
    system.settle();
    system.playing_ = false;
    system.paused_ = true;
  });
}

bool ParticleSystem::isPlaying(bool withChildren) const {
  if (withChildren) {
    for (const ParticleSystem* system : getComponentsInChildren<ParticleSystem>()) {
      if (system->isPlaying()) return true;
    }
    return false;
  }
  // A system that does not loop ends on its own once its duration and last particles have run.
  if (playing_ && !loop && elapsed() >= duration + startLifetime) playing_ = false;
  return playing_;
}

float ParticleSystem::time() const {
  if (!isPlaying() && !paused_) return 0.0f;
  float seconds = elapsed();
  if (!loop) return std::min(seconds, duration);
  return duration > 0.0f ? std::fmod(seconds, duration) : seconds;
}

void ParticleSystem::setSimulationSpeed(float speed) {
  if (playing_) settle();
  simulationSpeed_ = speed;
}

void ParticleSystem::onEnable() {
  if (playOnAwake) play(false);
}

void ParticleSystem::onDisable() { stop(false); }

}  // namespace engine
