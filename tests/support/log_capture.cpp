#include "tests/support/log_capture.h"

namespace testing_support {

LogCapture::LogCapture() {
  engine::setLogSink([this](engine::LogLevel level, const std::string& message) {
    std::lock_guard lock(mutex_);
    entries_.push_back({level, message});
  });
}

LogCapture::~LogCapture() { engine::setLogSink({}); }

std::vector<LogCapture::Entry> LogCapture::entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

bool LogCapture::contains(const std::string& text, engine::LogLevel atLeast) const {
  std::lock_guard lock(mutex_);
  for (const auto& entry : entries_)
    if (entry.level >= atLeast && entry.message.find(text) != std::string::npos) return true;
  return false;
}

void LogCapture::clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace testing_support
