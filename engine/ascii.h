#pragma once
// ASCII case folding for ids, tags, names and intents: they are ASCII, and folding must not
// depend on the locale.
#include <string>
#include <string_view>

namespace engine {

inline char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lowerAscii(c);
  return out;
}

}  // namespace engine
