#pragma once
// Joins the completion callbacks of several operations into one final callback.
#include <functional>
#include <vector>

struct CallbackUtil {
  // `count` callbacks sharing one counter; the final callback runs when the calls reach exactly
  // `count`. Joining no operations at all runs the final callback at once, so nobody waits
  // forever for calls that can never come.
  static std::vector<std::function<void()>> WaitForAll(int count,
                                                       std::function<void()> finalCallback);
  // `count` callbacks taking a success flag: the final callback runs once, with false at the
  // first failure or with true when `count` successes have arrived; later calls are ignored.
  // With no operations it runs at once with true.
  static std::vector<std::function<void(bool)>> WaitForAll(
      int count, std::function<void(bool)> finalCallback);
};
