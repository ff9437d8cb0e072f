// The shop's clicks against the local backend on loopback: a chest, a cosmetic and a coin pack
// bought through their cards and dialogs, the gems and the gold moving by their figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/resources.h"
#include "engine/scene/scene.h"
#include "framework/localization/localization.h"
#include "menu/menu.h"
#include "tests/support/menu_on_backend.h"
#include "ui/corvel_ui.h"
#include "ui/screens/dialogs_ui.h"
#include "ui/screens/main_menu_ui.h"
#include "ui/screens/menu_background_ui.h"
#include "ui/screens/shop_ui.h"

namespace {

using testing_support::AccountChange;

class MenuShopBackendTest : public testing_support::MenuOnBackendTest {
 protected:
  MenuShopBackendTest() { ShopUI::init(); }
};

// Each card's purchase goes through its own dialog and currency: a chest for gems through the
// chest dialog (its rewards queued for the reveal), a cosmetic for gold and a coin pack for gems
// through the interaction dialog.
TEST_F(MenuShopBackendTest, CardsAreBoughtThroughTheirDialogsInTheirCurrencies) {
  ASSERT_TRUE(pull());
  AccountChange money;
  money.currencyDelta[0] = 1000;
  money.currencyDelta[1] = 5000;
  change(money);
  ASSERT_TRUE(sync());
  menu->buildShopTab();
  menu->activeTab.value = MenuTab::Shop;
  struct Case {
    ItemCategoryId category;
    engine::Ref<engine::Image>* dialog;
    engine::Ref<engine::Button>* action;
  };
  const Case cases[] = {
      {ItemCategoryId::Chests, &DialogsUI::SafeArea_LootBoxDialog, &DialogsUI::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton},
      {ItemCategoryId::CC, &DialogsUI::SafeArea_InteractionDialog, &DialogsUI::SafeArea_InteractionDialog_ActionButton},
      {ItemCategoryId::Coins, &DialogsUI::SafeArea_InteractionDialog, &DialogsUI::SafeArea_InteractionDialog_ActionButton},
  };
  for (const Case& c : cases) {
    const TabCategory& row = menu->shopTab.categories.at(static_cast<std::size_t>(c.category));
    const auto card = std::find_if(row.items.begin(), row.items.end(), [](const MenuUIItem& e) { return e.buyable && !e.owned; });
    ASSERT_NE(card, row.items.end()) << static_cast<int>(c.category);
    const MenuUIItem bought = *card;
    SCOPED_TRACE(bought.id);
    const int32_t gems = player().gems;
    const int32_t gold = player().gold;
    menu->shopTabClick(bought.elements->button.get());
    ASSERT_TRUE((*c.dialog)->gameObject()->activeSelf());
    menu->shopTabClick(c.action->get());
    ASSERT_EQ(finish()->result, RequestResult::Succeded);
    if (c.category == ItemCategoryId::Coins) {
      const auto rate = std::find_if(services().currencyConversionRates.begin(), services().currencyConversionRates.end(),
                                     [&](const CurrencyConvertConfig& r) { return r.name == bought.id; });
      ASSERT_NE(rate, services().currencyConversionRates.end());
      EXPECT_EQ(gems - player().gems, rate->gemCost);
      EXPECT_EQ(player().gold - gold, rate->amount);
    } else if (c.category == ItemCategoryId::Chests) {
      EXPECT_EQ(gems - player().gems, bought.priceAmount);
      EXPECT_EQ(services().lootboxesRewards.size(), 1u);
    } else {
      EXPECT_EQ(gold - player().gold, bought.priceAmount);
      const std::vector<int32_t>& owned = player().ccSaveData.unlockedItems;
      EXPECT_NE(std::find(owned.begin(), owned.end(), bought.customiseId), owned.end());
    }
    menu->closeLootBoxDialog(false, false);
    menu->closeInteractionDialog();
    menu->refreshShopUI();
  }
}

}  // namespace
