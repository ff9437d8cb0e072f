// Services: the player data sync. One account-details request; its answer is read whole into a
// staging record and then committed, in the sync's step order, into the living PlayerData (the
// screens keep references to it and its look record). Each sync has a serial: an answer to a
// request older than the last one applied is dropped, since newer data stands.
#include <algorithm>
#include <limits>

#include "backend/save/player_data.h"
#include "backend/services/answer_reader.h"
#include "backend/services/services.h"
#include "engine/log.h"

namespace {

// The twelve powerup keys, in map order.
constexpr const char* POWERUP_KEYS[] = {"squidpowerup",      "freezepowerup", "purpleshield", "pickpocketpowerup",
                                        "firepowerup",       "dreampowerup",  "greenshield",  "questpowerup",
                                        "redshield",         "dazepowerup",   "earthquakepowerup", "bugspowerup"};

// Changes only the bytes A to Z and leaves all others alone, so the result does not depend on the
// locale. The powerup keys are in lower case, and recalculatePowerups compares with them exactly.
std::string asciiLowered(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The search position 0 allows a match at the start only, so the rest of the text is not scanned.
bool hasPrefix(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// A balance narrowed into an int32, clamped (with a warning) rather than wrapped.
int32_t clampedBalance(int64_t value, const char* which) {
  // Compared while still 64 bits wide, before the cast could lose anything: 3000000000 becomes
  // 2147483647, and a value below the range becomes the lowest int32.
  if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min()) {
    engine::logWarning(std::string("Player sync: the ") + which + " balance " + std::to_string(value) +
                       " is out of range and clamped");
    return value > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
  }
  return static_cast<int32_t>(value);
}

// The two flags tell a list that was not sent from one sent empty: the first leaves the player's
// list as it is, the second empties it.
struct StagedLook {
  std::vector<int32_t> equipped;
  std::vector<int32_t> colors;
  bool female = true;
  bool hasEquipped = false;
  bool hasColors = false;
};

// Everything the answer gives, read before anything changes.
struct StagedPlayer {
  std::vector<std::string> goods;  // the short codes that add to the lists, in answer order
  std::string displayName;
  std::optional<std::string> username;
  bool solvedTutorial = false, firstPlay = false, setInitialDisplayName = false, usedFreeNameChange = false,
       surveyGemsReceived = false;
  std::optional<StagedLook> look;
  std::vector<PlayerDataLootbox> lootboxes;
  int32_t gems = 0, gold = 0, keys = 0, futureKeys = 0;
  // Both stay -1 when no speedup runs. speedupTicks takes the speedup's end, not its length.
  int64_t speedupStartTicks = -1, speedupTicks = -1;
  int32_t maxKeys = 0;
  int64_t keyTimeTicks = -1;
  // The level's number and whether its text began with P. Being a set, it keeps a level sent twice
  // only once.
  std::set<std::pair<int32_t, bool>> openedVaultLevels;
  bool hasMatchAwards = false, didFirstGoldPurchase = false, sawNameChangeTutorialPopup = false,
       sawCCTutorialPopup = false, newSeason = false;
  int32_t matchesPlayed = 0, matchesWon = 0;
};

// Reads one chest slot for both the full sync and parseLootbox. Failures are collected in the
// caller's reader, which also decides when to report them.
std::optional<PlayerDataLootbox> readLootbox(const backend::ScriptData& data, int32_t id, AnswerReader& reader) {
  PlayerDataLootbox lootbox;
  const int64_t timerStart = reader.need(data.getLong("timerStart"), "lootboxes.timerStart");
  lootbox.id = id;
  lootbox.rarity = reader.need(data.getNumber("rarity"), "lootboxes.rarity");
  lootbox.tutorialBox = data.getBoolean("tutorialBox").value_or(false);
  // A start of zero or less means no timer runs: timerEnd is then not asked for, and timeTicks
  // keeps the record's default. With a running timer the end becomes a must.
  if (timerStart > 0) {
    const int64_t timerEnd = reader.need(data.getLong("timerEnd"), "lootboxes.timerEnd");
    lootbox.timeTicks = reader.need(AnswerReader::ticksOf(timerEnd), "lootboxes.timerEnd");
  }
  // The reader is shared, so a field that failed earlier in the same answer empties this result
  // too, not only a fault in this slot.
  if (reader.broken()) return std::nullopt;
  return lootbox;
}

// Reads the answer without touching the player. Fields read through reader.need make the whole
// sync fail when they are missing or unreadable; those with value_or fall back to false. A new
// field should be placed in one group or the other on purpose.
StagedPlayer stage(const backend::AccountDetailsAnswer& answer, AnswerReader& reader) {
  StagedPlayer staged;
  const backend::ScriptData& sd = answer.scriptData;
  for (const auto& [shortCode, count] : answer.virtualGoods) {
    if (hasPrefix(shortCode, "ITM_")) {
      // A cosmetic with a count below one is listed but not owned, so it is not unlocked.
      if (count < 1) continue;
      // The id follows the four characters of the prefix: "ITM_42" gives 42. A code without a
      // number costs only that one good, not the sync.
      if (!AnswerReader::numberAfter(shortCode, 4)) {
        engine::logWarning("Player sync: the good " + shortCode + " has no item id; skipped");
        continue;
      }
      staged.goods.push_back(shortCode);
    } else if (hasPrefix(shortCode, "PZL_") || hasPrefix(shortCode, "COMBINE_")) {
      staged.goods.push_back(shortCode);
    }
  }
  staged.displayName = answer.displayName;
  staged.username = sd.getString("username");
  staged.solvedTutorial = sd.getBoolean("solvedTutorial").value_or(false);
  staged.firstPlay = sd.getBoolean("firstPlay").value_or(false);
  staged.setInitialDisplayName = sd.getBoolean("setInitialDisplayName").value_or(false);
  staged.usedFreeNameChange = sd.getBoolean("usedFreeNameChange").value_or(false);
  staged.surveyGemsReceived = sd.getBoolean("surveyGemsGiven").value_or(false);
  // The look is optional: without the object staged.look stays empty, and commit keeps the whole
  // look the player has.
  if (std::optional<backend::ScriptData> cc = sd.getObject("cc")) {
    StagedLook look;
    if (auto equipped = cc->getIntList("equippedItems")) {
      look.equipped = std::move(*equipped);
      look.hasEquipped = true;
    }
    if (auto colors = cc->getIntList("itemsColor")) {
      look.colors = std::move(*colors);
      look.hasColors = true;
    }
    // Required as soon as the cc object is there, unlike the two lists, which may each be absent.
    look.female = reader.need(cc->getBoolean("isFemale"), "cc.isFemale");
    staged.look = std::move(look);
  }
  if (sd.has("lootboxes")) {
    std::vector<backend::ScriptData> slots = reader.need(sd.getObjectList("lootboxes"), "lootboxes");
    // A slot's id is its position in the list. The loop ends at the first broken slot, so in an
    // answer that gets committed no slot was skipped, and id and index agree; onAdsFinish relies
    // on the index to find the chest.
    for (size_t i = 0; i < slots.size() && !reader.broken(); ++i) {
      if (auto slot = readLootbox(slots[i], static_cast<int32_t>(i), reader)) staged.lootboxes.push_back(*slot);
    }
  }
  staged.gems = clampedBalance(answer.currency1, "first");
  staged.gold = clampedBalance(answer.currency2, "second");
  // Clamped to int32 first and then capped at MAX_KEYS, so a balance too large for an int32 also
  // ends at the cap.
  staged.keys = std::min(clampedBalance(answer.currency3, "third"), Services::MAX_KEYS);
  // An absent count means 0, but one that is present and unreadable fails the sync. The start of
  // the speedup and the match counters below follow the same pattern.
  staged.futureKeys = sd.has("futureKeys") ? reader.need(sd.getNumber("futureKeys"), "futureKeys") : 0;
  if (std::optional<backend::ScriptData> speedup = sd.getObject("speedup")) {
    const int64_t timerStart = speedup->has("timerStart") ? reader.need(speedup->getLong("timerStart"), "speedup.timerStart") : 0;
    // A start of zero, or none at all, leaves both speedup times at -1. Once there is a start, the
    // end is required as well.
    if (timerStart > 0) {
      staged.speedupStartTicks = reader.need(AnswerReader::ticksOf(timerStart), "speedup.timerStart");
      staged.speedupTicks =
          reader.need(AnswerReader::ticksOf(reader.need(speedup->getLong("timerEnd"), "speedup.timerEnd")), "speedup.timerEnd");
    }
  }
  // The key limit and the stats object further down must be present; an answer without either is
  // refused as a whole.
  backend::ScriptData keyLimit = reader.need(sd.getObject("keyLimit"), "keyLimit");
  staged.maxKeys = reader.need(keyLimit.getNumber("maxKeys"), "keyLimit.maxKeys");
  staged.keyTimeTicks =
      reader.need(AnswerReader::ticksOf(reader.need(keyLimit.getLong("lastChange"), "keyLimit.lastChange")),
                  "keyLimit.lastChange");
  if (sd.has("openedVaultLevels")) {
    for (const std::string& level : reader.need(sd.getStringList("openedVaultLevels"), "openedVaultLevels")) {
      // The number is read after the first character, so "P12" is stored as level 12 with true; a
      // text starting with another character gives false. One that has no number there is skipped
      // with a warning.
      std::optional<int32_t> number = AnswerReader::numberAfter(level, 1);
      if (!number) {
        engine::logWarning("Player sync: the vault level \"" + level + "\" is not one; skipped");
        continue;
      }
      staged.openedVaultLevels.emplace(*number, level[0] == 'P');
    }
  }
  // Only the object's presence counts here; its contents are fetched by getMatchAwards.
  staged.hasMatchAwards = sd.getObject("matchAwards").has_value();
  staged.didFirstGoldPurchase = sd.getBoolean("didFirstGoldPurchase").value_or(false);
  staged.sawNameChangeTutorialPopup = sd.getBoolean("sawNameChangeTutorialPopup").value_or(false);
  staged.sawCCTutorialPopup = sd.getBoolean("sawCCTutorialPopup").value_or(false);
  staged.newSeason = sd.getBoolean("newSeason").value_or(false);
  backend::ScriptData stats = reader.need(sd.getObject("stats"), "stats");
  staged.matchesPlayed = stats.has("matchesPlayed") ? reader.need(stats.getNumber("matchesPlayed"), "stats.matchesPlayed") : 0;
  staged.matchesWon = stats.has("matchesWon") ? reader.need(stats.getNumber("matchesWon"), "stats.matchesWon") : 0;
  return staged;
}

// Appends without looking for duplicates, so commit empties both lists before it calls this for
// the whole answer. A code with none of the three prefixes adds nothing.
void addGood(PlayerData& player, const std::string& shortCode) {
  if (hasPrefix(shortCode, "ITM_")) {
    if (std::optional<int32_t> id = AnswerReader::numberAfter(shortCode, 4)) {
      player.ccSaveData.unlockedItems.push_back(*id);
    } else {
      engine::logWarning("The good " + shortCode + " has no item id; skipped");
    }
  } else if (hasPrefix(shortCode, "PZL_")) {
    // The prefix is cut off: "PZL_squidpowerup_2" is stored as "squidpowerup_2".
    player.unlockedPuzzles.push_back(shortCode.substr(4));
  } else if (hasPrefix(shortCode, "COMBINE_")) {
    // The prefix turns into a suffix: "COMBINE_squidpowerup" is stored as "squidpowerup_combine".
    // recalculatePowerups looks for that ending to count a level instead of a piece.
    player.unlockedPuzzles.push_back(shortCode.substr(8) + "_combine");
  }
}

// Runs only with an answer that was read without a failure. The player object itself stays, and
// its fields are overwritten one by one. The staged record is taken by value, so its lists can be
// moved out.
void commit(PlayerData& player, StagedPlayer staged) {
  player.ccSaveData.unlockedItems.clear();
  player.unlockedPuzzles.clear();
  for (const std::string& good : staged.goods) addGood(player, good);
  // Must follow the loop, as it counts what the loop has put into unlockedPuzzles. It works on
  // PlayerData::instance, the same object that applyAccountDetails passes in as player.
  Services::recalculatePowerups();
  player.displayName = std::move(staged.displayName);
  player.username = std::move(staged.username);
  player.solvedTutorial = staged.solvedTutorial;
  player.firstPlay = staged.firstPlay;
  player.setInitialDisplayName = staged.setInitialDisplayName;
  player.usedFreeNameChange = staged.usedFreeNameChange;
  player.surveyGemsReceived = staged.surveyGemsReceived;
  if (staged.look) {
    // Each list is replaced only if it was sent; otherwise the player's present one stays.
    if (staged.look->hasEquipped) player.ccSaveData.itemsEquiped = std::move(staged.look->equipped);
    if (staged.look->hasColors) player.ccSaveData.colorIds = std::move(staged.look->colors);
    player.ccSaveData.characterIsFemale = staged.look->female;
  }
  player.lootboxes = std::move(staged.lootboxes);
  player.gems = staged.gems;
  player.gold = staged.gold;
  player.keys = staged.keys;
  player.futureKeys = staged.futureKeys;
  player.speedupStartTicks = staged.speedupStartTicks;
  player.speedupTicks = staged.speedupTicks;
  player.maxKeys = staged.maxKeys;
  player.keyTimeTicks = staged.keyTimeTicks;
  player.openedVaultLevels = std::move(staged.openedVaultLevels);
  player.hasUnretrievedMatchAwards = staged.hasMatchAwards;
  player.didFirstGoldPurchase = staged.didFirstGoldPurchase;
  player.sawNameChangeTutorialPopup = staged.sawNameChangeTutorialPopup;
  player.sawCCTutorialPopup = staged.sawCCTutorialPopup;
  player.newSeason = staged.newSeason;
  player.matchesPlayed = staged.matchesPlayed;
  player.matchesWon = staged.matchesWon;
  player.dirty = true;
}

}  // namespace

void Services::syncPlayerWithServer(std::function<void(bool)> callback) {
  // Made here if there is none, because the request sends three of the player's flags to the
  // backend.
  if (!PlayerData::instance) PlayerData::instance = std::make_unique<PlayerData>();
  PlayerData& player = *PlayerData::instance;
  // Lowered until the answer tells anew; commit sets it again if awards are waiting. After a
  // failed sync it stays false until a later one succeeds.
  player.hasUnretrievedMatchAwards = false;
  backend::ScriptData scriptData = versionScriptData();
  scriptData.set("didFirstGoldPurchase", player.didFirstGoldPurchase)
      .set("sawNameChangeTutorialPopup", player.sawNameChangeTutorialPopup)
      .set("sawCCTutorialPopup", player.sawCCTutorialPopup);
  backend::Client* library = client();
  if (!library) {
    AnswerReader::logLine("Player sync: no backend client", true);
    if (callback) callback(false);
    return;
  }
  // Numbered in the order of sending, so the handler can tell which answer is newer even if they
  // arrive out of order.
  const uint64_t serial = ++syncSerial_;
  library->accountDetails(scriptData, REQUEST_TIMEOUT, [serial, callback](const backend::AccountDetailsAnswer& answer) {
    // The answer may come after either object is gone; in that case the callback is not called.
    if (!instance || !PlayerData::instance) return;
    Services& services = *instance;
    if (answer.hasErrors()) {
      AnswerReader::logLine("Player sync failed: " + answer.errorsJson(), true);
      if (callback) callback(false);
      return;
    }
    // Say syncs 4 and 5 are sent and 5 is answered first: the applied serial is then 5, and answer
    // 4 is dropped. Its callback still hears true, because the player already holds newer data.
    if (serial < services.appliedSyncSerial_) {
      AnswerReader::logLine("Player sync: an answer older than the data applied is dropped", false);
      if (callback) callback(true);
      return;
    }
    const bool applied = applyAccountDetails(answer);
    // Moved on only when the data was really applied, so a malformed newer answer does not block
    // an older one that is still to come.
    if (applied) services.appliedSyncSerial_ = serial;
    if (callback) callback(applied);
  });
}

bool Services::applyAccountDetails(const backend::AccountDetailsAnswer& answer) {
  if (!PlayerData::instance) PlayerData::instance = std::make_unique<PlayerData>();
  AnswerReader reader("Player sync");
  StagedPlayer staged = stage(answer, reader);
  // Stands between reading and committing: an answer with any failed field changes nothing in the
  // player.
  if (reader.report()) return false;
  commit(*PlayerData::instance, std::move(staged));
  return true;
}

void Services::addVirtualGoodToPlayer(const std::string& shortCode) {
  if (!PlayerData::instance) return;
  addGood(*PlayerData::instance, shortCode);
  // The powerup counts derive from unlockedPuzzles alone, so a cosmetic needs no recount.
  if (hasPrefix(shortCode, "PZL_") || hasPrefix(shortCode, "COMBINE_")) recalculatePowerups();
}

// Counts everything anew from unlockedPuzzles instead of adding to the old counts, so it can be
// called any number of times with the same result.
void Services::recalculatePowerups() {
  if (!PlayerData::instance) return;
  PlayerData& player = *PlayerData::instance;
  PowerupMap pieces;
  PowerupMap levels;
  // Every key is entered with 0 first, so powerups the player does not own are listed too, and
  // both maps keep the order of POWERUP_KEYS.
  for (const char* key : POWERUP_KEYS) {
    pieces.emplace_back(key, 0);
    levels.emplace_back(key, 0);
  }
  // Raises the count of an exactly matching key. A name that is no powerup finds none and is left
  // out.
  const auto add = [](PowerupMap& map, const std::string& name) {
    for (auto& [key, count] : map) {
      if (key == name) {
        ++count;
        return;
      }
    }
  };
  for (const std::string& entry : player.unlockedPuzzles) {
    const std::string lower = asciiLowered(entry);
    // The name is the part before the first underscore, or the whole entry if there is none, since
    // find then gives npos and substr takes everything.
    const std::string name = lower.substr(0, lower.find('_'));
    if (name.find("room") != std::string::npos) continue;
    const size_t last = lower.rfind('_');
    const std::string lastPart = last == std::string::npos ? lower : lower.substr(last + 1);
    // "freezepowerup_3" adds a piece to freezepowerup, "freezepowerup_combine" adds a level. An
    // entry without an underscore is its own last part and counts as a piece.
    add(lastPart == "combine" ? levels : pieces, name);
  }
  player.powerupsOwnedPieces = std::move(pieces);
  player.powerupsLevel = std::move(levels);
}

std::optional<PlayerDataLootbox> Services::parseLootbox(const backend::ScriptData& data, int32_t id) {
  AnswerReader reader("Chest slot");
  std::optional<PlayerDataLootbox> lootbox = readLootbox(data, id, reader);
  // The result of report is not needed: readLootbox has already returned an empty optional if a
  // field failed, and this call serves to report the failure.
  reader.report();
  return lootbox;
}
