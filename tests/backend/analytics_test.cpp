// Analytics: which events reach the service in a run, with which parameters.
#include "backend/analytics.h"

#include <gtest/gtest.h>

#include "backend/save/player_data.h"
#include "backend/services/services.h"
#include "engine/storage.h"
#include "tests/support/analytics_lines.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::analyticsLines;
using testing_support::analyticsNames;
using Names = std::vector<std::string>;

// Sends events through the Analytics calls and reads back the lines the analytics service wrote
// into a temporary data directory, comparing names, order and parameters. The constructor points
// the storage at that directory and sets the version before it loads and starts Analytics, so a
// test body can send at once. Storage, version, player data and the record of sent events are
// static state, which is why the destructor puts the directory and the player data back.
class AnalyticsTest : public testing::Test {
 protected:
  AnalyticsTest() {
    engine::Storage::setDataDirectory(dir_.path());
    Services::versionString = "0.1.0_local";
    Analytics::onLoad();
    Analytics::init();
  }
  ~AnalyticsTest() override {
    engine::Storage::setDataDirectory({});
    PlayerData::instance.reset();
  }
  // Members are built before the constructor's body and destroyed after the destructor's, so the
  // directory exists before the storage points at it and goes only once the storage has let go.
  testing_support::TempDir dir_{"quorvia-analytics"};
};

}  // namespace

// Some events go out once per run, some once per distinct value, and some every time. An empty
// match sent twice gives four lines, because each sendMatch writes MatchData and then Puzzles.
TEST_F(AnalyticsTest, RepeatsAreDroppedOncePerRunOrPerValue) {
  struct Case {
    const char* name;
    std::function<void()> send;
    // The names expected in the file, in sending order.
    Names sent;
  };
  const std::vector<Case> cases = {
      {"once per run", [] { Analytics::clickedSettings(); Analytics::clickedSettings(); }, {"ClickedSettings"}},
      {"repeating", [] { Analytics::firstInteraction(); Analytics::firstInteraction(); },
       {"FirstInteraction", "FirstInteraction"}},
      {"tab twice, another tab",
       [] { Analytics::tabOpened("Shop"); Analytics::tabOpened("Shop"); Analytics::tabOpened("Vault"); },
       {"TabOpened", "TabOpened"}},
      {"tutorial values",
       [] { Analytics::lootboxClick(true); Analytics::lootboxClick(false); Analytics::lootboxClick(true); },
       {"LootboxClick", "LootboxClick"}},
      {"powerup unlock values",
       [] { Analytics::clickedPowerupUnlock(false); Analytics::clickedPowerupUnlock(false); },
       {"ClickedPowerupUnlock"}},
      {"shop category",
       [] {
         // Only the category tells repeats apart here: ITM_4 and ITM_5 differ in code and currency
         // but share "CC", so the second is dropped, while "Chest" is a new value and goes out.
         Analytics::shopItemClick("ITM_4", CurrencyType::Gold, "CC");
         Analytics::shopItemClick("ITM_5", CurrencyType::Gems, "CC");
         Analytics::shopItemClick("LBOX_1", CurrencyType::Gems, "Chest");
       },
       {"ShopItemClick", "ShopItemClick"}},
      {"room combine", [] { Analytics::clickedRoomCombine("room1"); Analytics::clickedRoomCombine("room1"); },
       {"ClickedRoomCombine"}},
      {"vault 3 free, 3 premium, 3 premium",
       [] {
         // Level and track count together: 3 free and 3 premium are two values, and only the
         // second 3 premium is a repeat.
         Analytics::clickOnVaultReward(3, false);
         Analytics::clickOnVaultReward(3, true);
         Analytics::clickOnVaultReward(3, true);
       },
       {"ClickOnVaultReward", "ClickOnVaultReward"}},
      {"match and puzzles repeat",
       [] { Analytics::sendMatch({}); Analytics::sendMatch({}); },
       {"MatchData", "Puzzles", "MatchData", "Puzzles"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The lines of the case before would otherwise be read as this one's.
    std::filesystem::remove(dir_ / engine::AnalyticsService::FILE_NAME);
    Analytics::init();
    c.send();
    EXPECT_EQ(analyticsNames(), c.sent);
  }
}

TEST_F(AnalyticsTest, EveryEventCarriesTheVersionUnlessItHasOne) {
  Analytics::tutorialStart("v2");
  // The caller's own version stays; the running version is filled in only where the parameter is
  // absent, as in the line before.
  Analytics::send(Analytics::Event::TutorialStep, Analytics::Parameters{{"version", std::string("old")}});
  std::vector<nlohmann::json> lines = analyticsLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["parameters"], (nlohmann::json{{"tutorialVersion", "v2"}, {"version", "0.1.0_local"}}));
  EXPECT_EQ(lines[1]["parameters"], (nlohmann::json{{"version", "old"}}));
}

// A puzzle is unsolved when it has a time but is not among the solved: Maze 2 and Tilt 3 remain,
// and the text gives their names without the numbers, "Maze,Tilt".
TEST_F(AnalyticsTest, AMatchReportsItsUnsolvedPuzzlesAndTheTimeOnEach) {
  AnalyticLevelData data;
  // The times are exact in binary, so the floats compare equal to the doubles read back from JSON.
  // Name and number join into the parameter's key, as in Maze_2.
  data.timeOnPuzzle = {{{"Maze", 2}, 30.5f}, {{"Lock", 1}, 12.0f}, {{"Tilt", 3}, 4.0f}};
  data.solvedPuzzles = {{"Lock", 1}};
  data.playTime = 120.0f;
  // Reported as a share of the total: 3 of 4 gives 0.75.
  data.numberOfPoofs = 3;
  data.totalPoofs = 4;
  data.difficulty = 2;
  data.roomTheme = "WitchHouse";
  data.exitCondition = "Finished";
  data.bonusKeysForLose = 1;
  Analytics::sendMatch(data);

  // The only timed puzzle is already solved, so the unsolved list is left out rather than sent
  // empty. With a total of 0 the share is reported as 0, not divided.
  data.timeOnPuzzle = {{{"Lock", 1}, 1.0f}};
  data.totalPoofs = 0;
  Analytics::sendMatch(data);

  std::vector<nlohmann::json> lines = analyticsLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["parameters"], (nlohmann::json{{"playTime", 120.0},
                                                    {"difficulty", 2},
                                                    {"numberOfPoofs", 0.75},
                                                    {"roomTheme", "WitchHouse"},
                                                    {"exitCondition", "Finished"},
                                                    {"opponentWon", false},
                                                    {"bonusKeysForLose", 1},
                                                    {"unsolvedPuzzles", "Maze,Tilt"},
                                                    {"version", "0.1.0_local"}}));
  EXPECT_EQ(lines[1]["parameters"],
            (nlohmann::json{{"Maze_2", 30.5}, {"Lock_1", 12.0}, {"Tilt_3", 4.0}, {"version", "0.1.0_local"}}));
  EXPECT_FALSE(lines[2]["parameters"].contains("unsolvedPuzzles"));
  EXPECT_EQ(lines[2]["parameters"]["numberOfPoofs"], 0.0);
}

// The input is a list and may repeat a puzzle, but parameters are keyed by name, so 9.0 overwrites
// 30.5 under Maze_2.
TEST_F(AnalyticsTest, TwoPuzzleTimesUnderOneKeyKeepTheLater) {
  Analytics::sendPuzzles({{{"Maze", 2}, 30.5f}, {{"Maze", 2}, 9.0f}});
  std::vector<nlohmann::json> lines = analyticsLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["parameters"], (nlohmann::json{{"Maze_2", 9.0}, {"version", "0.1.0_local"}}));
}

TEST_F(AnalyticsTest, AQuitMatchIsReportedOnceWithItsOwnVersion) {
  PlayerData::instance = std::make_unique<PlayerData>();
  PlayerData::instance->disk = SaveData{};
  // A reference into the save, so the checks at the end see what sendOnLevelQuit cleared in place.
  AnalyticsData& quit = *PlayerData::instance->disk->analyticsData;
  quit.playerQuitHash = 1234;
  quit.playerQuitTheme = "DetectiveOffice";
  // Differs from the running 0.1.0_local to show that the report names the version the match was
  // quit in.
  quit.playerQuitVersion = "0.0.9_local";
  quit.playerQuitProgressPoints = "40/300";
  Analytics::sendOnLevelQuit();
  std::vector<nlohmann::json> lines = analyticsLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["name"], "ForceClose");
  EXPECT_EQ(lines[0]["parameters"], (nlohmann::json{{"hash", 1234},
                                                    {"roomTheme", "DetectiveOffice"},
                                                    {"version", "0.0.9_local"},
                                                    {"progress", "40/300"}}));
  // The record is emptied once reported, the hash going back to -1, so the same quit is not left
  // to be reported again.
  EXPECT_EQ(quit.playerQuitHash, -1);
  EXPECT_TRUE(quit.playerQuitTheme.empty() && quit.playerQuitVersion.empty() &&
              quit.playerQuitProgressPoints.empty());
}

TEST_F(AnalyticsTest, ARefusedEventIsLoggedAndStillCountsAsSent) {
  // The switch is static and outlives the test, so it has to be turned on again before the end.
  engine::AnalyticsService::setEnabled(false);
  testing_support::LogCapture log;
  Analytics::clickedFeedback();
  EXPECT_TRUE(log.contains("sending analytics: ClickedFeedback"));
  EXPECT_TRUE(log.contains("Unable to report analytics: Disabled", engine::LogLevel::Error));
  engine::AnalyticsService::setEnabled(true);
  Analytics::clickedFeedback();
  // The refused first click already marked the event as sent, so the second is dropped as a repeat
  // although the service accepts events again.
  EXPECT_TRUE(analyticsNames().empty());
  EXPECT_TRUE(Analytics::sentEvents.count(Analytics::Event::ClickedFeedback));
}

TEST_F(AnalyticsTest, ItemCategoriesHaveTheirTexts) {
  const std::vector<std::pair<ItemCategoryId, std::optional<std::string>>> cases = {
      {ItemCategoryId::Chests, "Chest"}, {ItemCategoryId::Puzzles, "Puzzle"}, {ItemCategoryId::CC, "CC"},
      {ItemCategoryId::Keys, "Keys"},    {ItemCategoryId::Coins, "Gold"},     {ItemCategoryId::Gems, "Gems"},
      {ItemCategoryId::None, std::nullopt}};
  // Coins read "Gold", and None has no text at all rather than an empty one.
  for (const auto& [id, text] : cases) EXPECT_EQ(Analytics::itemCategoryIdToString(id), text);
}

// The time is taken from the saved analytics data, and the second call adds no line.
TEST_F(AnalyticsTest, TheFirstGoldPurchaseReportsTheTimeUntilIt) {
  PlayerData::instance = std::make_unique<PlayerData>();
  PlayerData::instance->disk = SaveData{};
  PlayerData::instance->disk->analyticsData->timeUntilFirstGoldPurchase = 75.5f;
  Analytics::sendFirstTimeGoldPurchase();
  Analytics::sendFirstTimeGoldPurchase();
  std::vector<nlohmann::json> lines = analyticsLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["parameters"]["time"], 75.5);
}
