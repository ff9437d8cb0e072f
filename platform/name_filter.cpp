/*
 * Searches a text for entries of named word lists, ignoring ASCII case by lowering both sides: the
 * entries when a list is set or loaded, the text once per search. Both searches fetch entries
 * through `list`, which answers from lists passed in by `setLists` or else from a cache filled
 * from the resources on first use. That state is one unlocked object for the whole process, so
 * calls must not overlap across threads.
 */
#include "platform/name_filter.h"

#include <algorithm>
#include <sstream>

#include "engine/log.h"
#include "engine/resources.h"

namespace engine {

namespace {

struct FilterLists {
  // Unset means the resources are used; set but empty means that no source has entries.
  std::optional<std::map<std::string, std::vector<std::string>>> given;
  std::map<std::string, std::vector<std::string>> loaded;  // read from the resources once
};

FilterLists& filterLists() {
  static FilterLists lists;
  return lists;
}

std::string lowered(std::string text) {
  // Bytes outside A to Z pass unchanged, so UTF-8 text keeps its length and its other characters.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  return text;
}

bool asciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

std::vector<std::string> entriesOf(const std::string& text) {
  std::vector<std::string> entries;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    entries.push_back(lowered(line));
  }
  return entries;
}

}  // namespace

void NameFilter::setLists(std::map<std::string, std::vector<std::string>> lists) {
  for (auto& [source, entries] : lists) {
    for (std::string& entry : entries) entry = lowered(entry);
  }
  filterLists().given = std::move(lists);
}

void NameFilter::useResourceLists() { filterLists().given.reset(); }

const std::vector<std::string>& NameFilter::list(const std::string& source) {
  static const std::vector<std::string> none;
  FilterLists& lists = filterLists();
  if (lists.given) {
    auto found = lists.given->find(source);
    return found == lists.given->end() ? none : found->second;
  }
  auto known = lists.loaded.find(source);
  if (known != lists.loaded.end()) return known->second;
  std::vector<std::string> entries;
  if (std::optional<std::string> text = Resources::loadText(std::string(FOLDER) + "/" + source)) {
    entries = entriesOf(*text);
  } else {
    logWarning("The name filter has no list \"" + source + "\"");
  }
  // A source that failed to load is cached too, as an empty list, so its warning comes once. Map
  // nodes stay in place, so references returned earlier survive later loads.
  return lists.loaded.emplace(source, std::move(entries)).first->second;
}

bool NameFilter::containsBadWord(const std::string& text, const std::vector<std::string>& sources) {
  const std::string low = lowered(text);
  for (const std::string& source : sources) {
    for (const std::string& word : list(source)) {
      // An empty entry is skipped because `find` would report it at position 0 of any text.
      if (!word.empty() && low.find(word) != std::string::npos) return true;
    }
  }
  return false;
}

bool NameFilter::containsDomain(const std::string& text, const std::vector<std::string>& sources) {
  const std::vector<std::string> names = sources.empty() ? std::vector<std::string>{DOMAIN_SOURCE} : sources;
  const std::string low = lowered(text);
  for (const std::string& source : names) {
    for (const std::string& ending : list(source)) {
      if (ending.empty()) continue;
      const std::string dotted = "." + ending;
      // With the ending "com", "shop.com" matches at 4: 'p' stands before the dot and the text
      // ends at 8. "shop.community" fails on the 'm' at 8. The search then moves on, since a later
      // spot can still match, as in "a.comb.com".
      for (std::size_t at = low.find(dotted); at != std::string::npos; at = low.find(dotted, at + 1)) {
        const std::size_t end = at + dotted.size();
        if (at > 0 && asciiAlnum(low[at - 1]) && (end == low.size() || !asciiAlnum(low[end]))) return true;
      }
    }
  }
  return false;
}

}  // namespace engine
