#include "engine/host.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "engine/object/world.h"
#include "engine/render/camera.h"
#include "engine/routine.h"
#include "engine/scene/scene.h"
#include "engine/time.h"

namespace engine {

namespace {

// A real-time frame never counts for more than this much game time (after a stall).
constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

struct HostState {
  float fixedStep = Host::kDefaultFixedStep;
  bool inFrame = false;
  bool quitRequested = false;
  bool quitDelivered = false;
  bool focused = true;
  std::vector<std::function<void()>> beforeUpdate;
};

HostState& host() {
  static HostState instance;
  return instance;
}

void deliverQuit() {
  if (host().quitDelivered) return;
  host().quitDelivered = true;
  detail::World::applicationQuit();
}

void frame(float unscaledDelta, double realElapsed) {
  host().inFrame = true;
  Time::advanceFrame(unscaledDelta, realElapsed);
  SceneManager::processLoads();
  detail::World::startPending();
  for (std::size_t i = 0; i < host().beforeUpdate.size(); ++i) host().beforeUpdate[i]();
  detail::World::updateActive();
  detail::resumeRoutines();
  detail::World::runDueDestroys(Time::time());
  Camera::renderAll();
  host().inFrame = false;
  if (host().quitRequested) deliverQuit();
}

}  // namespace

void Host::setFixedStep(float seconds) { host().fixedStep = seconds; }
float Host::fixedStep() { return host().fixedStep; }

void Host::step(int frames) {
  for (int i = 0; i < frames; ++i) frame(host().fixedStep, host().fixedStep);
}

void Host::stepSeconds(float seconds) {
  double end = static_cast<double>(Time::unscaledTime()) + seconds;
  while (static_cast<double>(Time::unscaledTime()) < end) step();
}

void Host::runRealTime(int targetFrameRate) {
  using Clock = std::chrono::steady_clock;
  const auto interval = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1.0 / std::max(targetFrameRate, 1)));
  auto last = Clock::now();
  auto next = last;
  while (!host().quitRequested) {
    next += interval;
    std::this_thread::sleep_until(next);
    auto now = Clock::now();
    if (now - next > interval) next = now;  // fell behind: do not race to catch up
    double elapsed = std::chrono::duration<double>(now - last).count();
    last = now;
    frame(std::min(static_cast<float>(elapsed), kMaximumDeltaTime), elapsed);
  }
}

bool Host::inFrame() { return host().inFrame; }

void Host::addBeforeUpdate(std::function<void()> system) {
  host().beforeUpdate.push_back(std::move(system));
}

void Host::pause(bool paused) { detail::World::applicationPause(paused); }
void Host::focus(bool focused) {
  host().focused = focused;
  detail::World::applicationFocus(focused);
}

bool Host::hasFocus() { return host().focused; }

void Host::quit() {
  host().quitRequested = true;
  if (!host().inFrame) deliverQuit();
}

bool Host::quitRequested() { return host().quitRequested; }

namespace detail {

const std::vector<std::function<void()>>& beforeUpdateSystems() { return host().beforeUpdate; }

void reportHookException(const Ref<Component>& component, const char* hook, const char* what) {
  std::string path = "a destroyed object";
  if (component) {
    path.clear();
    for (Transform* at = component->transform(); at; at = at->parent()) {
      path = at->gameObject()->name() + (path.empty() ? "" : "/") + path;
    }
  }
  logException(std::string("Exception in ") + hook + " of " + path + ": " + what);
}

void reportHeldHookException(Component& component, const Life& life, const char* hook, const char* what) {
  // The hook may have destroyed its own component: then only the record says so.
  reportHookException(life.object ? Ref<Component>(&component) : Ref<Component>(), hook, what);
}

}  // namespace detail

}  // namespace engine
