#include "engine/routine.h"

#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/object/object.h"

namespace engine {

namespace {

struct Running {
  Ref<Component> owner;
  Routine routine;
};

std::vector<Running>& running() {
  static std::vector<Running> routines;
  return routines;
}

bool ownerLive(const Ref<Component>& owner) { return owner && owner->isActiveAndEnabled(); }

}  // namespace

class Routines {
 public:
  static void resume(Routine& routine) { routine.resume(); }
};

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void Routine::resume() {
  if (done()) return;
  handle_.resume();
  if (std::exception_ptr error = std::exchange(handle_.promise().error, nullptr)) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& exception) {
      logException(exception);
    } catch (...) {
      logException("a routine ended with an unknown exception");
    }
  }
}

void startRoutine(Component& owner, Routine routine) {
  if (!owner.isActiveAndEnabled()) return;
  Routines::resume(routine);
  if (routine.done()) return;
  running().push_back({Ref<Component>(&owner), std::move(routine)});
}

int runningRoutines() {
  int count = 0;
  for (const Running& entry : running()) {
    if (ownerLive(entry.owner) && !entry.routine.done()) ++count;
  }
  return count;
}

namespace detail {

void resumeRoutines() {
  // Routines started during this pass wait for the next frame.
  std::vector<Running> now = std::exchange(running(), {});
  std::vector<Running> kept;
  for (Running& entry : now) {
    if (!ownerLive(entry.owner)) continue;
    Routines::resume(entry.routine);
    if (!entry.routine.done()) kept.push_back(std::move(entry));
  }
  for (Running& started : running()) kept.push_back(std::move(started));
  running() = std::move(kept);
}

}  // namespace detail

}  // namespace engine
