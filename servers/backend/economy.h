#pragma once
// The local backend's economy: gem offers, the saved look, chest timers and their opening, the
// vault's claims, chests bought in the shop and display-name changes. Every change of an account
// is one store transaction with its currencies, goods and player data. Chests are dealt from the
// catalogue: for tier k of a chest kind's drop rates v, ⌊v⌋ cards and a ⌊(v − ⌊v⌋) × 100⌋ % chance
// of one more; a puzzle card is an enabled "PZL_" good of price category k + 1, a cosmetic card
// an "ITM_" good of that category; an owned good comes as a duplicate paid in gold. Draws use the
// raw output of a seeded 64-bit Mersenne Twister, which is the same in every library.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "servers/backend/backend_store.h"
#include "servers/backend/economy_rules.h"
#include "servers/backend/events.h"
#include "servers/backend/goods_catalogue.h"

namespace backend_server {

// The cards a chest holds at most, its gold among them.
inline constexpr int MAX_CHEST_CARDS = 9;
// A list the saved look may hold at most.
inline constexpr size_t MAX_LOOK_ENTRIES = 32;

class Economy {
 public:
  // Reads the tables of the catalogue, which outlives it; throws std::runtime_error naming a
  // broken one.
  Economy(const GoodsCatalogue& catalogue, EconomyRules rules, uint64_t seed);

  const EconomyRules& rules() const { return rules_; }
  // A new account's player data: the catalogue's, with the tutorial chest in the first slot.
  nlohmann::json newPlayerData(const nlohmann::json& start) const;

  // "BUY_CURRENCY", "PLY_SAVE", "LOOTBOX_START_TIMER", "LOOTBOX_OPEN", "LOOTBOX_SKIP", "VAULT_OPEN",
  // "GET_ADS_REWARD".
  void addEvents(EventRegistry& registry);

  // Deals a chest of the kind into the change (goods, gold) for an account owning `owned`; the
  // reward as the client reads it. Nothing when there is no such kind.
  std::optional<nlohmann::json> dealChest(int32_t rarity, std::vector<std::pair<std::string, int64_t>> owned,
                                          AccountChange& change);
  // A display-name change of the account: its errors, or the change (name, flags, gems) to make.
  std::optional<nlohmann::json> nameChange(const Account& account, const std::string& name,
                                           AccountChange& change) const;

 private:
  struct ChestKind {
    int32_t rarity = 0;
    int32_t openingMinutes = 0;
    int32_t goldMin = 0;
    int32_t goldMax = 0;
    std::vector<float> puzzleRates;
    std::vector<float> cosmeticRates;
  };
  struct Offer {
    std::string name;
    int32_t currency = 0;
    int64_t amount = 0;
    int64_t gemCost = 0;
  };
  struct VaultReward {
    int32_t level = 0;
    bool premium = false;
    int64_t gems = 0;
    int64_t gold = 0;
    int64_t futureKeys = 0;
    std::vector<int32_t> lootboxes;
    int64_t doubleDays = 0;
    std::optional<std::string> virtualGood;
  };

  const ChestKind* chestKind(int32_t rarity) const;
  // The chest's opening time in milliseconds at `nowMs`.
  int64_t openingMs(const nlohmann::json& playerData, const nlohmann::json& chest, int64_t nowMs) const;
  int32_t skipCost(const nlohmann::json& playerData, const nlohmann::json& chest, int64_t nowMs) const;
  uint64_t draw(uint64_t below);

  EventResult buyCurrency(EventContext& context, const nlohmann::json& attributes);
  EventResult saveLook(EventContext& context, const nlohmann::json& attributes);
  EventResult startTimer(EventContext& context, const nlohmann::json& attributes);
  EventResult openChest(EventContext& context, const nlohmann::json& attributes, bool skip);
  EventResult openVault(EventContext& context, const nlohmann::json& attributes);
  // A watched ad takes round(adWatchTimerSkipReward) minutes off a running chest timer, once per
  // timer (the backend cannot see the ad itself).
  EventResult adReward(EventContext& context, const nlohmann::json& attributes);

  const GoodsCatalogue& catalogue_;
  EconomyRules rules_;
  std::vector<ChestKind> chestKinds_;
  std::vector<int32_t> duplicatePuzzleGold_;
  std::vector<int32_t> duplicateCosmeticGold_;
  int32_t skipMinutes_ = 1;
  int32_t skipGemCost_ = 0;
  float adSkipMinutes_ = 0;
  std::vector<Offer> offers_;
  std::vector<VaultReward> vaultRewards_;
  // Short codes of the cards of each price category.
  std::vector<std::vector<std::string>> puzzleCards_;
  std::vector<std::vector<std::string>> cosmeticCards_;
  std::mt19937_64 random_;
};

}  // namespace backend_server
