#pragma once
// The analytics service the game reports its events to. This build keeps what it accepts on
// the device: each accepted event is one JSON line (UTC time, user id, name, parameters) appended
// to "analytics.jsonl" in the data directory, which moves to "analytics.jsonl.1" once it grows
// past 1 MiB. The service starts by itself with the application unless told not to before; it
// then waits until enabled and resumed.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace engine {

using AnalyticsValue = std::variant<bool, int32_t, float, std::string>;
using AnalyticsParameters = std::map<std::string, AnalyticsValue>;

enum class AnalyticsResult { Ok, NotInitialized, Disabled, InvalidData, WriteFailed };

const char* analyticsResultName(AnalyticsResult result);

class AnalyticsService {
 public:
  static constexpr const char* FILE_NAME = "analytics.jsonl";
  static constexpr const char* ROTATED_FILE_NAME = "analytics.jsonl.1";
  static constexpr std::uintmax_t ROTATE_BYTES = 1024 * 1024;

  // Before the first scene: whether the service initialises at start-up by itself (it does
  // unless told otherwise); when not, it is initialised once resumed.
  static void setInitializeOnStartup(bool initialize);
  static void setEnabled(bool enabled);
  static bool enabled();
  // Completes an initialisation held back at start-up.
  static void resumeInitialization();
  static bool initialized();
  static void setUserId(const std::string& userId);

  // Refused while not initialised or disabled, and for a parameter that is a non-finite number.
  static AnalyticsResult customEvent(const std::string& name, const AnalyticsParameters& parameters);

  // The player's data-privacy page (analytics_privacy.cpp): its address is the setting
  // QUORVIA_PRIVACY_URL, else the build's. The answer comes on the main thread at the start of
  // the next frame: the address, or a failure's reason while the service is not initialised or
  // disabled.
  static void requestPrivacyUrl(std::function<void(const std::string& url)> onSuccess,
                                std::function<void(const std::string& reason)> onFailure);
  // Fetches the remote settings now; this build has none to fetch and counts the refreshes.
  static void refreshRemoteSettings();
  static int remoteSettingsRefreshes();
};

}  // namespace engine
