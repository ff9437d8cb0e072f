// The shop tab's clicks on the menu scene: a category button (its sound only on a change), the
// cards (owned, a cosmetic for the other body, a chest, any other), closing the open dialog, and
// the purchase buttons of a card the player cannot afford, which lead to the currency it needs.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "backend/save/save_data.h"
#include "tests/cosmetics/shop_fixture.h"
#include "tests/support/analytics_lines.h"
#include "ui/screens/dialogs_ui.h"
#include "ui/screens/main_menu_ui.h"

namespace {

using D = DialogsUI;

class ShopClicksTest : public shop_testing::ShopFixture {
 protected:
  ShopClicksTest() {
    D::init();
    menu->activeTab.value = MenuTab::Shop;
    sounds.clear();
    for (int i = 0; i < 6; ++i) sounds.push_back(std::make_shared<CorvelAudioClip>());
    menu->audioLib->ShopCategorySounds = sounds;
    offer({"LBOX_1", "Chest", 30, CurrencyType::Gems});
    offer({"ITM_290", "Item", 120}).isFemale = true;
    Services::instance->shopItems.back().isFemaleOnly = true;
    offer({"ITM_110", "Item", 50}).isUnisex = true;
    pack("KEYS_10", 3, 10, 20, 0);
    pack("GOLD_500", 2, 500, 25, 0);
    player().ccSaveData.characterIsFemale = false;
    menu->characterIsFemale = false;
    player().disk->lastSeenShopCategory = std::vector<int32_t>{};
    menu->buildShopTab();
  }
  engine::Button* cardButton(const std::string& id) { return entry(id).elements->button.get(); }
  engine::Button* categoryButton(ItemCategoryId id) { return category(id).uiElement->Button.get(); }
  void click(engine::Button* button) {
    menu->buttonAudioClip = nullptr;
    menu->shopTabClick(button);
  }
  static bool open(const engine::Component* dialog) { return dialog->gameObject()->activeSelf(); }
  static std::vector<nlohmann::json> events(const std::string& name) {
    std::vector<nlohmann::json> found;
    for (const nlohmann::json& line : testing_support::analyticsLines()) {
      if (line["name"] == name) found.push_back(line["parameters"]);
    }
    return found;
  }
  std::vector<CorvelAudioClipRef> sounds;
};

// A category button stops the list and centres it next frame; only a change plays the category's
// sound, entry i + 1 of the table.
TEST_F(ShopClicksTest, ACategoryButtonSoundsOnlyWhenTheCategoryChanges) {
  menu->shopTab.selectedCategoryIndex = 0;
  click(categoryButton(ItemCategoryId::Keys));
  EXPECT_EQ(menu->shopTab.selectedCategoryIndex, 3);
  EXPECT_EQ(menu->buttonAudioClip, sounds[4]);
  EXPECT_EQ(menu->centerShopScrollAreaOnFrame, engine::Time::frameCount() + 1);
  menu->centerShopScrollAreaOnFrame = -1;
  click(categoryButton(ItemCategoryId::Keys));
  EXPECT_EQ(menu->buttonAudioClip, nullptr);
  EXPECT_EQ(menu->centerShopScrollAreaOnFrame, engine::Time::frameCount() + 1);
}

TEST_F(ShopClicksTest, AnOwnedCardDoesNothing) {
  entry("ITM_110").owned = true;
  click(cardButton("ITM_110"));
  EXPECT_FALSE(menu->dialogItem);
  EXPECT_FALSE(open(D::SafeArea_InteractionDialog.get()));
  EXPECT_TRUE(player().disk->lastSeenShopCategory->empty());
}

// A cosmetic for the other body only says so in the bubble over the card: the category counts as
// seen, and no dialog or event follows.
TEST_F(ShopClicksTest, ACosmeticTheCharacterCannotWearOpensOnlyTheBubble) {
  click(cardButton("ITM_290"));
  EXPECT_TRUE(menu->popupWindow.isOpen);
  EXPECT_EQ(MainMenuUI::SafeArea_Popup_Window_Header->text, text("itemChangeGenderHeader"));
  EXPECT_EQ(MainMenuUI::SafeArea_Popup_Window_Content->text, text("itemChangeGenderDesc"));
  EXPECT_FALSE(open(D::SafeArea_InteractionDialog.get()));
  EXPECT_EQ(*player().disk->lastSeenShopCategory, std::vector<int32_t>{static_cast<int32_t>(ItemCategoryId::CC)});
  EXPECT_TRUE(events("ShopItemClick").empty());
}

TEST_F(ShopClicksTest, AChestCardOpensTheChestDialogAtItsPrice) {
  player().gems = 100;
  menu->refreshShopUI();
  click(cardButton("LBOX_1"));
  ASSERT_TRUE(open(D::SafeArea_LootBoxDialog.get()));
  EXPECT_EQ(D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton_Layout_Text->text, "30");
  EXPECT_FALSE(open(D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton2.get())) << "no reduce-time button";
  ASSERT_TRUE(menu->dialogItem);
  EXPECT_EQ(menu->dialogItem->id, "LBOX_1");
  const std::vector<nlohmann::json> sent = events("ShopItemClick");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["id"], "LBOX_1");
  EXPECT_EQ(sent[0]["currencyType"], "Gems");
  EXPECT_EQ(sent[0]["itemCategory"], "Chest");
  // The close button closes it and nothing more of the click happens.
  click(D::SafeArea_LootBoxDialog_CloseButton.get());
  EXPECT_EQ(menu->buttonAudioClip, menu->audioLib->CancelButtonClick);
}

TEST_F(ShopClicksTest, AChestPriceBeyondTheCostsRangeIsTheLargestCost) {
  EXPECT_EQ(Menu::chestCardCost(30), 30);
  EXPECT_EQ(Menu::chestCardCost(int64_t{1} << 32), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(Menu::chestCardCost(-5), 0);
}

// A card the player cannot afford sends no purchase: the shop turns to the currency it needs
// (the shop lists no gems, so the selection stays) and the dialog closes.
TEST_F(ShopClicksTest, AnUnaffordableCardLeadsToTheCurrencyItNeeds) {
  struct Case {
    const char* id;
    engine::Ref<engine::Button>* action;
    engine::Ref<engine::Image>* dialog;
    int selectedAfter;
    std::string itemCategory;
  };
  const Case cases[] = {
      {"LBOX_1", &D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton, &D::SafeArea_LootBoxDialog, 2, "Chest"},
      {"ITM_110", &D::SafeArea_InteractionDialog_ActionButton, &D::SafeArea_InteractionDialog, 4, "CC"},
      {"GOLD_500", &D::SafeArea_InteractionDialog_ActionButton, &D::SafeArea_InteractionDialog, 2, "Gold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    menu->shopTab.selectedCategoryIndex = 2;
    click(cardButton(c.id));
    ASSERT_TRUE(open(c.dialog->get()));
    EXPECT_EQ(events("ShopItemClick").back()["itemCategory"], c.itemCategory);
    click(c.action->get());
    EXPECT_FALSE(open(c.dialog->get()));
    EXPECT_EQ(menu->shopTab.selectedCategoryIndex, c.selectedAfter);
    EXPECT_FALSE(Services::instance->request);
    EXPECT_FALSE(menu->dialogItem);
  }
}

}  // namespace
