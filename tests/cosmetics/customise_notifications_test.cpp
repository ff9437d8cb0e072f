// The customise tab's new-item marks: what counts as new, the badges that count it (an item and
// its other body's variant once, a colour once per category of its palette, at most 99), and the
// marks a viewed category clears, each written to the save file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cosmetics/catalogue.h"
#include "engine/resources.h"
#include "tests/support/menu_fixture.h"
#include "tests/support/menu_harness.h"

namespace {

using testing_support::FileWrites;
using testing_support::MenuFixture;

class CustomiseNotifications : public MenuFixture {
 protected:
  CustomiseNotifications() {
    const CosmeticsCatalogue catalogue = CosmeticsCatalogue::load(engine::dataRoot() / "cosmetics/catalogue.json");
    player().ccSaveData.characterIsFemale = false;
    player().ccSaveData.itemsEquiped = catalogue.defaultLook().items;
    player().ccSaveData.colorIds = catalogue.defaultLook().colors;
    player().ccSaveData.unlockedItems = catalogue.defaultLook().items;
    for (int32_t color : catalogue.defaultLook().colors) player().ccSaveData.unlockedItems.push_back(color);
    // Everything owned so far has been seen.
    player().disk->lastUnlockedItems = player().ccSaveData.unlockedItems;
    load();
    menu->startCC();
  }

  static std::string badge(engine::Button* button) {
    const auto* component = button->gameObject()->getComponent<CustomiseCategoryButton>();
    if (!component->notification->gameObject()->activeSelf()) return "";
    return component->notificationText->text;
  }
  std::string category(int position) const { return badge(menu->categoryButtons[static_cast<std::size_t>(position)].get()); }
  static std::string group(int g) {
    return badge(g < 4 ? CustomiseUI::TogglePoint_Panel_MaskArea_CategoriesGeneral_MainFour_Button_List[g].get()
                       : CustomiseUI::TogglePoint_Panel_MaskArea_CategoriesGeneral_Banner_Button4.get());
  }
  static std::string navigation() {
    if (!MainMenuUI::SafeArea_Navigation_Bar_Buttons_CC_Notification->gameObject()->activeSelf()) return "";
    return MainMenuUI::SafeArea_Navigation_Bar_Buttons_CC_Notification_Text->text;
  }
  void own(std::vector<int32_t> ids) {
    for (int32_t id : ids) player().ccSaveData.unlockedItems.push_back(id);
  }
};

TEST_F(CustomiseNotifications, WhatWasSeenIsNotNew) {
  menu->refreshNotificationsCustomise();
  EXPECT_TRUE(menu->newItems.empty());
  EXPECT_EQ(navigation(), "");
  own({999999});  // neither an item nor a colour of the model
  menu->refreshNotificationsCustomise();
  EXPECT_TRUE(menu->newItems.empty());
}

TEST_F(CustomiseNotifications, BadgesCountAnItemAndItsVariantOnceAndAColourPerCategoryOfItsPalette) {
  own({115, 116, 109, 501});  // a helmet in both bodies, a pirate hat, a skin colour
  menu->refreshNotificationsCustomise();
  ASSERT_EQ(menu->newItems.size(), 4u);
  EXPECT_EQ(category(0), "2");  // hat: the helmet once, the pirate hat
  EXPECT_EQ(group(2), "2");
  // The skin palette colours the ears, the nose and the head, all in group 1.
  EXPECT_EQ(category(4), "1");
  EXPECT_EQ(category(8), "1");
  EXPECT_EQ(category(12), "1");
  EXPECT_EQ(group(1), "3");
  EXPECT_EQ(category(1), "");
  EXPECT_EQ(group(0), "");
  EXPECT_EQ(navigation(), "5");
}

TEST_F(CustomiseNotifications, ABadgeShowsAtMost99) {
  CC_Item* pirateHat = MenuLooks::getItemFromID(menu->characterData->ccCategories, CC_ID{109});
  ItemNotification mark;
  mark.item = pirateHat;
  mark.categoryIndex = 0;
  mark.generalCategoryButtonIndex = 2;
  menu->newItems.assign(150, mark);
  menu->updateCustomiseNotifications();
  EXPECT_EQ(navigation(), "99");
  EXPECT_EQ(category(0), "99");
}

TEST_F(CustomiseNotifications, ViewingACategoryMarksItsItemsAndItsPalettesColoursSeenWithAWriteEach) {
  own({115, 109, 535, 123});  // two hats, a cloth colour, a hair item
  menu->refreshNotificationsCustomise();
  const std::size_t marks = menu->newItems.size();
  ASSERT_EQ(marks, 4u);
  const std::string before = navigation();
  FileWrites writes(dir.path(), SaveData::SAVE_FILE_NAME);
  menu->activeCategoryIndex = 0;  // the hat, in the cloth palette
  menu->setCategoryItemsNotificationsToSeen();
  EXPECT_EQ(writes.take(), 3);
  ASSERT_EQ(menu->newItems.size(), 1u);
  EXPECT_EQ(menu->newItems[0].item->ID.value, 123);
  const std::vector<int32_t>& seen = *player().disk->lastUnlockedItems;
  EXPECT_EQ(std::vector<int32_t>(seen.end() - 3, seen.end()), (std::vector<int32_t>{109, 115, 535}));
  EXPECT_EQ(navigation(), before);  // not recounted
  menu->updateCustomiseNotifications();
  EXPECT_EQ(navigation(), "1");
}

}  // namespace
