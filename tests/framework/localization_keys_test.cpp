// Every key the game asks for must have an English text: the keys written in code as
// `lookupInDictionary("key")` and the keys between percent signs in the "text" fields of scene and
// template files. Keys the code builds at run time cannot be found this way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/resources.h"
#include "framework/localization/localization.h"
#include "tests/support/text_file.h"

namespace fs = std::filesystem;

namespace {

// The string literal of each `lookupInDictionary("...")` call, escapes as written.
void codeKeys(const std::string& source, std::set<std::string>& keys) {
  const std::string call = "lookupInDictionary(";
  for (std::size_t at = source.find(call); at != std::string::npos; at = source.find(call, at + 1)) {
    std::size_t i = source.find_first_not_of(" \t\n", at + call.size());
    if (i == std::string::npos || source[i] != '"') continue;
    std::string key;
    for (++i; i < source.size() && source[i] != '"'; ++i) {
      if (source[i] == '\\' && i + 1 < source.size()) key += source[i++];
      key += source[i];
    }
    keys.insert(key);
  }
}

// The keys as `translate` collects them: between two percent signs, without "!", "#" and "$".
void textKeys(const std::string& text, std::set<std::string>& keys) {
  bool keyMode = false;
  std::string key;
  for (const char c : text) {
    if (c == '#' || c == '$' || (c == '!' && keyMode)) continue;
    if (c == '%') {
      if (keyMode) keys.insert(key);
      key.clear();
      keyMode = !keyMode;
    } else if (keyMode) {
      key += c;
    }
  }
}

void sceneKeys(const nlohmann::json& node, std::set<std::string>& keys) {
  if (node.is_object()) {
    for (const auto& [name, value] : node.items()) {
      if (name == "text" && value.is_string()) textKeys(value.get<std::string>(), keys);
      sceneKeys(value, keys);
    }
  } else if (node.is_array()) {
    for (const auto& value : node) sceneKeys(value, keys);
  }
}

std::set<std::string> keysTheGameAsksFor() {
  const fs::path root = engine::dataRoot().parent_path();
  std::set<std::string> keys;
  for (const char* folder : {"room", "generator", "framework", "ui", "backend", "cosmetics", "match",
                             "versus", "puzzles", "menu"}) {
    if (!fs::is_directory(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const auto extension = entry.path().extension();
      if (extension == ".cpp" || extension == ".h") codeKeys(testing_support::readText(entry.path()), keys);
    }
  }
  for (const char* folder : {"scenes", "templates"}) {
    const fs::path scenes = engine::dataRoot() / folder;
    if (!fs::is_directory(scenes)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(scenes)) {
      if (entry.path().extension() != ".json") continue;
      sceneKeys(nlohmann::json::parse(testing_support::readText(entry.path())), keys);
    }
  }
  return keys;
}

}  // namespace

TEST(LocalizationKeys, TheFindersSeeKeysInCodeAndScenes) {
  std::set<std::string> keys;
  codeKeys(R"(label = Localization::lookupInDictionary("wentWrong"); x = lookupInDictionary( "a\"b" );)",
           keys);
  sceneKeys(nlohmann::json::parse(R"({"roots": [{"components": [
      {"type": "Text", "text": "#%title% - $%help% %go!%"}, {"name": "%notAKey%"}]}]})"),
            keys);
  EXPECT_EQ(keys, (std::set<std::string>{"wentWrong", "a\\\"b", "title", "help", "go"}));
}

TEST(LocalizationKeys, EnglishHoldsEveryKeyTheGameAsksFor) {
  const LanguageDictionaryRef english = Localization::loadLanguage("English");
  ASSERT_NE(english, nullptr) << "Languages/English is missing or broken";
  for (const std::string& key : keysTheGameAsksFor()) {
    EXPECT_NE(english->find(key), nullptr) << "no English text for \"" << key << "\"";
  }
}
