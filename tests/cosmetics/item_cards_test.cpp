// Card pictures on the menu scene's render character: which item or colour an id names (the
// requested body, the other body's variant, a palette), the neutral look in the card colours, the
// colour bottles, and the card job's frames.
#include <gtest/gtest.h>

#include <string>

#include "cosmetics/catalogue.h"
#include "engine/render/animator.h"
#include "engine/resources.h"
#include "tests/support/menu_fixture.h"

namespace {

using testing_support::MenuFixture;

// Checks the menu's card pictures by rendering them and reading back what was drawn. The fixture
// writes a male default look into the player's save, loads the scene and starts the customise tab.
// Two tests call renderItemImage directly and inspect the texture it returns, the category and
// isColor outputs, and the shared render character it dresses. The last test calls
// setCustomiseItemsCards once per frame and follows its progress through customiseItemsRenderFrame
// and the weight of the animator's "Male" layer.
class ItemCards : public MenuFixture {
 protected:
  ItemCards() : catalogue(CosmeticsCatalogue::load(engine::dataRoot() / "cosmetics/catalogue.json")) {
    const CatalogueLook& look = catalogue.defaultLook();
    player().ccSaveData.characterIsFemale = false;
    player().ccSaveData.itemsEquiped = look.items;
    player().ccSaveData.colorIds = look.colors;
    player().ccSaveData.unlockedItems = look.items;
    load();
    menu->startCC();
  }

  // The drawn renderer of the render character's item, or null.
  static const engine::DrawnRenderer* drawnItem(const engine::RenderTexture& picture, const CC_Item* item) {
    // Matching is by game object name and the first hit wins, so the item must not be null.
    for (const engine::DrawnRenderer& drawn : picture.lastDrawn()) {
      if (drawn.object == item->gameObject()->name()) return &drawn;
    }
    return nullptr;
  }
  CC_Item* renderItem(int category, int32_t id) const {
    const CC_Category& at = menu->renderCharacterData->ccCategories[static_cast<std::size_t>(category)];
    // The female list is searched first, so an id present in both lists gives the female entry.
    if (CC_Item* female = MenuLooks::getItemFromID(at.femaleItems, CC_ID{id})) return female;
    return MenuLooks::getItemFromID(at.maleItems, CC_ID{id});
  }
  // The palette offset the category's colour at this position gives.
  float offsetAt(int category, int position) const {
    const CC_ColorCollection& palette = *menu->renderCharacterData->ccCategories[static_cast<std::size_t>(category)].colorCollection;
    // The palette's length counts its trailing emptyPixels as well as its colours. With 8 colours
    // and 2 empty pixels a step is 0.1, and a colour whose defaultIndex is 3 gives -0.3. The
    // position picks the entry in colors; defaultIndex, which may differ from it, picks the place
    // in the texture.
    const float step = 1.0f / static_cast<float>(palette.colors.size() + static_cast<std::size_t>(palette.emptyPixels));
    return -(step * static_cast<float>(palette.colors[static_cast<std::size_t>(position)].defaultIndex));
  }

  CosmeticsCatalogue catalogue;
};

TEST_F(ItemCards, AMaleItemAskedForTheFemaleBodyIsShownAsItsVariantInTheCardColours) {
  menu->setNewDefaultSkinColor(2);  // the player's skin
  std::string category;
  // Starts as true so that the false expected below proves the call wrote it.
  bool isColor = true;
  const std::shared_ptr<engine::RenderTexture> picture = menu->renderItemImage(CC_ID{101}, true, true, category, isColor);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 512);
  EXPECT_EQ(category, "hat");
  EXPECT_FALSE(isColor);
  EXPECT_EQ(picture->renderCount(), 1);
  EXPECT_EQ(menu->renderCharacterData->ccCategories[0].renderCardCamera->lastRender().target, picture);
  // Item 101 was asked for, yet 102 has to be among the drawn objects: the first flag asks for the
  // female body and 102 is the variant worn there.
  const engine::DrawnRenderer* cap = drawnItem(*picture, renderItem(0, 102));
  ASSERT_NE(cap, nullptr);
  EXPECT_FLOAT_EQ(cap->materials[0]->mainTextureOffset().y, offsetAt(0, 7));
  // The neutral female look around it, the skin in the player's colour.
  const int32_t neutralHead = menu->defaultFemaleCustomisationItems[12];
  // Position 2 is the skin colour set at the start of the test; the head's item comes from the
  // neutral female defaults.
  const engine::DrawnRenderer* head = drawnItem(*picture, renderItem(12, neutralHead));
  ASSERT_NE(head, nullptr);
  EXPECT_FLOAT_EQ(head->materials[0]->mainTextureOffset().y, offsetAt(12, 2));

  // Afterwards the render character wears the display character's look again.
  for (std::size_t c = 0; c < menu->characterData->ccCategories.size(); ++c) {
    // The picture is made by redressing the shared render character, so a look left behind would
    // show up in whatever it renders next.
    EXPECT_EQ(menu->renderCharacterData->ccCategories[c].activeItemID, menu->characterData->ccCategories[c].activeItemID);
    EXPECT_EQ(menu->renderCharacterData->ccCategories[c].activeColorIndex,
              menu->characterData->ccCategories[c].activeColorIndex);
  }
  EXPECT_FALSE(menu->characterIsFemale);
}

TEST_F(ItemCards, AColourIsShownInItsPalettesBottleAndAnUnknownIdGivesNoPicture) {
  std::string category;
  bool isColor = false;
  // Id 535 is the cloth palette's colour at position 5, which the bottle's material is compared
  // with below.
  const std::shared_ptr<engine::RenderTexture> picture = menu->renderItemImage(CC_ID{535}, false, true, category, isColor);
  ASSERT_TRUE(picture);
  EXPECT_TRUE(isColor);
  EXPECT_EQ(category, "cloth");
  const CataloguePalette* cloth = catalogue.palette("cloth");
  for (const engine::Ref<engine::GameObject>& bottle : menu->colorBottles) {
    const bool shown = bottle->name() == "Bottle cloth";
    EXPECT_EQ(bottle->activeSelf(), shown) << bottle->name();
    if (!shown) continue;
    const auto& materials = bottle->getComponent<engine::Renderer>()->materials();
    // The colour goes into the second material slot; the first keeps a different one.
    EXPECT_EQ(materials[1]->color(), cloth->colors[5].color);
    EXPECT_NE(materials[0]->color(), cloth->colors[5].color);
  }
  EXPECT_EQ(menu->colorBottleCamera->lastRender().target, picture);

  // category and isColor still hold "cloth" and true from the call above, so this also proves that
  // an unknown id resets both.
  EXPECT_EQ(menu->renderItemImage(CC_ID{999999}, false, true, category, isColor), nullptr);
  EXPECT_EQ(category, "");
  EXPECT_FALSE(isColor);
}

TEST_F(ItemCards, TheCardJobRendersAFemalePassAndAMalePassTwoFramesApart) {
  engine::Animator* animator = menu->renderCharacterAnimator.get();
  const int male = animator->getLayerIndex("Male");
  const auto step = [&] {
    // One frame passes before each call, so frameCount() grows by one per step.
    advance(0.016f, 0.016);
    menu->setCustomiseItemsCards();
  };
  step();
  const int first = engine::Time::frameCount();
  EXPECT_EQ(menu->customiseItemsRenderFrame, first);
  EXPECT_EQ(animator->getLayerWeight(male), 0.0f);
  step();
  // One frame after the start is too early: the job waits until first + 2, which leaves the pose a
  // frame to settle in the new layer weight.
  EXPECT_EQ(menu->customiseItemsRenderFrame, first);
  step();  // the female pass
  EXPECT_EQ(menu->customiseItemsRenderFrame, first + 2);
  // The male layer is raised as soon as the female pass is done, two frames before the male pass
  // needs it.
  EXPECT_EQ(animator->getLayerWeight(male), 1.0f);
  step();
  step();  // the male pass: the body goes back to the player's
  // Here -1 means that no pass is pending; the extra step at the end shows that the finished job
  // doesn't start over.
  EXPECT_EQ(menu->customiseItemsRenderFrame, -1);
  EXPECT_EQ(animator->getLayerWeight(male), 1.0f);
  EXPECT_EQ(menu->renderCharacterData->ccCategories[11].renderCardCamera.get(), menu->shoesCardCameraM.get());
  step();
  EXPECT_EQ(menu->customiseItemsRenderFrame, -1);
}

}  // namespace
