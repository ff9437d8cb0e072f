#pragma once
// How far a text reaches in characters, as the UI and the debug panels lay it out: each UTF-8
// character counts one and "\n" starts a line.
#include <string_view>

namespace engine {

struct TextExtent {
  // The longest line in characters.
  float longest = 0.0f;
  float lines = 1.0f;
};

TextExtent measureText(std::string_view text);

}  // namespace engine
