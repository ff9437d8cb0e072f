// The customise tab's queries over the menu's display character: what the player owns (an item
// through its other-body variant too), each item's body and variant, and the render character
// kept in step.
#include <gtest/gtest.h>

#include "cosmetics/menu_looks.h"
#include "menu/menu.h"
#include "tests/cosmetics/model_fixture.h"

namespace {

using cosmetics_testing::Body;
using cosmetics_testing::ModelFixture;

class LookQueries : public testing::Test {
 protected:
  LookQueries() {
    CC_ColorCollection* palette = model.palette("cloth", {{50, 0}, {51, 1}});
    model.category("hat", palette, {"Hat"});
    model.category("shirt", palette, {"Shirt"});
    model.item(0, -1, Body::Both);
    CC_Item* capM = model.item(0, 10, Body::Male);
    CC_Item* capF = model.item(0, 11, Body::Female);
    capM->oppositeGenderID = CC_ID{11};
    capF->oppositeGenderID = CC_ID{10};
    model.item(0, 12, Body::Female);  // no variant
    model.item(1, 20, Body::Both);
    menu.characterData = model.data;
    PlayerData::instance = std::make_unique<PlayerData>();
    PlayerData::instance->ccSaveData.unlockedItems = {11, 20, 51};
  }
  ~LookQueries() override { PlayerData::instance.reset(); }

  ModelFixture model;
  MenuLooks menu;  // the customise tab's look operations, as the menu controller holds them
};

TEST_F(LookQueries, AnItemIsOwnedItselfOrThroughItsOtherBodysVariant) {
  const std::vector<std::pair<int32_t, bool>> cases{
      {-1, true},   // None always
      {11, true},   // owned
      {10, true},   // owned only as the female variant
      {12, false},  // not owned, no variant
      {20, true},
      {99, false},  // unknown
  };
  for (const auto& [id, owned] : cases) EXPECT_EQ(menu.isItemUnlocked(id), owned) << id;
  EXPECT_TRUE(menu.isColorUnlocked(51));
  EXPECT_FALSE(menu.isColorUnlocked(50));
  EXPECT_FALSE(menu.isColorUnlocked(10));  // colours have no variants
}

TEST_F(LookQueries, BodiesAndVariantsOfItems) {
  EXPECT_EQ(menu.getOppositeGenderItemId(CC_ID{10}), CC_ID{11});
  EXPECT_EQ(menu.getOppositeGenderItemId(CC_ID{12}), CC_ID::None);
  EXPECT_EQ(menu.getOppositeGenderItemId(CC_ID{99}), CC_ID::None);
  EXPECT_TRUE(menu.isItemFemaleGender(CC_ID{11}));
  EXPECT_FALSE(menu.isItemFemaleGender(CC_ID{10}));
  EXPECT_TRUE(menu.isItemFemaleGender(CC_ID{20}));  // in both lists: the female one is asked first
  EXPECT_FALSE(menu.isItemFemaleGender(CC_ID{99}));
  menu.characterIsFemale = true;
  EXPECT_EQ(menu.getGenderItems(model.data->ccCategories[0]).size(), 3u);
  EXPECT_EQ(Menu::getItemFromID(model.data->ccCategories, CC_ID{20}), model.data->ccItems.back().get());
}

TEST_F(LookQueries, TheRenderCharacterTakesTheDisplayCharactersItemsAndColours) {
  ModelFixture render("Render");
  CC_ColorCollection* palette = render.palette("cloth", {{50, 0}, {51, 1}});
  render.category("hat", palette, {"Hat"});
  render.category("shirt", palette, {"Shirt"});
  menu.renderCharacterData = render.data;
  model.data->ccCategories[0].activeItemID = CC_ID{12};
  model.data->ccCategories[1].activeColorIndex = 1;
  menu.syncRenderDataWithCharacter();
  EXPECT_EQ(render.data->ccCategories[0].activeItemID, CC_ID{12});
  EXPECT_EQ(render.data->ccCategories[1].activeColorIndex, 1);
}

}  // namespace
