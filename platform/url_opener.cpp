/*
 * Records addresses to open, one per line, and percent-encodes text for use inside an address.
 */
#include "platform/url_opener.h"

#include <fstream>

#include "engine/log.h"
#include "engine/storage.h"

namespace engine {

// One address a line: a line break inside one would split it, so it is escaped.
bool UrlOpener::open(const std::string& url) {
  std::string line;
  for (char c : url) {
    // Only line breaks are replaced; the rest of the address is written as given, so its parts
    // must already have gone through `escape`.
    if (c == '\n') line += "%0A";
    else if (c == '\r') line += "%0D";
    else line += c;
  }
  std::ofstream out(Storage::dataDirectory() / FILE_NAME, std::ios::app);
  out << line << '\n';
  if (!out) {
    logError("Cannot hand the address to the browser");
    return false;
  }
  return true;
}

std::string UrlOpener::escape(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  // The unsigned type keeps the table index in range for bytes from 0x80 up: 0xC3 gives 'C' and
  // '3', so "%C3".
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_' || c == '~';
    if (unreserved) {
      escaped += static_cast<char>(c);
    } else {
      escaped += '%';
      escaped += kHex[c >> 4];
      escaped += kHex[c & 0xF];
    }
  }
  return escaped;
}

}  // namespace engine
