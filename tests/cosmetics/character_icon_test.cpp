// A character's icon: the room's opponent template dressed in a look, its banner stand hidden,
// photographed once by its own camera; the copy made for it is gone afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "cosmetics/catalogue.h"
#include "engine/object/game_object.h"
#include "engine/resources.h"
#include "engine/scene/templates.h"
#include "menu/menu.h"
#include "tests/support/log_capture.h"

namespace {

// The names of the drawn objects a look should show on a model: each category's worn item (its
// picture renderer's object for a banner), minus the banners and the None items.
std::multiset<std::string> wornObjects(const CharacterData& model, const PlayerDataPackage& look) {
  std::multiset<std::string> names;
  for (std::size_t i = 0; i < model.ccCategories.size(); ++i) {
    const CC_Category& category = model.ccCategories[i];
    if (category.isNamed(CharacterData::BANNER_CATEGORY_NAME)) continue;
    const CC_Item* item = Menu::getItemFromID(look.characterIsFemale ? category.femaleItems : category.maleItems,
                                              CC_ID{look.itemsEquiped[i]});
    if (item && item->renderer) names.insert(item->renderer->gameObject()->name());
  }
  return names;
}

std::multiset<std::string> drawnObjects(const engine::RenderTexture& texture) {
  std::multiset<std::string> names;
  for (const engine::DrawnRenderer& drawn : texture.lastDrawn()) names.insert(drawn.object);
  return names;
}

TEST(CharacterIcon, TheOpponentTemplateShowsExactlyTheLooksItems) {
  const CosmeticsCatalogue catalogue = CosmeticsCatalogue::load(engine::dataRoot() / "cosmetics/catalogue.json");
  engine::GameObject* base = engine::Templates::load("Characters/EnemyPlayer");
  ASSERT_NE(base, nullptr);
  const CharacterData* model = base->transform()->find("Avatar")->gameObject()->getComponent<CharacterData>();
  ASSERT_NE(model, nullptr);

  PlayerDataPackage look{catalogue.defaultLook().items, catalogue.defaultLook().colors, catalogue.defaultLook().female};
  std::shared_ptr<engine::RenderTexture> icon = Menu::renderCharacterIcon(base, look, 256, 256, false);
  EXPECT_EQ(icon->width(), 256);
  EXPECT_EQ(icon->height(), 256);
  EXPECT_EQ(icon->depth(), 16);
  EXPECT_EQ(icon->format(), engine::RenderTextureFormat::ARGB32);
  EXPECT_EQ(icon->renderCount(), 1);
  EXPECT_EQ(drawnObjects(*icon), wornObjects(*model, look));
  EXPECT_EQ(drawnObjects(*icon).size(), 13u);  // every category but the banner wears something
  EXPECT_EQ(engine::findObjectOfType<CharacterRoom>(true), nullptr) << "the copy is gone";

  // A hat that cancels the hair: the hair is not drawn.
  look.itemsEquiped[0] = 115;  // the knight's helmet
  look.itemsEquiped[1] = 125;  // long hair, hidden under it
  icon = Menu::renderCharacterIcon(base, look, 256, 256, false);
  std::multiset<std::string> expected = wornObjects(*model, look);
  expected.erase(expected.find("Long M"));
  EXPECT_EQ(drawnObjects(*icon), expected);
}

TEST(CharacterIcon, ABaseWithoutACharacterRoomGivesAClearedTexture) {
  engine::GameObject* plain = engine::GameObject::create("Plain");
  testing_support::LogCapture log;
  std::shared_ptr<engine::RenderTexture> icon = Menu::renderCharacterIcon(plain, {}, 64, 64, false);
  EXPECT_TRUE(log.contains("renderCharacterIcon", engine::LogLevel::Error));
  EXPECT_EQ(icon->clearCount(), 1);
  EXPECT_EQ(icon->renderCount(), 0);
  EXPECT_EQ(engine::findObjectOfType<CharacterRoom>(true), nullptr);
}

}  // namespace
