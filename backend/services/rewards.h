#pragma once
// The reward sets that chests, chest purchases and vault claims bring, as the chest reveal
// shows them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/save/player_data.h"

struct ItemRewards {
  int32_t gemsGiven = 0;
  std::vector<CC_ID> awardedItems;
  std::vector<CC_ID> duplicateItems;
  std::optional<std::vector<int32_t>> duplicateItemsAwardedGold;
  std::vector<std::string> awardedPuzzles;
  std::vector<std::string> duplicatePuzzles;
  std::optional<std::vector<int32_t>> duplicatePuzzlesAwardedGold;
};

struct LootboxRewards : ItemRewards {
  int32_t rarity = 0;
  int32_t awardedGold = 0;
};
