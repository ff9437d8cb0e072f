#pragma once
// The local backend's own economy rules (data/backend/rules.json): the chest a new player finds
// in the first slot, the price of a display-name change, how many chest slots a player has and
// the most keys a player holds.
#include <cstdint>
#include <string>

namespace backend_server {

struct EconomyRules {
  int32_t tutorialChestRarity = 0;
  int64_t nameChangeCost = 5;
  int32_t chestSlots = 4;
  int64_t keyCap = 2000;

  // Throws std::runtime_error naming the file and the key when the file cannot be read, is not
  // JSON, or lacks a key or holds a bad value.
  static EconomyRules load(const std::string& path);
};

}  // namespace backend_server
