#pragma once
// The host loop. Every frame: advance the clocks, complete the scene loads whose time has come,
// start the components that are due (before their first update), run the systems that feed the
// frame (input), update every active component, then carry out the deferred destroys.
// Headless runs step a fixed amount of time per frame; the game's own run paces frames in real
// time.
#include <functional>

namespace engine {

class Host {
 public:
  static constexpr float kDefaultFixedStep = 1.0f / 60.0f;

  static void setFixedStep(float seconds);
  static float fixedStep();

  // Headless: `frames` frames of the fixed step each.
  static void step(int frames = 1);
  // Headless: frames of the fixed step until at least `seconds` of unscaled time have passed.
  static void stepSeconds(float seconds);
  // Real time: frames paced to `targetFrameRate` until quit is asked for.
  static void runRealTime(int targetFrameRate);

  // True while a frame runs (scene loads asked for then wait for the next frame).
  static bool inFrame();

  // A system that runs every frame after the starts and before the component updates.
  static void addBeforeUpdate(std::function<void()> system);

  // The application events; each reaches every active, enabled, awake component.
  static void pause(bool paused);
  static void focus(bool focused);
  // Quit: delivered at the end of the current frame (at once outside a frame); runs then stop.
  static void quit();
  static bool quitRequested();
};

}  // namespace engine
