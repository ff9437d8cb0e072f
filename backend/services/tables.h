#pragma once
// The configuration tables the backend attaches to its goods listing: what the shop sells at
// which price, the chest kinds, the server's constants, the gem offers and the vault's rewards.
// Rebuilt at every pull, never stored on disk.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/services/currency_type.h"

enum class PriceCategory { None = -1, Starting = 0, Common = 1, Rare = 2, Epic = 3, SetReward = 4 };

struct ShopItem {
  std::string shortCode;
  int64_t price = 0;
  PriceCategory priceCategory = PriceCategory::Starting;
  CurrencyType currencyType = static_cast<CurrencyType>(0);  // none while no price was seen
  std::string type;  // the first tag: the good's shop category
  std::string name;
  std::string description;
  std::string ccSet;
  bool isOnDailyDeal = false;
  bool isDefault = false;
  bool isUnisex = false;
  bool isFemale = false;
  bool isMale = false;
  bool isFemaleOnly = false;
  bool isMaleOnly = false;
};

struct LootboxConfig {
  struct RewardRange {
    int32_t min = 0;
    int32_t max = 0;
  };
  struct DropRates {
    std::vector<float> puzzle;
    std::vector<float> cosmetic;
  };
  int32_t rarity = 0;
  std::optional<std::string> name;
  int32_t openingTime = 0;  // minutes
  RewardRange goldReward;
  DropRates dropRates;
};

struct ServerConfig {
  struct DuplicateValues {
    std::vector<int32_t> puzzle;
    std::vector<int32_t> cosmetic;
  };
  struct SkipTimerCost {
    // Positive once a listing has brought one, 0 before: the chest dialog's skip cost, which
    // divides by it, waits for the chest slots and must take 0 as no cost to show.
    int32_t minutes = 0;
    int32_t gemCost = 0;
  };
  struct FirstWinOfTheDayConfig {
    float chanceForCommon = 0;
    float chanceForRare = 0;
    float chanceForEpic = 0;
    int32_t gemsMin = 0;
    int32_t gemsMax = 0;
  };
  DuplicateValues duplicateValues;
  SkipTimerCost skipTimerCost;
  int32_t seasonDuration = 0;
  int32_t startingGems = 0;
  int32_t startingGold = 0;
  int32_t startingKeys = 0;
  int32_t surveyGems = 0;
  std::optional<FirstWinOfTheDayConfig> firstWinOfTheDay;  // never made
  int32_t roomChanceMultiplier = 0;
  float adWatchTimerSkipReward = 0;
};

struct CurrencyConvertConfig {
  std::optional<std::string> name;
  int32_t currency = 0;  // 2 gives gold, any other value keys
  int32_t amount = 0;
  int32_t gemCost = 0;
  int32_t priceCategory = 0;
};

struct VaultRewardConfig {
  int32_t seasonIndex = 0;
  int32_t level = 0;
  bool premium = false;
  bool highlighted = false;
  int32_t gems = 0;
  int32_t gold = 0;
  int32_t futureKeys = 0;
  std::optional<std::vector<int32_t>> rewardLootboxes;
  int32_t doubleDays = 0;
  std::optional<std::string> virtualGood;
};
