#include "engine/log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

// Never destroyed: network threads still running while the process exits may log.
std::mutex& logMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}

LogSink& logSink() {
  static auto* sink = new LogSink;
  return *sink;
}

void write(LogLevel level, std::string_view message) {
  std::lock_guard lock(logMutex());
  if (logSink()) {
    logSink()(level, std::string(message));
    return;
  }
  std::fprintf(stderr, "[%s] %.*s\n", logLevelName(level), static_cast<int>(message.size()),
               message.data());
}

}  // namespace

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
  }
  return "?";
}

void log(std::string_view message) { write(LogLevel::Info, message); }
void logWarning(std::string_view message) { write(LogLevel::Warning, message); }
void logError(std::string_view message) { write(LogLevel::Error, message); }
void logException(const std::exception& error) { write(LogLevel::Exception, error.what()); }
void logException(std::string_view message) { write(LogLevel::Exception, message); }

void setLogSink(LogSink sink) {
  std::lock_guard lock(logMutex());
  logSink() = std::move(sink);
}

}  // namespace engine
