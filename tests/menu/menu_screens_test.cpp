// The menu's screens as the game's files give them: the generated counts of every screen and
// template, the 14 bindings from the real scene, the number order against tree order, the chest
// reveal's card layouts, the category buttons wired twice, the stored references of the category
// elements and the background that the match-end scene binds as well.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "tests/support/object_path.h"
#include "tests/support/menu_harness.h"
#include "ui/corvel_ui.h"
#include "ui/screens/action_button_prefab_ui.h"
#include "ui/screens/battle_menu_ui.h"
#include "ui/screens/battle_tab_loot_box_button_prefab_ui.h"
#include "ui/screens/credits_ui.h"
#include "ui/screens/currency_anim_ui.h"
#include "ui/screens/customise_ui.h"
#include "ui/screens/dialogs_ui.h"
#include "ui/screens/error_ui.h"
#include "ui/screens/front_ui.h"
#include "ui/screens/guaranteed_element_prefab_ui.h"
#include "ui/screens/loot_box_back_ui.h"
#include "ui/screens/loot_box_front_ui.h"
#include "ui/screens/main_menu_ui.h"
#include "ui/screens/menu_background_ui.h"
#include "ui/screens/powerup_puzzle_prefab_ui.h"
#include "ui/screens/progress_ui.h"
#include "ui/screens/shop_category_button_prefab_ui.h"
#include "ui/screens/shop_category_element_prefab_ui.h"
#include "ui/screens/shop_ui.h"
#include "ui/screens/vault_ui.h"

namespace {

using testing_support::pathOf;

// Compares the screens' generated constants with fixed numbers, then loads real scenes and checks
// what the screens' init calls put into their static fields. The first test needs no scene; the
// others load one and bind again before they read a field, because those fields are shared by the
// whole process. Bindings are checked by full object path, by list position and against the
// references that components on the scene's objects hold themselves.
TEST(MenuScreensTest, GeneratedCountsOfEveryClass) {
  struct Count {
    const char* name;
    int bound;
    int arrays;
    int expectedBound;
    int expectedArrays;
  };
  // Each row gives the class's own two constants first and the expected pair after them. An object
  // added to or removed from a screen's generated binding has to be matched here.
  const Count counts[] = {
      {"MainMenuUI", MainMenuUI::kBoundObjects, MainMenuUI::kArrays, 85, 3},
      {"FrontUI", FrontUI::kBoundObjects, FrontUI::kArrays, 56, 1},
      {"MenuBackgroundUI", MenuBackgroundUI::kBoundObjects, MenuBackgroundUI::kArrays, 2, 0},
      {"CurrencyAnimUI", CurrencyAnimUI::kBoundObjects, CurrencyAnimUI::kArrays, 5, 0},
      {"ErrorUI", ErrorUI::kBoundObjects, ErrorUI::kArrays, 4, 0},
      {"BattleMenuUI", BattleMenuUI::kBoundObjects, BattleMenuUI::kArrays, 100, 0},
      {"CustomiseUI", CustomiseUI::kBoundObjects, CustomiseUI::kArrays, 147, 2},
      {"ShopUI", ShopUI::kBoundObjects, ShopUI::kArrays, 53, 2},
      {"VaultUI", VaultUI::kBoundObjects, VaultUI::kArrays, 48, 0},
      {"ProgressUI", ProgressUI::kBoundObjects, ProgressUI::kArrays, 44, 3},
      {"DialogsUI", DialogsUI::kBoundObjects, DialogsUI::kArrays, 270, 11},
      {"LootBoxBackUI", LootBoxBackUI::kBoundObjects, LootBoxBackUI::kArrays, 5, 0},
      {"LootBoxFrontUI", LootBoxFrontUI::kBoundObjects, LootBoxFrontUI::kArrays, 59, 9},
      {"CreditsUI", CreditsUI::kBoundObjects, CreditsUI::kArrays, 30, 1},
      // Templates (a bound root is a member besides these).
      {"BattleTabLootBoxButtonPrefabUI", BattleTabLootBoxButtonPrefabUI::kBoundObjects,
       BattleTabLootBoxButtonPrefabUI::kArrays, 8, 0},
      {"ShopCategoryElementPrefabUI", ShopCategoryElementPrefabUI::kBoundObjects, ShopCategoryElementPrefabUI::kArrays,
       5, 0},
      {"ShopCategoryButtonPrefabUI", ShopCategoryButtonPrefabUI::kBoundObjects, ShopCategoryButtonPrefabUI::kArrays, 3,
       0},
      {"PowerupPuzzlePrefabUI", PowerupPuzzlePrefabUI::kBoundObjects, PowerupPuzzlePrefabUI::kArrays, 24, 2},
      {"ActionButtonPrefabUI", ActionButtonPrefabUI::kBoundObjects, ActionButtonPrefabUI::kArrays, 8, 0},
      {"GuaranteedElementPrefabUI", GuaranteedElementPrefabUI::kBoundObjects, GuaranteedElementPrefabUI::kArrays, 2, 0},
  };
  for (const Count& count : counts) {
    // The checks don't stop the loop, so one run reports each class that differs, by its name.
    EXPECT_EQ(count.bound, count.expectedBound) << count.name;
    EXPECT_EQ(count.arrays, count.expectedArrays) << count.name;
  }
}

class MenuFileTest : public testing_support::MenuSceneTest {};

TEST_F(MenuFileTest, TheSceneBindsItsFourteenScreensInOrder) {
  // Loading comes first, since the init calls below look for their objects in the loaded scene.
  ASSERT_TRUE(engine::SceneManager::loadScene("Menu"));
  CorvelUI::init();
  // The list works because the init functions share one signature, so the loop deduces a single
  // pointer type for them.
  for (auto init : {&MainMenuUI::init, &MenuBackgroundUI::init, &ErrorUI::init, &FrontUI::init, &DialogsUI::init,
                    &VaultUI::init, &CustomiseUI::init, &ProgressUI::init, &BattleMenuUI::init, &ShopUI::init,
                    &LootBoxBackUI::init, &LootBoxFrontUI::init, &CurrencyAnimUI::init, &CreditsUI::init}) {
    // A throw is recorded for that screen and the loop still goes on to bind the ones after it.
    EXPECT_NO_THROW(init());
  }
  EXPECT_EQ(pathOf(DialogsUI::root.get()), "DialogsUI#off");
  // The whole path is compared, so a Cancel object under another parent would not pass.
  EXPECT_EQ(pathOf(BattleMenuUI::TogglePoint_LookingForMatch_Cancel.get()),
            "BattleMenuUI/TogglePoint#gen/LookingForMatch#gen-off/Cancel#gen");
  // This object lies deep inside a dialog that the test never switches on: the binding has to
  // reach inactive objects too.
  EXPECT_EQ(pathOf(DialogsUI::SafeArea_LootBoxDialog_Front_LootBoxContent_FirstRow_Gold_Icon_Image.get()),
            "DialogsUI#off/SafeArea/LootBoxDialog#off/Front#gen/LootBoxContent#gen/FirstRow/Gold#gen/Icon/Image");

  // Number order, not tree order: Option2 stands first in the tree.
  const engine::Transform* prompt = FrontUI::SafeArea_Prompt->transform();
  EXPECT_LT(FrontUI::SafeArea_Prompt_Option2->transform()->getSiblingIndex(),
            FrontUI::SafeArea_Prompt_Option1->transform()->getSiblingIndex());
  // Sibling indices mean something only among children of one parent, hence the check that the
  // option sits directly under the prompt.
  EXPECT_EQ(FrontUI::SafeArea_Prompt_Option1->transform()->parent(), prompt);
  EXPECT_EQ(FrontUI::SafeArea_Prompt_Option_List[0], FrontUI::SafeArea_Prompt_Option1);
  // The chest dialog's two action buttons, the unnumbered one first.
  EXPECT_EQ(DialogsUI::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton_List[0],
            DialogsUI::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton);

  // The reveal's nine card layouts, layout n - 1 for n cards, each of n slots.
  ASSERT_EQ(LootBoxFrontUI::SafeArea_CardsPos_CardsCount_List.size(), 9u);
  // For example n = 3 reads index 2 and expects three children. The size assertion above keeps the
  // last index, 8, within the list.
  for (std::size_t n = 1; n <= 9; ++n) {
    EXPECT_EQ(LootBoxFrontUI::SafeArea_CardsPos_CardsCount_List[n - 1]->transform()->childCount(),
              static_cast<int>(n));
  }
  // The double underscore marks the list of slots inside one layout, unlike the list of layouts
  // above. Slot numbers start at 1 and list indices at 0, so slot 9 of the nine-card layout is at
  // index 8.
  EXPECT_EQ(LootBoxFrontUI::SafeArea_CardsPos_CardsCount2__List.size(), 2u);
  EXPECT_EQ(LootBoxFrontUI::SafeArea_CardsPos_CardsCount9__List.size(), 9u);
  EXPECT_EQ(LootBoxFrontUI::SafeArea_CardsPos_CardsCount9__List[8], LootBoxFrontUI::SafeArea_CardsPos_CardsCount9_9);
  // An underscore in the member's name stands for a step down in the tree: CardsCount3_2 is the
  // object "2" under "CardsCount3".
  EXPECT_EQ(pathOf(LootBoxFrontUI::SafeArea_CardsPos_CardsCount3_2.get()),
            "LootBoxFrontUI/SafeArea/CardsPos#gen/CardsCount3#gen/2#gen");
}

// The category buttons are wired by their element when it wakes and by the screen's binding:
// a click still makes one click event. Each element keeps the button its object names.
TEST_F(MenuFileTest, ACategoryButtonWiredTwiceClicksOnceAndElementsKeepTheirReferences) {
  ASSERT_TRUE(engine::SceneManager::loadScene("Menu"));
  CorvelUI::init();
  ShopUI::init();
  ProgressUI::init();
  // Switching the roots on after the binding lets the category elements wake, which gives the
  // buttons their second wiring; with the screens left off the test would not cover the doubled
  // case.
  ShopUI::root->gameObject()->setActive(true);
  ProgressUI::root->gameObject()->setActive(true);
  std::vector<engine::Button*> clicked;
  // Keeps the buttons in the order of their click events, repeats included, so a doubled event
  // shows as a second entry.
  CorvelUI::addButtonClickDelegate([&](engine::Button* button) { clicked.push_back(button); });

  struct Element {
    engine::RectTransform* object;
    engine::Button* button;
  };
  // The pointers are taken from the static fields here, so the table has to stand after both init
  // calls.
  const Element elements[] = {
      {ShopUI::TogglePoint_BottomRight_Categories_Category0.get(), ShopUI::TogglePoint_BottomRight_Categories_Category0_Chests.get()},
      {ShopUI::TogglePoint_BottomRight_Categories_Category4.get(), ShopUI::TogglePoint_BottomRight_Categories_Category4_Coins.get()},
      {ProgressUI::TogglePoint_BottomRight_Category1.get(), ProgressUI::TogglePoint_BottomRight_Category1_Rooms.get()},
  };
  for (const Element& element : elements) {
    // The progress tab's categories carry the same element component as the shop's, so one lookup
    // serves all three rows.
    auto* bound = element.object->gameObject()->getComponent<ShopCategoryElementPrefabUI>();
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->Button.get(), element.button);
    EXPECT_EQ(bound->root.get(), element.object);
    // Leaves only this row's click to compare; otherwise the second row would see two buttons.
    clicked.clear();
    element.button->onClick.invoke();
    CorvelUI::update();
    // Comparing the whole vector checks both the button and the number of events: one delivery for
    // each wiring would give the same button twice and fail.
    EXPECT_EQ(clicked, std::vector<engine::Button*>{element.button});
  }

  // The guaranteed cards find their picture and text below themselves.
  DialogsUI::init();
  // The root and the chest dialog are both off in the scene file, as the path in the test above
  // shows, so both are switched on, the outer one first, before the card's component is read.
  DialogsUI::root->gameObject()->setActive(true);
  DialogsUI::SafeArea_LootBoxDialog->gameObject()->setActive(true);
  auto* card = DialogsUI::SafeArea_LootBoxDialog_Front_LootBoxContent_GuaranteedRow_LayoutGroup_GuaranteedElementPrefab3
                   ->gameObject()
                   ->getComponent<GuaranteedElementPrefabUI>();
  ASSERT_NE(card, nullptr);
  // The component's own reference and the screen's binding are found separately and have to end at
  // the same picture.
  EXPECT_EQ(card->Image, DialogsUI::SafeArea_LootBoxDialog_Front_LootBoxContent_GuaranteedRow_LayoutGroup_GuaranteedElementPrefab3_Image);
}

TEST_F(MenuFileTest, TheMatchEndSceneBindsTheBackgroundToItsOwnObjects) {
  ASSERT_TRUE(engine::SceneManager::loadScene("MatchEnd"));
  MenuBackgroundUI::init();
  // Stops here on an unbound field, which the next line would dereference.
  ASSERT_TRUE(MenuBackgroundUI::Pattern);
  // The static field may have been bound to the Menu scene's object by an earlier test in the same
  // process; comparing scenes shows that init has replaced it with this scene's own.
  EXPECT_EQ(MenuBackgroundUI::Pattern->gameObject()->scene(), engine::SceneManager::getSceneByName("MatchEnd"));
}

}  // namespace
