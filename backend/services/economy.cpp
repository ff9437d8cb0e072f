// Services: the economy operations. Each holds the request slot: its answer is read whole, then
// applied to PlayerData, the request marked, and a full sync asked for. A broken success answer
// changes nothing and leaves the request Failed, but the sync is still asked, since the backend
// has acted. Operations whose target is unknown here (an offer, a vault reward, a chest slot) are
// refused before anything is sent.
#include <algorithm>
#include <limits>

#include "backend/analytics.h"
#include "backend/services/answer_reader.h"
#include "backend/services/services.h"
#include "engine/ascii.h"
#include "engine/log.h"

namespace {

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }
bool endsWith(const std::string& text, const std::string& suffix) {
  // The size test comes first because the unsigned subtraction would wrap for a text shorter than
  // the suffix.
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

using engine::lowerAscii;

// Where "room" stands in the text, in any letter case; npos when nowhere.
size_t findRoom(const std::string& text, size_t from = 0) {
  static const std::string ROOM = "room";
  for (size_t i = from; i + ROOM.size() <= text.size(); ++i) {
    bool same = true;
    for (size_t j = 0; j < ROOM.size() && same; ++j) same = lowerAscii(text[i + j]) == ROOM[j];
    if (same) return i;
  }
  return std::string::npos;
}

// Adds in 64 bits and clamps to the int32 limits, so a balance of 2147483647 plus 5 stays
// 2147483647 instead of overflowing. Charges go through it as negative amounts; zero is not a
// floor, so 3 with -5 gives -2.
int32_t add32(int32_t value, int64_t amount) {
  const int64_t sum = int64_t{value} + amount;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Opens a request and finishes it as Failed in the same call, so a refusal leaves the same kind of
// record as a backend error. Neither the triage nor a sync is started here. Services::instance
// must exist.
std::shared_ptr<Request> refuseBeforeSending(RequestJob job, const std::string& text, const nlohmann::json& errors) {
  Services& services = *Services::instance;
  std::shared_ptr<Request> request = services.beginRequest(job);
  AnswerReader::logLine(text + errors.dump(), true);
  services.finishRequest(request, RequestResult::Failed, errors.dump());
  return request;
}

// The common course of an operation once its request is in the slot and sent: errors are logged,
// recorded and triaged; a success is applied (apply returns false for a broken answer), recorded,
// and followed by a sync.
template <class A>
backend::Client::Callback<A> onAnswer(std::shared_ptr<Request> asking, std::string failureText,
                                      std::function<bool(const A&)> apply) {
  return [asking = std::move(asking), failureText = std::move(failureText), apply = std::move(apply)](const A& answer) {
    // The answer may come after Services is gone; it is then dropped and the request is not
    // marked.
    if (!Services::instance) return;
    Services& services = *Services::instance;
    if (answer.hasErrors()) {
      AnswerReader::logLine(failureText + answer.errorsJson(), true);
      services.finishRequest(asking, RequestResult::Failed, answer.errorsJson());
      Services::handlePotentialErrors(*answer.errors, asking);
      return;
    }
    // PlayerData is tested before apply is called, because the apply functions dereference it
    // unchecked. A missing PlayerData ends the request the same way as a broken answer.
    if (!PlayerData::instance || !apply(answer)) {
      services.finishRequest(asking, RequestResult::Failed, backend::malformedErrors().dump());
    } else {
      services.finishRequest(asking, RequestResult::Succeded);
    }
    services.syncPlayerWithServer(nullptr);
  };
}

// The slot's chest at `id`, or nothing when there is none.
const PlayerDataLootbox* chestAt(int32_t id) {
  // The sign is tested before the cast, which would turn -1 into a huge index. The pointer
  // returned leads into the vector, so it must not be used once lootboxes changes.
  if (!PlayerData::instance || id < 0 || static_cast<size_t>(id) >= PlayerData::instance->lootboxes.size()) {
    return nullptr;
  }
  return &PlayerData::instance->lootboxes[static_cast<size_t>(id)];
}

// Removes a chest slot; the slots behind it move up and take their new index as id, as the
// backend's list does.
void removeChest(int32_t id) {
  // The id must be a valid index, which callers establish with chestAt. With four chests, removing
  // 1 leaves the former 2 and 3 with ids 1 and 2.
  std::vector<PlayerDataLootbox>& lootboxes = PlayerData::instance->lootboxes;
  lootboxes.erase(lootboxes.begin() + id);
  for (size_t i = 0; i < lootboxes.size(); ++i) lootboxes[i].id = static_cast<int32_t>(i);
}

}  // namespace

// Turns the answer's codes into puzzle pieces and item ids without touching the player. Missing or
// bad values are only noted in the reader, and the reading runs on with empty ones until the check
// at the end.
std::optional<ItemRewards> Services::readItemRewards(const backend::ScriptData& data, AnswerReader& reader) {
  ItemRewards rewards;
  // An absent gold list is allowed and stays unset; one that is present but unreadable breaks the
  // answer. gemsGiven follows the same rule, with 0 for absence.
  if (data.has("duplicateItemsGold")) {
    rewards.duplicateItemsAwardedGold = reader.need(data.getIntList("duplicateItemsGold"), "duplicateItemsGold");
  }
  if (data.has("duplicatePuzzlesGold")) {
    rewards.duplicatePuzzlesAwardedGold = reader.need(data.getIntList("duplicatePuzzlesGold"), "duplicatePuzzlesGold");
  }
  rewards.gemsGiven = data.has("gemsGiven") ? reader.need(data.getNumber("gemsGiven"), "gemsGiven") : 0;
  for (const std::string& code : reader.need(data.getStringList("addedItems"), "addedItems")) {
    if (startsWith(code, "PZL")) {
      // Drops the four characters of "PZL_", so "PZL_ab" gives "ab". The test above covers just
      // three letters, and substr throws when it starts past the end, so the start is capped: a
      // bare "PZL" gives an empty piece.
      rewards.awardedPuzzles.push_back(code.substr(std::min<size_t>(4, code.size())));
    } else if (std::optional<int32_t> id = AnswerReader::numberAfter(code, 4)) {
      rewards.awardedItems.push_back(CC_ID{*id});
    } else {
      // A code without a number, unlike a missing list, does not break the answer: it is logged
      // and left out of the rewards.
      engine::logWarning("Rewards: the good " + code + " has no item id; skipped");
    }
  }
  // Duplicates are recorded but not granted: creditItemRewards credits just the gold from the two
  // lists above for them.
  for (const std::string& code : reader.need(data.getStringList("duplicateItems"), "duplicateItems")) {
    if (startsWith(code, "PZL")) {
      rewards.duplicatePuzzles.push_back(code.substr(std::min<size_t>(4, code.size())));
    } else if (std::optional<int32_t> id = AnswerReader::numberAfter(code, 4)) {
      rewards.duplicateItems.push_back(CC_ID{*id});
    } else {
      engine::logWarning("Rewards: the good " + code + " has no item id; skipped");
    }
  }
  // The reader is shared with the caller, so a key that failed before this call, as in an earlier
  // chest, gives nothing here too.
  if (reader.broken()) return std::nullopt;
  return rewards;
}

void Services::creditItemRewards(const ItemRewards& rewards) {
  PlayerData& player = *PlayerData::instance;
  for (const std::string& piece : rewards.awardedPuzzles) {
    player.unlockedPuzzles.push_back(piece);
    recalculatePowerups();
  }
  for (const CC_ID& item : rewards.awardedItems) player.ccSaveData.unlockedItems.push_back(item.value);
  for (const auto* gold : {&rewards.duplicateItemsAwardedGold, &rewards.duplicatePuzzlesAwardedGold}) {
    if (!*gold) continue;
    for (int32_t amount : **gold) player.gold = add32(player.gold, amount);
  }
  player.gems = add32(player.gems, rewards.gemsGiven);
}

std::optional<ItemRewards> Services::parseItemRewards(const backend::ScriptData& data) {
  AnswerReader reader("Rewards");
  std::optional<ItemRewards> rewards = readItemRewards(data, reader);
  // The report comes first so that a broken answer is logged whatever else stops the credit.
  // Nothing is credited until all three tests have passed.
  if (reader.report() || !rewards || !PlayerData::instance) return std::nullopt;
  creditItemRewards(*rewards);
  return rewards;
}

std::optional<std::vector<LootboxRewards>> Services::readLootboxRewards(const backend::ScriptData& scriptData,
                                                                        AnswerReader& reader) {
  std::vector<LootboxRewards> all;
  for (const backend::ScriptData& element : reader.need(scriptData.getObjectList("lootboxRewards"), "lootboxRewards")) {
    std::optional<ItemRewards> items = readItemRewards(element, reader);
    LootboxRewards rewards;
    // Moves the item part into the base of LootboxRewards; the chest's own rarity and gold follow.
    // After a broken key the base stays at its defaults and the loop goes on, but the whole list
    // is thrown away at the end.
    if (items) static_cast<ItemRewards&>(rewards) = std::move(*items);
    rewards.rarity = reader.need(element.getNumber("rarity"), "lootboxRewards.rarity");
    rewards.awardedGold = reader.need(element.getNumber("goldReward"), "lootboxRewards.goldReward");
    all.push_back(std::move(rewards));
  }
  if (reader.broken()) return std::nullopt;
  return all;
}

void Services::creditLootboxRewards(std::vector<LootboxRewards> rewards) {
  lootboxesRewards.clear();
  for (LootboxRewards& reward : rewards) {
    // Both credits read the reward before it is moved into the list; after the move its contents
    // can no longer be relied on.
    creditItemRewards(reward);
    PlayerData::instance->gold = add32(PlayerData::instance->gold, reward.awardedGold);
    lootboxesRewards.push_back(std::move(reward));
  }
}

bool Services::parseLootboxRewards(const backend::ScriptData& scriptData) {
  AnswerReader reader("Chest rewards");
  std::optional<std::vector<LootboxRewards>> rewards = readLootboxRewards(scriptData, reader);
  // A present but empty list counts as a success and leaves lootboxesRewards empty; a broken
  // answer leaves it as it was.
  if (reader.report() || !rewards || !PlayerData::instance) return false;
  creditLootboxRewards(std::move(*rewards));
  return true;
}

void Services::buy(const std::string& shortCode, CurrencyType currencyType) {
  // Without a login the call ends before a request exists, so nothing is marked Failed.
  if (!isAuthenticated()) return;
  std::shared_ptr<Request> asking = beginRequest(RequestJob::Buy);
  // Results of an earlier purchase are cleared before sending, so a failed one does not leave old
  // rewards behind.
  lootboxesRewards.clear();
  combineBundledItems.reset();
  backend::Client* library = client();
  auto callback = onAnswer<backend::PurchaseAnswer>(
      asking, "Buying the virtual good failed: " + shortCode + " ",
      [shortCode, currencyType](const backend::PurchaseAnswer& answer) {
        Services& services = *instance;
        PlayerData& player = *PlayerData::instance;
        const bool piece = startsWith(shortCode, "PZL_");
        const bool cosmetic = startsWith(shortCode, "ITM_");
        const bool combination = startsWith(shortCode, "COMBINE_");
        std::optional<std::vector<LootboxRewards>> chestRewards;
        // Chest rewards are read before the first change to the player; if they were read further
        // down, a rejected answer could already have set the gold flag and sent its event.
        if (startsWith(shortCode, "LBOX_")) {
          AnswerReader reader("Chest purchase");
          chestRewards = readLootboxRewards(answer.scriptData, reader);
          if (reader.report()) return false;
        }
        // The first purchase with gold: only a payment in gold marks it, as the flag and its
        // analytics event are named.
        if ((piece || cosmetic || combination) && !player.didFirstGoldPurchase &&
            answer.currencyType == static_cast<int32_t>(CurrencyType::Gold)) {
          player.didFirstGoldPurchase = true;
          Analytics::sendFirstTimeGoldPurchase();
        }
        if (cosmetic) {
          for (const backend::BoughtItem& item : answer.boughtItems) addVirtualGoodToPlayer(item.shortCode);
        } else if (piece) {
          for (const backend::BoughtItem& item : answer.boughtItems) {
            player.unlockedPuzzles.push_back(item.shortCode.substr(std::min<size_t>(4, item.shortCode.size())));
          }
          recalculatePowerups();
        } else if (combination) {
          // Skips the eight characters of "COMBINE_", so "COMBINE_SquidPowerup_1" is stored as
          // "SquidPowerup_1_combine".
          const std::string combined = shortCode.substr(8) + "_combine";
          player.unlockedPuzzles.push_back(combined);
          recalculatePowerups();
          // The room test comes before the "_1" test, so a room's code ending in "_1" still counts
          // as a room. Other combinations ending in "_1" are reported as unlocked, the rest as a
          // level gained.
          if (findRoom(shortCode) != std::string::npos) {
            std::string room = shortCode.substr(8) + "_combine";
            // Cuts each "room" out of the name sent to analytics: "BlueRoom_combine" becomes
            // "Blue_combine". The search resumes at the cut, so a "room" formed across it stays:
            // "roroomom" becomes "room".
            for (size_t at = findRoom(room); at != std::string::npos; at = findRoom(room, at)) room.erase(at, 4);
            Analytics::roomCombined(room);
          } else if (endsWith(shortCode, "_1")) {
            Analytics::powerupUnlocked(shortCode == "COMBINE_SquidPowerup_1");
          } else {
            Analytics::powerupLevelup();
          }
          std::vector<int32_t> bundled;
          for (const backend::BoughtItem& item : answer.boughtItems) {
            // The combination's own code is no bundled item. Of the others, those with a number
            // after four characters become items, so "ITM_42" adds 42; the rest are passed over.
            if (item.shortCode == shortCode) continue;
            if (std::optional<int32_t> id = AnswerReader::numberAfter(item.shortCode, 4)) {
              player.ccSaveData.unlockedItems.push_back(*id);
              bundled.push_back(*id);
            }
          }
          if (!bundled.empty()) services.combineBundledItems = std::move(bundled);
        } else if (chestRewards) {
          services.creditLootboxRewards(std::move(*chestRewards));
        }
        // The charge follows the currency and amount in the answer, not the currency asked for. A
        // currency other than gems and gold leaves the balances alone here.
        if (answer.currencyType == static_cast<int32_t>(CurrencyType::Gems)) {
          player.gems = add32(player.gems, -answer.currencyConsumed);
        } else if (answer.currencyType == static_cast<int32_t>(CurrencyType::Gold)) {
          player.gold = add32(player.gold, -answer.currencyConsumed);
        }
        // The category comes from the prefix, and a code outside the three tested ones is reported
        // as "Chest". The currency reported is the one asked for.
        Analytics::purchase(shortCode, currencyType,
                            cosmetic ? "CC" : piece ? "Puzzle" : combination ? "Combine" : "Chest");
        return true;
      });
  // Without a client the same callback gets a made-up error answer, so the request ends as Failed
  // and goes through the triage instead of staying open.
  if (!library) {
    backend::PurchaseAnswer none;
    none.errors = backend::ScriptData(nlohmann::json{{"error", "noBackend"}});
    callback(none);
    return;
  }
  library->buyVirtualGoods(static_cast<int32_t>(currencyType), 1, shortCode, versionScriptData(), REQUEST_TIMEOUT,
                           std::move(callback));
}

void Services::buyCurrency(const std::string& name) {
  auto offer = std::find_if(currencyConversionRates.begin(), currencyConversionRates.end(),
                            [&](const CurrencyConvertConfig& rate) { return rate.name == name; });
  if (offer == currencyConversionRates.end()) {
    refuseBeforeSending(RequestJob::Buy, "Buy currency failed: ", {{"NAME", "UNKNOWN_OFFER"}});
    return;
  }
  // Copied because the answer can arrive after the list of offers has changed, when the iterator
  // might no longer be valid. Cost and gain are both taken from this copy, not from the answer.
  const CurrencyConvertConfig rate = *offer;
  std::shared_ptr<Request> asking = beginRequest(RequestJob::Buy);
  lootboxesRewards.clear();
  sendEvent("BUY_CURRENCY", backend::ScriptData().set("NAME", name),
            onAnswer<backend::Answer>(asking, "Buy currency failed: ", [name, rate](const backend::Answer&) {
              PlayerData& player = *PlayerData::instance;
              player.gems = add32(player.gems, -rate.gemCost);
              const char* category = "Keys";
              // The 2 matches CurrencyType::Gold; an offer with another value is credited as keys,
              // up to MAX_KEYS.
              if (rate.currency == 2) {
                player.gold = add32(player.gold, rate.amount);
                category = "Gold";
              } else {
                player.keys = std::min(add32(player.keys, rate.amount), MAX_KEYS);
              }
              Analytics::purchase(name, CurrencyType::Gems, category);
              return true;
            }));
}

void Services::changeDisplayName(const std::string& newName) {
  std::shared_ptr<Request> asking = beginRequest(RequestJob::ChangeDisplayName);
  auto callback = onAnswer<backend::Answer>(asking, "Error setting display name: ", [newName](const backend::Answer&) {
    PlayerData& player = *PlayerData::instance;
    player.displayName = newName;
    // Works in three stages. The first name other than "Player" just sets setInitialDisplayName,
    // the next change uses up the free one, and later ones cost 5 gems. From fresh flags, "Ann",
    // "Ben", "Cleo" charges only for "Cleo".
    if (player.setInitialDisplayName) {
      if (player.usedFreeNameChange) {
        player.gems = add32(player.gems, -5);
        Analytics::purchase("NameChange", CurrencyType::Gems, "NameChange");
      } else {
        player.usedFreeNameChange = true;
      }
    } else if (newName != "Player") {
      player.setInitialDisplayName = true;
    }
    return true;
  });
  backend::Client* library = client();
  if (!library) {
    backend::Answer none;
    none.errors = backend::ScriptData(nlohmann::json{{"error", "noBackend"}});
    callback(none);
    return;
  }
  backend::UserDetailsChange change;
  change.displayName = newName;
  library->changeUserDetails(change, versionScriptData(), REQUEST_TIMEOUT, std::move(callback));
}

void Services::saveItemsToServer(std::vector<int32_t> equippedItems, std::vector<int32_t> colors, bool isFemale) {
  std::shared_ptr<Request> asking = beginRequest(RequestJob::SaveCC);
  backend::ScriptData look;
  look.set("equippedItems", equippedItems).set("itemsColor", colors).set("isFemale", isFemale);
  sendEvent("PLY_SAVE", backend::ScriptData().set("IID", look),
            onAnswer<backend::Answer>(asking, "Failed saving player's cc data to server: ",
                                      [equippedItems, colors, isFemale](const backend::Answer&) {
                                        CC_SaveData& cc = PlayerData::instance->ccSaveData;
                                        // The look kept is the one that was sent, captured by
                                        // value, and the save changes only once the backend has
                                        // accepted it.
                                        cc.itemsEquiped = equippedItems;
                                        cc.colorIds = colors;
                                        cc.characterIsFemale = isFemale;
                                        return true;
                                      }));
}

void Services::startLootboxTimer(int32_t lootboxId) {
  if (!chestAt(lootboxId)) {
    refuseBeforeSending(RequestJob::LootboxStartTimer, "Failed starting lootbox timer: ", {{"LOOTBOX", "NO_SUCH_SLOT"}});
    return;
  }
  std::shared_ptr<Request> asking = beginRequest(RequestJob::LootboxStartTimer);
  sendEvent("LOOTBOX_START_TIMER", backend::ScriptData().set("LOOTBOX", lootboxId),
            onAnswer<backend::Answer>(asking, "Failed starting lootbox timer: ", [lootboxId](const backend::Answer& answer) {
              AnswerReader reader("Chest timer");
              backend::ScriptData data = reader.need(answer.scriptData.getObject("lootbox"), "lootbox");
              if (reader.report()) return false;
              std::optional<PlayerDataLootbox> slot = parseLootbox(data, lootboxId);
              // The slot is looked up again, since the chest list may have shrunk while the
              // request was under way; the write below indexes the vector unchecked.
              if (!slot || !chestAt(lootboxId)) return false;
              PlayerData::instance->lootboxes[static_cast<size_t>(lootboxId)] = *slot;
              Analytics::lootboxTimerStart(slot->tutorialBox);
              return true;
            }));
}

void Services::openLootbox(int32_t lootboxId) {
  if (!chestAt(lootboxId)) {
    refuseBeforeSending(RequestJob::LootboxOpen, "Failed opening lootbox: ", {{"LOOTBOX", "NO_SUCH_SLOT"}});
    return;
  }
  std::shared_ptr<Request> asking = beginRequest(RequestJob::LootboxOpen);
  lootboxesRewards.clear();
  sendEvent("LOOTBOX_OPEN", backend::ScriptData().set("LOOTBOX", lootboxId),
            onAnswer<backend::Answer>(asking, "Failed opening lootbox: ", [lootboxId](const backend::Answer& answer) {
              AnswerReader reader("Chest opening");
              std::optional<std::vector<LootboxRewards>> rewards = readLootboxRewards(answer.scriptData, reader);
              const PlayerDataLootbox* chest = chestAt(lootboxId);
              if (reader.report() || !rewards || !chest) return false;
              // The event reads the chest before removeChest erases it; the pointer must not be
              // used after that.
              Analytics::lootboxOpen(chest->tutorialBox);
              instance->creditLootboxRewards(std::move(*rewards));
              removeChest(lootboxId);
              return true;
            }));
}

void Services::skipLootboxTimer(int32_t lootboxId) {
  if (!chestAt(lootboxId)) {
    refuseBeforeSending(RequestJob::LootboxSkip, "Failed skipping lootbox: ", {{"LOOTBOX", "NO_SUCH_SLOT"}});
    return;
  }
  std::shared_ptr<Request> asking = beginRequest(RequestJob::LootboxSkip);
  lootboxesRewards.clear();
  sendEvent("LOOTBOX_SKIP", backend::ScriptData().set("LOOTBOX", lootboxId),
            onAnswer<backend::Answer>(asking, "Failed skipping lootbox: ", [lootboxId](const backend::Answer& answer) {
              AnswerReader reader("Chest skip");
              std::optional<std::vector<LootboxRewards>> rewards = readLootboxRewards(answer.scriptData, reader);
              // The price is the backend's. A missing one reads as 0 but marks the reader, so the
              // answer is refused before a reward is credited or the chest removed.
              const int32_t cost = reader.need(answer.scriptData.getNumber("skipCost"), "skipCost");
              const PlayerDataLootbox* chest = chestAt(lootboxId);
              if (reader.report() || !rewards || !chest) return false;
              Analytics::purchase(std::to_string(chest->rarity), CurrencyType::Gems, "LootboxSkip");
              Analytics::lootboxTimerSkip();
              instance->creditLootboxRewards(std::move(*rewards));
              removeChest(lootboxId);
              // Widened before the sign is changed, because negating the smallest int32 would
              // overflow.
              PlayerData::instance->gems = add32(PlayerData::instance->gems, -int64_t{cost});
              return true;
            }));
}

void Services::vaultOpen(int32_t level, bool premium) {
  // Level 7 is asked for as "P7" when premium and as "F7" otherwise.
  const std::string name = (premium ? "P" : "F") + std::to_string(level);
  auto found = std::find_if(vaultRewards.begin(), vaultRewards.end(), [&](const VaultRewardConfig& reward) {
    return reward.level == level && reward.premium == premium;
  });
  if (found == vaultRewards.end()) {
    refuseBeforeSending(RequestJob::VaultOpen, "Failed opening vault rewards: ", {{"NAME", "NO_SUCH_REWARD"}});
    return;
  }
  // The copy keeps the amounts for the answer, even if the vault configuration is replaced
  // meanwhile.
  const VaultRewardConfig reward = *found;
  std::shared_ptr<Request> asking = beginRequest(RequestJob::VaultOpen);
  lootboxesRewards.clear();
  auto apply = [level, premium, reward](const backend::Answer& answer) {
    AnswerReader reader("Vault claim");
    const std::string awardType = reader.need(answer.scriptData.getString("awardType"), "awardType");
    std::optional<std::vector<LootboxRewards>> chests;
    // Chests are read only for this kind of award, so other answers need no lootboxRewards. The
    // report still comes before the first change.
    if (awardType == "lootboxes") chests = readLootboxRewards(answer.scriptData, reader);
    if (reader.report()) return false;
    PlayerData& player = *PlayerData::instance;
    // The answer names only the kind of award; the amounts come from the copied configuration,
    // except for chests. A kind without a branch credits nothing here, yet the level is marked as
    // opened and the claim succeeds.
    if (awardType == "gems") {
      player.gems = add32(player.gems, reward.gems);
    } else if (awardType == "gold") {
      player.gold = add32(player.gold, reward.gold);
    } else if (awardType == "futureKeys") {
      player.futureKeys = add32(player.futureKeys, reward.futureKeys);
    } else if (awardType == "lootboxes" && chests) {
      instance->creditLootboxRewards(std::move(*chests));
    } else if (awardType == "virtualGood" && reward.virtualGood) {
      addVirtualGoodToPlayer(*reward.virtualGood);
    }
    // "speedup": the sync that follows brings the speed-up's times.
    player.openedVaultLevels.emplace(level, premium);
    return true;
  };
  // Takes the same course as onAnswer, except that its event is sent after the request is marked
  // Succeded rather than inside apply.
  sendEvent("VAULT_OPEN", backend::ScriptData().set("NAME", name),
            [asking, apply, level, premium](const backend::Answer& answer) {
              if (!instance) return;
              Services& services = *instance;
              if (answer.hasErrors()) {
                AnswerReader::logLine("Failed opening vault rewards: " + answer.errorsJson(), true);
                services.finishRequest(asking, RequestResult::Failed, answer.errorsJson());
                handlePotentialErrors(*answer.errors, asking);
                return;
              }
              if (PlayerData::instance && apply(answer)) {
                services.finishRequest(asking, RequestResult::Succeded);
                Analytics::openVaultReward(level, premium);
              } else {
                services.finishRequest(asking, RequestResult::Failed, backend::malformedErrors().dump());
              }
              services.syncPlayerWithServer(nullptr);
            });
}
