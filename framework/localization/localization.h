#pragma once
// Every text the player reads comes from a language dictionary: the device language's file under
// "Languages/", with English as the backup. Code looks texts up by key; texts placed in scenes
// carry their keys between two percent signs and are translated when a scene starts.
//
// Language file: one entry per line, `key: "value"`. Blanks in and around the key are dropped,
// anything between the colon and the opening quote is skipped, a backslash escapes the next
// character ("\n" is a line feed), and a line break inside a value or after a key without a colon
// rejects the whole file.
//
// Everything runs on the main thread: the reader and `translate` share two buffers.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
}
class FontSwap;

// A language's texts by key, kept in the order the keys first appeared in the file.
class LanguageDictionary {
 public:
  // A key met again keeps its place and takes the later value.
  void set(const std::string& key, const std::string& value);
  // Null when the key is missing.
  const std::string* find(std::string_view key) const;
  const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
  std::map<std::string, std::size_t, std::less<>> index_;
};

using LanguageDictionaryRef = std::shared_ptr<const LanguageDictionary>;

class Localization {
 public:
  static constexpr std::string_view DEFAULT_LANGUAGE = "English";

  // Loads the device language when it differs from the loaded one, so that every scene start
  // can call it at no cost.
  static void init();
  // The language's dictionary; null when its file is missing or rejected.
  static LanguageDictionaryRef loadLanguage(const std::string& language);
  // The entries of a language file; null (and an error in the log naming `debugLocation`) when
  // the file breaks the format.
  static LanguageDictionaryRef parseYaml(std::string_view text, std::string_view debugLocation);
  // The text of a key exactly as written: the current language's, else English, else "%%".
  static std::string lookupInDictionary(std::string_view line);
  // Replaces every key between two percent signs with its text. Modifiers: "!" inside the
  // percent signs keeps only the text's first line; "$" anywhere keeps its second line (with
  // "!" as blanks and "+" removed) and third line; "#" anywhere removes the "!" of every later
  // key's text. "#" and "$" are never copied; whatever follows an unmatched "%" is dropped.
  static std::string translate(std::string_view toTranslate);
  // The same walk with another lookup of each key's text (the translators' tool looks keys up
  // in dictionaries of its own and notes where each was found).
  using KeyLookup = std::function<std::string(std::string_view key)>;
  static std::string translate(std::string_view toTranslate, const KeyLookup& lookup);
  // Translates every text label on `rootGo` and below it, inactive ones included: the plain
  // labels first, then the rich-text labels, which first take the fonts of `fontSwap` (may be
  // null) when it is for the current language.
  static void translateObjects(engine::GameObject* rootGo, const FontSwap* fontSwap);
  // translateObjects on every root object of every loaded scene.
  static void translateCurrentScene(const FontSwap* fontSwap);
  // A translators' check: logs the keys of `language` (those without "$") that `toValidate`
  // lacks.
  static void validateLanguage(const std::string& toValidate, const std::string& language);

  // Name of the loaded language; empty until the first `init`.
  static inline std::string currentLanguage;
  static inline LanguageDictionaryRef dictionary;
  // The same dictionary as `dictionary` when the current language is English.
  static inline LanguageDictionaryRef backupDictionary;
  // Reused by every read and translation instead of growing new strings per character.
  static inline std::string sharedTextBuilder;
  static inline std::string sharedLookupBuilder;
};
