#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/device.h"
#include "engine/resources.h"
#include "framework/localization/localization.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::LogCapture;

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Language files in a data folder of their own.
class LocalizationFiles : public testing::Test {
 protected:
  void put(const std::string& language, const std::string& text) {
    root_.write(fs::path("resources") / "Languages" / (language + ".txt"), text);
  }
  testing_support::TempDataRoot root_{"quorvia-languages"};
};

std::optional<Entries> read(const std::string& text) {
  const LanguageDictionaryRef dictionary = Localization::parseYaml(text, "Test");
  if (!dictionary) return std::nullopt;
  return dictionary->entries();
}

}  // namespace

TEST(LocalizationReader, CaseTable) {
  struct Case {
    const char* what;
    std::string text;
    Entries entries;
  };
  const std::vector<Case> cases = {
      {"backslash-n is a line feed", "a: \"one\\ntwo\"\n", {{"a", "one\ntwo"}}},
      {"escaped quote", "a: \"say \\\"hi\\\"\"\n", {{"a", "say \"hi\""}}},
      {"other escapes keep the character", "a: \"x\\ty\\\\z\"", {{"a", "xty\\z"}}},
      {"backslash in a key is a key character", "a\\b: \"v\"", {{"a\\b", "v"}}},
      {"blanks around and inside the key are dropped", " \t my key \t:  junk \"v\"\n",
       {{"mykey", "v"}}},
      {"blank lines and lines of blanks", "\n   \n\t\na: \"1\"\n\n b: \"2\"\n", {{"a", "1"}, {"b", "2"}}},
      {"carriage returns: skipped outside, kept inside", "a: \"x\ry\"\r\nb: \"2\"\r\n",
       {{"a", "x\ry"}, {"b", "2"}}},
      {"quotes, number signs and tabs in keys and values", "\"k#: \"v\t#\"", {{"\"k#", "v\t#"}}},
      {"anything after the closing quote is skipped", "a: \"1\" more text\n", {{"a", "1"}}},
      {"a second quote after a value opens one for the empty key", "a: \"1\" \"2\"",
       {{"a", "1"}, {"", "2"}}},
      {"a later value replaces an earlier one in its place", "a: \"1\"\nb: \"2\"\na: \"3\"\n",
       {{"a", "3"}, {"b", "2"}}},
      {"an unquoted value joins its key to the next line's", "a: plain\nb: \"v\"\n", {{"ab", "v"}}},
      {"an escaped line feed stays in the value", "a: \"x\\\ny\"\n", {{"a", "x\ny"}}},
      {"an unclosed value at the end is dropped", "a: \"1\"\nb: \"open", {{"a", "1"}}},
      {"an escape at the very end is dropped", "a: \"open\\", {}},
      {"the empty key", ": \"v\"", {{"", "v"}}},
      {"UTF-8 text passes through", "größe: \"Größe €\"", {{"größe", "Größe €"}}},
      {"empty text", "", {}},
  };
  for (const Case& c : cases) {
    LogCapture log;
    const auto entries = read(c.text);
    ASSERT_TRUE(entries) << c.what;
    EXPECT_EQ(*entries, c.entries) << c.what;
    EXPECT_TRUE(log.entries().empty()) << c.what;
  }
}

TEST(LocalizationReader, ErrorsNameTheLineAndRejectTheWholeFile) {
  struct Case {
    const char* what;
    std::string text;
    int line;
  };
  const std::vector<Case> cases = {
      {"line break inside a value", "a: \"1\"\nb: \"2\"\nc: \"broken\nvalue\"\n", 3},
      {"a line of a number sign and a word", "a: \"1\"\n#comment\nb: \"2\"\n", 2},
      {"a key without a colon on the first line", "key\n", 1},
      {"an escaped line feed counts as a line", "a: \"x\\\ny\"\nb: \"\n", 3},
      {"an unquoted value followed by a blank line", "a: plain\n\nb: \"v\"\n", 2},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_EQ(Localization::parseYaml(c.text, "German"), nullptr) << c.what;
    const auto logged = log.entries();
    ASSERT_EQ(logged.size(), 1u) << c.what;
    EXPECT_EQ(logged[0].level, engine::LogLevel::Error) << c.what;
    EXPECT_EQ(logged[0].message,
              "New line not expected at line " + std::to_string(c.line) + " in file German.yaml")
        << c.what;
  }
}

TEST(LocalizationTranslate, ModifierTable) {
  const std::string value = "Big!Win\nSmall!text+x\nThird";
  auto dictionary = std::make_shared<LanguageDictionary>();
  dictionary->set("T", value);
  dictionary->set("One", "Only!line");
  Localization::dictionary = dictionary;
  Localization::backupDictionary = dictionary;

  const std::string stripped = "BigWin\nSmalltext+x\nThird";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"%T%", value},
      {"%T!%", "Big!Win"},
      {"%!T%", "Big!Win"},
      {"$%T%", "Small textxThird"},
      {"%T%$", value},  // "$" after the key comes too late for it
      {"#%T%", stripped},
      {"#%T% %T!%", stripped + " Big!Win"},
      {"#%T% %T%", stripped + " " + stripped},
      {"%T% #%T%", value + " " + stripped},
      {"$%One%", ""},
      {"%One!%", "Only!line"},
      {"Price: $5", "Price: 5"},
      {"Wow!", "Wow!"},
      {"50% off", "50"},
      {"%%", "%%"},
      {"[%missing%]", "[%%]"},
      {"a#b$c", "abc"},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(Localization::translate(text), expected) << text;
  }

  dictionary->set("", "empty key");
  EXPECT_EQ(Localization::translate("%%"), "empty key");
}

TEST_F(LocalizationFiles, LookupFallsBackToEnglishThenToPercentSigns) {
  EXPECT_EQ(Localization::lookupInDictionary("hello"), "%%");  // before the first init

  put("English", "hello: \"Hello\"\nonlyEnglish: \"Only in English\"\n");
  put("German", "hello: \"Hallo\"\n");
  engine::Device::setSystemLanguage("German");
  Localization::init();

  EXPECT_EQ(Localization::currentLanguage, "German");
  EXPECT_EQ(Localization::lookupInDictionary("hello"), "Hallo");
  EXPECT_EQ(Localization::lookupInDictionary("onlyEnglish"), "Only in English");
  EXPECT_EQ(Localization::lookupInDictionary("missing"), "%%");
  // The key is taken exactly as written.
  EXPECT_EQ(Localization::lookupInDictionary("%hello%"), "%%");
  EXPECT_EQ(Localization::lookupInDictionary(" hello"), "%%");
}

TEST_F(LocalizationFiles, ARejectedFileFallsBackToEnglishWhole) {
  put("English", "a: \"A\"\nb: \"B\"\nc: \"C\"\n");
  put("German", "a: \"A-de\"\nb: \"B-de\"\nc: \"broken\n");
  engine::Device::setSystemLanguage("German");
  LogCapture log;
  Localization::init();

  EXPECT_TRUE(log.contains("New line not expected at line 3 in file German.yaml", engine::LogLevel::Error));
  ASSERT_NE(Localization::dictionary, nullptr);
  EXPECT_EQ(Localization::dictionary->size(), 0u);
  EXPECT_EQ(Localization::lookupInDictionary("a"), "A");
  EXPECT_EQ(Localization::lookupInDictionary("b"), "B");
}

TEST_F(LocalizationFiles, MissingFilesLeaveEmptyDictionaries) {
  engine::Device::setSystemLanguage("Dutch");
  Localization::init();
  ASSERT_NE(Localization::dictionary, nullptr);
  ASSERT_NE(Localization::backupDictionary, nullptr);
  EXPECT_EQ(Localization::dictionary->size(), 0u);
  EXPECT_EQ(Localization::backupDictionary->size(), 0u);
  EXPECT_EQ(Localization::lookupInDictionary("a"), "%%");
}

TEST_F(LocalizationFiles, EnglishIsItsOwnBackup) {
  put("English", "a: \"A\"\n");
  engine::Device::setSystemLanguage("English");
  Localization::init();
  EXPECT_EQ(Localization::dictionary, Localization::backupDictionary);
  EXPECT_EQ(Localization::lookupInDictionary("a"), "A");
}

TEST_F(LocalizationFiles, InitReloadsOnlyWhenTheDeviceLanguageChanged) {
  put("English", "a: \"A\"\n");
  put("French", "a: \"A-fr\"\n");
  engine::Device::setSystemLanguage("French");
  Localization::init();
  const LanguageDictionaryRef first = Localization::dictionary;
  EXPECT_EQ(Localization::lookupInDictionary("a"), "A-fr");

  put("French", "a: \"changed\"\n");
  Localization::init();
  EXPECT_EQ(Localization::dictionary, first);
  EXPECT_EQ(Localization::lookupInDictionary("a"), "A-fr");

  engine::Device::setSystemLanguage("English");
  Localization::init();
  EXPECT_EQ(Localization::lookupInDictionary("a"), "A");
  engine::Device::setSystemLanguage("French");
  Localization::init();
  EXPECT_EQ(Localization::lookupInDictionary("a"), "changed");
}

TEST_F(LocalizationFiles, PortugueseLoadsPortugueseBrazil) {
  put("English", "a: \"A\"\n");
  put("Portuguese", "a: \"wrong file\"\n");
  put("PortugueseBrazil", "a: \"A-br\"\n");
  engine::Device::setSystemLanguage("Portuguese");
  Localization::init();
  EXPECT_EQ(Localization::currentLanguage, "PortugueseBrazil");
  EXPECT_EQ(Localization::lookupInDictionary("a"), "A-br");
}

TEST_F(LocalizationFiles, AByteOrderMarkIsNotPartOfTheFirstKey) {
  put("English", "\xEF\xBB\xBF" "first: \"First\"\nsecond: \"Second\"\n");
  const LanguageDictionaryRef english = Localization::loadLanguage("English");
  ASSERT_NE(english, nullptr);
  EXPECT_EQ(english->entries(), (Entries{{"first", "First"}, {"second", "Second"}}));
}

TEST_F(LocalizationFiles, ValidateListsTheMissingKeysInFileOrder) {
  put("English", "b: \"B\"\nopt$: \"optional\"\na: \"A\"\nc: \"C\"\n");
  put("German", "c: \"C-de\"\n");
  {
    LogCapture log;
    Localization::validateLanguage("German", "English");
    const auto logged = log.entries();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].level, engine::LogLevel::Error);
    EXPECT_EQ(logged[0].message, "German.yaml doesn't contains keys: b a ");
  }
  {
    LogCapture log;
    Localization::validateLanguage("Italian", "English");
    EXPECT_TRUE(log.contains("Italian.yaml doesn't contains keys: b a c ", engine::LogLevel::Error));
  }
  {
    LogCapture log;
    Localization::validateLanguage("German", "Italian");
    Localization::validateLanguage("English", "English");
    EXPECT_TRUE(log.entries().empty());
  }
  {
    // Both files are read even when the reference is missing, so a broken one is still reported.
    put("Dutch", "a: \"broken\n");
    LogCapture log;
    Localization::validateLanguage("Dutch", "Italian");
    const auto logged = log.entries();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].message, "New line not expected at line 1 in file Dutch.yaml");
  }
}
