// The vault against the local backend and its reward table: a basic gold reward and a premium
// pair of chests claimed through the tap and the dialog's button (the chests queued for the
// reveal, one set each), a second claim and a claim above the keys refused, and the badge's count
// falling with the sync after each claim. The backend's award type is the game's reward kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "cosmetics/catalogue.h"
#include "engine/resources.h"
#include "engine/scene/scene.h"
#include "framework/localization/localization.h"
#include "menu/menu.h"
#include "tests/cosmetics/vault_fixture.h"
#include "tests/support/local_backend.h"
#include "tests/support/menu_on_backend.h"
#include "tests/support/temp_dir.h"
#include "ui/corvel_ui.h"
#include "ui/screens/dialogs_ui.h"
#include "ui/screens/main_menu_ui.h"
#include "ui/screens/menu_background_ui.h"
#include "ui/screens/vault_ui.h"

namespace {

using testing_support::AccountChange;

class VaultBackendTest : public testing_support::MenuOnBackendTest {
 protected:
  VaultBackendTest() {
    VaultUI::init();
    vault_testing::stockPictures(*menu->graphicsLib);
  }
  void giveKeys(int keys) {
    AccountChange change;
    change.currencyDelta[2] = keys;
    SignedInAccountTest::change(change);
    ASSERT_TRUE(sync());
  }
  // A claim through the reward's tap and the dialog's button, its answer and the sync after it.
  std::shared_ptr<Request> claim(int level, bool premium) {
    menu->vaultRewardTap(level, premium);
    EXPECT_TRUE(menu->vaultDialogAction());
    EXPECT_EQ(menu->vaultTab.selectedLevelIndex, -1);
    return finish();
  }

  static bool shown(const engine::GameObject* object) { return object && object->activeSelf(); }
};

TEST_F(VaultBackendTest, ReachedRewardsAreClaimedOnceAndTheBadgeCountsDown) {
  ASSERT_TRUE(pull());
  ASSERT_EQ(services().vaultRewards.size(), 36u);
  vault_testing::buildLevels(menu);
  ASSERT_EQ(menu->vaultTab.levelElements.size(), 20u);
  ASSERT_TRUE(sync());
  giveKeys(25 - player().keys);
  ASSERT_EQ(player().keys, 25);
  menu->enterVaultTab();
  ASSERT_EQ(menu->vaultTab.levelReached, 2);
  menu->refreshNotificationsVault();
  EXPECT_EQ(menu->unclaimedVaultRewards(), 4);

  const int32_t gold = player().gold;
  ASSERT_EQ(claim(0, false)->result, RequestResult::Succeded);
  EXPECT_EQ(player().gold, gold + 100);
  EXPECT_TRUE(player().openedVaultLevels.count({0, false}));
  menu->refreshVaultUI();
  menu->refreshNotificationsVault();
  EXPECT_EQ(menu->unclaimedVaultRewards(), 3);
  EXPECT_EQ(MainMenuUI::SafeArea_Navigation_Bar_Buttons_Vault_Notification_Text->text, "3");
  EXPECT_TRUE(menu->vaultTab.levelElements[0]->basicOpened);

  // Two chests: two reward sets for the reveal, the first shown, the next after it.
  ASSERT_EQ(claim(1, true)->result, RequestResult::Succeded);
  ASSERT_EQ(services().lootboxesRewards.size(), 2u);
  EXPECT_EQ(services().lootboxesRewards[0].rarity, 0);
  EXPECT_EQ(services().lootboxesRewards[1].rarity, 1);
  menu->refreshVaultUI();
  menu->refreshNotificationsVault();
  EXPECT_EQ(menu->unclaimedVaultRewards(), 2);
  EXPECT_FALSE(shown(menu->vaultTab.levelElements[1]->premiumCollect.get()));

  // Claimed already: the tap shows the bubble; the backend refuses the claim itself.
  menu->vaultRewardTap(0, false);
  EXPECT_FALSE(menu->vaultTab.selectedLevelIsOpenabled);
  EXPECT_TRUE(menu->popupWindow.isOpen);
  services().vaultOpen(0, false);
  EXPECT_EQ(finish()->result, RequestResult::Failed);
  // Level 3 wants 30 keys: the tap offers the keys; the backend refuses a claim.
  menu->vaultRewardTap(2, true);
  EXPECT_FALSE(menu->vaultTab.selectedLevelIsOpenabled);
  EXPECT_FALSE(menu->vaultTab.selectedLevelIsClaimed);
  services().vaultOpen(2, true);
  EXPECT_EQ(finish()->result, RequestResult::Failed);
  EXPECT_FALSE(player().openedVaultLevels.count({2, true}));
  EXPECT_EQ(player().openedVaultLevels.size(), 2u);
}

// One claim of every kind the table holds, straight to the backend: its award type is the
// game's kind of that reward.
TEST(VaultBackendAwards, TheAwardTypeIsTheGamesRewardKind) {
  testing_support::TempDir dir("quorvia-vault-awards");
  backend_server::BackendSettings settings = testing_support::localBackendSettings();
  settings.database = (dir / "backend.db").string();
  testing_support::LocalBackend backend(settings);
  backend::Client client(testing_support::clientSettings(backend.url()));
  ASSERT_FALSE(testing_support::signInWithDevice(client).hasErrors());
  backend_server::BackendStore store(settings.database);
  AccountChange keys;
  keys.currencyDelta[2] = 200;
  ASSERT_TRUE(store.apply(store.accountByDevice("device-1")->id, keys));
  std::ifstream file(engine::dataRoot() / "backend/goods.json");
  const nlohmann::json goods = nlohmann::json::parse(file);

  const std::map<VaultRewardKind, std::string> awardTypes{
      {VaultRewardKind::Gems, "gems"},         {VaultRewardKind::Gold, "gold"},
      {VaultRewardKind::FutureKeys, "futureKeys"}, {VaultRewardKind::Chests, "lootboxes"},
      {VaultRewardKind::SpeedUpDays, "speedup"},   {VaultRewardKind::Cosmetic, "virtualGood"}};
  std::set<VaultRewardKind> seen;
  for (const nlohmann::json& entry : goods.at("tables").at("vaultRewards")) {
    VaultRewardConfig reward;
    reward.level = entry.at("level");
    reward.premium = entry.at("premium");
    reward.gems = entry.at("gems");
    reward.gold = entry.at("gold");
    reward.futureKeys = entry.at("futureKeys");
    reward.rewardLootboxes = entry.value("rewardLootboxes", std::vector<int32_t>());
    reward.doubleDays = entry.at("doubleDays");
    const VaultRewardKind kind = vaultRewardKind(reward);
    if (!seen.insert(kind).second) continue;
    const std::string name = (reward.premium ? "P" : "F") + std::to_string(reward.level);
    SCOPED_TRACE(name);
    const backend::Answer claimed = testing_support::sendEvent(client, "VAULT_OPEN", backend::ScriptData().set("NAME", name));
    ASSERT_FALSE(claimed.hasErrors()) << claimed.errorsJson();
    EXPECT_EQ(claimed.scriptData.getString("awardType"), awardTypes.at(kind));
  }
  EXPECT_EQ(seen.size(), awardTypes.size());

  // The vault's cosmetics come from the vault alone: no price in the shop, no daily deal, and a
  // tier that no chest deals.
  const CosmeticsCatalogue catalogue = CosmeticsCatalogue::load(engine::dataRoot() / "cosmetics/catalogue.json");
  const nlohmann::json& deal = goods.at("tables").at("dailyDeal");
  int cosmetics = 0;
  for (const nlohmann::json& entry : goods.at("tables").at("vaultRewards")) {
    if (!entry.contains("virtualGood")) continue;
    const std::string code = entry.at("virtualGood");
    SCOPED_TRACE(code);
    ++cosmetics;
    const CatalogueItem* item = catalogue.item(std::stoi(code.substr(4)));
    ASSERT_TRUE(item && item->shop);
    EXPECT_EQ(item->shop->tier, PriceCategory::SetReward);
    EXPECT_FALSE(item->shop->gems || item->shop->gold);
    EXPECT_EQ(std::find(deal.begin(), deal.end(), code), deal.end());
  }
  EXPECT_GE(cosmetics, 2);
}

}  // namespace
