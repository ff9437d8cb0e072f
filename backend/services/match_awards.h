#pragma once
// The awards of the last match, as the backend reports them.
#include <cstdint>
#include <optional>

#include "backend/services/rewards.h"

struct MatchAwards {
  bool won = false;
  int32_t lootbox = -1;  // the chest kind won; -1 for none
  int32_t winKeys = 0;
  int32_t dailyKeys = 0;
  int32_t keysToGold = 0;
  int32_t keysGold = 0;
  std::optional<ItemRewards> firstWinOfTheDay;
};
