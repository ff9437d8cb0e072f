#pragma once
// The device's share sheet and launch link, as this build keeps them. A share appends one line
// to "shares.log" in the data directory (chooser title, type, subject, text, tab-separated); the
// link the game was opened with is a launch setting.
#include <optional>
#include <string>

namespace engine {

class Share {
 public:
  static constexpr const char* FILE_NAME = "shares.log";
  // False (logged) when the line cannot be written.
  static bool share(const std::string& chooserTitle, const std::string& type, const std::string& subject,
                    const std::string& text);

  static void setLaunchLink(std::optional<std::string> url);
  static std::optional<std::string> launchLink();
};

}  // namespace engine
