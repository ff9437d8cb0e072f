#pragma once
// The catalogue of virtual goods the local backend sells, the start of a new account and the
// configuration tables it attaches to the goods listing, read from the goods file, and the
// cosmetics ("ITM_" goods: every item and colour) read from the cosmetics catalogue, the file the
// character models are built from. A new account owns the default cosmetics and wears the
// catalogue's default look.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cosmetics/catalogue.h"
#include "servers/backend/backend_store.h"

namespace backend_server {

struct CatalogueGood {
  std::string shortCode;
  std::string type;
  std::optional<std::string> tags;
  std::string name;
  std::string description;
  bool disabled = false;
  std::optional<std::string> storeProductId;
  std::optional<int64_t> currency1Cost;
  std::optional<int64_t> currency2Cost;
  // Goods that come with this one when it is bought (the cosmetics of a combination).
  std::vector<std::string> bundle;
};

class GoodsCatalogue {
 public:
  // Throws std::runtime_error for a file that cannot be read or lacks the expected shape, and for
  // a short code in both files (naming it).
  static GoodsCatalogue load(const std::string& goodsPath, const std::string& cosmeticsPath);
  static GoodsCatalogue fromJson(const nlohmann::json& document, const CosmeticsCatalogue& cosmetics);

  const std::vector<CatalogueGood>& goods() const { return goods_; }
  const CatalogueGood* find(const std::string& shortCode) const;
  const NewAccount& newAccount() const { return newAccount_; }
  // The script data of the goods listing: the daily deal and the configuration tables.
  const nlohmann::json& tables() const { return tables_; }

  // What a saved look must be: one item and one colour per category, an item counting as owned
  // through its other-body variant as well.
  std::size_t lookEntries() const { return lookEntries_; }
  // The item's other-body variant, -1 for none.
  int32_t oppositeGenderItem(int32_t id) const;

 private:
  std::vector<CatalogueGood> goods_;
  std::size_t lookEntries_ = 0;
  std::map<int32_t, int32_t> oppositeGenderItems_;
  NewAccount newAccount_;
  nlohmann::json tables_ = nlohmann::json::object();
};

}  // namespace backend_server
