#include "engine/ui/text_extent.h"

#include <algorithm>

namespace engine {

TextExtent measureText(std::string_view text) {
  TextExtent extent;
  float length = 0.0f;
  for (char c : text) {
    if (c == '\n') {
      extent.lines += 1.0f;
      length = 0.0f;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {  // one per UTF-8 character
      length += 1.0f;
      extent.longest = std::max(extent.longest, length);
    }
  }
  return extent;
}

}  // namespace engine
