#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "room/utf16_text.h"

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

TEST(Utf16Text, UnitsCountAsTheAuthoringToolsDo) {
  const std::pair<const char*, std::optional<std::u16string>> cases[] = {
      {"", u""},
      {"Lid", u"Lid"},
      {"\xC3\xA9", u"\u00E9"},                     // two bytes, one unit
      {"\xE2\x82\xAC", u"\u20AC"},                 // three bytes, one unit
      {"\xF0\x9F\x94\x91", u"\U0001F511"},         // four bytes, two units
      {"\xC3", std::nullopt},                      // truncated
      {"\x80", std::nullopt},                      // stray continuation
      {"\xC0\xAF", std::nullopt},                  // over-long "/"
      {"\xE0\x80\xAF", std::nullopt},              // over-long, three bytes
      {"\xED\xA0\x80", std::nullopt},              // a surrogate
      {"\xF4\x90\x80\x80", std::nullopt},          // above U+10FFFF
      {"\xFF", std::nullopt},
      {"ab\xE2\x82", std::nullopt},                // ends inside a character
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Utf16Text::units(text), expected) << text;
  EXPECT_EQ(Utf16Text::units("\xF0\x9F\x94\x91")->size(), 2u);
}

TEST(Utf16Text, ReadNameTakesCharactersNotBytes) {
  // "é" then "x": 2 characters in 3 bytes; the rest is left for the next read.
  const std::vector<std::uint8_t> bytes = bytesOf("\xC3\xA9xrest");
  const auto name = Utf16Text::readName(bytes, 2);
  ASSERT_TRUE(name);
  EXPECT_EQ(name->text, "\xC3\xA9x");
  EXPECT_EQ(name->byteCount, 3u);

  const std::vector<std::uint8_t> padded = bytesOf(std::string("Lid#click") + std::string(55, '\0'));
  const auto full = Utf16Text::readName(padded, 64);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->byteCount, 64u);
  EXPECT_EQ(full->text.size(), 64u);  // the caller trims the padding

  EXPECT_EQ(Utf16Text::readName(bytes, 0)->byteCount, 0u);
}

TEST(Utf16Text, ReadNameFailsRatherThanReadPastTheEnd) {
  const struct {
    std::string bytes;
    std::size_t characters;
  } cases[] = {
      {"abc", 4},                       // the bytes end first
      {"ab\xE2\x82", 3},                // ...inside a character
      {"a\xFF" "b", 3},                 // not UTF-8
      {"a\xF0\x9F\x94\x91", 2},         // the pair would cross the end of the name
  };
  for (const auto& c : cases) {
    const std::vector<std::uint8_t> bytes = bytesOf(c.bytes);
    EXPECT_FALSE(Utf16Text::readName(bytes, c.characters)) << c.bytes;
  }
  const std::vector<std::uint8_t> pair = bytesOf("a\xF0\x9F\x94\x91");
  EXPECT_EQ(Utf16Text::readName(pair, 3)->byteCount, 5u);
}
