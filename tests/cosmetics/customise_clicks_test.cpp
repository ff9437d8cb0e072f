// The customise tab's clicks on the menu scene: what each button does and the sound it plays, the
// groups and their panels, the gender switch and its way back, a random look drawn from a
// scripted source, and the look sent when the tab is left.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cosmetics/catalogue.h"
#include "engine/resources.h"
#include "engine/ui/layout.h"
#include "tests/support/global_random_script.h"
#include "tests/support/menu_fixture.h"
#include "tests/support/sound_capture.h"

namespace {

using testing_support::MenuFixture;
using testing_support::ScriptedGlobalDraws;
using testing_support::SoundCapture;
using C = CustomiseUI;

class CustomiseClicks : public MenuFixture {
 protected:
  CustomiseClicks() : catalogue(CosmeticsCatalogue::load(engine::dataRoot() / "cosmetics/catalogue.json")) {
    ownEverything(catalogue, false);
    load();
    menu->startCC();
  }

  std::vector<int32_t> worn() const {
    std::vector<int32_t> ids;
    for (const CC_Category& category : menu->characterData->ccCategories) ids.push_back(category.activeItemID.value);
    return ids;
  }

  CosmeticsCatalogue catalogue;
};

TEST_F(CustomiseClicks, EachButtonActsAndPlaysItsSound) {
  struct Row {
    const char* what;
    std::function<engine::Button*()> button;
    std::vector<std::string> sounds;
    std::function<void()> check;
  };
  const std::vector<Row> rows{
      {"a general button opens its group", [] { return C::TogglePoint_Panel_MaskArea_CategoriesGeneral_MainFour_Button_List[2].get(); },
       {"MainNavigationButtonClick"}, [&] {
         EXPECT_EQ(menu->activeGeneralCategoryIndex, 2);
         EXPECT_EQ(menu->activeCategoryIndex, 0);  // the hat, the group's first container
       }},
      {"the category already active", [&] { return menu->categoryButtons[0].get(); }, {}, [] {}},
      {"another category", [&] { return menu->categoryButtons[5].get(); }, {"ToggleButtonClick"},
       [&] { EXPECT_EQ(menu->activeCategoryIndex, 5); }},
      {"an item slot", [&] { return menu->uiItems[0].root.get(); }, {"ToggleButtonClick"}, [&] {
         const CC_ID first = MenuLooks::getGenderItems(menu->characterData->ccCategories[5], false)[0]->ID;
         EXPECT_EQ(menu->characterData->ccCategories[5].activeItemID, first);
         EXPECT_EQ(menu->renderCharacterData->ccCategories[5].activeItemID, first);
       }},
      {"a swatch", [&] { return menu->uiColors[1].root.get(); }, {"ToggleButtonClick"},
       [&] { EXPECT_EQ(menu->characterData->ccCategories[5].activeColorIndex, 1); }},
      {"the gender button", [] { return C::TogglePoint_TopRight_GeneralBar_Gender_Button.get(); }, {"ToggleFemaleSounds0"},
       [&] { EXPECT_TRUE(menu->characterIsFemale); }},
      {"the back button closes the group", [] { return C::TogglePoint_BottomRight_Bar_Back_Button.get(); },
       {"CancelButtonClick"}, [&] { EXPECT_EQ(menu->activeGeneralCategoryIndex, -1); }},
      {"the back button with no group open", [] { return C::TogglePoint_BottomRight_Bar_Back_Button.get(); }, {},
       [&] { EXPECT_EQ(menu->activeGeneralCategoryIndex, -1); }},
      {"the random button asks first", [] { return C::TogglePoint_TopRight_GeneralBar_Random_Button.get(); }, {"DialogOpen"},
       [&] {
         EXPECT_EQ(menu->promptQuestion, PromptQuestion::RandomizeCC);
         EXPECT_TRUE(FrontUI::SafeArea_Prompt->gameObject()->activeSelf());
       }},
      {"anything else", [] { return FrontUI::SafeArea_Prompt_Option2.get(); }, {}, [] {}},
  };
  SoundCapture sounds;
  for (const Row& row : rows) {
    sounds.clear();
    menu->onButtonClickCC(row.button());
    EXPECT_EQ(sounds.played(), row.sounds) << row.what;
    row.check();
  }
}

TEST_F(CustomiseClicks, GroupOneSpacesItsSixButtonsAndSlidesThePanelsInOrder) {
  menu->openGeneralCategory(1);
  auto* bar = C::TogglePoint_TopRight_Categories->gameObject()->getComponent<engine::HorizontalLayoutGroup>();
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->spacing, -487.5f);
  const float x = std::abs(C::TogglePoint_TopRight_CategoriesOpenPos->anchoredPosition().x);
  const std::vector<int> group{3, 4, 5, 6, 7, 9};
  for (int k = 0; k < 14; ++k) {
    engine::Image* container = C::TogglePoint_TopRight_Categories_Container_List[static_cast<std::size_t>(k)].get();
    const bool shown = std::find(group.begin(), group.end(), k) != group.end();
    EXPECT_EQ(container->gameObject()->activeSelf(), shown) << k;
    if (!shown) continue;
    auto* rect = dynamic_cast<engine::RectTransform*>(container->transform()->getChild(0));
    EXPECT_FLOAT_EQ(rect->sizeDelta().x, x / 6.0f - rect->anchoredPosition().x) << k;
  }
  EXPECT_EQ(menu->activeCategoryIndex, 4);  // Ears, the first shown container's
  const std::vector<engine::RectTransform*> order{
      C::TogglePoint_Panel_MaskArea_CategoriesGeneral.get(),
      dynamic_cast<engine::RectTransform*>(C::TogglePoint_Panel_MaskArea_ScrollItems->transform()),
      C::TogglePoint_TopRight_Categories.get(), C::TogglePoint_BottomRight_Bar.get(), C::TogglePoint_TopRight_GeneralBar.get()};
  ASSERT_EQ(menu->customiseTab.toggleElements.size(), order.size());
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(menu->customiseTab.toggleElements[i]->transform.get(), order[i]) << i;
}

TEST_F(CustomiseClicks, TheBackKeyClosesAGroupOnlyWhenTheShellLeftItUnconsumed) {
  menu->androidBackButton = C::TogglePoint_TopRight_GeneralBar_Random_Icon->gameObject()->addComponent<engine::Button>();
  menu->onButtonClickCC(menu->androidBackButton.get());  // no group open: left to the shell
  EXPECT_FALSE(menu->androidBackButtonConsumed);
  menu->openGeneralCategory(3);
  menu->androidBackButtonConsumed = true;  // the shell took it
  menu->onButtonClickCC(menu->androidBackButton.get());
  EXPECT_EQ(menu->activeGeneralCategoryIndex, 3);
  menu->androidBackButtonConsumed = false;
  menu->onButtonClickCC(menu->androidBackButton.get());
  EXPECT_EQ(menu->activeGeneralCategoryIndex, -1);
  EXPECT_TRUE(menu->androidBackButtonConsumed);
}

TEST_F(CustomiseClicks, SwitchingTheBodyTwiceRestoresEveryCategoryAndFemaleLeavesTheBeard) {
  const std::vector<int32_t> before = worn();
  menu->activeCategoryIndex = menu->beardCategoryIndex;
  menu->toggleGender();
  EXPECT_TRUE(menu->characterIsFemale);
  EXPECT_EQ(menu->activeCategoryIndex, menu->beardSwapCategoryIndex);
  EXPECT_NE(worn(), before);
  for (std::size_t c = 0; c < before.size(); ++c) {
    EXPECT_EQ(menu->renderCharacterData->ccCategories[c].activeItemID, menu->characterData->ccCategories[c].activeItemID);
  }
  menu->toggleGender();
  EXPECT_FALSE(menu->characterIsFemale);
  EXPECT_EQ(worn(), before);
}

TEST_F(CustomiseClicks, ARandomLookDrawsFromWeightedOwnedListsAndFavoursWhatWasNotWornForAWhile) {
  // Owned: the pirate hat, two shirts (the striped one clashes with the pirate hat), two cloth and
  // two hair colours; the None items always. Categories without an owned item or colour draw none.
  player().ccSaveData.unlockedItems = {109, 141, 147, 530, 531, 510, 512};
  const std::vector<int32_t> before = worn();
  {
    ScriptedGlobalDraws draws;
    draws.range(0, 2, 1).range(0, 2, 0)                    // hat: the pirate hat; cloth colour 0
        .range(0, 2, 1)                                     // hair: no item; hair colour 512
        .range(0, 2, 1).range(0, 1, 0).range(0, 3, 2)       // shirt: the striped one clashes, drawn again
        .range(0, 1, 0).range(0, 3, 0)                      // beard: None; hair colour 510
        .range(0, 1, 0)                                     // glasses: None
        .range(0, 3, 1)                                     // brows: hair colour 512
        .range(0, 3, 0)                                     // pants: cloth colour 0
        .range(0, 3, 0)                                     // shoes: cloth colour 0
        .range(0, 1, 0);                                    // banner: None
    menu->randomizeItems();
  }
  std::vector<CC_Category>& categories = menu->characterData->ccCategories;
  std::vector<int32_t> expected = before;
  expected[0] = 109;
  expected[2] = 141;
  expected[3] = -1;
  expected[5] = -1;
  expected[13] = -1;
  EXPECT_EQ(worn(), expected);
  EXPECT_EQ(categories[2].activeColorIndex, 1);
  // Hair, beard and brows share the hair material: all end with the brows' colour, the highest.
  EXPECT_EQ(categories[1].activeColorIndex, 2);
  EXPECT_EQ(categories[3].activeColorIndex, 2);
  EXPECT_EQ(categories[6].activeColorIndex, 2);

  {
    ScriptedGlobalDraws draws;
    draws.range(0, 3, 0).range(0, 4, 0)  // hat: None weighs twice now; cloth colour 1 weighs three times
        .range(0, 3, 0)                   // hair colour 510
        .range(0, 3, 0).range(0, 5, 0)    // shirt: the striped one weighs twice and clashes no more
        .range(0, 1, 0).range(0, 3, 0)    // beard
        .range(0, 1, 0)                   // glasses
        .range(0, 4, 0)                   // brows
        .range(0, 6, 0)                   // pants
        .range(0, 7, 0)                   // shoes
        .range(0, 1, 0);                  // banner
    menu->randomizeItems();
  }
  const std::vector<engine::Ref<CC_Item>>& hats = MenuLooks::getGenderItems(categories[0], false);
  for (const engine::Ref<CC_Item>& item : hats) {
    EXPECT_EQ(item->rngUnusedCount, item->ID.value == -1 ? 0 : item->ID.value == 109 ? 1 : 2) << item->ID.value;
  }
  const std::vector<ColorData>& cloth = categories[0].colorCollection->colors;
  EXPECT_EQ(cloth[0].rngUnusedCount, 0);
  EXPECT_EQ(cloth[1].rngUnusedCount, 6);
}

TEST_F(CustomiseClicks, ACategoryWithNothingToDrawKeepsWhatItWears) {
  player().ccSaveData.unlockedItems = {};
  const std::vector<int32_t> before = worn();
  ScriptedGlobalDraws draws;
  for (int none = 0; none < 4; ++none) draws.range(0, 1, 0);  // the four categories with a None item
  menu->randomizeItems();
  std::vector<int32_t> expected = before;
  for (int c : {0, 3, 5, 13}) expected[static_cast<std::size_t>(c)] = -1;
  EXPECT_EQ(worn(), expected);
}

// The debug outfits: an item of the shown body's list, else the counterpart of the other body's.
TEST_F(CustomiseClicks, ADebugSetPutsOnItsItemsOrTheirCounterpartsForTheShownBody) {
  menu->DEBUG_equipPuzzleSet(1);  // written for the female body, worn by the male one
  EXPECT_EQ(worn(), (std::vector<int32_t>{101, 121, 141, 162, 171, 111, 191, 201, 211, 221, 241, 251, 281, 272}));
  menu->toggleGender();
  menu->DEBUG_equipPuzzleSet(0);  // written for the male body: the female one wears no beard
  EXPECT_EQ(worn(), (std::vector<int32_t>{102, 122, 142, -1, 172, 110, 192, 202, 212, 222, 242, 252, 282, 271}));
  for (std::size_t c = 0; c < worn().size(); ++c) {
    EXPECT_EQ(menu->renderCharacterData->ccCategories[c].activeItemID, menu->characterData->ccCategories[c].activeItemID);
  }
  const std::vector<int32_t> before = worn();
  for (int outside : {-1, 10}) menu->DEBUG_equipPuzzleSet(outside);
  EXPECT_EQ(worn(), before);
}

TEST_F(CustomiseClicks, TheDebugBannerStepsWrapAroundTheBannerList) {
  CC_Category& banner = menu->characterData->ccCategories[13];
  banner.activeItemID = CC_ID{271};
  std::vector<int32_t> seen;
  for (int step = 0; step < 2; ++step) {
    menu->DEBUG_showPrevBanner();
    seen.push_back(banner.activeItemID.value);
  }
  for (int step = 0; step < 3; ++step) {
    menu->DEBUG_showNextBanner();
    seen.push_back(banner.activeItemID.value);
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{-1, 275, -1, 271, 272}));
  EXPECT_EQ(menu->renderCharacterData->ccCategories[13].activeItemID, CC_ID{272});
}

}  // namespace
