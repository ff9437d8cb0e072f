// The shop's catalogue on the menu scene: which goods each row lists and in which order, each
// entry's texts, tier and picture, the cards made for them, and goods the server describes badly.
#include <gtest/gtest.h>

#include <array>

#include "engine/render/material.h"
#include "tests/cosmetics/shop_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using shop_testing::ShopFixture;

// Puts goods and currency packs on sale, builds the shop tab and checks the entries and cards that
// come out. Chests, pieces and cosmetics come from the shop items, while key and coin packs come
// from the currency conversion rates. The build sorts them into the five categories, gives each
// entry its texts, tier and picture, and makes one card per entry. Everything on sale must be in
// place before buildShopTab is called, since the entries are made there.
class ShopCatalogue : public ShopFixture {};

TEST_F(ShopCatalogue, ChestsAndPacksTakeTheirTiersAndPictures) {
  for (int rarity = 0; rarity <= 5; ++rarity) {
    // Odd rarities are kept off the daily deal, which shows that the deal does not decide whether
    // a chest is listed.
    offer({"LBOX_" + std::to_string(rarity), "Chest", 10 * rarity, CurrencyType::Gems,
           static_cast<PriceCategory>(rarity), rarity % 2 == 0});
  }
  // The fixture registers kinds 0 to 4, so the chest of rarity 5 needs a kind added here.
  LootboxConfig sixth;
  sixth.rarity = 5;
  sixth.name = "Mythic";
  Services::instance->lootboxConfigs.push_back(sixth);
  // Currency 3 puts a pack in the keys row and 2 in the coins row. The last argument is the price
  // category, from which the tier is taken.
  pack("KEYS_10", 3, 10, 20, 0);
  pack("GOLD_500", 2, 500, 25, 0);
  pack("KEYS_150", 3, 150, 250, 2);
  pack("GOLD_7500", 2, 7500, 300, 2);
  menu->buildShopTab();

  // Chests in table order whether on the deal or not; rarity 0-2 tier 0, 3 tier 1, 4 and above 2.
  EXPECT_EQ(ids(ItemCategoryId::Chests), (std::vector<std::string>{"LBOX_0", "LBOX_1", "LBOX_2", "LBOX_3", "LBOX_4", "LBOX_5"}));
  // Indexed by rarity.
  const int tiers[] = {0, 0, 0, 1, 2, 2};
  for (int rarity = 0; rarity <= 5; ++rarity) {
    const MenuUIItem& chest = entry("LBOX_" + std::to_string(rarity));
    EXPECT_EQ(chest.priceCategory, tiers[rarity]) << rarity;
    EXPECT_EQ(chest.customiseId, rarity);
    EXPECT_EQ(chest.price, std::to_string(10 * rarity));
  }
  EXPECT_EQ(entry("LBOX_3").name, text("chestRoyal"));
  EXPECT_EQ(entry("LBOX_1").image, menu->graphicsLib->chestsOpen[1].image);
  // Packs: a key pack of price category 0 has tier 0 and of 2 tier 1; coin packs keep theirs.
  EXPECT_EQ(ids(ItemCategoryId::Keys), (std::vector<std::string>{"KEYS_10", "KEYS_150"}));
  EXPECT_EQ(entry("KEYS_10").priceCategory, 0);
  EXPECT_EQ(entry("KEYS_150").priceCategory, 1);
  EXPECT_EQ(entry("GOLD_500").priceCategory, 0);
  EXPECT_EQ(entry("GOLD_7500").priceCategory, 2);
  const MenuUIItem& keys = entry("KEYS_150");
  EXPECT_EQ(keys.name, "150");
  EXPECT_EQ(keys.amount, 150);
  EXPECT_EQ(keys.currency, CurrencyType::Gems);
  EXPECT_EQ(keys.price, "250");
  EXPECT_EQ(keys.description, text("keyItemDesc"));
  // The picture goes by the pack's price category, 2, and not by its tier, which is 1.
  EXPECT_EQ(keys.image, menu->graphicsLib->keys[2].image);
  EXPECT_EQ(entry("GOLD_7500").description, text("coinsDesc"));
  EXPECT_EQ(category(ItemCategoryId::Chests).divider->categoryName->text, "CHESTS");

  // A chest or pack card shows its plain picture without the frame, with the gems tag.
  const ShopItemButton& card = *entry("KEYS_150").elements;
  EXPECT_FALSE(card.cardGO->activeSelf());
  EXPECT_TRUE(card.plainImage->gameObject()->activeSelf());
  EXPECT_EQ(card.plainImage->sprite, keys.image);
  EXPECT_TRUE(card.priceTagGems->activeSelf());
  EXPECT_FALSE(card.priceTagCoins->activeSelf());
  EXPECT_EQ(card.price->text, "250");
  // The two packs have tiers 0 and 1, and the card background differs with the tier.
  EXPECT_NE(card.background->material, entry("KEYS_10").elements->background->material);
}

TEST_F(ShopCatalogue, TheDealsPiecesAndCosmeticsAreListedCheapestFirst) {
  // Offered out of price order on purpose. The pieces on the deal cost 30, 10 and 10, so the two
  // at 10 move ahead of the room piece and keep their own order; the one at 5 would come first if
  // it were on the deal.
  offer({"PZL_room3_2", "Puzzle", 30});
  offer({"PZL_FreezePowerup_1", "Puzzle", 10, CurrencyType::Gold, PriceCategory::Rare});
  offer({"PZL_GreenShield_1", "Puzzle", 10});
  offer({"PZL_DazePowerup_1", "Puzzle", 5, CurrencyType::Gold, PriceCategory::Common, false});
  offer({"ITM_110", "Item", 120});
  offer({"ITM_536", "Color", 100, CurrencyType::Gems});
  offer({"ITM_112", "Item", 1, CurrencyType::Gold, PriceCategory::Common, false});
  menu->buildShopTab();

  // Ties keep the table's order; goods off the deal are not listed.
  EXPECT_EQ(ids(ItemCategoryId::Puzzles),
            (std::vector<std::string>{"PZL_FreezePowerup_1", "PZL_GreenShield_1", "PZL_room3_2"}));
  EXPECT_EQ(ids(ItemCategoryId::CC), (std::vector<std::string>{"ITM_536", "ITM_110"}));

  const MenuUIItem& freeze = entry("PZL_FreezePowerup_1");
  EXPECT_EQ(freeze.name, text("freeze"));
  EXPECT_EQ(freeze.description, text("puzzlefreezeDesc"));
  EXPECT_NE(freeze.description, "%%");
  // The code spells the name with capitals, but the picture is found under the lower-case name.
  EXPECT_EQ(freeze.image, menu->graphicsLib->getPowerup("freezepowerup"));
  // Two null pictures would also pass the comparison above, so the picture itself is checked as
  // well.
  ASSERT_NE(freeze.image, nullptr);
  EXPECT_EQ(freeze.pieceIndex, 1);
  EXPECT_EQ(freeze.priceCategory, 1);
  EXPECT_EQ(entry("PZL_GreenShield_1").description, text("puzzleshieldDesc"));
  EXPECT_TRUE(freeze.elements->itemImage->gameObject()->activeSelf());
  EXPECT_EQ(freeze.elements->itemImage->sprite, freeze.image);

  // A room piece: the room's name and the piece number, the room's pieces with the sold one
  // white and in colour, the others grey and desaturated.
  const MenuUIItem& room = entry("PZL_room3_2");
  EXPECT_EQ(room.name, text("3") + " 2");
  EXPECT_EQ(room.description, text("roomPieceDesc"));
  EXPECT_EQ(room.spritePieces, menu->getPuzzlePiecesSprites("room3"));
  // Asserted, not just expected, because the loop below indexes these sprites.
  ASSERT_EQ(room.spritePieces.size(), 4u);
  const ShopItemButton& card = *room.elements;
  EXPECT_TRUE(card.room->activeSelf());
  EXPECT_FALSE(card.itemImage->gameObject()->activeSelf());
  EXPECT_FALSE(card.rawItemImage->gameObject()->activeSelf());
  for (std::size_t i = 0; i < card.roomPieces.size(); ++i) {
    const engine::Image& piece = *card.roomPieces[i];
    EXPECT_EQ(piece.sprite, room.spritePieces[i]);
    // Piece numbers start at 1 and the list at 0, so the sold piece 2 is at index 1.
    EXPECT_EQ(piece.color, i == 1 ? engine::Color::white : Menu::COLOR_GRAY_ROOM_PIECE) << i;
    EXPECT_EQ(piece.material->getFloat("_Desaturation"), i == 1 ? 0.0f : 1.0f) << i;
  }
  // Both are grey, yet each piece has a material of its own; with a shared one, setting the
  // desaturation of one piece would change the others too.
  EXPECT_NE(card.roomPieces[0]->material, card.roomPieces[2]->material);

  const MenuUIItem& colour = entry("ITM_536");
  // The number comes from the digits of the short code.
  EXPECT_EQ(colour.customiseId, 536);
  EXPECT_TRUE(colour.isColor);
  EXPECT_EQ(colour.name, "cc item");
  EXPECT_EQ(colour.description, "");
  EXPECT_FALSE(entry("ITM_110").isColor);
  EXPECT_TRUE(colour.elements->cardGO->activeSelf());
  EXPECT_TRUE(colour.elements->priceTagGems->activeSelf());
  EXPECT_TRUE(entry("ITM_110").elements->priceTagCoins->activeSelf());
}

TEST_F(ShopCatalogue, CardsAreNumberedAcrossTheCategoriesInTheirOrder) {
  // The goods are offered in an order unlike that of the categories, so the numbering has to come
  // from the rows and not from the table.
  offer({"ITM_110", "Item", 120});
  offer({"PZL_room3_2", "Puzzle", 30});
  offer({"LBOX_0", "Chest", 20, CurrencyType::Gems, PriceCategory::Starting});
  pack("GOLD_500", 2, 500, 25, 0);
  pack("KEYS_10", 3, 10, 20, 0);
  menu->buildShopTab();

  // Walks the rows in order and gathers the card names: the chest is Button0, the piece 1, the
  // cosmetic 2, the keys 3 and the coins 4. The count runs on and does not start again in each
  // row.
  std::vector<std::string> names;
  for (const TabCategory& row : menu->shopTab.categories) {
    for (const MenuUIItem& item : row.items) names.push_back(item.elements->gameObject()->name());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Button0", "Button1", "Button2", "Button3", "Button4"}));
  EXPECT_EQ(ids(ItemCategoryId::Chests), std::vector<std::string>{"LBOX_0"});
  EXPECT_EQ(ids(ItemCategoryId::Coins), std::vector<std::string>{"GOLD_500"});
  EXPECT_EQ(entry("GOLD_500").elements->transform()->parent(), ShopUI::TogglePoint_ScrollArea_Viewport_Area.get());
  // Each category's button is the one named after it.
  const std::array<std::string, 5> buttons = {"Chests", "Puzzles", "CC", "Keys", "Coins"};
  for (const TabCategory& row : menu->shopTab.categories) {
    ASSERT_TRUE(row.uiElement);
    EXPECT_EQ(row.uiElement->Button->gameObject()->name(), buttons.at(static_cast<std::size_t>(row.index)));
  }
}

TEST_F(ShopCatalogue, BadlyDescribedGoodsAreLeftOutOrShownWithoutTheirPictureWithAWarning) {
  // Stands before the build, because the warnings are logged while the tab is made and refreshed.
  testing_support::LogCapture log;
  struct Case {
    Good good;
    bool listed;
  };
  // The unlisted rows have codes that do not split into the expected parts, numbers that cannot be
  // read, or a chest rarity without a kind. The listed ones can be read and lack just a picture or
  // a card tier.
  const Case cases[] = {
      {{"PZL_room3", "Puzzle", 1}, false},
      {{"PZL_freezepowerup_x", "Puzzle", 2}, false},
      {{"PZL_freezepowerup_1_2", "Puzzle", 3}, false},
      {{"PZL__1", "Puzzle", 4}, false},
      {{"ITM_abc", "Item", 5}, false},
      {{"ITM_", "Color", 6}, false},
      {{"ITM12", "Item", 7}, false},
      {{"LBOX_9", "Chest", 8, CurrencyType::Gems, static_cast<PriceCategory>(9)}, false},
      // No room set of that name: listed without the room's pictures.
      {{"PZL_room99_1", "Puzzle", 9}, true},
      // Tier -1 (Starting - 1) and chest rarity 4 beyond the four chest pictures: listed.
      {{"ITM_111", "Item", 10, CurrencyType::Gold, PriceCategory::Starting}, true},
      {{"LBOX_4", "Chest", 11, CurrencyType::Gems, PriceCategory::SetReward}, true},
  };
  for (const Case& c : cases) offer(c.good);
  // The amount and cost are usable, but price category 7 has no key picture, so the pack is listed
  // with a null one.
  pack("KEYS_X", 3, 5, 5, 7);
  menu->buildShopTab();
  // A refresh follows the build so that entries without a picture or tier are also taken through
  // the refresh.
  menu->refreshShopUI();

  // Searched by hand because entry() fails the test when a code is missing, and here missing is
  // often the expected result.
  for (const Case& c : cases) {
    bool found = false;
    for (const TabCategory& row : menu->shopTab.categories) {
      for (const MenuUIItem& item : row.items) found = found || item.id == c.good.code;
    }
    EXPECT_EQ(found, c.listed) << c.good.code;
    if (c.good.code != "ITM_111") {
      EXPECT_TRUE(log.contains(c.good.code, engine::LogLevel::Warning)) << c.good.code;
    }
  }
  EXPECT_TRUE(entry("PZL_room99_1").spritePieces.empty());
  EXPECT_EQ(entry("LBOX_4").image, nullptr);
  EXPECT_EQ(entry("KEYS_X").image, nullptr);
  EXPECT_TRUE(log.contains("no card tier -1 for ITM_111", engine::LogLevel::Warning));
}

TEST_F(ShopCatalogue, ACategoryOutsideTheShopGetsNoEntries) {
  testing_support::LogCapture log;
  // A good that the shop can sell, so the empty result comes from the category and not from an
  // empty table.
  offer({"ITM_110", "Item", 120});
  TabCategory gems;
  gems.itemId = ItemCategoryId::Gems;
  // The card counter is passed by reference; starting at 3 makes any change to it visible.
  int32_t counter = 3;
  menu->fillShopCategory(gems, counter);
  EXPECT_TRUE(gems.items.empty());
  EXPECT_EQ(counter, 3);
  EXPECT_TRUE(log.contains("Unkown cateogry Gems", engine::LogLevel::Error));
}

}  // namespace
