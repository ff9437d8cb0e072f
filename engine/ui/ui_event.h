#pragma once
// An event of a UI control (a button's click, a toggle's new value): listeners added at run
// time, called in the order they were added.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns the listener's id for removeListener.
  int addListener(Listener listener) {
    listeners_.push_back({++lastId_, std::move(listener)});
    return lastId_;
  }
  void removeListener(int id) {
    std::erase_if(listeners_, [id](const Entry& entry) { return entry.id == id; });
  }
  void removeAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  // Calls the listeners there are when it starts; one removed meanwhile is not called.
  void invoke(Args... args) {
    std::vector<int> ids;
    for (const Entry& entry : listeners_) ids.push_back(entry.id);
    for (int id : ids) {
      auto found = std::find_if(listeners_.begin(), listeners_.end(),
                                [id](const Entry& entry) { return entry.id == id; });
      if (found == listeners_.end()) continue;
      Listener call = found->listener;  // the listener may remove itself
      call(args...);
    }
  }

 private:
  struct Entry {
    int id;
    Listener listener;
  };
  std::vector<Entry> listeners_;
  int lastId_ = 0;
};

}  // namespace engine
