#pragma once
// The host loop. Every frame: advance the clocks, complete the scene loads whose time has come,
// start the components that are due (before their first update), run the systems that feed the
// frame (input), update every active component, resume the routines, carry out the deferred
// destroys, then render every camera.
// Headless runs step a fixed amount of time per frame; the game's own run paces frames in real
// time.
#include <exception>
#include <functional>
#include <vector>

#include "engine/object/object.h"

namespace engine {

class Component;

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
  // Whether the application has the focus: true from the start until a focus event says otherwise.
  static bool hasFocus();
  // Quit: delivered at the end of the current frame (at once outside a frame); runs then stop.
  static void quit();
  static bool quitRequested();
};

namespace detail {

// The systems added with addBeforeUpdate, in their order (for measuring the frame against a
// floor that does its work directly).
const std::vector<std::function<void()>>& beforeUpdateSystems();

// Logs an exception that escaped a component's hook, naming the object's path and the hook.
void reportHookException(const Ref<Component>& component, const char* hook, const char* what);

// Runs one lifecycle or application hook of a component. An exception escaping it is logged and
// ends only that hook: the frame, the other components and the process go on.
template <class Call>
void guardHook(Component* component, const char* hook, Call&& call) {
  Ref<Component> alive(component);
  try {
    call();
  } catch (const std::exception& error) {
    reportHookException(alive, hook, error.what());
  } catch (...) {
    reportHookException(alive, hook, "an exception of unknown type");
  }
}

// The same for a component whose life record the caller keeps alive (the frame's passes): no
// handle is taken unless the hook throws.
void reportHeldHookException(Component& component, const Life& life, const char* hook, const char* what);
template <class Call>
void guardHeldHook(Component& component, const Life& life, const char* hook, Call&& call) {
  try {
    call();
  } catch (const std::exception& error) {
    reportHeldHookException(component, life, hook, error.what());
  } catch (...) {
    reportHeldHookException(component, life, hook, "an exception of unknown type");
  }
}

}  // namespace detail

}  // namespace engine
