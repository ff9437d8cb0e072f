// The chest rules against the local backend on loopback, its clock and the game's both set by
// the test (the game's 90 s ahead, as the clock sync finds): the tutorial chest started, ready
// five seconds later and opened; a locked chest opened for gems while another ticks, the gems
// taken being the figure the dialog shows.
#include <gtest/gtest.h>

#include "backend/save/player_data.h"
#include "backend/services/services.h"
#include "engine/time.h"
#include "menu/menu.h"
#include "tests/support/signed_in_account.h"

namespace {

using testing_support::AccountChange;

constexpr int64_t TICKS_PER_MS = engine::Time::kTicksPerSecond / 1000;
constexpr int64_t LOCAL_AHEAD = 90 * engine::Time::kTicksPerSecond;

class MenuChestBackendTest : public testing_support::SignedInAccountTest {
 protected:
  int64_t serverNowTicks() const { return Services::EPOCH_START_TICKS + clockMs_.load() * TICKS_PER_MS; }
  bool clockSync() {
    engine::Time::setUtcNowTicks(serverNowTicks() + LOCAL_AHEAD);
    std::optional<bool> result;
    services().clockSync([&](bool ok) { result = ok; });
    EXPECT_TRUE(harness_.stepUntil([&] { return result.has_value(); }));
    return result.value_or(false);
  }
  // The game's clock where the sync put it against the backend's (frames have moved it since).
  void alignClocks() { engine::Time::setUtcNowTicks(serverNowTicks() + Services::serverTimeDelta); }
  Menu::LootBoxTap tap(int slot, int tickingSlot, bool hasTutorialChest) {
    alignClocks();
    return Menu::lootBoxTapAction(player().lootboxes.at(static_cast<std::size_t>(slot)), slot, tickingSlot,
                                  hasTutorialChest);
  }
};

TEST_F(MenuChestBackendTest, TheTutorialChestOpensFiveSecondsAfterItsTimerStarts) {
  ASSERT_TRUE(pull());
  ASSERT_TRUE(clockSync());
  EXPECT_NEAR(static_cast<double>(Services::serverTimeDelta), static_cast<double>(LOCAL_AHEAD), 1e7);
  ASSERT_TRUE(sync());
  ASSERT_EQ(player().lootboxes.size(), 1u);
  ASSERT_TRUE(player().lootboxes[0].tutorialBox);

  Menu::LootBoxTap start = tap(0, -1, true);
  EXPECT_EQ(start.action, DialogAction::UnlockInTime);
  EXPECT_TRUE(start.opensDialog);
  EXPECT_EQ(Menu::lootboxOpeningTime(player().lootboxes[0]), 5);
  services().startLootboxTimer(0);
  ASSERT_EQ(finish()->result, RequestResult::Succeded);
  EXPECT_EQ(player().lootboxes[0].timeTicks, serverNowTicks() + 5000 * TICKS_PER_MS);

  // Ticking: the tutorial lets no dialog open.
  const Menu::LootBoxTap ticking = tap(0, 0, true);
  EXPECT_FALSE(ticking.openAtOnce);
  EXPECT_FALSE(ticking.opensDialog);
  clockMs_ += 4999;
  EXPECT_FALSE(tap(0, 0, true).openAtOnce) << "a millisecond before the end";
  clockMs_ += 1;
  alignClocks();
  engine::Time::setUtcNowTicks(engine::Time::utcNowTicks() + 1);
  EXPECT_TRUE(Menu::lootBoxTapAction(player().lootboxes[0], 0, 0, true).openAtOnce) << "ready past its end";
  services().openLootbox(0);
  ASSERT_EQ(finish()->result, RequestResult::Succeded);
  EXPECT_TRUE(player().lootboxes.empty());
  EXPECT_EQ(services().lootboxesRewards.size(), 1u);
}

TEST_F(MenuChestBackendTest, ALockedChestWhileAnotherTicksOpensForTheGemsTheDialogShows) {
  ASSERT_TRUE(pull());
  ASSERT_TRUE(clockSync());
  nlohmann::json data = playerData();
  data["lootboxes"] = {{{"rarity", 1}, {"timerStart", 0}, {"timerEnd", 0}},
                       {{"rarity", 2}, {"timerStart", 0}, {"timerEnd", 0}}};
  setPlayerData(data);
  AccountChange gems;
  gems.currencyDelta[0] = 1000;
  change(gems);
  ASSERT_TRUE(sync());
  services().startLootboxTimer(0);
  ASSERT_EQ(finish()->result, RequestResult::Succeded);
  clockMs_ += 60'000;

  const Menu::LootBoxTap locked = tap(1, 0, false);
  EXPECT_EQ(locked.action, DialogAction::BuyWithGems);
  EXPECT_FALSE(locked.showReduceTimeButton);
  EXPECT_TRUE(locked.opensDialog);
  // The golden chest's whole 480 minutes: 48 blocks of 10 minutes at 6 gems.
  const int figure = Menu::skipLootboxTimerCost(player().lootboxes[1]);
  EXPECT_EQ(figure, 288);
  const int before = player().gems;
  services().skipLootboxTimer(1);
  ASSERT_EQ(finish()->result, RequestResult::Succeded);
  EXPECT_EQ(before - player().gems, figure);
  ASSERT_EQ(player().lootboxes.size(), 1u);
  EXPECT_EQ(player().lootboxes[0].rarity, 1) << "the ticking chest stays";

  // The ticking chest's own skip: the time left, 179 minutes, in started blocks.
  const Menu::LootBoxTap skip = tap(0, 0, false);
  EXPECT_EQ(skip.action, DialogAction::BuyWithGems);
  EXPECT_TRUE(skip.showReduceTimeButton);
  const int left = Menu::skipLootboxTimerCost(player().lootboxes[0]);
  EXPECT_EQ(left, 18 * 6);
  const int kept = player().gems;
  services().skipLootboxTimer(0);
  ASSERT_EQ(finish()->result, RequestResult::Succeded);
  EXPECT_EQ(kept - player().gems, left);
}

}  // namespace
