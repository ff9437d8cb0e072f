#include "framework/localization/localization.h"

#include "engine/device.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace {

constexpr std::size_t LOCALE_TEXT_CAPACITY = 1024;
constexpr std::size_t LOCALE_LOOKUP_CAPACITY = 64;

void emptyBuilders(std::string& text, std::string& lookup) {
  text.clear();
  text.reserve(LOCALE_TEXT_CAPACITY);
  lookup.clear();
  lookup.reserve(LOCALE_LOOKUP_CAPACITY);
}

// The line of `value` with that index (lines split at line feeds), or nothing past the last.
bool lineOf(std::string_view value, int index, std::string_view& line) {
  std::size_t begin = 0;
  for (int at = 0; at < index; ++at) {
    const std::size_t feed = value.find('\n', begin);
    if (feed == std::string_view::npos) return false;
    begin = feed + 1;
  }
  const std::size_t end = value.find('\n', begin);
  line = value.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
  return true;
}

}  // namespace

void LanguageDictionary::set(const std::string& key, const std::string& value) {
  const auto found = index_.find(key);
  if (found != index_.end()) {
    entries_[found->second].second = value;
    return;
  }
  index_.emplace(key, entries_.size());
  entries_.emplace_back(key, value);
}

const std::string* LanguageDictionary::find(std::string_view key) const {
  const auto found = index_.find(key);
  return found == index_.end() ? nullptr : &entries_[found->second].second;
}

void Localization::init() {
  std::string language = engine::Device::systemLanguage();
  if (language == "Portuguese") language = "PortugueseBrazil";
  if (language == currentLanguage) return;

  currentLanguage = language;
  dictionary = loadLanguage(language);
  if (!dictionary) dictionary = std::make_shared<LanguageDictionary>();
  if (language == DEFAULT_LANGUAGE) {
    backupDictionary = dictionary;
  } else {
    backupDictionary = loadLanguage(std::string(DEFAULT_LANGUAGE));
    if (!backupDictionary) backupDictionary = std::make_shared<LanguageDictionary>();
  }
}

LanguageDictionaryRef Localization::loadLanguage(const std::string& language) {
  // The resource loader drops a byte order mark, so it never becomes part of the first key.
  const auto text = engine::Resources::loadText("Languages/" + language);
  if (!text) return nullptr;
  return parseYaml(*text, language);
}

LanguageDictionaryRef Localization::parseYaml(std::string_view text, std::string_view debugLocation) {
  enum class State { Key, Between, Value };
  std::string& key = sharedLookupBuilder;
  std::string& value = sharedTextBuilder;
  emptyBuilders(value, key);
  auto result = std::make_shared<LanguageDictionary>();
  State state = State::Key;
  int line = 1;

  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    bool error = false;
    switch (state) {
      case State::Key:
        if (c == ' ' || c == '\t' || c == '\r') {
        } else if (c == ':') {
          state = State::Between;
        } else if (c == '\n') {
          if (key.empty()) {
            ++line;
          } else {
            error = true;
          }
        } else {
          key += c;
        }
        break;
      case State::Between:
        // A key whose value never opened stays and continues on the next line.
        if (c == '\n') {
          ++line;
          state = State::Key;
        } else if (c == '"') {
          state = State::Value;
        }
        break;
      case State::Value:
        if (c == '\\') {
          if (++i == text.size()) break;
          const char escaped = text[i];
          if (escaped == 'n') {
            value += '\n';
          } else {
            if (escaped == '\n') ++line;
            value += escaped;
          }
        } else if (c == '"') {
          result->set(key, value);
          key.clear();
          value.clear();
          state = State::Between;
        } else if (c == '\n') {
          error = true;
        } else {
          value += c;
        }
        break;
    }
    if (error) {
      engine::logError("New line not expected at line " + std::to_string(line) + " in file " +
                       std::string(debugLocation) + ".yaml");
      return nullptr;
    }
  }
  return result;
}

std::string Localization::lookupInDictionary(std::string_view line) {
  if (dictionary) {
    if (const std::string* found = dictionary->find(line)) return *found;
  }
  if (backupDictionary) {
    if (const std::string* found = backupDictionary->find(line)) return *found;
  }
  return "%%";
}

std::string Localization::translate(std::string_view toTranslate) {
  return translate(toTranslate, &lookupInDictionary);
}

std::string Localization::translate(std::string_view toTranslate, const KeyLookup& lookup) {
  std::string& result = sharedTextBuilder;
  std::string& key = sharedLookupBuilder;
  emptyBuilders(result, key);
  bool keyMode = false;
  bool firstLine = false;
  bool lineTwo = false;
  bool strip = false;

  for (const char c : toTranslate) {
    if (c == '!' && keyMode) {
      firstLine = true;
    } else if (c == '#') {
      strip = true;
    } else if (c == '$') {
      lineTwo = true;
    } else if (c == '%' && !keyMode) {
      keyMode = true;
    } else if (c == '%') {
      const std::string value = lookup(key);
      std::string_view line;
      if (firstLine) {
        lineOf(value, 0, line);
        result += line;
      } else if (lineTwo) {
        if (lineOf(value, 1, line)) {
          for (const char s : line) {
            if (s == '!') {
              result += ' ';
            } else if (s != '+') {
              result += s;
            }
          }
          if (lineOf(value, 2, line)) result += line;
        }
      } else if (strip) {
        for (const char s : value) {
          if (s != '!') result += s;
        }
      } else {
        result += value;
      }
      // Strip stays on: a "#" applies to every later key of the same text.
      key.clear();
      firstLine = false;
      lineTwo = false;
      keyMode = false;
    } else if (keyMode) {
      key += c;
    } else {
      result += c;
    }
  }
  return result;
}

void Localization::validateLanguage(const std::string& toValidate, const std::string& language) {
  const LanguageDictionaryRef reference = loadLanguage(language);
  const LanguageDictionaryRef checked = loadLanguage(toValidate);
  if (!reference) return;
  std::string missing;
  for (const auto& [key, value] : reference->entries()) {
    if (key.find('$') != std::string::npos) continue;
    if (checked && checked->find(key)) continue;
    missing += key;
    missing += ' ';
  }
  if (!missing.empty()) engine::logError(toValidate + ".yaml doesn't contains keys: " + missing);
}
