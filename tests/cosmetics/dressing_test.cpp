// Dressing a model from a look: shown items, cancelling combinations, palette offsets, looks from
// the network that do not fit the model, the swap flag, and the banners' pictures.
#include <gtest/gtest.h>

#include "engine/render/animator.h"
#include "engine/resources.h"
#include "menu/menu.h"
#include "tests/cosmetics/model_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using cosmetics_testing::Body;
using cosmetics_testing::ModelFixture;
using cosmetics_testing::shown;
using testing_support::LogCapture;

PlayerDataPackage look(std::vector<int32_t> items, std::vector<int32_t> colors, bool female = false) {
  return PlayerDataPackage{std::move(items), std::move(colors), female};
}

engine::Vector2 offset(CC_Item* item, std::size_t slot) {
  return item->renderer->materials()[slot]->mainTextureOffset();
}

// A hat and the hair below it: the helmet cancels the long hair, the cap goes with the short hair
// without cancelling it; each body has its own hair.
class HatAndHair : public testing::Test {
 protected:
  HatAndHair() {
    CC_ColorCollection* cloth = model.palette("cloth", {{1, 0}, {2, 1}});
    CC_ColorCollection* hair = model.palette("hair", {{5, 0}, {6, 1}});
    model.category("hat", cloth, {"Hat"});
    model.category("hair", hair, {"Hair"});
    none = model.item(0, -1, Body::Both);
    helmet = model.item(0, 10, Body::Both);
    cap = model.item(0, 11, Body::Both);
    longHair = model.item(1, 20, Body::Male);
    shortHair = model.item(1, 21, Body::Male);
    femaleHair = model.item(1, 22, Body::Female);
    ModelFixture::combine(longHair, helmet, true);
    ModelFixture::combine(shortHair, cap, false);
  }

  ModelFixture model;
  CC_Item* none = nullptr;
  CC_Item* helmet = nullptr;
  CC_Item* cap = nullptr;
  CC_Item* longHair = nullptr;
  CC_Item* shortHair = nullptr;
  CC_Item* femaleHair = nullptr;
};

TEST_F(HatAndHair, ACancellingHatHidesTheHairOnlyWhileWorn) {
  struct Case {
    std::vector<int32_t> items;
    std::vector<const CC_Item*> shownItems;
  };
  const std::vector<Case> cases{
      {{10, 20}, {helmet}},             // the helmet cancels the long hair
      {{11, 20}, {cap, longHair}},      // another hat: the hair shows
      {{-1, 20}, {none, longHair}},     // no hat
      {{11, 21}, {cap, shortHair}},     // a combination that does not cancel hides nothing
      {{10, 21}, {helmet, shortHair}},  // the helmet's combination is the long hair's alone
  };
  for (const Case& c : cases) {
    Menu::applyPlayerItems(model.root, look(c.items, {1, 5}), false);
    for (const CC_Item* item : {none, helmet, cap, longHair, shortHair, femaleHair}) {
      const bool expected = std::find(c.shownItems.begin(), c.shownItems.end(), item) != c.shownItems.end();
      EXPECT_EQ(shown(item), expected) << "item " << item->ID.value << " with " << c.items[0] << ", " << c.items[1];
    }
  }
}

TEST_F(HatAndHair, TheBodyFollowsTheLookAndTheSwapFlagWearsTheOtherBodysItem) {
  longHair->oppositeGenderID = CC_ID{22};
  engine::Animator* animator = model.root->getComponent<engine::Animator>();
  const int male = animator->getLayerIndex("Male");

  Menu::applyPlayerItems(model.root, look({11, 22}, {1, 5}, true), false);
  EXPECT_EQ(animator->getLayerWeight(male), 0.0f);
  EXPECT_TRUE(shown(femaleHair));
  EXPECT_FALSE(shown(longHair));

  // A male look shown on the female body: the long hair's female variant.
  Menu::applyPlayerItems(model.root, look({11, 20}, {1, 5}, false), true);
  EXPECT_EQ(animator->getLayerWeight(male), 0.0f);
  EXPECT_EQ(model.data->ccCategories[1].activeItemID, CC_ID{22});
  EXPECT_TRUE(shown(femaleHair));

  // An item the look's body does not list keeps the category's item.
  LogCapture log;
  Menu::applyPlayerItems(model.root, look({11, 99}, {1, 5}, false), true);
  EXPECT_EQ(model.data->ccCategories[1].activeItemID, CC_ID{22});
  EXPECT_TRUE(log.contains("no item 99", engine::LogLevel::Warning));
}

TEST_F(HatAndHair, UnknownIdsAreLoggedAndShowNoItemAndTheFirstColour) {
  Menu::applyPlayerItems(model.root, look({11, 21}, {2, 6}), false);
  LogCapture log;
  Menu::applyPlayerItems(model.root, look({99, 21}, {77, 6}), false);
  EXPECT_TRUE(log.contains("Cant find item with id '99' for category 'hat'"));
  EXPECT_TRUE(log.contains("Unable to find color 77"));
  EXPECT_EQ(model.data->ccCategories[0].activeColorIndex, 0);
  EXPECT_EQ(model.data->ccCategories[1].activeColorIndex, 1);
  for (const CC_Item* hat : {none, helmet, cap}) EXPECT_FALSE(shown(hat));
  EXPECT_TRUE(shown(shortHair));
}

TEST_F(HatAndHair, ALookThatDoesNotFitTheModelDressesWhatItHas) {
  Menu::applyPlayerItems(model.root, look({10, 21}, {2, 6}), false);
  LogCapture log;
  Menu::applyPlayerItems(model.root, look({11}, {1}), false);  // one entry for two categories
  EXPECT_EQ(model.data->ccCategories[0].activeItemID, CC_ID{11});
  EXPECT_EQ(model.data->ccCategories[1].activeItemID, CC_ID{21});  // the model's item and colour
  EXPECT_EQ(model.data->ccCategories[1].activeColorIndex, 1);
  EXPECT_TRUE(shown(shortHair));
  std::size_t warnings = 0;
  for (const LogCapture::Entry& entry : log.entries()) warnings += entry.message.find("categories") != std::string::npos;
  EXPECT_EQ(warnings, 1u);

  log.clear();
  Menu::applyPlayerItems(model.root, look({10, 20, 30, 40}, {2, 5, 7}), false);  // extra entries
  EXPECT_EQ(model.data->ccCategories[1].activeItemID, CC_ID{20});
  EXPECT_FALSE(log.contains("categories"));
  Menu::applyPlayerItems(model.root, look({}, {}), false);  // an empty look changes nothing
  EXPECT_EQ(model.data->ccCategories[0].activeItemID, CC_ID{10});
}

// Palette offsets: band b of a palette of n colours and e empty bands is at y = -(b / (n + e)),
// in single precision, product first.
TEST(PaletteOffsets, TheChosenColoursBandIsTheSlotsOffset) {
  ModelFixture model;
  CC_ColorCollection* six = model.palette("six", {{1, 0}, {2, 1}, {3, 3}, {4, 2}, {5, 4}, {6, 5}}, 2);
  CC_ColorCollection* three = model.palette("three", {{7, 0}, {8, 1}, {9, 2}});
  model.category("shirt", six, {"Shirt"});
  model.category("skin", three, {"Skin"});
  CC_Item* shirt = model.item(0, 10, Body::Both, {"Shirt", "Skin", "Buttons"});
  CC_Item* face = model.item(1, 20, Body::Both);

  Menu::applyPlayerItems(model.root, look({10, 20}, {3, 9}), false);
  EXPECT_EQ(offset(shirt, 0), engine::Vector2(0.0f, -0.375f));  // 6 colours + 2 empty, band 3
  const float third = 1.0f / 3.0f;
  EXPECT_EQ(offset(shirt, 1), engine::Vector2(0.0f, -(third * 2.0f)));
  EXPECT_EQ(offset(face, 0), engine::Vector2(0.0f, -(third * 2.0f)));
  EXPECT_EQ(offset(shirt, 2), engine::Vector2(0.0f, 0.0f));  // no category names it

  // A slot named by two categories takes the colour of the later one.
  model.data->ccCategories[0].materialNames.push_back("Skin");
  Menu::applyPlayerItems(model.root, look({10, 20}, {3, 8}), false);
  EXPECT_EQ(offset(shirt, 1), engine::Vector2(0.0f, -third));
}

TEST(PaletteOffsets, TwoModelsTakeTheFirstModelsColoursOnTheSameSlots) {
  ModelFixture display("Display");
  ModelFixture render("Render");
  for (ModelFixture* model : {&display, &render}) {
    CC_ColorCollection* palette = model->palette("cloth", {{1, 0}, {2, 1}, {3, 2}, {4, 3}});
    model->category("shirt", palette, {"Shirt"});
    model->item(0, 10, Body::Both, {"Buttons", "Shirt"});
  }
  display.data->ccCategories[0].activeColorIndex = 2;
  render.data->ccCategories[0].activeColorIndex = 0;
  render.data->ccCategories[0].materialNames = {"Buttons"};  // the render model's own names are not read
  Menu::updateColorOffset2x(*display.data, *render.data);
  for (ModelFixture* model : {&display, &render}) {
    CC_Item* shirt = model->data->ccItems[0].get();
    EXPECT_EQ(offset(shirt, 1), engine::Vector2(0.0f, -0.5f)) << model->root->name();
    EXPECT_EQ(offset(shirt, 0), engine::Vector2(0.0f, 0.0f)) << model->root->name();
  }
}

// Banner pictures: loaded when a banner shows, kept while a shown banner of either menu
// character uses them.
TEST(Banners, APictureStaysLoadedWhileOneCharacterShowsIt) {
  Menu menu;
  ModelFixture display("Display");
  ModelFixture render("Render");
  std::vector<CC_Item*> stars;
  for (ModelFixture* model : {&display, &render}) {
    model->category("banner", model->palette("accent", {{1, 0}}), {"Cloth"});
    model->item(0, -1, Body::Both);
    stars.push_back(model->banner(0, 274, "BannerStars.001"));
    model->data->ccCategories[0].activeItemID = CC_ID{274};
  }
  const std::string picture = "Banners/BannerStars";

  menu.updateItems(display.data->ccCategories, &menu.activeBannerTextures);
  menu.updateItems(render.data->ccCategories, &menu.activeBannerTextures);
  EXPECT_EQ(engine::Resources::textureLoadCount(picture), 2);
  EXPECT_EQ(menu.activeBannerTextures, (std::vector<std::string>{picture, picture}));
  const auto texture = stars[0]->renderer->material()->mainTexture();
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), 512);
  EXPECT_EQ(stars[1]->renderer->material()->mainTexture(), texture);
  menu.updateItems(display.data->ccCategories, &menu.activeBannerTextures);  // already shown: no load
  EXPECT_EQ(engine::Resources::textureLoadCount(picture), 2);

  display.data->ccCategories[0].activeItemID = CC_ID::None;
  menu.updateItems(display.data->ccCategories, &menu.activeBannerTextures);
  EXPECT_FALSE(shown(stars[0]));
  EXPECT_TRUE(engine::Resources::isTextureLoaded(picture));
  render.data->ccCategories[0].activeItemID = CC_ID::None;
  menu.updateItems(render.data->ccCategories, &menu.activeBannerTextures);
  EXPECT_FALSE(engine::Resources::isTextureLoaded(picture));
  EXPECT_TRUE(menu.activeBannerTextures.empty());

  // Without a list, as the match scenes dress: hiding unloads at once.
  Menu::setBannerActive(*stars[0], true, nullptr);
  EXPECT_TRUE(engine::Resources::isTextureLoaded(picture));
  Menu::setBannerActive(*stars[0], false, nullptr);
  EXPECT_FALSE(engine::Resources::isTextureLoaded(picture));
}

}  // namespace
