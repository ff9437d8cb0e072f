/*
 * Turns an account's stored records and its goods into the description that a match shows of the
 * player. describePlayer() reads the loosely typed player data defensively: a missing or wrongly
 * typed entry leaves its field at a plain default instead of failing the whole description. The
 * helpers filter the number lists, fold case and make up a name for accounts without one. Nothing
 * is written back to the account.
 */
#include "servers/backend/player_description.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace backend_server {

namespace {

// The powerups' lower-case names, in the match protocol's order of levels.
constexpr const char* POWERUP_NAMES[12] = {
    "squidpowerup", "freezepowerup", "purpleshield", "pickpocketpowerup",
    "greenshield",  "dreampowerup",  "firepowerup",  "questpowerup",
    "redshield",    "dazepowerup",   "bugspowerup",  "earthquakepowerup"};

constexpr const char* COMBINE_PREFIX = "COMBINE_";

std::string asciiLower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Skips what does not fit instead of refusing the list: [5, "x", 7.5, 9] gives [5, 9], and a value
// that is no array gives an empty list. The cap counts kept entries only.
std::vector<std::int32_t> intList(const nlohmann::json& value) {
  std::vector<std::int32_t> list;
  if (!value.is_array()) return list;
  for (const nlohmann::json& entry : value) {
    if (!entry.is_number_integer()) continue;
    auto number = entry.get<int64_t>();
    if (number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max())
      continue;
    list.push_back(static_cast<std::int32_t>(number));
    if (list.size() == MATCH_TOKEN_MAX_LIST) break;
  }
  return list;
}

std::string fallbackName(const std::string& userId) {
  // FNV-1a: the same number for the same user on every run.
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : userId) hash = (hash ^ c) * 16777619u;
  char name[16];
  // The number runs from 10 to 998, padded to three digits, as in "Player #010". Different users
  // can share one.
  std::snprintf(name, sizeof(name), "Player #%03u", 10 + hash % 989);
  return name;
}

}  // namespace

MatchPlayerDescription describePlayer(const Account& account,
                                      const std::vector<std::pair<std::string, int64_t>>& goods) {
  MatchPlayerDescription player;
  player.displayName = account.displayName.empty() ? fallbackName(account.userId) : account.displayName;

  auto cc = account.playerData.find("cc");
  if (cc != account.playerData.end() && cc->is_object()) {
    // The null default covers a missing key, which intList() turns into an empty list.
    player.itemsEquiped = intList(cc->value("equippedItems", nlohmann::json()));
    player.colorIds = intList(cc->value("itemsColor", nlohmann::json()));
    auto female = cc->find("isFemale");
    // The type is checked first because get<bool>() throws on anything but a boolean.
    player.female = female != cc->end() && female->is_boolean() && female->get<bool>();
  }
  auto premium = account.playerData.find("premium");
  player.premium = premium != account.playerData.end() && premium->is_boolean() && premium->get<bool>();
  // Clamped while still 64 bits wide, so that a huge balance cannot wrap in the narrowing cast.
  player.keys = static_cast<std::int32_t>(std::clamp<int64_t>(account.currencies[2], 0, MAX_KEYS));

  // One level per combination good, whatever its count, as the sync counts them.
  for (const auto& [shortCode, count] : goods) {
    if (shortCode.rfind(COMBINE_PREFIX, 0) != 0) continue;
    std::string rest = asciiLower(shortCode.substr(std::char_traits<char>::length(COMBINE_PREFIX)));
    // Keeps the part up to the next underscore: "COMBINE_FREEZEPOWERUP_3" becomes "freezepowerup"
    // and adds one to the second level. Without an underscore the whole rest is the name.
    std::string name = rest.substr(0, rest.find('_'));
    if (name.find("room") != std::string::npos) continue;
    for (std::size_t i = 0; i < 12; ++i)
      if (name == POWERUP_NAMES[i]) ++player.powerups[i];
  }
  return player;
}

}  // namespace backend_server
