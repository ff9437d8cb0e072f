#pragma once
// A particle system as a record: whether it plays and how far it is into its duration. Time
// runs with game time times the simulation speed; a system that does not loop stops by itself
// at the end of its duration. Nothing is emitted or drawn.
#include "engine/object/component.h"
#include "engine/object/component_type.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  // Seconds.
  float duration = 5.0f;
  bool loop = true;
  bool playOnAwake = true;
  // Seconds the last particles live on after the duration: a system that does not loop plays
  // until they are gone, its time held at the duration meanwhile.
  float startLifetime = 0.0f;

  // Starts from the beginning, or goes on where a pause left off. `withChildren`: also every
  // particle system below this one on active objects.
  void play(bool withChildren = true);
  // Stops and goes back to the beginning.
  void stop(bool withChildren = true);
  void pause(bool withChildren = true);

  // With children: true when this system or one below it plays.
  bool isPlaying(bool withChildren = false) const;
  bool isPaused() const { return paused_; }
  // Seconds into the current cycle; 0 when stopped.
  float time() const;

  float simulationSpeed() const { return simulationSpeed_; }
  void setSimulationSpeed(float speed);

  template <class V>
  void fields(V& v) {
    v("duration", duration);
    v("loop", loop);
    v("playOnAwake", playOnAwake);
    v("simulationSpeed", simulationSpeed_);
    v("startLifetime", startLifetime);
  }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  // Simulated seconds since the start.
  float elapsed() const;
  // Takes the simulated time so far into `simulated_`, from now on counted afresh.
  void settle();
  template <class F>
  void forEach(bool withChildren, F action);

  float simulationSpeed_ = 1.0f;
  mutable bool playing_ = false;
  bool paused_ = false;
  float simulated_ = 0.0f;
  float since_ = 0.0f;
};

ENGINE_DECLARE_COMPONENT(ParticleSystem)

}  // namespace engine
