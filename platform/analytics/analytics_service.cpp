#include "platform/analytics/analytics_service.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/storage.h"
#include "engine/time.h"

namespace engine {

namespace {

struct ServiceState {
  bool initializeOnStartup = true;
  bool resumed = false;
  bool enabled = true;
  std::string userId;
};

ServiceState& analyticsState() {
  static ServiceState instance;
  return instance;
}

// "2026-12-28T23:59:01.123Z" from UTC ticks.
std::string utcText(int64_t ticks) {
  const int64_t sinceEpoch = ticks - Time::kUnixEpochTicks;
  int64_t seconds = sinceEpoch / Time::kTicksPerSecond;
  int64_t rest = sinceEpoch % Time::kTicksPerSecond;
  if (rest < 0) {
    rest += Time::kTicksPerSecond;
    --seconds;
  }
  const std::time_t whole = static_cast<std::time_t>(seconds);
  std::tm parts{};
  gmtime_r(&whole, &parts);
  char text[96];  // room for any int the fields could hold, so -O3 sees no truncation
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900,
                parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                static_cast<int>(rest / 10000));
  return text;
}

bool appendLine(const std::filesystem::path& path, const std::string& line) {
  std::error_code error;
  if (std::filesystem::is_regular_file(path, error) &&
      std::filesystem::file_size(path, error) > AnalyticsService::ROTATE_BYTES) {
    std::filesystem::rename(path, path.parent_path() / AnalyticsService::ROTATED_FILE_NAME, error);
    if (error) logWarning("Cannot rotate the analytics file: " + error.message());
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::string_view rest = line;
  bool ok = true;
  while (!rest.empty()) {
    const ssize_t written = ::write(fd, rest.data(), rest.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    rest.remove_prefix(static_cast<size_t>(written));
  }
  return ::close(fd) == 0 && ok;
}

}  // namespace

const char* analyticsResultName(AnalyticsResult result) {
  switch (result) {
    case AnalyticsResult::Ok: return "Ok";
    case AnalyticsResult::NotInitialized: return "NotInitialized";
    case AnalyticsResult::Disabled: return "Disabled";
    case AnalyticsResult::InvalidData: return "InvalidData";
    case AnalyticsResult::WriteFailed: return "WriteFailed";
  }
  return "Unknown";
}

void AnalyticsService::setInitializeOnStartup(bool initialize) { analyticsState().initializeOnStartup = initialize; }

void AnalyticsService::setEnabled(bool enabled) { analyticsState().enabled = enabled; }
bool AnalyticsService::enabled() { return analyticsState().enabled; }
void AnalyticsService::resumeInitialization() { analyticsState().resumed = true; }
bool AnalyticsService::initialized() { return analyticsState().initializeOnStartup || analyticsState().resumed; }
void AnalyticsService::setUserId(const std::string& userId) { analyticsState().userId = userId; }

AnalyticsResult AnalyticsService::customEvent(const std::string& name,
                                              const AnalyticsParameters& parameters) {
  if (!initialized()) return AnalyticsResult::NotInitialized;
  if (!analyticsState().enabled) return AnalyticsResult::Disabled;
  nlohmann::json values = nlohmann::json::object();
  for (const auto& [key, value] : parameters) {
    if (const float* number = std::get_if<float>(&value); number && !std::isfinite(*number)) {
      return AnalyticsResult::InvalidData;
    }
    std::visit([&values, &field = key](const auto& v) { values[field] = v; }, value);
  }
  const std::filesystem::path directory = Storage::dataDirectory();
  if (directory.empty()) return AnalyticsResult::WriteFailed;
  nlohmann::json line = {{"time", utcText(Time::utcNowTicks())},
                         {"userId", analyticsState().userId},
                         {"name", name},
                         {"parameters", std::move(values)}};
  if (!appendLine(directory / FILE_NAME, line.dump() + "\n")) return AnalyticsResult::WriteFailed;
  return AnalyticsResult::Ok;
}

}  // namespace engine
