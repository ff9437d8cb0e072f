#pragma once
// Captures the engine log for the lifetime of the object.
#include <mutex>
#include <string>
#include <vector>

#include "engine/log.h"

namespace testing_support {

class LogCapture {
 public:
  struct Entry {
    engine::LogLevel level;
    std::string message;
  };

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Entry> entries() const;
  // True when some message of at least this level contains the text.
  bool contains(const std::string& text, engine::LogLevel atLeast = engine::LogLevel::Info) const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
};

}  // namespace testing_support
