/*
 * Builds the escaped copy in one pass, byte by byte, without decoding UTF-8.
 */
#include "backend/net/log_text.h"

std::string escapeForLog(std::string_view text) {
  static const char digits[] = "0123456789ABCDEF";
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    // Unsigned, because where char is signed a UTF-8 byte of 0x80 or above would be negative and
    // pass the test for control characters.
    auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      escaped += "\\n";
    } else if (c == '\r') {
      escaped += "\\r";
    } else if (c == '\t') {
      escaped += "\\t";
    } else if (c == '\\') {
      escaped += "\\\\";
    } else if (byte < 0x20 || byte == 0x7F) {
      escaped += "\\x";
      // High half first: 0x1B gives the digits 1 and B.
      escaped.push_back(digits[byte >> 4]);
      escaped.push_back(digits[byte & 0x0F]);
    } else {
      escaped.push_back(c);
    }
  }
  return escaped;
}
