#pragma once
// The device's name filter, as this build keeps it: bad words and domain names looked for in a
// text the player typed. Its word lists are named sources, one resource each under
// "NameFilter/" (one entry a line; blank lines and lines starting with '#' skipped): the bad-word
// lists by language ("english", "_global"), the domain list "domains" of the endings that make a
// domain name ("com" finds "shop.com"). Both searches ignore ASCII case. Tests pass lists of
// their own.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class NameFilter {
 public:
  static constexpr const char* FOLDER = "NameFilter";
  static constexpr const char* DOMAIN_SOURCE = "domains";

  // Lists by source name that replace the resources' until `useResourceLists`.
  static void setLists(std::map<std::string, std::vector<std::string>> lists);
  static void useResourceLists();

  // True when an entry of one of the named bad-word sources occurs anywhere in the text.
  static bool containsBadWord(const std::string& text, const std::vector<std::string>& sources);
  // True when the text holds a domain name: a letter or digit, a dot, then an ending of the
  // named domain sources that no letter or digit follows. No source names searches "domains".
  static bool containsDomain(const std::string& text, const std::vector<std::string>& sources);

 private:
  static const std::vector<std::string>& list(const std::string& source);
};

}  // namespace engine
