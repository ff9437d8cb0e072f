#pragma once
// Routines: work a component spreads over frames, written as a C++20 coroutine that returns
// Routine and waits for the next frame with `co_await Routine::nextFrame()`. A started routine
// runs at once up to its first wait; the host resumes it once per frame, after the component
// updates. It ends when its body returns, or when its component is destroyed or stops being
// active and enabled: a routine is never resumed for such a component and is dropped instead.
#include <coroutine>
#include <exception>

#include "engine/object/component.h"

namespace engine {

class Routine {
 public:
  struct promise_type {
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    // The body waits for startRoutine, which runs it to its first wait.
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    std::exception_ptr error;
  };

  // What a routine awaits to let the frame end.
  static std::suspend_always nextFrame() { return {}; }

  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // True once the body has returned (or was never given).
  bool done() const { return !handle_ || handle_.done(); }

 private:
  friend class Routines;
  explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  // Runs the body to its next wait; an exception escaping the body is logged and ends it.
  void resume();

  std::coroutine_handle<promise_type> handle_;
};

// Starts `routine` for `owner`: runs it now to its first wait, then once per frame.
void startRoutine(Component& owner, Routine routine);
// Routines started and not yet ended.
int runningRoutines();

namespace detail {
// Host: one frame's resumption of every routine.
void resumeRoutines();
}  // namespace detail

}  // namespace engine
