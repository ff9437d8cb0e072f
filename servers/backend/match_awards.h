#pragma once
// The match awards the local backend writes when the match server reports a player's result:
// the rules (data/backend/match_awards.json, documented there) and the writer, which turns one
// report into the account's change and its pending "matchAwards" record.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/match_report.h"
#include "servers/backend/backend_store.h"

namespace backend_server {

class Economy;

struct MatchAwardRules {
  struct DoorWindow {
    std::optional<int64_t> belowSeconds;  // none: every later exit
    int64_t keys = 0;
  };
  int64_t winKeys = 3;
  int32_t winChestRarity = 0;
  int32_t firstWinChestRarity = 1;
  std::vector<DoorWindow> loserDoorKeys;
  int64_t dailyKeys = 1;
  int64_t dailyKeyCap = 5;
  int64_t goldPerKey = 10;

  // Throws std::runtime_error naming the file and the key when the file cannot be read or holds
  // a bad value.
  static MatchAwardRules load(const std::string& path);
};

// The UTC day of an epoch time in milliseconds.
int64_t utcDay(int64_t epochMs);

// Fills the change of the reported player's account (keys, gold, the chest, the first win's
// cards, stats, the tutorial flag and the pending awards). Returns the awards record, or nothing
// when the result earns none (a friendly match, a loser who gave up or lost the connection);
// the tutorial flag is set either way.
std::optional<nlohmann::json> writeMatchAwards(const MatchAwardRules& rules, Economy& economy,
                                               const MatchResultReport& report, const Account& account,
                                               const std::vector<std::pair<std::string, int64_t>>& owned,
                                               int64_t nowMs, AccountChange& change);

}  // namespace backend_server
