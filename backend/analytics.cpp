/*
 * Turns game happenings into named events with parameters and passes them to the engine's
 * analytics service. The small functions build the parameters and end in send, which filters
 * repeats, adds the version, logs and reports. Two static sets remember what has gone out, and
 * init empties them, so repeats are counted from the last init. Two events take their data from
 * the player's save, which may not be loaded yet.
 */
#include "backend/analytics.h"

#include <algorithm>

#include "backend/save/player_data.h"
#include "backend/services/services.h"
#include "engine/log.h"

std::set<Analytics::Event> Analytics::sentEvents;
std::set<std::pair<Analytics::Event, std::string>> Analytics::sentEventPairs;

namespace {

using Event = Analytics::Event;

// Events that send lets through once between two calls of init, whatever their parameters. An
// event that may repeat, or that repeats per value, falls to the default.
bool oncePerRun(Event key) {
  switch (key) {
    case Event::LootboxOnTimerClick:
    case Event::LootboxTimerSkip:
    case Event::BuyGoldFirstTime:
    case Event::ClickedPowerupLevelup:
    case Event::PowerupLevelup:
    case Event::ClickedSettings:
    case Event::ClickedSignIn:
    case Event::SignedIn:
    case Event::ClickedFeedback:
    case Event::ScrollToVaultEnd:
    case Event::ClickedCCItem:
      return true;
    default:
      return false;
  }
}

// The text serves as a key for comparing values and is not what the service receives. Flags become
// "True" or "False", and a float is written with six decimals, so 1.5 gives "1.500000". The last
// line relies on float being the one alternative left; std::get would throw on another.
std::string valueText(const engine::AnalyticsValue& value) {
  if (const bool* flag = std::get_if<bool>(&value)) return *flag ? "True" : "False";
  if (const int32_t* number = std::get_if<int32_t>(&value)) return std::to_string(*number);
  if (const std::string* text = std::get_if<std::string>(&value)) return *text;
  return std::to_string(std::get<float>(value));
}

// A missing entry gives an empty text instead of an error, so sends without that entry share one
// key and count as repeats of each other.
std::string entryText(const Analytics::Parameters& data, const char* key) {
  auto found = data.find(key);
  return found == data.end() ? std::string() : valueText(found->second);
}

// The value text that keys the event, for the events sent once per value.
std::optional<std::string> pairValue(Event key, const Analytics::Parameters& data) {
  switch (key) {
    case Event::LootboxClick:
    case Event::ClickedPowerupUnlock:
      // A flag has two texts, so each of these events can go out once for the tutorial and once
      // outside it.
      return entryText(data, "tutorial");
    case Event::TabOpened:
      return entryText(data, "tab");
    case Event::ShopItemClick:
      return entryText(data, "itemCategory");
    case Event::ClickedRoomCombine:
      return entryText(data, "room");
    case Event::ClickOnVaultReward:
      // Level and premium are joined into one key: level 3 gives "3True" for the premium reward
      // and "3False" for the other, so the two are reported separately. The number ends where the
      // letters begin, so two levels cannot run together.
      return entryText(data, "level") + entryText(data, "premium");
    default:
      return std::nullopt;
  }
}

// Points into the loaded save and is not owned by the caller; null as long as there is no player
// data or nothing read from disk. Writing through it changes the save's data in memory.
AnalyticsData* savedAnalytics() {
  if (!PlayerData::instance || !PlayerData::instance->disk) return nullptr;
  return &*PlayerData::instance->disk->analyticsData;
}

}  // namespace

const char* Analytics::eventName(Event event) {
  switch (event) {
    case Event::FirstInteraction: return "FirstInteraction";
    case Event::TutorialStart: return "TutorialStart";
    case Event::TutorialStep: return "TutorialStep";
    case Event::TutorialComplete: return "TutorialComplete";
    case Event::LootboxClick: return "LootboxClick";
    case Event::LootboxOnTimerClick: return "LootboxOnTimerClick";
    case Event::LootboxTimerStart: return "LootboxTimerStart";
    case Event::LootboxOpen: return "LootboxOpen";
    case Event::LootboxTimerSkip: return "LootboxTimerSkip";
    case Event::TabOpened: return "TabOpened";
    case Event::ShopItemClick: return "ShopItemClick";
    case Event::Purchase: return "Purchase";
    case Event::BuyGoldFirstTime: return "BuyGoldFirstTime";
    case Event::ClickedRoomCombine: return "ClickedRoomCombine";
    case Event::RoomCombined: return "RoomCombined";
    case Event::ClickedPowerupUnlock: return "ClickedPowerupUnlock";
    case Event::PowerupUnlocked: return "PowerupUnlocked";
    case Event::ClickedPowerupLevelup: return "ClickedPowerupLevelup";
    case Event::PowerupLevelup: return "PowerupLevelup";
    case Event::ClickOnVaultReward: return "ClickOnVaultReward";
    case Event::OpenVaultReward: return "OpenVaultReward";
    case Event::ClickedSettings: return "ClickedSettings";
    case Event::ClickedSignIn: return "ClickedSignIn";
    case Event::SignedIn: return "SignedIn";
    case Event::ClickedFeedback: return "ClickedFeedback";
    case Event::ScrollToVaultEnd: return "ScrollToVaultEnd";
    case Event::ClickedCCItem: return "ClickedCCItem";
    case Event::MatchData: return "MatchData";
    case Event::Puzzles: return "Puzzles";
    case Event::ForceClose: return "ForceClose";
  }
  // Reached just for a value outside the enum. The switch has no default, so that a compiler can
  // warn when a new event lacks its name.
  return "Unknown";
}

void Analytics::onLoad() { engine::AnalyticsService::setInitializeOnStartup(false); }

void Analytics::init() {
  engine::AnalyticsService::setEnabled(true);
  engine::AnalyticsService::resumeInitialization();
  sentEvents.clear();
  sentEventPairs.clear();
}

// Without a backend client the id is set to an empty text, so call this again once the client
// knows the player.
void Analytics::setUserId() {
  engine::AnalyticsService::setUserId(Services::instance ? Services::instance->backendUserId
                                                         : std::string());
}

// Both repeat checks run before anything is logged or reported. An event in neither group passes
// every time, although it too is recorded in sentEvents.
void Analytics::send(Event key, std::optional<Parameters> data) {
  if (oncePerRun(key) && sentEvents.count(key)) return;
  // The optional's content is moved out; from here on just parameters may be read.
  Parameters parameters = data ? std::move(*data) : Parameters{};
  std::optional<std::pair<Event, std::string>> pair;
  if (std::optional<std::string> value = pairValue(key, parameters)) {
    pair.emplace(key, std::move(*value));
    if (sentEventPairs.count(*pair)) return;
  }
  // try_emplace keeps a version the caller has already put in, which sendOnLevelQuit needs: its
  // match may have been played by another build than the one reporting it.
  parameters.try_emplace("version", Services::versionString);
  engine::log(std::string("sending analytics: ") + eventName(key));
  engine::AnalyticsResult result = engine::AnalyticsService::customEvent(eventName(key), parameters);
  if (result != engine::AnalyticsResult::Ok) {
    engine::logError(std::string("Unable to report analytics: ") + engine::analyticsResultName(result));
  }
  // Recorded whatever the service answered, so an event that failed is not tried again if it
  // counts once.
  sentEvents.insert(key);
  if (pair) sentEventPairs.insert(std::move(*pair));
}

void Analytics::firstInteraction() { send(Event::FirstInteraction); }
void Analytics::tutorialStart(const std::string& version) {
  send(Event::TutorialStart, Parameters{{"tutorialVersion", version}});
}
void Analytics::tutorialStep(const std::string& step) { send(Event::TutorialStep, Parameters{{"step", step}}); }
void Analytics::tutorialEnd() { send(Event::TutorialComplete); }
void Analytics::lootboxClick(bool tutorial) { send(Event::LootboxClick, Parameters{{"tutorial", tutorial}}); }
void Analytics::lootboxOnTimerClick() { send(Event::LootboxOnTimerClick); }
void Analytics::lootboxTimerStart(bool tutorial) {
  send(Event::LootboxTimerStart, Parameters{{"tutorial", tutorial}});
}
void Analytics::lootboxOpen(bool tutorial) { send(Event::LootboxOpen, Parameters{{"tutorial", tutorial}}); }
void Analytics::lootboxTimerSkip() { send(Event::LootboxTimerSkip); }
void Analytics::tabOpened(const std::string& tab) { send(Event::TabOpened, Parameters{{"tab", tab}}); }

// Keyed by itemCategory alone: after a click on one item, a click on another item of the same
// category is dropped. Purchases have no such key and are all passed on.
void Analytics::shopItemClick(const std::string& id, CurrencyType currency, const std::string& itemCategory) {
  send(Event::ShopItemClick,
       Parameters{{"id", id}, {"currencyType", currencyTypeName(currency)}, {"itemCategory", itemCategory}});
}

void Analytics::purchase(const std::string& id, CurrencyType currency, const std::string& itemCategory) {
  send(Event::Purchase,
       Parameters{{"id", id}, {"currencyType", currencyTypeName(currency)}, {"itemCategory", itemCategory}});
}

void Analytics::sendFirstTimeGoldPurchase() {
  const AnalyticsData* saved = savedAnalytics();
  // Without a loaded save the time is reported as 0.
  send(Event::BuyGoldFirstTime, Parameters{{"time", saved ? saved->timeUntilFirstGoldPurchase : 0.0f}});
}

void Analytics::clickedRoomCombine(const std::string& room) {
  send(Event::ClickedRoomCombine, Parameters{{"room", room}});
}
void Analytics::roomCombined(const std::string& room) { send(Event::RoomCombined, Parameters{{"room", room}}); }
void Analytics::clickedPowerupUnlock(bool tutorial) {
  send(Event::ClickedPowerupUnlock, Parameters{{"tutorial", tutorial}});
}
void Analytics::powerupUnlocked(bool tutorial) {
  send(Event::PowerupUnlocked, Parameters{{"tutorial", tutorial}});
}
void Analytics::clickedPowerupLevelup() { send(Event::ClickedPowerupLevelup); }
void Analytics::powerupLevelup() { send(Event::PowerupLevelup); }
void Analytics::clickOnVaultReward(int32_t level, bool premium) {
  send(Event::ClickOnVaultReward, Parameters{{"level", level}, {"premium", premium}});
}
void Analytics::openVaultReward(int32_t level, bool premium) {
  send(Event::OpenVaultReward, Parameters{{"level", level}, {"premium", premium}});
}
void Analytics::signedIn() { send(Event::SignedIn); }
void Analytics::clickedSettings() { send(Event::ClickedSettings); }
void Analytics::clickedSignIn() { send(Event::ClickedSignIn); }
void Analytics::clickedFeedback() { send(Event::ClickedFeedback); }
void Analytics::scrolledToEndOfVault() { send(Event::ScrollToVaultEnd); }
void Analytics::clickedCCItem() { send(Event::ClickedCCItem); }

void Analytics::sendMatch(const AnalyticLevelData& data) {
  // A room without poofs has found none of them: its share is 0.
  const float share = data.totalPoofs == 0 ? 0.0f
                                           : static_cast<float>(data.numberOfPoofs) /
                                                 static_cast<float>(data.totalPoofs);
  // The entry "numberOfPoofs" carries the found share and not the count: 3 of 12 is sent as 0.25.
  Parameters parameters{{"playTime", data.playTime},
                        {"difficulty", data.difficulty},
                        {"numberOfPoofs", share},
                        {"roomTheme", data.roomTheme},
                        {"exitCondition", data.exitCondition},
                        {"opponentWon", data.opponentWon},
                        {"bonusKeysForLose", data.bonusKeysForLose}};
  std::string unsolved;
  for (const auto& [puzzle, seconds] : data.timeOnPuzzle) {
    // A puzzle counts as solved when both id and difficulty match, but just its id is listed. With
    // ("A", 1), ("B", 2) and ("C", 1) timed and ("B", 2) solved, the text becomes "A,C", in the
    // order of timing.
    if (std::find(data.solvedPuzzles.begin(), data.solvedPuzzles.end(), puzzle) != data.solvedPuzzles.end()) {
      continue;
    }
    if (!unsolved.empty()) unsolved += ",";
    unsolved += puzzle.first;
  }
  // With every timed puzzle solved the entry is left out, not sent empty.
  if (!unsolved.empty()) parameters["unsolvedPuzzles"] = unsolved;
  send(Event::MatchData, std::move(parameters));
  // The times go out as an event of their own, since their parameter names depend on the puzzles
  // played.
  sendPuzzles(data.timeOnPuzzle);
}

void Analytics::sendPuzzles(const std::vector<std::pair<AnalyticLevelData::Puzzle, float>>& timeOnPuzzle) {
  Parameters parameters;
  // Two puzzles with one key: the later one's time stands.
  for (const auto& [puzzle, seconds] : timeOnPuzzle) {
    // Id and difficulty form the parameter's name: ("Lights", 2) timed at 12.5 seconds becomes
    // "Lights_2" with 12.5.
    parameters[puzzle.first + "_" + std::to_string(puzzle.second)] = seconds;
  }
  send(Event::Puzzles, std::move(parameters));
}

// Sends the quit record as it stands, without testing whether it holds a match, and does nothing
// when no save is loaded.
void Analytics::sendOnLevelQuit() {
  AnalyticsData* saved = savedAnalytics();
  if (!saved) return;
  send(Event::ForceClose, Parameters{{"hash", saved->playerQuitHash},
                                     {"roomTheme", saved->playerQuitTheme},
                                     {"version", saved->playerQuitVersion},
                                     {"progress", saved->playerQuitProgressPoints}});
  // Emptied after the send, which has copied the values into its parameters; the other way round
  // it would report blanks. The change is made in memory, and writing the save is left to others.
  saved->playerQuitHash = -1;
  saved->playerQuitTheme.clear();
  saved->playerQuitVersion.clear();
  saved->playerQuitProgressPoints.clear();
}

// The texts differ from the enum's names in places, as with Coins, which gives "Gold"; reports
// that group by category depend on them staying the same.
std::optional<std::string> Analytics::itemCategoryIdToString(ItemCategoryId id) {
  switch (id) {
    case ItemCategoryId::Chests: return "Chest";
    case ItemCategoryId::Puzzles: return "Puzzle";
    case ItemCategoryId::CC: return "CC";
    case ItemCategoryId::Keys: return "Keys";
    case ItemCategoryId::Coins: return "Gold";
    case ItemCategoryId::Gems: return "Gems";
    default:
      break;
  }
  engine::logError("Unknown category id " + std::to_string(static_cast<int>(id)));
  return std::nullopt;
}
