#include "room/utf16_text.h"

namespace {

// One UTF-8 sequence at the start of `bytes`: its code point and length, or nothing when it is
// not a valid, shortest-form encoding of a scalar value.
struct Decoded {
  char32_t code;
  std::size_t length;
};

std::optional<Decoded> decodeOne(std::span<const std::uint8_t> bytes) {
  const std::uint8_t lead = bytes[0];
  std::size_t length = 0;
  char32_t code = 0;
  char32_t lowest = 0;
  if (lead < 0x80) return Decoded{lead, 1};
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, lowest = 0x10000;
  } else {
    return std::nullopt;
  }
  if (bytes.size() < length) return std::nullopt;
  for (std::size_t k = 1; k < length; ++k) {
    if ((bytes[k] & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (bytes[k] & 0x3F);
  }
  if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
  return Decoded{code, length};
}

std::size_t unitCount(char32_t code) { return code >= 0x10000 ? 2 : 1; }

void append(std::u16string& out, char32_t code) {
  if (code >= 0x10000) {
    code -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(code));
  }
}

}  // namespace

std::optional<std::u16string> Utf16Text::units(std::string_view utf8) {
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(utf8.data()),
                                            utf8.size());
  std::u16string out;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::optional<Decoded> decoded = decodeOne(bytes.subspan(at));
    if (!decoded) return std::nullopt;
    append(out, decoded->code);
    at += decoded->length;
  }
  return out;
}

std::optional<Utf16Text::Name> Utf16Text::readName(std::span<const std::uint8_t> bytes,
                                                   std::size_t characters) {
  std::size_t at = 0;
  std::size_t read = 0;
  while (read < characters) {
    if (at >= bytes.size()) return std::nullopt;
    const std::optional<Decoded> decoded = decodeOne(bytes.subspan(at));
    if (!decoded) return std::nullopt;
    read += unitCount(decoded->code);
    if (read > characters) return std::nullopt;
    at += decoded->length;
  }
  return Name{std::string(reinterpret_cast<const char*>(bytes.data()), at), at};
}
