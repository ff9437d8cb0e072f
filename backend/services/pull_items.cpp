// Services: the configuration tables from the goods listing. The answer is read whole first; its
// build step waits for full initialisation and then commits: shop items updated in place (the
// list only grows, so screens keep their references), the other tables replaced, the server
// config's records refilled in place.
#include <algorithm>

#include "backend/services/answer_reader.h"
#include "backend/services/services.h"
#include "engine/log.h"
#include "engine/time.h"

namespace {

// The result has at least one element: an empty text gives one empty tag, and "a,,b" gives "a", ""
// and "b". applyGood relies on this when it takes the first tag without a check. Spaces around a
// comma stay part of the tag.
std::vector<std::string> splitTags(const std::string& text) {
  std::vector<std::string> tags;
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    // Without a further comma, npos minus start is still far larger than the text, so substr takes
    // all that is left. After a trailing comma start equals the size, which substr allows, and the
    // last tag is empty.
    tags.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) return tags;
    start = comma + 1;
  }
}

// Compares whole texts, so the tag "MaleOnly" does not count as "Male", nor does "Female".
bool contains(const std::vector<std::string>& list, const std::string& text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

// One shop good of the answer, in answer order.
struct StagedGood {
  // Points into the answer and does not own the good, so a staged table must not outlive the
  // answer it was read from. applyGoodsListing uses both within one call.
  const backend::VirtualGood* good;
  // Empty when the good came without tags, which applyGood treats differently from an empty tag
  // text.
  std::optional<std::vector<std::string>> tags;
};

struct StagedTables {
  std::vector<std::string> dailyDeal;
  std::vector<StagedGood> goods;
  std::vector<LootboxConfig> lootboxConfigs;
  ServerConfig config;
  std::vector<CurrencyConvertConfig> rates;
  std::vector<VaultRewardConfig> vaultRewards;
};

// Collects every table without touching the live ones. A field read through reader.need that is
// missing spoils the whole listing, while the names and virtualGood may be absent.
StagedTables stage(const backend::VirtualGoodsAnswer& answer, AnswerReader& reader) {
  StagedTables staged;
  const backend::ScriptData& sd = answer.scriptData;
  staged.dailyDeal = reader.need(sd.getStringList("dailyDeal"), "dailyDeal");
  for (const backend::VirtualGood& good : answer.goods) {
    if (good.disabled) continue;
    // Currency goods and goods with a store product id are not made into shop items; they are
    // passed over without a warning.
    if (good.type == "CURRENCY" || good.storeProductId) continue;
    StagedGood entry{&good, std::nullopt};
    if (good.tags) entry.tags = splitTags(*good.tags);
    staged.goods.push_back(std::move(entry));
  }
  for (const backend::ScriptData& kind : reader.need(sd.getObjectList("lootboxConfigs"), "lootboxConfigs")) {
    LootboxConfig config;
    config.rarity = reader.need(kind.getNumber("rarity"), "lootboxConfigs.rarity");
    config.name = kind.getString("name");
    config.openingTime = reader.need(kind.getNumber("openingTime"), "lootboxConfigs.openingTime");
    backend::ScriptData gold = reader.need(kind.getObject("goldReward"), "lootboxConfigs.goldReward");
    config.goldReward.min = reader.need(gold.getNumber("min"), "lootboxConfigs.goldReward.min");
    config.goldReward.max = reader.need(gold.getNumber("max"), "lootboxConfigs.goldReward.max");
    backend::ScriptData rates = reader.need(kind.getObject("dropRates"), "lootboxConfigs.dropRates");
    config.dropRates.puzzle = reader.need(rates.getFloatList("puzzle"), "lootboxConfigs.dropRates.puzzle");
    config.dropRates.cosmetic = reader.need(rates.getFloatList("cosmetic"), "lootboxConfigs.dropRates.cosmetic");
    staged.lootboxConfigs.push_back(std::move(config));
  }
  backend::ScriptData config = reader.need(sd.getObject("config"), "config");
  staged.config.seasonDuration = reader.need(config.getNumber("seasonDuration"), "config.seasonDuration");
  staged.config.surveyGems = reader.need(config.getNumber("surveyGems"), "config.surveyGems");
  backend::ScriptData duplicates = reader.need(config.getObject("duplicateValues"), "config.duplicateValues");
  staged.config.duplicateValues.puzzle = reader.need(duplicates.getIntList("puzzle"), "config.duplicateValues.puzzle");
  staged.config.duplicateValues.cosmetic =
      reader.need(duplicates.getIntList("cosmetic"), "config.duplicateValues.cosmetic");
  backend::ScriptData skip = reader.need(config.getObject("skipTimerCost"), "config.skipTimerCost");
  staged.config.skipTimerCost.minutes = reader.need(skip.getNumber("minutes"), "config.skipTimerCost.minutes");
  staged.config.skipTimerCost.gemCost = reader.need(skip.getNumber("gemCost"), "config.skipTimerCost.gemCost");
  // Kept as a fraction here; it is rounded to whole minutes only when an ad's reward is applied in
  // onAdsFinish.
  staged.config.adWatchTimerSkipReward =
      reader.need(config.getFloat("adWatchTimerSkipReward"), "config.adWatchTimerSkipReward");
  for (const backend::ScriptData& offer : reader.need(sd.getObjectList("currencyConvert"), "currencyConvert")) {
    CurrencyConvertConfig rate;
    rate.name = offer.getString("name");
    rate.currency = reader.need(offer.getNumber("currency"), "currencyConvert.currency");
    rate.amount = reader.need(offer.getNumber("amount"), "currencyConvert.amount");
    rate.gemCost = reader.need(offer.getNumber("gemCost"), "currencyConvert.gemCost");
    rate.priceCategory = reader.need(offer.getNumber("priceCategory"), "currencyConvert.priceCategory");
    staged.rates.push_back(std::move(rate));
  }
  for (const backend::ScriptData& entry : reader.need(sd.getObjectList("vaultRewards"), "vaultRewards")) {
    VaultRewardConfig reward;
    reward.seasonIndex = reader.need(entry.getNumber("seasonIndex"), "vaultRewards.seasonIndex");
    reward.level = reader.need(entry.getNumber("level"), "vaultRewards.level");
    reward.premium = reader.need(entry.getBoolean("premium"), "vaultRewards.premium");
    reward.highlighted = reader.need(entry.getBoolean("highlighted"), "vaultRewards.highlighted");
    reward.gems = reader.need(entry.getNumber("gems"), "vaultRewards.gems");
    reward.gold = reader.need(entry.getNumber("gold"), "vaultRewards.gold");
    reward.futureKeys = reader.need(entry.getNumber("futureKeys"), "vaultRewards.futureKeys");
    // An absent list means no chests and the reward keeps its default, but a list that is present
    // and unreadable fails the listing.
    if (entry.has("rewardLootboxes")) {
      reward.rewardLootboxes = reader.need(entry.getIntList("rewardLootboxes"), "vaultRewards.rewardLootboxes");
    }
    reward.doubleDays = reader.need(entry.getNumber("doubleDays"), "vaultRewards.doubleDays");
    reward.virtualGood = entry.getString("virtualGood");
    staged.vaultRewards.push_back(std::move(reward));
  }
  return staged;
}

// Works on new and known items alike. What the good does not give stays as the item had it, so an
// item updated in place may keep values from an earlier listing.
void applyGood(ShopItem& item, const StagedGood& staged, const std::vector<std::string>& dailyDeal) {
  const backend::VirtualGood& good = *staged.good;
  // Without tags the type, the price category, the gender flags and the set are all left as they
  // were.
  if (staged.tags) {
    const std::vector<std::string>& tags = *staged.tags;
    // The order of the tags matters: the first is the type, and a price category is looked for in
    // the second place only. The other tags are found anywhere in the list.
    item.type = tags.front();
    static const std::string PREFIX = "PriceCategory";
    if (tags.size() >= 2 && tags[1].rfind(PREFIX, 0) == 0) {
      std::optional<int32_t> category = AnswerReader::numberAfter(tags[1], PREFIX.size());
      // The range is checked before the cast, so no value outside -1 to 4 enters the enum:
      // "PriceCategory3" gives 3, while "PriceCategory7" is logged and the old category stays.
      if (category && *category >= -1 && *category <= 4) {
        item.priceCategory = static_cast<PriceCategory>(*category);
      } else {
        engine::logWarning(good.shortCode + ": \"" + tags[1] + "\" is no price category; the category stays");
      }
    }
    item.isDefault = contains(tags, "Default");
    item.isUnisex = contains(tags, "Unisex");
    item.isMale = contains(tags, "Male");
    item.isFemale = contains(tags, "Female");
    item.isMaleOnly = contains(tags, "MaleOnly");
    item.isFemaleOnly = contains(tags, "FemaleOnly");
    for (const std::string& tag : tags) {
      // The set's name is what follows the five characters of "CCSet", so "CCSetWinter" gives
      // "Winter". With several such tags the last one stays.
      if (tag.rfind("CCSet", 0) == 0) item.ccSet = tag.substr(5);
    }
  }
  item.name = good.name;
  item.description = good.description;
  item.isOnDailyDeal = contains(dailyDeal, good.shortCode);
  // A cost in the first currency wins if both are given. Without either, the item keeps its price
  // and currency; the warning below is left out for two categories, which is why the tags, and
  // with them the category, are read first.
  if (good.currency1Cost) {
    item.price = *good.currency1Cost;
    item.currencyType = CurrencyType::Gems;
  } else if (good.currency2Cost) {
    item.price = *good.currency2Cost;
    item.currencyType = CurrencyType::Gold;
  } else if (item.priceCategory != PriceCategory::Starting && item.priceCategory != PriceCategory::SetReward) {
    engine::logWarning(good.shortCode + " doesn't have price defined!");
  }
}

}  // namespace

// Sends the listing request and reports through the callback, which may be empty. Success is
// reported only after the tables are committed, not when the answer arrives, so a caller that
// waits for it can use the tables.
void Services::pullItems(std::function<void(bool)> callback) {
  backend::Client* library = client();
  if (!library) {
    AnswerReader::logLine("Listing the virtual goods failed: no backend client", true);
    if (callback) callback(false);
    return;
  }
  library->listVirtualGoods(versionScriptData(), GOODS_LISTING_TIMEOUT,
                            [callback](const backend::VirtualGoodsAnswer& answer) {
    if (answer.hasErrors()) {
      AnswerReader::logLine("Listing the virtual goods failed: " + answer.errorsJson(), true);
      if (callback) callback(false);
      return;
    }
    // The answer is captured by value because the step may run after this handler has returned,
    // when the reference is no longer good. The staged goods later point into this copy.
    executeWhenFullyInitialized([answer, callback] {
      // Looked up when the step runs, not when it is queued, as the object may be gone by then;
      // the callback is then not called.
      if (!instance) return;
      const bool applied = instance->applyGoodsListing(answer);
      if (callback) callback(applied);
    });
  });
}

// Commits a listing in one go once it has been read without a failure. Items that the listing no
// longer names, or names as disabled, are not removed from shopItems and keep their last values.
bool Services::applyGoodsListing(const backend::VirtualGoodsAnswer& answer) {
  AnswerReader reader("Goods listing");
  StagedTables staged = stage(answer, reader);
  if (reader.report()) return false;
  // Set only for a listing that is applied, so a refused one does not count as an update.
  lastItemsUpdateTime = engine::Time::utcNowTicks();
  for (const StagedGood& good : staged.goods) {
    // The short code identifies an item across listings. A good listed twice in one answer finds
    // the item made the first time and updates it again, so no duplicate arises.
    auto found = std::find_if(shopItems.begin(), shopItems.end(),
                              [&](const ShopItem& item) { return item.shortCode == good.good->shortCode; });
    ShopItem* item = found != shopItems.end() ? &*found : nullptr;
    if (!item) {
      shopItems.emplace_back();
      // Taken after the list has grown and used only until the next good, so no growth comes
      // between.
      item = &shopItems.back();
      item->shortCode = good.good->shortCode;
    }
    applyGood(*item, good, staged.dailyDeal);
  }
  lootboxConfigs = std::move(staged.lootboxConfigs);
  // The fields are assigned one by one, and config as a whole is not replaced, so that the minutes
  // below can keep their old value on their own.
  config.duplicateValues.puzzle = std::move(staged.config.duplicateValues.puzzle);
  config.duplicateValues.cosmetic = std::move(staged.config.duplicateValues.cosmetic);
  // The skip cost divides by the block's minutes: a block of none or fewer keeps the last good
  // value (the default before any), and the rest of the listing still applies.
  if (staged.config.skipTimerCost.minutes > 0) {
    config.skipTimerCost.minutes = staged.config.skipTimerCost.minutes;
  } else {
    engine::logWarning("Goods listing: config.skipTimerCost.minutes is " +
                       std::to_string(staged.config.skipTimerCost.minutes) + ", not a positive number; it stays " +
                       std::to_string(config.skipTimerCost.minutes));
  }
  // Taken over even when the minutes were refused, so the new cost then goes with the old block
  // length.
  config.skipTimerCost.gemCost = staged.config.skipTimerCost.gemCost;
  config.seasonDuration = staged.config.seasonDuration;
  config.surveyGems = staged.config.surveyGems;
  config.adWatchTimerSkipReward = staged.config.adWatchTimerSkipReward;
  currencyConversionRates = std::move(staged.rates);
  vaultRewards = std::move(staged.vaultRewards);
  return true;
}
