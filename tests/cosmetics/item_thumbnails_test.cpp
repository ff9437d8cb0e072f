// The item grid's thumbnails: the queue from the worn item outwards, one render per 0.05 s of game
// time, a picture showing the item as it would be worn, and the pool of render textures that
// hands out exact sizes and frees what stayed unused for 5 s of real time.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "cosmetics/catalogue.h"
#include "engine/resources.h"
#include "tests/cosmetics/model_fixture.h"
#include "tests/support/menu_fixture.h"

namespace {

using cosmetics_testing::Body;
using cosmetics_testing::ModelFixture;
using testing_support::MenuFixture;

struct QueueCase {
  int items;
  int worn;
  std::set<int> unowned;
  std::vector<int> queue;  // positions
};

TEST(ThumbnailQueue, StartsAtTheWornItemAndSpreadsThroughTheGridPassingLockedItems) {
  const std::vector<QueueCase> cases{
      {7, 4, {}, {4, 0, 3, 6, 1, 2, 5}},
      {7, 4, {3, 6}, {4, 0, 1, 2, 5}},          // locked: walked through, not queued
      {7, 4, {4}, {4, 0, 3, 6, 1, 2, 5}},       // the worn item first, owned or not
      {8, 7, {}, {7, 3, 6, 4, 5, 0, 1, 2}},     // a part-filled last column: position 8 is no neighbour
      {2, 0, {}, {0, 1}},
  };
  for (const QueueCase& c : cases) {
    PlayerData::instance = std::make_unique<PlayerData>();
    ModelFixture model;
    CC_ColorCollection* palette = model.palette("cloth", {{900, 0}});
    model.category("hat", palette, {"Hat"});
    for (int a = 0; a < c.items; ++a) {
      model.item(0, 100 + a, Body::Male);
      if (!c.unowned.count(a)) PlayerData::instance->ccSaveData.unlockedItems.push_back(100 + a);
    }
    Menu* menu = engine::GameObject::create("Menu")->addComponent<Menu>();
    menu->characterIsFemale = false;
    menu->characterData = model.data;
    menu->renderCharacterData = model.data;
    model.data->ccCategories[0].activeItemID = CC_ID{100 + c.worn};
    menu->createRenderItemList();
    std::vector<int> queued;
    for (const RenderItem& entry : menu->itemsToRender) queued.push_back(entry.item->ID.value - 100);
    EXPECT_EQ(queued, c.queue) << c.items << " items, worn " << c.worn;
    PlayerData::instance.reset();
  }
}

// The menu scene's tab, set up on the default look with everything of the catalogue owned.
class Thumbnails : public MenuFixture {
 protected:
  Thumbnails() : catalogue(CosmeticsCatalogue::load(engine::dataRoot() / "cosmetics/catalogue.json")) {
    ownEverything(catalogue, false);
    load();
    menu->startCC();
  }

  // Opens the category and starts its thumbnails as the tab's frame would.
  void show(int category) {
    menu->activeCategoryIndex = category;
    menu->renderCharacter(false, false, true);
    menu->rebuildItemRenders();
  }
  // Renders every queued thumbnail, one frame of 0.06 s each.
  void renderAll() {
    for (std::size_t i = 0; i < menu->itemsToRender.size() + 1; ++i) {
      advance(0.06f, 0.06);
      menu->renderNextItemInCategory();
    }
  }
  static std::set<std::string> drawn(const std::shared_ptr<engine::RenderTexture>& texture) {
    std::set<std::string> names;
    for (const engine::DrawnRenderer& renderer : texture->lastDrawn()) names.insert(renderer.object);
    return names;
  }
  std::vector<bool> shownStates() const {
    std::vector<bool> states;
    for (const CC_Category& category : menu->renderCharacterData->ccCategories) {
      for (const auto* list : {&category.maleItems, &category.femaleItems}) {
        for (const engine::Ref<CC_Item>& item : *list) states.push_back(item->gameObject()->activeSelf());
      }
    }
    return states;
  }

  CosmeticsCatalogue catalogue;
};

TEST_F(Thumbnails, RenderStrictlyAfterTheLoadingTimeOfGameTime) {
  engine::Time::setTimeScale(0.5f);
  show(1);
  ASSERT_GT(menu->itemsToRender.size(), 1u);
  advance(0.1f, 0.1);  // 0.05 s of game time: not yet
  menu->renderNextItemInCategory();
  EXPECT_EQ(menu->nextItemToRenderIndex, 0);
  advance(0.0002f, 0.0002);  // 0.0501 s
  menu->renderNextItemInCategory();
  EXPECT_EQ(menu->nextItemToRenderIndex, 1);
  menu->renderNextItemInCategory();  // once per 0.05 s
  EXPECT_EQ(menu->nextItemToRenderIndex, 1);

  // The first picture is the worn item's, in its slot, fading in from transparent.
  CC_Category& hair = menu->characterData->ccCategories[1];
  const std::vector<engine::Ref<CC_Item>>& items = MenuLooks::getGenderItems(hair, false);
  const auto worn = std::find_if(items.begin(), items.end(), [&](const auto& i) { return i->ID == hair.activeItemID; });
  const CC_UI_Item& slot = menu->uiItems[static_cast<std::size_t>(worn - items.begin())];
  ASSERT_NE(slot.mainImage->texture, menu->ccSpinner);
  EXPECT_EQ(slot.mainImage->color.a, 0.0f);
  EXPECT_EQ(slot.mainImage->texture->width(), 256);
  EXPECT_FALSE(menu->renderCharacterData->ccCategories[1].renderCamera->enabled());
  menu->stepItemRenderSlots();
  EXPECT_FLOAT_EQ(slot.mainImage->color.a, 7.0f * engine::Time::deltaTime());
}

TEST_F(Thumbnails, APictureShowsTheItemAsWornAndEveryItemIsShownAsBeforeAfterwards) {
  // Long hair is hidden while hat 115 is worn.
  CharacterData& display = *menu->characterData;
  display.ccCategories[0].activeItemID = CC_ID{115};
  display.ccCategories[1].activeItemID = CC_ID{125};
  menu->renderCharacter(true, false, false);
  const std::vector<bool> before = shownStates();

  // The hat's thumbnails: with hat 115 the worn long hair is missing from the picture.
  show(0);
  renderAll();
  const auto slotOf = [&](int category, int32_t id) {
    const std::vector<engine::Ref<CC_Item>>& items = MenuLooks::getGenderItems(display.ccCategories[category], false);
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i]->ID.value == id) return i;
    }
    return items.size();
  };
  const auto nameOf = [&](int category, int32_t id) {
    return MenuLooks::getItemFromID(menu->renderCharacterData->ccCategories[category].maleItems, CC_ID{id})->gameObject()->name();
  };
  const std::set<std::string> withHat = drawn(menu->uiItemsRenderTextures[slotOf(0, 115)]);
  EXPECT_TRUE(withHat.count(nameOf(0, 115)));
  EXPECT_FALSE(withHat.count(nameOf(1, 125)));
  const std::set<std::string> otherHat = drawn(menu->uiItemsRenderTextures[slotOf(0, catalogue.defaultLook().items[0])]);
  EXPECT_TRUE(otherHat.count(nameOf(1, 125)));
  EXPECT_EQ(shownStates(), before);

  // The hair's thumbnails, hat 115 worn: the long hair's picture lacks the long hair.
  show(1);
  renderAll();
  const std::set<std::string> longHair = drawn(menu->uiItemsRenderTextures[slotOf(1, 125)]);
  EXPECT_FALSE(longHair.count(nameOf(1, 125)));
  EXPECT_TRUE(longHair.count(nameOf(0, 115)));
  EXPECT_EQ(shownStates(), before);
}

TEST_F(Thumbnails, ThePoolReusesExactSizesAndFreesWhatStayedUnusedForFiveSecondsOfRealTime) {
  show(1);
  renderAll();
  std::set<engine::RenderTexture*> first;
  for (const auto& texture : menu->uiItemsRenderTextures) {
    if (texture) first.insert(texture.get());
  }
  ASSERT_FALSE(first.empty());
  // A card texture in the pool never serves a thumbnail.
  auto card = std::make_shared<engine::RenderTexture>(512, 512, 16, engine::RenderTextureFormat::ARGB32);
  menu->releaseRenderTexture(card);
  show(1);
  EXPECT_EQ(menu->unusedTextures.size(), first.size() + 1);
  renderAll();
  std::set<engine::RenderTexture*> second;
  for (const auto& texture : menu->uiItemsRenderTextures) {
    if (texture) second.insert(texture.get());
  }
  EXPECT_EQ(second, first);
  ASSERT_EQ(menu->unusedTextures.size(), 1u);
  EXPECT_EQ(menu->unusedTextures[0].texture, card);
  for (const auto& texture : menu->uiItemsRenderTextures) {
    if (texture) {
      EXPECT_GE(texture->clearCount(), 1);
    }
  }

  // Leaving the tab and coming back releases the same textures twice: the pool holds each once.
  for (const auto& texture : menu->uiItemsRenderTextures) menu->releaseRenderTexture(texture);
  menu->rebuildItemRenders();
  EXPECT_EQ(menu->unusedTextures.size(), first.size() + 1);

}

TEST_F(Thumbnails, APooledTextureIsFreedAfterFiveSecondsOfRealTimeWhileGameTimeStandsStill) {
  engine::Time::setTimeScale(0.0f);
  std::vector<std::shared_ptr<engine::RenderTexture>> textures;
  for (int i = 0; i < 3; ++i) {
    textures.push_back(menu->grabRenderTexture(256, 256));
    textures.back()->create();
  }
  menu->releaseRenderTexture(textures[0]);
  menu->releaseRenderTexture(textures[1]);
  advance(1.0f, 2.0);
  menu->releaseRenderTexture(textures[2]);
  advance(1.0f, 2.9);
  menu->updateRenderTextures();
  EXPECT_EQ(menu->unusedTextures.size(), 3u);
  advance(1.0f, 0.2);  // the first two have waited over 5 s
  menu->updateRenderTextures();
  ASSERT_EQ(menu->unusedTextures.size(), 1u);
  EXPECT_EQ(menu->unusedTextures[0].texture, textures[2]);
  EXPECT_EQ(textures[0]->releaseCount(), 1);
  EXPECT_EQ(textures[1]->releaseCount(), 1);
  EXPECT_EQ(textures[2]->releaseCount(), 0);
}

}  // namespace
