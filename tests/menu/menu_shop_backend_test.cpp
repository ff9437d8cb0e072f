// The shop's clicks against the local backend on loopback: the cheapest coin pack of its table
// bought with gems through its card and the interaction dialog's button, the gems and the gold
// moving by the pack's figures.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/resources.h"
#include "engine/scene/scene.h"
#include "framework/localization/localization.h"
#include "menu/menu.h"
#include "tests/support/signed_in_account.h"
#include "ui/corvel_ui.h"
#include "ui/screens/dialogs_ui.h"
#include "ui/screens/main_menu_ui.h"
#include "ui/screens/menu_background_ui.h"
#include "ui/screens/shop_ui.h"

namespace {

using testing_support::AccountChange;

class MenuShopBackendTest : public testing_support::SignedInAccountTest {
 protected:
  MenuShopBackendTest() {
    Localization::init();
    const std::filesystem::path harnessData = engine::dataRoot();
    engine::setDataRoot(QUORVIA_DATA_ROOT);
    EXPECT_TRUE(engine::SceneManager::loadScene("Menu"));
    engine::setDataRoot(harnessData);
    menu = engine::findObjectOfType<Menu>(true);
    menu->setEnabled(false);
    CorvelUI::init();
    MainMenuUI::init();
    MenuBackgroundUI::init();
    ShopUI::init();
    DialogsUI::init();
  }
  Menu* menu = nullptr;
};

TEST_F(MenuShopBackendTest, ACoinPackIsBoughtWithGemsThroughItsCardAndDialog) {
  ASSERT_TRUE(pull());
  AccountChange gems;
  gems.currencyDelta[0] = 1000;
  change(gems);
  ASSERT_TRUE(sync());
  menu->buildShopTab();
  menu->activeTab.value = MenuTab::Shop;
  const TabCategory& coins = menu->shopTab.categories.at(static_cast<std::size_t>(ItemCategoryId::Coins));
  ASSERT_FALSE(coins.items.empty());
  const MenuUIItem pack = coins.items.front();
  ASSERT_TRUE(pack.buyable);
  const CurrencyConvertConfig* rate = nullptr;
  for (const CurrencyConvertConfig& config : services().currencyConversionRates) {
    if (config.name == pack.id) rate = &config;
  }
  ASSERT_TRUE(rate);
  const int32_t gemsBefore = player().gems;
  const int32_t goldBefore = player().gold;

  menu->shopTabClick(pack.elements->button.get());
  ASSERT_TRUE(DialogsUI::SafeArea_InteractionDialog->gameObject()->activeSelf());
  menu->shopTabClick(DialogsUI::SafeArea_InteractionDialog_ActionButton.get());
  ASSERT_EQ(finish()->result, RequestResult::Succeded);
  EXPECT_EQ(gemsBefore - player().gems, rate->gemCost);
  EXPECT_EQ(player().gold - goldBefore, rate->amount);
}

}  // namespace
