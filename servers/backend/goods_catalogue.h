#pragma once
// The catalogue of virtual goods the local backend sells, the start of a new account and the
// configuration tables it attaches to the goods listing, all read from one JSON file.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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
  // Throws std::runtime_error for a file that cannot be read or lacks the expected shape.
  static GoodsCatalogue load(const std::string& path);
  static GoodsCatalogue fromJson(const nlohmann::json& document);

  const std::vector<CatalogueGood>& goods() const { return goods_; }
  const CatalogueGood* find(const std::string& shortCode) const;
  const NewAccount& newAccount() const { return newAccount_; }
  // The script data of the goods listing: the daily deal and the configuration tables.
  const nlohmann::json& tables() const { return tables_; }

 private:
  std::vector<CatalogueGood> goods_;
  NewAccount newAccount_;
  nlohmann::json tables_ = nlohmann::json::object();
};

}  // namespace backend_server
