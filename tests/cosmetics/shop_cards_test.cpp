// The pictures of the shop's cosmetic cards: the card job's two passes render each good for the
// bodies that can wear it, colours once, and the cards then show the player's body's picture.
#include <gtest/gtest.h>

#include "cosmetics/catalogue.h"
#include "engine/resources.h"
#include "framework/localization/localization.h"
#include "tests/support/menu_fixture.h"
#include "ui/screens/shop_ui.h"

namespace {

using testing_support::MenuFixture;

class ShopCards : public MenuFixture {
 protected:
  ShopCards() {
    const CosmeticsCatalogue catalogue = CosmeticsCatalogue::load(engine::dataRoot() / "cosmetics/catalogue.json");
    ownEverything(catalogue, false);
    player().ccSaveData.unlockedItems.clear();
    Localization::init();
    load();
    ShopUI::init();
    menu->startCC();
    const auto sellOnDeal = [](const std::string& code, const std::string& type, auto flag) {
      ShopItem item;
      item.shortCode = code;
      item.type = type;
      item.isOnDailyDeal = true;
      flag(item);
      Services::instance->shopItems.push_back(item);
    };
    sellOnDeal("ITM_101", "Item", [](ShopItem& item) { item.isMale = true; });
    sellOnDeal("ITM_535", "Color", [](ShopItem& item) { item.isUnisex = true; });
    sellOnDeal("ITM_107", "Item", [](ShopItem& item) { item.isMale = item.isMaleOnly = true; });
    sellOnDeal("ITM_108", "Item", [](ShopItem& item) { item.isFemale = item.isFemaleOnly = true; });
    menu->buildShopTab();
  }

  MenuUIItem& card(const std::string& code) {
    for (MenuUIItem& item : menu->shopTab.categories.at(2).items) {
      if (item.id == code) return item;
    }
    ADD_FAILURE() << code;
    static MenuUIItem none;
    return none;
  }
  void runCardJob() {
    for (int frame = 0; frame < 6; ++frame) {
      advance(0.016f, 0.016);
      menu->setCustomiseItemsCards();
    }
    ASSERT_EQ(menu->customiseItemsRenderFrame, -1);
  }
};

TEST_F(ShopCards, EachBodyThatCanWearAGoodGetsItsPictureAndTheCardShowsThePlayers) {
  runCardJob();
  const MenuUIItem& hat = card("ITM_101");
  const auto& hats = hat.elements->itemTexturesByGender;
  ASSERT_TRUE(hats[0] && hats[1]);
  EXPECT_NE(hats[0], hats[1]);
  EXPECT_EQ(hat.rawImage, hats[1]);  // the player is a man
  EXPECT_EQ(hat.elements->rawItemImage->texture, hats[1]);
  EXPECT_TRUE(hat.elements->rawItemImage->gameObject()->activeSelf());
  EXPECT_EQ(hat.name, Localization::lookupInDictionary("hat"));
  EXPECT_EQ(hat.description, Localization::lookupInDictionary("cosmetichatDesc"));
  EXPECT_EQ(hat.elements->buttonName->text, hat.name);

  // A good for one body alone is rendered for that body only.
  EXPECT_FALSE(card("ITM_107").elements->itemTexturesByGender[0]);
  EXPECT_TRUE(card("ITM_107").elements->itemTexturesByGender[1]);
  EXPECT_TRUE(card("ITM_108").elements->itemTexturesByGender[0]);
  EXPECT_FALSE(card("ITM_108").elements->itemTexturesByGender[1]);
  EXPECT_EQ(card("ITM_108").rawImage, card("ITM_108").elements->itemTexturesByGender[0]);

  // A colour's bottle goes on its card at once and stays whatever the body.
  const MenuUIItem& colour = card("ITM_535");
  ASSERT_TRUE(colour.rawImage);
  EXPECT_EQ(colour.elements->rawItemImage->texture, colour.rawImage);
  EXPECT_EQ(colour.name, Localization::lookupInDictionary("colorcloth"));
  EXPECT_EQ(colour.description, Localization::lookupInDictionary("cosmeticColorclothDesc"));

  // A woman sees the female pictures, and the male one where there is no other.
  const std::shared_ptr<engine::Texture> bottle = colour.rawImage;
  menu->characterIsFemale = true;
  menu->refreshCustomiseItemsAccordingToGender();
  EXPECT_EQ(card("ITM_101").rawImage, hats[0]);
  EXPECT_EQ(card("ITM_107").rawImage, card("ITM_107").elements->itemTexturesByGender[1]);
  EXPECT_EQ(card("ITM_535").rawImage, bottle);
}

}  // namespace
