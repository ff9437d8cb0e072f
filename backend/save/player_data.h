#pragma once
// The player's state for one run: what the backend syncs into PlayerData (currencies, look,
// chests, pieces, flags) and, in `disk`, the save file's contents. Also the small look records
// that scenes and the match protocol hand on.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "backend/save/save_data.h"

// One cosmetic item or colour id; None is no item.
struct CC_ID {
  int32_t value = -1;
  static const CC_ID None;
  bool operator==(const CC_ID& other) const { return value == other.value; }
  bool operator!=(const CC_ID& other) const { return value != other.value; }
};
inline const CC_ID CC_ID::None{-1};

// The player's look and owned cosmetics.
struct CC_SaveData {
  bool characterIsFemale = true;
  std::vector<int32_t> itemsEquiped;  // one item id per category, -1 for none
  std::vector<int32_t> unlockedItems;  // owned item and colour ids (one id space)
  std::vector<int32_t> colorIds;  // one colour id per category
};

// A character's look as scenes hand it on.
struct PlayerDataPackage {
  std::vector<int32_t> itemsEquiped;
  std::vector<int32_t> colorIds;
  bool characterIsFemale = false;
};

// One chest slot; its id is its index in PlayerData::lootboxes.
struct PlayerDataLootbox {
  int32_t id = 0;
  int32_t rarity = 0;
  int64_t timeTicks = -1;  // when the chest's timer ends; -1 while none runs
  bool tutorialBox = false;
};

// Powerup name -> count, in the order the sync first met each name.
using PowerupMap = std::vector<std::pair<std::string, int32_t>>;

class PlayerData {
 public:
  static std::unique_ptr<PlayerData> instance;

  std::optional<SaveData> disk;  // null until SaveData::init
  bool dirty = false;

  std::string displayName = "Anonymous";
  std::optional<std::string> username;
  bool solvedTutorial = false;
  bool firstPlay = false;
  bool setInitialDisplayName = false;
  bool usedFreeNameChange = false;
  bool surveyGemsReceived = false;
  int32_t gems = 0;
  int32_t gold = 0;
  int32_t keys = 0;
  // The player's premium flag as the server sends it; no account answer carries it yet.
  bool vaultPremiumAccess = false;
  int32_t futureKeys = 0;
  CC_SaveData ccSaveData;
  std::vector<std::string> unlockedPuzzles;
  std::vector<PlayerDataLootbox> lootboxes;
  int64_t speedupStartTicks = -1;
  int64_t speedupTicks = -1;
  std::optional<PowerupMap> powerupsOwnedPieces;  // absent until the first sync
  std::optional<PowerupMap> powerupsLevel;
  int32_t maxKeys = 0;
  int64_t keyTimeTicks = -1;
  std::set<std::pair<int32_t, bool>> openedVaultLevels;  // (level, premium) already claimed
  bool hasUnretrievedMatchAwards = false;
  bool newSeason = false;
  int32_t matchesPlayed = 0;
  int32_t matchesWon = 0;
  bool didFirstGoldPurchase = false;
  bool sawNameChangeTutorialPopup = false;
  bool sawCCTutorialPopup = false;
};
