#pragma once
// Analytics: the player's progress and choices reported as custom events to the analytics
// service. Every event goes through send, which drops repeats that count once per run (or once
// per value), adds the build's version and hands the event on; one small operation per event
// builds its parameters.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "backend/services/currency_type.h"
#include "cosmetics/item_category.h"
#include "platform/analytics/analytics_service.h"

// One match as the room reports it. A puzzle is its id and difficulty; `timeOnPuzzle` keeps the
// puzzles in the order the room first timed them.
struct AnalyticLevelData {
  using Puzzle = std::pair<std::string, int32_t>;
  std::vector<std::pair<Puzzle, float>> timeOnPuzzle;
  std::vector<Puzzle> solvedPuzzles;
  float playTime = 0.0f;
  int32_t numberOfPoofs = 0;
  int32_t totalPoofs = 0;
  int32_t difficulty = 0;
  std::string roomTheme;
  std::string exitCondition;  // "Finished", "Forfeited" or "Disconnected"
  bool opponentWon = false;
  int32_t bonusKeysForLose = 0;
};

class Analytics {
 public:
  // Sent under the member's name.
  enum class Event {
    FirstInteraction,
    TutorialStart,
    TutorialStep,
    TutorialComplete,
    LootboxClick,
    LootboxOnTimerClick,
    LootboxTimerStart,
    LootboxOpen,
    LootboxTimerSkip,
    TabOpened,
    ShopItemClick,
    Purchase,
    BuyGoldFirstTime,
    ClickedRoomCombine,
    RoomCombined,
    ClickedPowerupUnlock,
    PowerupUnlocked,
    ClickedPowerupLevelup,
    PowerupLevelup,
    ClickOnVaultReward,
    OpenVaultReward,
    ClickedSettings,
    ClickedSignIn,
    SignedIn,
    ClickedFeedback,
    ScrollToVaultEnd,
    ClickedCCItem,
    MatchData,
    Puzzles,
    ForceClose,
  };
  using Parameters = engine::AnalyticsParameters;

  static const char* eventName(Event event);

  // Events sent in this run, and the (event, value text) pairs of the value-keyed ones.
  static std::set<Event> sentEvents;
  static std::set<std::pair<Event, std::string>> sentEventPairs;

  // When the application loads, before the first scene: the service waits for init.
  static void onLoad();
  // From the backend client's start-up: enables and starts the service, empties both sets.
  static void init();
  static void setUserId();
  static void send(Event key, std::optional<Parameters> data = std::nullopt);

  static void firstInteraction();
  static void tutorialStart(const std::string& version);
  static void tutorialStep(const std::string& step);
  static void tutorialEnd();
  static void lootboxClick(bool tutorial);
  static void lootboxOnTimerClick();
  static void lootboxTimerStart(bool tutorial);
  static void lootboxOpen(bool tutorial);
  static void lootboxTimerSkip();
  static void tabOpened(const std::string& tab);
  static void shopItemClick(const std::string& id, CurrencyType currency, const std::string& itemCategory);
  static void purchase(const std::string& id, CurrencyType currency, const std::string& itemCategory);
  static void sendFirstTimeGoldPurchase();
  static void clickedRoomCombine(const std::string& room);
  static void roomCombined(const std::string& room);
  static void clickedPowerupUnlock(bool tutorial);
  static void powerupUnlocked(bool tutorial);
  static void clickedPowerupLevelup();
  static void powerupLevelup();
  static void clickOnVaultReward(int32_t level, bool premium);
  static void openVaultReward(int32_t level, bool premium);
  static void signedIn();
  static void clickedSettings();
  static void clickedSignIn();
  static void clickedFeedback();
  static void scrolledToEndOfVault();
  static void clickedCCItem();
  static void sendMatch(const AnalyticLevelData& data);
  static void sendPuzzles(const std::vector<std::pair<AnalyticLevelData::Puzzle, float>>& timeOnPuzzle);
  // Reports the match the player left by quitting the app, with the version that played it,
  // and empties the quit record.
  static void sendOnLevelQuit();

  // The category's text for "itemCategory"; nothing (and an error) for a value without one.
  static std::optional<std::string> itemCategoryIdToString(ItemCategoryId id);
};
