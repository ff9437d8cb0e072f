#pragma once
// The device's browser and mail handlers, as this build keeps them: every address handed over is
// appended as one line to "urls.log" in the data directory. Also the escaping of a text for a
// part of an address (RFC 3986: letters, digits and "-._~" stay, every other byte of the UTF-8
// text is written %XX in capitals, a line break %0A).
#include <string>

namespace engine {

class UrlOpener {
 public:
  static constexpr const char* FILE_NAME = "urls.log";
  // False (logged) when the line cannot be written.
  static bool open(const std::string& url);
  static std::string escape(const std::string& text);
};

}  // namespace engine
