/*
 * Reads the economy rules from a JSON object and refuses the whole file when a value is missing or
 * out of range, so the defaults in the struct never stand in for a key left out.
 */
#include "servers/backend/economy_rules.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace backend_server {

namespace {

int64_t number(const nlohmann::json& rules, const std::string& path, const char* key, int64_t low) {
  auto it = rules.find(key);
  // The value must be written as an integer: 4 passes, while 4.0, "4" and a missing key all throw.
  // The bound itself is allowed, so a "nameChangeCost" of 0 loads.
  if (it == rules.end() || !it->is_number_integer() || it->get<int64_t>() < low) {
    throw std::runtime_error(path + ": \"" + key + "\" must be a whole number of at least " +
                             std::to_string(low));
  }
  return it->get<int64_t>();
}

}  // namespace

EconomyRules EconomyRules::load(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read the economy rules " + path);
  nlohmann::json rules = nlohmann::json::parse(file, nullptr, false);
  if (rules.is_discarded() || !rules.is_object()) {
    throw std::runtime_error(path + ": not a JSON object");
  }
  EconomyRules loaded;
  loaded.tutorialChestRarity = static_cast<int32_t>(number(rules, path, "tutorialChestRarity", 0));
  loaded.nameChangeCost = number(rules, path, "nameChangeCost", 0);
  loaded.chestSlots = static_cast<int32_t>(number(rules, path, "chestSlots", 1));
  loaded.keyCap = number(rules, path, "keyCap", 0);
  if (loaded.tutorialChestRarity > 1000 || loaded.chestSlots > 100) {
    throw std::runtime_error(path + ": \"tutorialChestRarity\" or \"chestSlots\" out of range");
  }
  return loaded;
}

}  // namespace backend_server
