// The customise tab's set-up on the menu scene's own characters: the category buttons matched and
// sorted, the item lists ordered, the saved look loaded, and the Beard button with a female body.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "cosmetics/catalogue.h"
#include "engine/resources.h"
#include "tests/support/menu_fixture.h"

namespace {

using testing_support::MenuFixture;

// Only the button's name passes through this before the search, so a category name matches only if
// it is already lower case. The lambda takes unsigned char because std::tolower is undefined for a
// negative char.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::vector<int32_t> ids(const std::vector<engine::Ref<CC_Item>>& items) {
  std::vector<int32_t> result;
  for (const engine::Ref<CC_Item>& item : items) result.push_back(item->ID.value);
  return result;
}

// The constructor grants the items but leaves load() and startCC() to each test. Tests put their
// changes between those calls: load() brings in the scene's characters and buttons to alter, and
// startCC() then reads them together with the saved look.
class CustomiseSetup : public MenuFixture {
 protected:
  CustomiseSetup() : catalogue(CosmeticsCatalogue::load(engine::dataRoot() / "cosmetics/catalogue.json")) {
    ownEverything(catalogue, catalogue.defaultLook().female);
  }

  CosmeticsCatalogue catalogue;
};

TEST_F(CustomiseSetup, ButtonsAuthoredInAnotherOrderEndInCategoryOrderWithTheGroupsOfTheirPositions) {
  load();
  // Reverse the authored buttons.
  engine::Transform* bar = CustomiseUI::TogglePoint_TopRight_Categories->transform();
  // Each pass moves the last child to index i, behind those already moved. A B C D becomes D A B
  // C, then D C A B, then D C B A, and the last pass moves nothing.
  for (int i = 0; i < bar->childCount(); ++i) bar->getChild(bar->childCount() - 1)->setSiblingIndex(i);
  menu->startCC();

  const std::vector<CC_Category>& categories = menu->characterData->ccCategories;
  ASSERT_EQ(menu->categoryButtons.size(), categories.size());
  // Indexed by category position, with the group as value: the hat at position 0 belongs to group
  // 2, and group 1 holds positions 4, 6, 7, 8, 10 and 12.
  const std::vector<int32_t> groups{2, 0, 3, 0, 1, 2, 1, 1, 1, 3, 1, 3, 1, 4};
  for (std::size_t p = 0; p < categories.size(); ++p) {
    EXPECT_NE(lower(menu->categoryButtons[p]->name()).find(categories[p].name), std::string::npos) << p;
    EXPECT_EQ(categories[p].inListIndex, static_cast<int32_t>(p));
  }
  // Every position holds some category's button, so every position gets its own group.
  std::vector<int32_t> given;
  for (const CC_Category& category : categories) given.push_back(category.generalButtonIndex);
  EXPECT_EQ(given, groups);
  // The beard's position and the one that takes over as active category when the body turns
  // female, here the hair at 1.
  EXPECT_EQ(menu->beardCategoryIndex, 3);
  EXPECT_EQ(menu->beardSwapCategoryIndex, 1);
}

TEST_F(CustomiseSetup, ACategoryWithoutAButtonKeepsItsAuthoredGroup) {
  load();
  // The Glasses button (authored third) is renamed: the category at position 2 gets no group from it.
  CustomiseUI::TogglePoint_TopRight_Categories_Container2_Glasses->gameObject()->setName("Goggles");
  // 7 lies outside the groups 0 to 4 that the buttons' positions give, so finding it again after
  // startCC() proves that nothing was written to this category.
  menu->characterDisplay->getComponent<CharacterData>()->ccCategories[2].generalButtonIndex = 7;
  menu->startCC();
  EXPECT_EQ(menu->characterData->ccCategories[2].generalButtonIndex, 7);
  EXPECT_EQ(menu->characterData->ccCategories[0].generalButtonIndex, 2);
  // The renamed button matches no category but still counts among the 14.
  EXPECT_EQ(menu->categoryButtons.size(), 14u);
}

TEST_F(CustomiseSetup, TheNoneItemSortsFirstAndSetItemsNextOnBothCharactersAndBodies) {
  for (const CatalogueCategory& category : catalogue.categories()) {
    for (const CatalogueItem& item : category.items) {
      // The same condition picks the set items for the expected lists below, so both sides agree
      // on what belongs to a set.
      if (item.shop && !item.shop->set.empty()) sell(item.id, item.shop->tier, item.shop->set);
    }
  }
  sell(999999, PriceCategory::Starting, "Broken");
  Services::instance->shopItems.back().shortCode = "ITM_x1";  // a tail that names no item is skipped
  load();
  menu->startCC();
  std::size_t setItemsSeen = 0;
  for (std::size_t c = 0; c < catalogue.categories().size(); ++c) {
    for (bool female : {false, true}) {
      // Three buckets filled in catalogue order, with None tested before the set. Joining them
      // also demands a stable sort: items of the same bucket must keep their catalogue order.
      std::vector<int32_t> none;
      std::vector<int32_t> sets;
      std::vector<int32_t> others;
      for (const CatalogueItem* item : catalogue.categories()[c].itemsFor(female)) {
        (item->isNone() ? none : item->shop && !item->shop->set.empty() ? sets : others).push_back(item->id);
      }
      setItemsSeen += sets.size();
      std::vector<int32_t> expected = none;
      expected.insert(expected.end(), sets.begin(), sets.end());
      expected.insert(expected.end(), others.begin(), others.end());
      for (CharacterData* data : {menu->characterData.get(), menu->renderCharacterData.get()}) {
        EXPECT_EQ(ids(MenuLooks::getGenderItems(data->ccCategories[c], female)), expected) << c << " " << female;
      }
    }
  }
  // Without a single set item in the catalogue the comparisons above would pass without testing
  // the set order.
  EXPECT_GT(setItemsSeen, 0u);
}

TEST_F(CustomiseSetup, TheSavedLookIsLoadedAndAnItemTheBodyHasNotKeepsThePreviousOne) {
  player().ccSaveData.characterIsFemale = true;
  load();
  const CatalogueCategory& hair = catalogue.categories()[1];
  const CatalogueItem* maleOnly = nullptr;
  const CatalogueItem* femaleHair = nullptr;
  for (const CatalogueItem& item : hair.items) {
    if (item.body == ItemBody::Male && !maleOnly) maleOnly = &item;
    if (item.wornBy(true) && !item.isNone() && !femaleHair) femaleHair = &item;
  }
  ASSERT_TRUE(maleOnly && femaleHair);
  // The saved hair exists only for the male body while the saved body is female, so the lookup
  // finds nothing. The female hair put on the scene's character next is what must survive.
  player().ccSaveData.itemsEquiped[1] = maleOnly->id;
  menu->characterDisplay->getComponent<CharacterData>()->ccCategories[1].activeItemID = CC_ID{femaleHair->id};
  player().ccSaveData.colorIds[0] = 123456;  // no colour of the palette
  menu->startCC();
  EXPECT_TRUE(menu->characterIsFemale);
  EXPECT_EQ(menu->characterData->ccCategories[1].activeItemID.value, femaleHair->id);
  EXPECT_EQ(menu->characterData->ccCategories[0].activeColorIndex, 0);
  // The render character wears what the display character wears.
  for (std::size_t c = 0; c < menu->characterData->ccCategories.size(); ++c) {
    EXPECT_EQ(menu->renderCharacterData->ccCategories[c].activeItemID, menu->characterData->ccCategories[c].activeItemID);
  }
  // Female icon white, male icon unselected.
  EXPECT_EQ(CustomiseUI::TogglePoint_TopRight_GeneralBar_Gender_IconFemale->color, engine::Color::white);
  EXPECT_EQ(CustomiseUI::TogglePoint_TopRight_GeneralBar_Gender_IconMale->color, menu->COLOR_UNSELECTED);
}

TEST_F(CustomiseSetup, ASavedLookShorterThanTheModelKeepsTheModelsItemsForTheRest) {
  load();
  menu->characterDisplay->getComponent<CharacterData>()->ccCategories[13].activeItemID = CC_ID{-1};
  // Positions 0 to 4 remain in the saved look. The checks take the last saved position, 4, and one
  // past the end, 13, whose None was set on the model itself.
  player().ccSaveData.itemsEquiped.resize(5);
  player().ccSaveData.colorIds.resize(5);
  menu->startCC();
  EXPECT_EQ(menu->characterData->ccCategories[4].activeItemID.value, catalogue.defaultLook().items[4]);
  EXPECT_EQ(menu->characterData->ccCategories[13].activeItemID.value, -1);
}

TEST_F(CustomiseSetup, AFemaleBodyWithTheHairGroupOpenHidesTheBeardAndWidensTheHairButton) {
  load();
  menu->startCC();
  // Female comes first so that the male pass also proves the way back: the beard's container shows
  // again and the hair button shrinks from 1168 to 584, half the width.
  for (bool female : {true, false}) {
    menu->characterIsFemale = female;
    menu->activeGeneralCategoryIndex = 0;
    menu->renderCharacter(false, false, true);
    EXPECT_EQ(CustomiseUI::TogglePoint_TopRight_Categories_Container8->gameObject()->activeSelf(), !female);
    EXPECT_EQ(CustomiseUI::TogglePoint_TopRight_Categories_Container0->rectTransform()->sizeDelta().x,
              female ? 1168.0f : 584.0f);
    EXPECT_EQ(CustomiseUI::TogglePoint_TopRight_Categories_Container0->sprite,
              menu->graphicsLib->categoryBars[female ? 1 : 0]);
  }
}

TEST_F(CustomiseSetup, OnlyOwnedItemsAndColoursOfTheActiveCategoryShowTheWornOneGlowing) {
  // The player owns only the default look.
  player().ccSaveData.unlockedItems = catalogue.defaultLook().items;
  player().ccSaveData.unlockedItems.insert(player().ccSaveData.unlockedItems.end(), catalogue.defaultLook().colors.begin(),
                                           catalogue.defaultLook().colors.end());
  load();
  menu->startCC();
  CC_Category& hat = menu->characterData->ccCategories[0];
  const std::vector<engine::Ref<CC_Item>>& items = MenuLooks::getGenderItems(hat, false);
  // There may be more slots than the hat has items; the surplus ones must be inactive. The index
  // test comes first in the condition below so that items[i] is not read past the end.
  ASSERT_GE(menu->uiItems.size(), items.size());
  for (std::size_t i = 0; i < menu->uiItems.size(); ++i) {
    const CC_UI_Item& slot = menu->uiItems[i];
    const bool expected = i < items.size() && menu->isItemUnlocked(*items[i]);
    EXPECT_EQ(slot.root->gameObject()->activeSelf(), expected) << i;
    // A slot hidden for an item the player does not own still carries that item's id and glow
    // value; ownership decides just whether its root is active.
    if (i < items.size()) {
      EXPECT_EQ(slot.itemID, items[i]->ID);
      EXPECT_EQ(slot.selectionGlow->color.a, items[i]->ID == hat.activeItemID ? 1.0f : 0.0f) << i;
    }
  }
  const std::vector<ColorData>& colors = hat.colorCollection->colors;
  for (std::size_t i = 0; i < menu->uiColors.size(); ++i) {
    const bool expected = i < colors.size() && menu->isColorUnlocked(colors[i].id);
    EXPECT_EQ(menu->uiColors[i].root->gameObject()->activeSelf(), expected) << i;
    // The selection mark is compared for visible swatches alone, so its state on hidden ones is
    // left open.
    if (expected) {
      EXPECT_EQ(menu->uiColors[i].selectionImage->enabled(), static_cast<int32_t>(i) == hat.activeColorIndex);
    }
  }
  EXPECT_EQ(menu->uiItems[0].root->name(), "ClothingItemRoot.0");
  EXPECT_FALSE(menu->entryRoot->gameObject()->activeSelf());
}

}  // namespace
