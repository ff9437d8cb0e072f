#pragma once
// The engine log: one line per message on stderr, tagged with its level. Thread-safe, because the
// network threads write to it too. Tests install a sink to read what was logged.
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

void log(std::string_view message);
void logWarning(std::string_view message);
void logError(std::string_view message);
void logException(const std::exception& error);
void logException(std::string_view message);

// A sink receives every message instead of stderr; an empty function restores stderr.
using LogSink = std::function<void(LogLevel, const std::string&)>;
void setLogSink(LogSink sink);

const char* logLevelName(LogLevel level);

}  // namespace engine
