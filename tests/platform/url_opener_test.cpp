// The URL opener: every address handed over is one line of "urls.log"; escaping keeps the
// unreserved characters and writes every other byte %XX.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/storage.h"
#include "platform/url_opener.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::UrlOpener;

TEST(UrlOpener, EscapingKeepsTheUnreservedAndEncodesEveryOtherByte) {
  struct Case {
    const char* text;
    const char* escaped;
  };
  // The two bytes of one UTF-8 character are escaped separately, with upper-case digits; a newline
  // (0x0A) keeps its leading zero.
  for (const Case c : {Case{"Quorvia Drimmel", "Quorvia%20Drimmel"}, Case{"a-b.c_d~e", "a-b.c_d~e"},
                       Case{"one\ntwo", "one%0Atwo"}, Case{"a&b=c?d/e+f", "a%26b%3Dc%3Fd%2Fe%2Bf"},
                       Case{"\xc3\xa9", "%C3%A9"}, Case{"", ""}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(UrlOpener::escape(c.text), c.escaped);
  }
}

TEST(UrlOpener, EachOpenedAddressIsOneLineOfTheLog) {
  testing_support::TempDir dir("quorvia-urls");
  engine::Storage::setDataDirectory(dir.path());
  EXPECT_TRUE(UrlOpener::open("https://a.example/x"));
  // The newline inside the address must not split the log entry, so it is logged as %0A. The ':',
  // '?' and '=' stay as they are, unlike in escape.
  EXPECT_TRUE(UrlOpener::open("mailto:s@a.example?body=one\ntwo"));
  std::vector<std::string> lines;
  std::ifstream in(dir.path() / UrlOpener::FILE_NAME);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Both addresses are there in order, so the second call added to the file instead of replacing
  // it.
  EXPECT_EQ(lines, (std::vector<std::string>{"https://a.example/x", "mailto:s@a.example?body=one%0Atwo"}));
  engine::Storage::setDataDirectory({});
}

}  // namespace
