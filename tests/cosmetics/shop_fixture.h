#pragma once
// The menu scene with the shop's screens bound and the English texts loaded, a player with money
// of the test's choosing, and goods the test puts on sale; the tab is built by the test.
#include <gtest/gtest.h>

#include <string>

#include "framework/localization/localization.h"
#include "tests/support/menu_fixture.h"
#include "ui/screens/shop_ui.h"

namespace shop_testing {

class ShopFixture : public testing_support::MenuFixture {
 protected:
  ShopFixture() {
    Localization::init();
    load();
    ShopUI::init();
    player().gems = 0;
    player().gold = 0;
    for (int rarity = 0; rarity < 5; ++rarity) {
      LootboxConfig kind;
      kind.rarity = rarity;
      kind.name = std::string(KIND_NAMES[rarity]);
      Services::instance->lootboxConfigs.push_back(kind);
    }
  }

  static constexpr const char* KIND_NAMES[] = {"Wooden", "Silver", "Golden", "Royal", "Legendary"};

  struct Good {
    std::string code;
    std::string type;
    int64_t price = 0;
    CurrencyType currency = CurrencyType::Gold;
    PriceCategory tier = PriceCategory::Common;
    bool deal = true;
  };
  static ShopItem& offer(const Good& good) {
    ShopItem item;
    item.shortCode = good.code;
    item.type = good.type;
    item.price = good.price;
    item.currencyType = good.currency;
    item.priceCategory = good.tier;
    item.isOnDailyDeal = good.deal;
    Services::instance->shopItems.push_back(item);
    return Services::instance->shopItems.back();
  }
  static void pack(const std::string& name, int32_t currency, int32_t amount, int32_t gemCost, int32_t priceCategory) {
    CurrencyConvertConfig config;
    config.name = name;
    config.currency = currency;
    config.amount = amount;
    config.gemCost = gemCost;
    config.priceCategory = priceCategory;
    Services::instance->currencyConversionRates.push_back(config);
  }

  TabCategory& category(ItemCategoryId id) { return menu->shopTab.categories.at(static_cast<std::size_t>(id)); }
  // The entry of that short code (or pack name); fails the test when there is none.
  MenuUIItem& entry(const std::string& id) {
    for (TabCategory& row : menu->shopTab.categories) {
      for (MenuUIItem& item : row.items) {
        if (item.id == id) return item;
      }
    }
    ADD_FAILURE() << "no shop entry " << id;
    static MenuUIItem none;
    return none;
  }
  std::vector<std::string> ids(ItemCategoryId id) {
    std::vector<std::string> listed;
    for (const MenuUIItem& item : category(id).items) listed.push_back(item.id);
    return listed;
  }
  static std::string text(const std::string& key) { return Localization::lookupInDictionary(key); }
};

}  // namespace shop_testing
