#include "servers/backend/economy.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "cosmetics/vault_reward_kind.h"
#include "engine/log.h"

namespace backend_server {

namespace {

constexpr int64_t DAY_MS = 24LL * 60 * 60 * 1000;

EventResult refused(const char* key, const char* reason) {
  return EventResult::failure({{key, reason}});
}

// A whole number attribute within [low, high].
std::optional<int64_t> wholeNumber(const nlohmann::json& value, int64_t low, int64_t high) {
  if (!value.is_number_integer()) return std::nullopt;
  int64_t number = value.get<int64_t>();
  if (number < low || number > high) return std::nullopt;
  return number;
}

std::optional<int64_t> attribute(const nlohmann::json& attributes, const char* key, int64_t low, int64_t high) {
  auto it = attributes.find(key);
  return it == attributes.end() ? std::nullopt : wholeNumber(*it, low, high);
}

// The price category of a good: the number after "PriceCategory" in its second tag.
std::optional<int> priceCategory(const CatalogueGood& good) {
  if (!good.tags) return std::nullopt;
  const std::string& tags = *good.tags;
  size_t comma = tags.find(',');
  if (comma == std::string::npos) return std::nullopt;
  std::string second = tags.substr(comma + 1, tags.find(',', comma + 1) - comma - 1);
  static const std::string PREFIX = "PriceCategory";
  if (second.compare(0, PREFIX.size(), PREFIX) != 0 || second.size() == PREFIX.size()) return std::nullopt;
  int category = 0;
  for (size_t i = PREFIX.size(); i < second.size(); ++i) {
    if (second[i] < '0' || second[i] > '9' || category > 1000) return std::nullopt;
    category = category * 10 + (second[i] - '0');
  }
  return category;
}

int64_t ownedCount(const std::vector<std::pair<std::string, int64_t>>& owned, const std::string& shortCode) {
  int64_t count = 0;
  for (const auto& [code, n] : owned) {
    if (code == shortCode) count += n;
  }
  return count;
}

nlohmann::json& lootboxesOf(nlohmann::json& playerData) {
  nlohmann::json& lootboxes = playerData["lootboxes"];
  if (!lootboxes.is_array()) lootboxes = nlohmann::json::array();
  return lootboxes;
}

int64_t msField(const nlohmann::json& record, const char* key) {
  auto it = record.find(key);
  return it != record.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
}

bool speedupRuns(const nlohmann::json& playerData, int64_t nowMs) {
  auto speedup = playerData.find("speedup");
  if (speedup == playerData.end() || !speedup->is_object()) return false;
  return msField(*speedup, "timerStart") > 0 && nowMs < msField(*speedup, "timerEnd");
}

bool ticking(const nlohmann::json& chest, int64_t nowMs) {
  return msField(chest, "timerStart") > 0 && msField(chest, "timerEnd") > nowMs;
}

template <class T>
std::vector<T> listOf(const nlohmann::json& value) {
  return value.get<std::vector<T>>();
}

}  // namespace

Economy::Economy(const GoodsCatalogue& catalogue, EconomyRules rules, uint64_t seed)
    : catalogue_(catalogue), rules_(rules), random_(seed) {
  const nlohmann::json& tables = catalogue.tables();
  try {
    for (const nlohmann::json& kind : tables.at("lootboxConfigs")) {
      ChestKind chest;
      chest.rarity = kind.at("rarity").get<int32_t>();
      chest.openingMinutes = kind.at("openingTime").get<int32_t>();
      chest.goldMin = kind.at("goldReward").at("min").get<int32_t>();
      chest.goldMax = kind.at("goldReward").at("max").get<int32_t>();
      chest.puzzleRates = listOf<float>(kind.at("dropRates").at("puzzle"));
      chest.cosmeticRates = listOf<float>(kind.at("dropRates").at("cosmetic"));
      if (chest.goldMax < chest.goldMin || chest.openingMinutes < 0) {
        throw std::runtime_error("chest kind " + std::to_string(chest.rarity) + " has a bad range");
      }
      chestKinds_.push_back(std::move(chest));
    }
    const nlohmann::json& config = tables.at("config");
    duplicatePuzzleGold_ = listOf<int32_t>(config.at("duplicateValues").at("puzzle"));
    duplicateCosmeticGold_ = listOf<int32_t>(config.at("duplicateValues").at("cosmetic"));
    skipMinutes_ = config.at("skipTimerCost").at("minutes").get<int32_t>();
    skipGemCost_ = config.at("skipTimerCost").at("gemCost").get<int32_t>();
    adSkipMinutes_ = config.at("adWatchTimerSkipReward").get<float>();
    if (skipMinutes_ <= 0) throw std::runtime_error("skipTimerCost.minutes must be positive");
    for (const nlohmann::json& entry : tables.at("currencyConvert")) {
      offers_.push_back({entry.at("name").get<std::string>(), entry.at("currency").get<int32_t>(),
                         entry.at("amount").get<int64_t>(), entry.at("gemCost").get<int64_t>()});
    }
    for (const nlohmann::json& entry : tables.at("vaultRewards")) {
      VaultReward reward;
      reward.level = entry.at("level").get<int32_t>();
      reward.premium = entry.at("premium").get<bool>();
      reward.gems = entry.at("gems").get<int64_t>();
      reward.gold = entry.at("gold").get<int64_t>();
      reward.futureKeys = entry.at("futureKeys").get<int64_t>();
      reward.lootboxes = entry.value("rewardLootboxes", std::vector<int32_t>());
      reward.doubleDays = entry.at("doubleDays").get<int64_t>();
      if (entry.contains("virtualGood")) reward.virtualGood = entry.at("virtualGood").get<std::string>();
      vaultRewards_.push_back(std::move(reward));
    }
  } catch (const nlohmann::json::exception& error) {
    throw std::runtime_error(std::string("bad economy tables in the goods catalogue: ") + error.what());
  }
  for (const CatalogueGood& good : catalogue.goods()) {
    std::optional<int> category = priceCategory(good);
    if (good.disabled || !category) continue;
    const bool puzzle = good.shortCode.rfind("PZL_", 0) == 0;
    const bool cosmetic = good.shortCode.rfind("ITM_", 0) == 0;
    if (!puzzle && !cosmetic) continue;
    auto& cards = puzzle ? puzzleCards_ : cosmeticCards_;
    if (cards.size() <= static_cast<size_t>(*category)) cards.resize(static_cast<size_t>(*category) + 1);
    cards[static_cast<size_t>(*category)].push_back(good.shortCode);
  }
}

nlohmann::json Economy::newPlayerData(const nlohmann::json& start) const {
  nlohmann::json playerData = start;
  nlohmann::json& lootboxes = lootboxesOf(playerData);
  if (lootboxes.empty()) {
    lootboxes.push_back({{"rarity", rules_.tutorialChestRarity}, {"tutorialBox", true},
                         {"timerStart", 0}, {"timerEnd", 0}});
  }
  return playerData;
}

uint64_t Economy::draw(uint64_t below) { return below == 0 ? 0 : random_() % below; }

const Economy::ChestKind* Economy::chestKind(int32_t rarity) const {
  for (const ChestKind& kind : chestKinds_) {
    if (kind.rarity == rarity) return &kind;
  }
  return nullptr;
}

int64_t Economy::openingMs(const nlohmann::json& playerData, const nlohmann::json& chest, int64_t nowMs) const {
  if (chest.value("tutorialBox", false)) return 5000;
  const ChestKind* kind = chestKind(static_cast<int32_t>(msField(chest, "rarity")));
  int64_t seconds = kind ? int64_t{kind->openingMinutes} * 60 : 0;
  if (speedupRuns(playerData, nowMs)) seconds /= 2;
  return seconds * 1000;
}

int32_t Economy::skipCost(const nlohmann::json& playerData, const nlohmann::json& chest, int64_t nowMs) const {
  // The chest dialog's arithmetic: seconds as a float, blocks rounded up in float.
  float seconds = msField(chest, "timerStart") > 0
                      ? static_cast<float>((msField(chest, "timerEnd") - nowMs)) / 1000.0f
                      : static_cast<float>(openingMs(playerData, chest, nowMs) / 1000);
  float blocks = std::ceil(seconds / 60.0f / static_cast<float>(skipMinutes_));
  int32_t cost = static_cast<int32_t>(blocks * static_cast<float>(skipGemCost_));
  return std::max(cost, 0);
}

std::optional<nlohmann::json> Economy::dealChest(int32_t rarity, std::vector<std::pair<std::string, int64_t>> owned,
                                                 AccountChange& change) {
  const ChestKind* kind = chestKind(rarity);
  if (!kind) return std::nullopt;
  nlohmann::json added = nlohmann::json::array();
  nlohmann::json duplicates = nlohmann::json::array();
  nlohmann::json duplicateItemsGold = nlohmann::json::array();
  nlohmann::json duplicatePuzzlesGold = nlohmann::json::array();
  int cards = 0;
  int64_t gold = 0;
  const auto dealTier = [&](const std::vector<float>& rates, const std::vector<std::vector<std::string>>& pool,
                            const std::vector<int32_t>& duplicateGold, bool puzzle) {
    for (size_t k = 0; k < rates.size(); ++k) {
      const float whole = std::floor(rates[k]);
      const int64_t chance = static_cast<int64_t>(std::floor((rates[k] - whole) * 100.0f));
      int64_t count = static_cast<int64_t>(whole) + (static_cast<int64_t>(draw(100)) < chance ? 1 : 0);
      const size_t category = k + 1;
      if (category >= pool.size() || pool[category].empty()) continue;
      for (int64_t n = 0; n < count && cards < MAX_CHEST_CARDS - 1; ++n, ++cards) {
        const std::string& card = pool[category][draw(pool[category].size())];
        if (ownedCount(owned, card) > 0) {
          duplicates.push_back(card);
          const int32_t paid = k < duplicateGold.size() ? duplicateGold[k] : 0;
          (puzzle ? duplicatePuzzlesGold : duplicateItemsGold).push_back(paid);
          gold += paid;
        } else {
          added.push_back(card);
          owned.emplace_back(card, 1);
          change.granted.emplace_back(card, 1);
        }
      }
    }
  };
  dealTier(kind->puzzleRates, puzzleCards_, duplicatePuzzleGold_, true);
  dealTier(kind->cosmeticRates, cosmeticCards_, duplicateCosmeticGold_, false);
  const int64_t chestGold = kind->goldMin + static_cast<int64_t>(draw(static_cast<uint64_t>(kind->goldMax - kind->goldMin) + 1));
  change.currencyDelta[1] += gold + chestGold;
  return nlohmann::json{{"rarity", rarity},
                        {"goldReward", chestGold},
                        {"addedItems", std::move(added)},
                        {"duplicateItems", std::move(duplicates)},
                        {"duplicateItemsGold", std::move(duplicateItemsGold)},
                        {"duplicatePuzzlesGold", std::move(duplicatePuzzlesGold)},
                        {"gemsGiven", 0}};
}

std::optional<nlohmann::json> Economy::nameChange(const Account& account, const std::string& name,
                                                  AccountChange& change) const {
  if (name.empty() || name.size() > 32) return nlohmann::json{{"DISPLAY_NAME", "INVALID"}};
  nlohmann::json playerData = account.playerData;
  if (playerData.value("setInitialDisplayName", false)) {
    if (playerData.value("usedFreeNameChange", false)) {
      change.currencyDelta[0] -= rules_.nameChangeCost;
    } else {
      playerData["usedFreeNameChange"] = true;
    }
  } else if (name != "Player") {
    playerData["setInitialDisplayName"] = true;
  }
  change.playerData = std::move(playerData);
  change.displayName = name;
  return std::nullopt;
}

void Economy::addEvents(EventRegistry& registry) {
  registry.add("BUY_CURRENCY", [this](EventContext& c, const nlohmann::json& a) { return buyCurrency(c, a); });
  registry.add("PLY_SAVE", [this](EventContext& c, const nlohmann::json& a) { return saveLook(c, a); });
  registry.add("LOOTBOX_START_TIMER", [this](EventContext& c, const nlohmann::json& a) { return startTimer(c, a); });
  registry.add("LOOTBOX_OPEN", [this](EventContext& c, const nlohmann::json& a) { return openChest(c, a, false); });
  registry.add("LOOTBOX_SKIP", [this](EventContext& c, const nlohmann::json& a) { return openChest(c, a, true); });
  registry.add("VAULT_OPEN", [this](EventContext& c, const nlohmann::json& a) { return openVault(c, a); });
  registry.add("GET_ADS_REWARD", [this](EventContext& c, const nlohmann::json& a) { return adReward(c, a); });
}

EventResult Economy::buyCurrency(EventContext& context, const nlohmann::json& attributes) {
  auto name = attributes.find("NAME");
  if (name == attributes.end() || !name->is_string()) return refused("NAME", "REQUIRED");
  const Offer* offer = nullptr;
  for (const Offer& candidate : offers_) {
    if (candidate.name == name->get<std::string>()) offer = &candidate;
    if (offer) break;
  }
  if (!offer) return refused("NAME", "INVALID");
  AccountChange change;
  change.currencyDelta[0] = -offer->gemCost;
  if (offer->currency == 2) {
    change.currencyDelta[1] = offer->amount;
  } else {
    const int64_t keys = context.account.currencies[2];
    change.currencyDelta[2] = std::clamp(rules_.keyCap - keys, int64_t{0}, offer->amount);
  }
  if (!context.store.apply(context.account.id, change)) return refused("currency1", "INSUFFICIENT_FUNDS");
  return {};
}

EventResult Economy::saveLook(EventContext& context, const nlohmann::json& attributes) {
  auto look = attributes.find("IID");
  if (look == attributes.end() || !look->is_object()) return refused("IID", "REQUIRED");
  auto female = look->find("isFemale");
  if (female == look->end() || !female->is_boolean()) return refused("IID", "INVALID");
  const std::vector<std::pair<std::string, int64_t>> owned = context.store.goods(context.account.id);
  nlohmann::json cc = {{"isFemale", *female}};
  for (const char* key : {"equippedItems", "itemsColor"}) {
    auto list = look->find(key);
    // One entry per category: no model can dress a shorter look.
    if (list == look->end() || !list->is_array() || list->size() > MAX_LOOK_ENTRIES ||
        list->size() != catalogue_.lookEntries()) {
      return refused("IID", "INVALID");
    }
    for (const nlohmann::json& id : *list) {
      std::optional<int64_t> item = wholeNumber(id, -1, std::numeric_limits<int32_t>::max());
      if (!item) return refused("IID", "INVALID");
      // An item is owned through its other-body variant too, so a look saved after a gender switch passes.
      const int32_t other = catalogue_.oppositeGenderItem(static_cast<int32_t>(*item));
      if (*item != -1 && ownedCount(owned, "ITM_" + std::to_string(*item)) <= 0 &&
          (other == -1 || ownedCount(owned, "ITM_" + std::to_string(other)) <= 0)) {
        return refused("IID", "NOT_OWNED");
      }
    }
    cc[key] = *list;
  }
  AccountChange change;
  change.playerData = context.account.playerData;
  (*change.playerData)["cc"] = std::move(cc);
  context.store.apply(context.account.id, change);
  return {};
}

EventResult Economy::startTimer(EventContext& context, const nlohmann::json& attributes) {
  nlohmann::json playerData = context.account.playerData;
  nlohmann::json& lootboxes = lootboxesOf(playerData);
  std::optional<int64_t> index = attribute(attributes, "LOOTBOX", 0, static_cast<int64_t>(lootboxes.size()) - 1);
  if (!index) return refused("LOOTBOX", "INVALID");
  nlohmann::json& chest = lootboxes[static_cast<size_t>(*index)];
  if (msField(chest, "timerStart") > 0) return refused("LOOTBOX", "ALREADY_STARTED");
  for (const nlohmann::json& other : lootboxes) {
    if (ticking(other, context.nowMs)) return refused("LOOTBOX", "ANOTHER_TICKING");
  }
  chest["timerStart"] = context.nowMs;
  chest["timerEnd"] = context.nowMs + openingMs(playerData, chest, context.nowMs);
  EventResult result;
  result.scriptData = {{"lootbox", chest}};
  AccountChange change;
  change.playerData = std::move(playerData);
  context.store.apply(context.account.id, change);
  return result;
}

EventResult Economy::openChest(EventContext& context, const nlohmann::json& attributes, bool skip) {
  nlohmann::json playerData = context.account.playerData;
  nlohmann::json& lootboxes = lootboxesOf(playerData);
  std::optional<int64_t> index = attribute(attributes, "LOOTBOX", 0, static_cast<int64_t>(lootboxes.size()) - 1);
  if (!index) return refused("LOOTBOX", "INVALID");
  const nlohmann::json chest = lootboxes[static_cast<size_t>(*index)];
  const bool ended = msField(chest, "timerStart") > 0 && msField(chest, "timerEnd") <= context.nowMs;
  if (!skip && !ended) return refused("LOOTBOX", "NOT_READY");
  AccountChange change;
  int32_t cost = 0;
  if (skip) {
    cost = skipCost(playerData, chest, context.nowMs);
    change.currencyDelta[0] = -cost;
  }
  std::optional<nlohmann::json> reward =
      dealChest(static_cast<int32_t>(msField(chest, "rarity")), context.store.goods(context.account.id), change);
  if (!reward) return refused("LOOTBOX", "UNKNOWN_KIND");
  lootboxes.erase(lootboxes.begin() + *index);
  change.playerData = std::move(playerData);
  if (!context.store.apply(context.account.id, change)) return refused("currency1", "INSUFFICIENT_FUNDS");
  EventResult result;
  result.scriptData = {{"lootboxRewards", nlohmann::json::array({*reward})}};
  if (skip) result.scriptData["skipCost"] = cost;
  return result;
}

EventResult Economy::openVault(EventContext& context, const nlohmann::json& attributes) {
  auto name = attributes.find("NAME");
  if (name == attributes.end() || !name->is_string()) return refused("NAME", "REQUIRED");
  const std::string text = name->get<std::string>();
  if (text.size() < 2 || text.size() > 6 || (text[0] != 'F' && text[0] != 'P')) return refused("NAME", "INVALID");
  int32_t level = 0;
  for (size_t i = 1; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return refused("NAME", "INVALID");
    level = level * 10 + (text[i] - '0');
  }
  // One name per reward (the level in decimal without leading zeros), as the claimed list keeps
  // them: "F00" would name the reward of "F0" and pay it again.
  if (text != text.substr(0, 1) + std::to_string(level)) return refused("NAME", "INVALID");
  const bool premium = text[0] == 'P';
  const VaultReward* reward = nullptr;
  for (const VaultReward& candidate : vaultRewards_) {
    if (candidate.level == level && candidate.premium == premium) {
      reward = &candidate;
      break;
    }
  }
  if (!reward) return refused("NAME", "INVALID");
  if (context.account.currencies[2] < 10 * (int64_t{level} + 1)) return refused("NAME", "NOT_REACHED");
  nlohmann::json playerData = context.account.playerData;
  nlohmann::json& opened = playerData["openedVaultLevels"];
  if (!opened.is_array()) opened = nlohmann::json::array();
  for (const nlohmann::json& claimed : opened) {
    if (claimed == text) return refused("NAME", "ALREADY_OPENED");
  }
  opened.push_back(text);

  AccountChange change;
  EventResult result;
  // The game shows the reward by the same kind.
  switch (vaultRewardKind(reward->gems, reward->gold, reward->futureKeys, !reward->lootboxes.empty(), reward->doubleDays)) {
    case VaultRewardKind::Gems:
      result.scriptData["awardType"] = "gems";
      change.currencyDelta[0] = reward->gems;
      break;
    case VaultRewardKind::Gold:
      result.scriptData["awardType"] = "gold";
      change.currencyDelta[1] = reward->gold;
      break;
    case VaultRewardKind::FutureKeys:
      result.scriptData["awardType"] = "futureKeys";
      playerData["futureKeys"] = playerData.value("futureKeys", int64_t{0}) + reward->futureKeys;
      break;
    case VaultRewardKind::Chests: {
      result.scriptData["awardType"] = "lootboxes";
      nlohmann::json rewards = nlohmann::json::array();
      std::vector<std::pair<std::string, int64_t>> owned = context.store.goods(context.account.id);
      for (int32_t rarity : reward->lootboxes) {
        std::optional<nlohmann::json> dealt = dealChest(rarity, owned, change);
        if (!dealt) return refused("NAME", "UNKNOWN_KIND");
        for (const auto& granted : change.granted) owned.push_back(granted);
        rewards.push_back(std::move(*dealt));
      }
      result.scriptData["lootboxRewards"] = std::move(rewards);
      break;
    }
    case VaultRewardKind::SpeedUpDays: {
      result.scriptData["awardType"] = "speedup";
      nlohmann::json& speedup = playerData["speedup"];
      const bool running = speedupRuns(playerData, context.nowMs);
      const int64_t start = running ? msField(speedup, "timerStart") : context.nowMs;
      const int64_t end = (running ? msField(speedup, "timerEnd") : context.nowMs) + reward->doubleDays * DAY_MS;
      speedup = {{"timerStart", start}, {"timerEnd", end}};
      break;
    }
    case VaultRewardKind::Cosmetic:
      if (reward->virtualGood) {
        result.scriptData["awardType"] = "virtualGood";
        change.granted.emplace_back(*reward->virtualGood, 1);
      } else {
        result.scriptData["awardType"] = "none";
      }
      break;
  }
  change.playerData = std::move(playerData);
  context.store.apply(context.account.id, change);
  return result;
}

EventResult Economy::adReward(EventContext& context, const nlohmann::json& attributes) {
  nlohmann::json playerData = context.account.playerData;
  nlohmann::json& lootboxes = lootboxesOf(playerData);
  std::optional<int64_t> index = attribute(attributes, "LOOTBOX", 0, static_cast<int64_t>(lootboxes.size()) - 1);
  if (!index) return refused("LOOTBOX", "INVALID");
  nlohmann::json& chest = lootboxes[static_cast<size_t>(*index)];
  if (!ticking(chest, context.nowMs)) return refused("LOOTBOX", "NOT_TICKING");
  if (chest.value("adRewarded", false)) return refused("LOOTBOX", "ALREADY_REWARDED");
  const int64_t minutes = static_cast<int64_t>(std::nearbyint(adSkipMinutes_));
  chest["timerEnd"] = msField(chest, "timerEnd") - minutes * 60000;
  chest["adRewarded"] = true;
  AccountChange change;
  change.playerData = std::move(playerData);
  context.store.apply(context.account.id, change);
  return {};
}

}  // namespace backend_server
