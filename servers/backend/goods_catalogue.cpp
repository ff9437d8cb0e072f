/*
 * Builds one list of goods out of two files and answers lookups on it. Loading parses the goods
 * file, has the cosmetics catalogue load itself and merges both: the goods first, then the
 * cosmetics as "VGOOD" entries, then the start of a new account and the tables. A short code may
 * appear once in the merged list. An entry of the wrong shape throws, so the caller gets a
 * complete catalogue or none.
 */
#include "servers/backend/goods_catalogue.h"

#include <fstream>
#include <stdexcept>

namespace backend_server {

namespace {

// A missing or null price means that the good has no price in that currency, which differs from a
// price of 0. A value that is not a number makes get throw a JSON exception, which fromJson turns
// into a std::runtime_error.
std::optional<int64_t> optionalCost(const nlohmann::json& good, const char* key) {
  auto it = good.find(key);
  if (it == good.end() || it->is_null()) return std::nullopt;
  int64_t cost = it->get<int64_t>();
  if (cost < 0) throw std::runtime_error("negative price");
  return cost;
}

std::optional<std::string> optionalText(const nlohmann::json& good, const char* key) {
  auto it = good.find(key);
  if (it == good.end() || it->is_null()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

GoodsCatalogue GoodsCatalogue::load(const std::string& goodsPath, const std::string& cosmeticsPath) {
  std::ifstream file(goodsPath);
  if (!file) throw std::runtime_error("cannot read the goods catalogue " + goodsPath);
  nlohmann::json document = nlohmann::json::parse(file, nullptr, false);
  if (document.is_discarded()) throw std::runtime_error("the goods catalogue is not JSON: " + goodsPath);
  const CosmeticsCatalogue cosmetics = CosmeticsCatalogue::load(cosmeticsPath);
  try {
    return fromJson(document, cosmetics);
  } catch (const std::runtime_error& error) {
    throw std::runtime_error(goodsPath + " with " + cosmeticsPath + ": " + error.what());
  }
}

GoodsCatalogue GoodsCatalogue::fromJson(const nlohmann::json& document, const CosmeticsCatalogue& cosmetics) {
  GoodsCatalogue catalogue;
  try {
    for (const auto& entry : document.at("goods")) {
      CatalogueGood good;
      good.shortCode = entry.at("shortCode").get<std::string>();
      good.type = entry.at("type").get<std::string>();
      good.tags = optionalText(entry, "tags");
      good.name = entry.at("name").get<std::string>();
      good.description = entry.value("description", std::string());
      good.disabled = entry.value("disabled", false);
      good.storeProductId = optionalText(entry, "storeProductId");
      good.currency1Cost = optionalCost(entry, "currency1Cost");
      good.currency2Cost = optionalCost(entry, "currency2Cost");
      good.bundle = entry.value("bundle", std::vector<std::string>());
      if (catalogue.find(good.shortCode)) {
        throw std::runtime_error("good listed twice: " + good.shortCode);
      }
      catalogue.goods_.push_back(std::move(good));
    }
    std::vector<std::string> defaults;
    for (const CosmeticGood& cosmetic : cosmetics.goods()) {
      if (catalogue.find(cosmetic.shortCode)) {
        throw std::runtime_error(cosmetic.shortCode + " is both a good and a cosmetic of the cosmetics catalogue");
      }
      CatalogueGood good;
      good.shortCode = cosmetic.shortCode;
      good.type = "VGOOD";
      good.tags = cosmetic.tags;
      good.name = cosmetic.name;
      good.currency1Cost = cosmetic.currency1Cost;
      good.currency2Cost = cosmetic.currency2Cost;
      // Defaults are gathered here and joined to the new account's goods only after those are
      // read, since that assignment replaces the list.
      if (cosmetic.isDefault) defaults.push_back(cosmetic.shortCode);
      catalogue.goods_.push_back(std::move(good));
    }
    for (const CatalogueCategory& category : cosmetics.categories()) {
      for (const CatalogueItem& item : category.items) {
        // -1 marks an item without a variant. Leaving it out of the map lets oppositeGenderItem
        // answer -1 for it and for unknown ids alike.
        if (item.oppositeGenderID != -1) catalogue.oppositeGenderItems_[item.id] = item.oppositeGenderID;
      }
    }
    catalogue.lookEntries_ = cosmetics.categories().size();
    const nlohmann::json& start = document.at("newAccount");
    // The keys count from 1 and the array from 0: "currency3" fills currencies[2]. A key left out
    // starts at 0.
    for (int i = 0; i < 3; ++i) {
      catalogue.newAccount_.currencies[i] =
          start.value("currency" + std::to_string(i + 1), int64_t{0});
    }
    catalogue.newAccount_.goods = start.value("goods", std::vector<std::string>());
    catalogue.newAccount_.goods.insert(catalogue.newAccount_.goods.end(), defaults.begin(), defaults.end());
    catalogue.newAccount_.playerData = start.value("scriptData", nlohmann::json::object());
    // Indexing an array or a string by key would throw, so other shapes skip this and are refused
    // by the check below. A "cc" in the goods file is overwritten.
    if (catalogue.newAccount_.playerData.is_object()) {
      const CatalogueLook& look = cosmetics.defaultLook();
      catalogue.newAccount_.playerData["cc"] = {
          {"equippedItems", look.items}, {"itemsColor", look.colors}, {"isFemale", look.female}};
    }
    catalogue.tables_ = document.at("tables");
    if (!catalogue.tables_.is_object() || !catalogue.newAccount_.playerData.is_object()) {
      throw std::runtime_error("tables and scriptData must be objects");
    }
  } catch (const nlohmann::json::exception& error) {
    // JSON exceptions do not derive from std::runtime_error, so without this the catch in load
    // would miss them and the file names would be lost.
    throw std::runtime_error(std::string("bad goods catalogue: ") + error.what());
  }
  return catalogue;
}

int32_t GoodsCatalogue::oppositeGenderItem(int32_t id) const {
  auto found = oppositeGenderItems_.find(id);
  return found == oppositeGenderItems_.end() ? -1 : found->second;
}

const CatalogueGood* GoodsCatalogue::find(const std::string& shortCode) const {
  for (const CatalogueGood& good : goods_) {
    if (good.shortCode == shortCode) return &good;
  }
  return nullptr;
}

}  // namespace backend_server
