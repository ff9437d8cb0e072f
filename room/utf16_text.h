#pragma once
// Text measured as the game counts characters: in UTF-16 code units, as the authoring tools and
// the files they export do (a character outside the basic plane counts two). Names in object
// tags and the fixed-width names of animation files are stored as UTF-8 but sized in those units.
// Text that is not valid UTF-8 is an error, never a guess and never a read past the end.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct Utf16Text {
  // The UTF-16 code units of UTF-8 text; nothing when the text is not valid UTF-8 (a truncated
  // or over-long sequence, a stray continuation byte, a surrogate or a value above U+10FFFF).
  static std::optional<std::u16string> units(std::string_view utf8);

  // A name stored as exactly `characters` UTF-16 code units of UTF-8 at the start of `bytes`.
  struct Name {
    std::string text;       // the name's UTF-8 bytes, as stored (padding included)
    std::size_t byteCount;  // how many bytes of `bytes` it took
  };
  // Nothing when the bytes end before the name does, are not valid UTF-8, or a character would
  // cross the end of the name (half of a surrogate pair).
  static std::optional<Name> readName(std::span<const std::uint8_t> bytes, std::size_t characters);
};
