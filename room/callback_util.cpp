#include "room/callback_util.h"

#include <memory>
#include <utility>

std::vector<std::function<void()>> CallbackUtil::WaitForAll(int count,
                                                            std::function<void()> finalCallback) {
  struct Shared {
    int calls = 0;
    int count;
    std::function<void()> finalCallback;
  };
  if (count <= 0) {
    finalCallback();
    return {};
  }
  auto shared = std::make_shared<Shared>(Shared{0, count, std::move(finalCallback)});
  const auto callback = [shared] {
    if (++shared->calls == shared->count) shared->finalCallback();
  };
  return std::vector<std::function<void()>>(static_cast<std::size_t>(count),
                                            callback);
}

std::vector<std::function<void(bool)>> CallbackUtil::WaitForAll(
    int count, std::function<void(bool)> finalCallback) {
  struct Shared {
    int successes = 0;
    bool done = false;
    int count;
    std::function<void(bool)> finalCallback;
  };
  if (count <= 0) {
    finalCallback(true);
    return {};
  }
  auto shared = std::make_shared<Shared>(Shared{0, false, count, std::move(finalCallback)});
  const auto callback = [shared](bool success) {
    if (shared->done) return;
    if (!success || ++shared->successes == shared->count) {
      shared->done = true;
      shared->finalCallback(success);
    }
  };
  return std::vector<std::function<void(bool)>>(static_cast<std::size_t>(count),
                                                callback);
}
