// The chest arithmetic and the tap on a chest slot, on a fixed local clock 90 s ahead of the
// server's: opening times with and without the speed-up, skip costs in float blocks, the gold
// range by combined rooms, and the tap table with the tutorial chest's gate.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/save/player_data.h"
#include "backend/services/services.h"
#include "engine/time.h"
#include "menu/menu.h"
#include "tests/support/log_capture.h"

namespace {

constexpr int64_t S = engine::Time::kTicksPerSecond;
constexpr int64_t MS = S / 1000;
constexpr int64_t LOCAL_NOW = engine::Time::kUnixEpochTicks + 1'800'000'000LL * S;
constexpr int64_t DELTA = 90 * S;  // the local clock is ahead

class MenuChestRulesTest : public testing::Test {
 protected:
  MenuChestRulesTest() {
    Services::instance = std::make_unique<Services>();
    PlayerData::instance = std::make_unique<PlayerData>();
    engine::Time::setUtcNowTicks(LOCAL_NOW);
    Services::serverTimeDelta = DELTA;
    LootboxConfig silver;
    silver.rarity = 1;
    silver.name = "Silver";
    silver.openingTime = 90;
    silver.goldReward = {80, 160};
    Services::instance->lootboxConfigs = {silver};
    Services::instance->config.skipTimerCost = {10, 6};
  }
  ~MenuChestRulesTest() override {
    Services::serverTimeDelta = 0;
    Services::instance.reset();
    PlayerData::instance.reset();
  }

  // The server moment `fromNow` ticks after the local now.
  static int64_t serverMoment(int64_t fromNow) { return LOCAL_NOW - DELTA + fromNow; }
  static PlayerDataLootbox chest(int64_t timeTicks, bool tutorial = false, int rarity = 1) {
    PlayerDataLootbox box;
    box.rarity = rarity;
    box.timeTicks = timeTicks;
    box.tutorialBox = tutorial;
    return box;
  }
  static void speedup(bool runs) { PlayerData::instance->speedupTicks = runs ? serverMoment(3600 * S) : -1; }
};

TEST_F(MenuChestRulesTest, OpeningTimesHalveWhileTheSpeedupRunsExceptTheTutorialChests) {
  struct Case {
    bool tutorial;
    bool speedup;
    int rarity;
    int seconds;
  };
  for (const Case& c : {Case{true, false, 1, 5}, Case{true, true, 1, 5}, Case{false, false, 1, 5400},
                        Case{false, true, 1, 2700}, Case{true, false, 9, 5}}) {
    SCOPED_TRACE(testing::Message() << c.tutorial << c.speedup << c.rarity);
    speedup(c.speedup);
    EXPECT_EQ(Menu::lootboxOpeningTime(chest(-1, c.tutorial, c.rarity)), c.seconds);
  }
  // A speed-up that has ended by a second no longer halves.
  PlayerData::instance->speedupTicks = serverMoment(-S);
  EXPECT_EQ(Menu::lootboxOpeningTime(chest(-1)), 5400);
  // A kind the server did not list opens at once, and says so.
  testing_support::LogCapture log;
  EXPECT_EQ(Menu::lootboxOpeningTime(chest(-1, false, 9)), 0);
  EXPECT_TRUE(log.contains("No chest configuration for rarity 9", engine::LogLevel::Warning));
}

TEST_F(MenuChestRulesTest, SkipCostsCountStartedBlocksOfTheTimeLeftInFloats) {
  struct Case {
    const char* name;
    int64_t timeTicks;
    int cost;
  };
  const Case cases[] = {
      {"30 m 01 s left", serverMoment((30 * 60 + 1) * S), 24},
      {"exactly 30 m left", serverMoment(30 * 60 * S), 18},
      {"30 m and half a millisecond: whole milliseconds count", serverMoment(30 * 60 * S + MS / 2), 18},
      {"not started: the whole 90 m", -1, 54},
      {"ended 5 s ago", serverMoment(-5 * S), 0},
      // 60000.001 s is 60000 s in a float: 100 blocks, where doubles would start a 101st.
      {"16 h 40 m and a millisecond", serverMoment(60'000 * S + MS), 600},
  };
  for (const Case& c : cases) EXPECT_EQ(Menu::skipLootboxTimerCost(chest(c.timeTicks)), c.cost) << c.name;
  // A chest long past its end costs less than nothing: it is not charged.
  EXPECT_LE(Menu::skipLootboxTimerCost(chest(serverMoment(-3600 * S))), 0);
  speedup(true);
  EXPECT_EQ(Menu::skipLootboxTimerCost(chest(-1)), 30) << "the halved opening time";
  // Before a listing has brought the blocks there is no cost.
  Services::instance->config.skipTimerCost = {};
  EXPECT_EQ(Menu::skipLootboxTimerCost(chest(-1)), 0);
}

TEST_F(MenuChestRulesTest, GoldGrowsByATenthForEveryCombinedRoomPastTwo) {
  struct Case {
    std::vector<std::string> unlocked;
    std::pair<int, int> range;
  };
  const Case cases[] = {
      {{}, {64, 128}},
      {{"room1_combine", "room1_1", "SquidPowerup_1_combine"}, {72, 144}},
      {{"room1_combine", "Room2_combine"}, {80, 160}},
      {{"room1_combine", "Room2_combine", "ROOM3_combine", "room4_combine", "room5_combine", "room6_2"}, {104, 208}},
  };
  const LootboxConfig& silver = Services::instance->lootboxConfigs[0];
  for (const Case& c : cases) {
    PlayerData::instance->unlockedPuzzles = c.unlocked;
    EXPECT_EQ(Menu::adjustedLootboxGoldRange(silver), c.range) << c.unlocked.size();
  }
}

TEST_F(MenuChestRulesTest, ATapOpensAReadyChestAtOnceAndOtherwiseOffersWhatFitsItsState) {
  using A = DialogAction;
  const int64_t ticking = serverMoment(600 * S);
  const int64_t ended = serverMoment(-S);
  struct Case {
    const char* name;
    PlayerDataLootbox chest;
    int slot;
    int tickingSlot;
    bool hasTutorialChest;
    bool openAtOnce;
    A action;
    bool video;
    bool opensDialog;
  };
  const Case cases[] = {
      {"ready", chest(ended), 1, -1, false, true, A::None, false, false},
      {"ready while the tutorial chest is owned", chest(ended), 1, 0, true, true, A::None, false, false},
      {"the ticking one: skip or video", chest(ticking), 1, 1, false, false, A::BuyWithGems, true, true},
      {"locked while another ticks: open now", chest(-1), 2, 1, false, false, A::BuyWithGems, false, true},
      {"locked, none ticking: start", chest(-1), 0, -1, false, false, A::UnlockInTime, false, true},
      {"running but not the ticking slot", chest(ticking), 2, 1, false, false, A::None, false, true},
      {"the tutorial chest, started by the tutorial", chest(-1, true, 0), 0, -1, true, false, A::UnlockInTime, false,
       true},
      {"another chest while the tutorial one is owned", chest(-1), 1, -1, true, false, A::UnlockInTime, false, false},
      {"the ticking tutorial chest", chest(ticking, true, 0), 0, 0, true, false, A::BuyWithGems, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Menu::LootBoxTap tap = Menu::lootBoxTapAction(c.chest, c.slot, c.tickingSlot, c.hasTutorialChest);
    EXPECT_EQ(tap.openAtOnce, c.openAtOnce);
    EXPECT_EQ(tap.action, c.action);
    EXPECT_EQ(tap.showReduceTimeButton, c.video);
    EXPECT_EQ(tap.opensDialog, c.opensDialog);
  }
}

}  // namespace
