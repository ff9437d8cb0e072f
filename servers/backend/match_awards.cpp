/*
 * Loads and checks the match award rules, and turns one reported match into an account change plus
 * a record of what was earned. The writer edits a copy of the player data and hands it back in the
 * change, leaving the account as it was. Win or loser keys come first, then daily keys, then the
 * split of their sum into kept keys and gold.
 */
#include "servers/backend/match_awards.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "servers/backend/economy.h"

namespace backend_server {

namespace {

// The upper bound lets the chest rarities be cast to int32_t without loss.
int64_t awardNumber(const nlohmann::json& rules, const std::string& path, const char* key) {
  auto it = rules.find(key);
  if (it == rules.end() || !it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 1'000'000) {
    throw std::runtime_error(path + ": \"" + key + "\" must be a whole number from 0 to 1000000");
  }
  return it->get<int64_t>();
}

int64_t storedNumber(const nlohmann::json& record, const char* key) {
  auto it = record.find(key);
  return it != record.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
}

}  // namespace

MatchAwardRules MatchAwardRules::load(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read the match award rules " + path);
  nlohmann::json rules = nlohmann::json::parse(file, nullptr, false);
  if (rules.is_discarded() || !rules.is_object()) throw std::runtime_error(path + ": not a JSON object");
  MatchAwardRules loaded;
  loaded.winKeys = awardNumber(rules, path, "winKeys");
  loaded.winChestRarity = static_cast<int32_t>(awardNumber(rules, path, "winChestRarity"));
  loaded.firstWinChestRarity = static_cast<int32_t>(awardNumber(rules, path, "firstWinChestRarity"));
  loaded.dailyKeys = awardNumber(rules, path, "dailyKeys");
  loaded.dailyKeyCap = awardNumber(rules, path, "dailyKeyCap");
  loaded.goldPerKey = awardNumber(rules, path, "goldPerKey");
  auto windows = rules.find("loserDoorKeys");
  if (windows == rules.end() || !windows->is_array() || windows->empty()) {
    throw std::runtime_error(path + ": \"loserDoorKeys\" must be a list of windows");
  }
  for (const nlohmann::json& window : *windows) {
    if (!window.is_object()) throw std::runtime_error(path + ": a \"loserDoorKeys\" window is not an object");
    DoorWindow read;
    read.keys = awardNumber(window, path, "keys");
    if (window.contains("belowSeconds")) read.belowSeconds = awardNumber(window, path, "belowSeconds");
    const bool last = &window == &windows->back();
    // The last window must be open-ended and each one before it must have a limit; equal flags
    // mean that one of these rules is broken. A list of one window therefore holds just "keys".
    if (read.belowSeconds.has_value() == last) {
      throw std::runtime_error(path + ": every \"loserDoorKeys\" window but the last needs \"belowSeconds\"");
    }
    loaded.loserDoorKeys.push_back(read);
  }
  return loaded;
}

// Rounds down on both sides of 1970, where plain division would round towards zero: -1 ms gives
// (-1 + 1) / 86'400'000 - 1 = -1, not day 0.
int64_t utcDay(int64_t epochMs) { return epochMs >= 0 ? epochMs / 86'400'000 : (epochMs + 1) / 86'400'000 - 1; }

std::optional<nlohmann::json> writeMatchAwards(const MatchAwardRules& rules, Economy& economy,
                                               const MatchResultReport& report, const Account& account,
                                               const std::vector<std::pair<std::string, int64_t>>& owned,
                                               int64_t nowMs, AccountChange& change) {
  nlohmann::json playerData = account.playerData;
  if (report.matchType == MatchType::Tutorial && report.leftThroughDoor()) playerData["solvedTutorial"] = true;
  // Set before the early return, so that the tutorial flag reaches the change even when the result
  // earns nothing; otherwise the finished data replaces it at the end.
  change.playerData = playerData;
  const bool gaveUp = !report.won() && (report.forfeit || report.disconnected);
  if (report.matchType == MatchType::Friendly || gaveUp) return std::nullopt;

  const int64_t today = utcDay(nowMs);
  nlohmann::json awards = {{"won", report.won()}, {"lootbox", -1}, {"winKeys", 0}, {"dailyKeys", 0},
                           {"keysToGold", 0}, {"keysGold", 0}};
  int64_t winKeys = 0;
  if (report.won()) {
    winKeys = rules.winKeys;
    nlohmann::json& chests = playerData["lootboxes"];
    if (!chests.is_array()) chests = nlohmann::json::array();
    if (chests.size() < static_cast<std::size_t>(std::max(0, economy.rules().chestSlots))) {
      chests.push_back({{"rarity", rules.winChestRarity}, {"tutorialBox", false}, {"timerStart", 0}, {"timerEnd", 0}});
      awards["lootbox"] = rules.winChestRarity;
    }
    if (storedNumber(playerData, "lastWinDay") != today + 1) {
      // Stored one up, so that day 0 and "never" differ.
      playerData["lastWinDay"] = today + 1;
      if (std::optional<nlohmann::json> cards = economy.dealChest(rules.firstWinChestRarity, owned, change))
        awards["firstWinOfTheDay"] = std::move(*cards);
    }
  } else if (report.loserDoorMs) {
    for (const MatchAwardRules::DoorWindow& window : rules.loserDoorKeys) {
      // The first window that fits decides, so the order of the list matters. The limit itself
      // falls to a later window: with 60 seconds, 59,999 ms fits and 60,000 ms does not.
      if (!window.belowSeconds || *report.loserDoorMs < *window.belowSeconds * 1000) {
        winKeys = window.keys;
        break;
      }
    }
  }
  nlohmann::json& daily = playerData["dailyKeys"];
  if (!daily.is_object() || storedNumber(daily, "day") != today) daily = {{"day", today}, {"count", 0}};
  // What is left of today's cap, at most dailyKeys and at least 0: with a cap of 5 and 1 per
  // match, a count of 4 gives 1 and a count of 5 gives 0.
  const int64_t dailyKeys = std::clamp(rules.dailyKeyCap - storedNumber(daily, "count"), int64_t{0}, rules.dailyKeys);
  daily["count"] = storedNumber(daily, "count") + dailyKeys;

  // Keys beyond the vault's limit come as gold.
  int64_t limit = 0;
  if (auto keyLimit = playerData.find("keyLimit"); keyLimit != playerData.end() && keyLimit->is_object())
    limit = storedNumber(*keyLimit, "maxKeys");
  // With a limit of 20, 18 keys held, 3 won and 1 daily, the room is 2: 2 keys are kept and 2
  // become 20 gold at 10 each. Without a stored limit all new keys become gold.
  const int64_t room = std::max<int64_t>(0, limit - account.currencies[2]);
  const int64_t keys = winKeys + dailyKeys;
  const int64_t kept = std::min(keys, room);
  const int64_t toGold = keys - kept;
  change.currencyDelta[2] += kept;
  // Added, not assigned, since dealChest may already have put gold into the change.
  change.currencyDelta[1] += toGold * rules.goldPerKey;
  awards["winKeys"] = winKeys;
  awards["dailyKeys"] = dailyKeys;
  awards["keysToGold"] = toGold;
  awards["keysGold"] = toGold * rules.goldPerKey;

  nlohmann::json& stats = playerData["stats"];
  if (!stats.is_object()) stats = nlohmann::json::object();
  stats["matchesPlayed"] = storedNumber(stats, "matchesPlayed") + 1;
  if (report.won()) stats["matchesWon"] = storedNumber(stats, "matchesWon") + 1;
  playerData["matchAwards"] = awards;
  change.playerData = std::move(playerData);
  return awards;
}

}  // namespace backend_server
