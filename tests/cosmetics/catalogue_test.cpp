// The cosmetics catalogue: the game's content as the menu and the models need it, the faults the
// reader refuses, and the model files the character-models tool writes from it.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>

#include "cosmetics/catalogue.h"
#include "cosmetics/character_data.h"
#include "engine/resources.h"
#include "engine/scene/scene.h"
#include "engine/scene/templates.h"
#include "tools/character_models/character_models.h"

namespace {

using nlohmann::json;

// Checks the shipped catalogue file, the reader's refusals, and the character models and scenes
// built from it. The first test loads the real file and checks what the menu relies on; the second
// breaks fresh copies of it in memory and expects a matching error. The last two compare the model
// files with what the tool would write, then load the templates and scenes and compare them with
// the catalogue. Many checks index categories by position, so they depend on the order that the
// first test fixes.
const std::filesystem::path CATALOGUE = engine::dataRoot() / "cosmetics/catalogue.json";

// Parses the file anew on every call, so a caller may change the result freely.
json catalogueFile() {
  std::ifstream in(CATALOGUE);
  return json::parse(in);
}

// A missing name is recorded as a failure, and 0 is returned so that the caller can carry on with
// a valid index; the checks that follow then concern the first category.
std::size_t categoryIndex(const CosmeticsCatalogue& catalogue, const std::string& name) {
  const auto& categories = catalogue.categories();
  for (std::size_t i = 0; i < categories.size(); ++i) {
    if (categories[i].name == name) return i;
  }
  ADD_FAILURE() << "no category " << name;
  return 0;
}

TEST(Catalogue, TheGamesContentIsWhatTheMenuAndTheModelsNeed) {
  const CosmeticsCatalogue catalogue = CosmeticsCatalogue::load(CATALOGUE);
  const std::vector<std::string> order{"hat",   "hair", "shirt", "beard", "ears",  "glasses", "brows",
                                       "eyes",  "nose", "pants", "mouth", "shoes", "head",    "banner"};
  std::vector<std::string> names;
  for (const CatalogueCategory& category : catalogue.categories()) names.push_back(category.name);
  // The order matters as well as the names: later checks take position 0 as the hat and the last
  // position as the banner.
  EXPECT_EQ(names, order);

  const std::set<std::string> mayBeEmpty{"hat", "glasses", "beard", "banner"};
  for (const CatalogueCategory& category : catalogue.categories()) {
    for (bool female : {false, true}) {
      const std::vector<const CatalogueItem*> list = category.itemsFor(female);
      // Works both ways: the four categories listed must start with None, and no other category
      // may.
      EXPECT_EQ(list.front()->isNone(), mayBeEmpty.count(category.name) == 1) << category.name;
      if (category.name == "beard" && female) {
        EXPECT_EQ(list.size(), 1u) << "the female beard is None alone";
      } else {
        // None is not counted, so a hat list needs at least five entries, None and four hats,
        // while a shirt list needs four.
        EXPECT_GE(list.size() - (list.front()->isNone() ? 1 : 0), 4u) << category.name << (female ? " female" : " male");
      }
    }
  }
  const auto& categories = catalogue.categories();
  // Each group is paired with the palette it must share. Every member is tested for a link to the
  // group's first name, so hair is also checked against itself.
  for (const auto& [group, palette] : {std::pair<std::vector<std::string>, std::string>{{"hair", "beard", "brows"}, "hair"},
                                       {{"head", "ears", "nose"}, "skin"}}) {
    for (const std::string& name : group) {
      const std::size_t c = categoryIndex(catalogue, name);
      EXPECT_EQ(categories[c].palette, palette) << name;
      EXPECT_TRUE(catalogue.linked(c, categoryIndex(catalogue, group.front()))) << name;
    }
  }
  std::set<std::string> sets;
  bool cancelling = false;
  for (const CatalogueCategory& category : categories) {
    for (const CatalogueItem& item : category.items) {
      if (item.shop && !item.shop->set.empty()) sets.insert(item.shop->set);
      for (const CatalogueCombination& combination : item.combinations) {
        const CatalogueItem* second = catalogue.item(combination.secondItemID);
        // The second item counts as a hat if its address lies within the first category's items.
        // This works because those items are stored contiguously and item() returns a pointer into
        // the catalogue, not to a copy. One such combination on a hair item is enough.
        cancelling |= combination.canceling && category.name == "hair" &&
                      &categories[0].items.front() <= second && second <= &categories[0].items.back();
      }
    }
  }
  EXPECT_GE(sets.size(), 2u);
  EXPECT_LE(sets.size(), 3u);
  EXPECT_TRUE(cancelling) << "a hat that hides the hair";
  // Fatal, because the next line dereferences the item.
  ASSERT_NE(catalogue.item(274), nullptr);
  EXPECT_FALSE(catalogue.item(274)->texture.empty()) << "item 274 is a banner";
  for (const CatalogueItem& banner : categories.back().items) {
    if (!banner.isNone()) {
      EXPECT_TRUE(engine::Resources::loadTexture("Banners/" + banner.texture)) << banner.texture;
    }
  }
  // An id of -1 stands for nothing worn, so the default look must name an item in every place.
  for (int32_t id : catalogue.defaultLook().items) EXPECT_NE(id, -1);
}

// Each case breaks the real file in one way.
TEST(Catalogue, TheReaderRefusesWhatTheMenuCannotUse) {
  struct Case {
    const char* fault;
    std::function<void(json&)> breakIt;
  };
  // Each fault is a piece of the expected error text, not the whole message. Some cases rely on
  // the real file's contents: erasing one colour from palettes[4] gives "fewer than 8" only while
  // that palette has no colours to spare. The "ear" case works because "ear" occurs inside
  // "beard", which "ears" does not.
  const std::vector<Case> cases{
      {"at position 0 is in group 2", [](json& f) { std::swap(f["categories"][0], f["categories"][1]); }},
      {"fewer than 8", [](json& f) { f["palettes"][4]["colors"].erase(0); }},
      {"is used twice", [](json& f) { f["categories"][0]["items"][2]["id"] = 101; }},
      {"buttons Ears and Beard", [](json& f) { f["categories"][4]["name"] = "ear"; }},
      {"is in the name of category 'shoes'", [](json& f) {
         // Two renames are needed: position 2, the shirt, takes the name "shoes", so that "shoe"
         // at position 11 is contained in another category's name.
         f["categories"][2]["name"] = "shoes";
         f["categories"][11]["name"] = "shoe";
       }},
      {"no item of the other body", [](json& f) { f["categories"][0]["items"][1]["oppositeGenderID"] = 104; }},
      {"no default colour", [](json& f) { f["defaultLook"]["colors"][0] = 536; }},
      {"not its palette", [](json& f) { f["categories"][3]["palette"] = "cloth"; }},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that one fault cannot hide or cause the next.
    json broken = catalogueFile();
    c.breakIt(broken);
    // Stays "nothing" if the reader accepts the broken file, so the search below fails and the
    // message says so.
    std::string error = "nothing";
    try {
      // Only a CatalogueError counts as a refusal; any other exception leaves the loop and fails
      // the test.
      CosmeticsCatalogue::fromJson(broken);
    } catch (const CatalogueError& refused) {
      error = refused.what();
    }
    EXPECT_NE(error.find(c.fault), std::string::npos) << c.fault << ": " << error;
  }
}

TEST(CharacterModels, TheFilesAreWhatTheToolWrites) {
  const CosmeticsCatalogue catalogue = CosmeticsCatalogue::load(CATALOGUE);
  for (const std::string& file : modelFiles()) {
    std::ifstream in(engine::dataRoot() / file);
    ASSERT_TRUE(in) << file;
    // The ordered type keeps the keys as they stand in the file, so a change in key order also
    // counts as a difference.
    const nlohmann::ordered_json onDisk = nlohmann::ordered_json::parse(in);
    // The tool takes the present file as input as well as the catalogue, so this checks that
    // writing it again changes nothing. Comparing inside EXPECT_TRUE keeps both documents out of
    // the failure message.
    EXPECT_TRUE(onDisk == writeModelFile(catalogue, file, onDisk)) << file << ": run quorvia-character-models to write it again";
  }
}

TEST(CharacterModels, TheModelSharesItsPalettesAndMaterialsAndEveryCharacterHoldsIt) {
  const CosmeticsCatalogue catalogue = CosmeticsCatalogue::load(CATALOGUE);
  const engine::GameObject* root = engine::Templates::load("Characters/CharacterModel");
  ASSERT_NE(root, nullptr);
  const CharacterData* model = root->getComponent<CharacterData>();
  ASSERT_NE(model, nullptr);
  // Fatal, because the loop uses one index for both lists.
  ASSERT_EQ(model->ccCategories.size(), catalogue.categories().size());
  for (std::size_t c = 0; c < model->ccCategories.size(); ++c) {
    const CC_Category& category = model->ccCategories[c];
    const CatalogueCategory& authored = catalogue.categories()[c];
    EXPECT_EQ(category.name, authored.name);
    // The lists are compared by length for each body, so the model must carry the None entries
    // too.
    EXPECT_EQ(category.maleItems.size(), authored.itemsFor(false).size()) << category.name;
    EXPECT_EQ(category.femaleItems.size(), authored.itemsFor(true).size()) << category.name;
    ASSERT_TRUE(category.colorCollection) << category.name;
    EXPECT_EQ(category.colorCollection->name, authored.palette);
    // Each item stores the index of its own category, which must match its place in the model.
    for (const engine::Ref<CC_Item>& item : category.maleItems) EXPECT_EQ(item->category, static_cast<int32_t>(c));
  }
  // Linked categories hold the same palette and material, not copies.
  const std::vector<CC_Category>& categories = model->ccCategories;
  // Positions 1, 3 and 6 are hair, beard and brows; 4 and 12 below are ears and head. Comparing
  // pointers proves sharing, where equal copies would have passed a comparison of values.
  EXPECT_EQ(categories[1].colorCollection.get(), categories[3].colorCollection.get());
  EXPECT_EQ(categories[1].colorCollection.get(), categories[6].colorCollection.get());
  EXPECT_EQ(categories[1].materials[0], categories[3].materials[0]);
  EXPECT_EQ(categories[4].materials[0], categories[12].materials[0]);
  EXPECT_NE(root->transform()->find("Banners"), nullptr);

  // The room's opponent, and the players of the match scenes, which include the template.
  const engine::GameObject* opponent = engine::Templates::load("Characters/EnemyPlayer");
  ASSERT_NE(opponent, nullptr);
  const CharacterRoom* room = opponent->getComponent<CharacterRoom>();
  ASSERT_NE(room, nullptr);
  // The room must point at the opponent's second child, so the order of the template's children
  // matters.
  EXPECT_EQ(room->characterGO.get(), opponent->transform()->getChild(1)->gameObject());
  EXPECT_NE(room->characterGO->getComponent<CharacterData>(), nullptr);
  EXPECT_FALSE(room->renderCamera->enabled());
  for (const char* scene : {"MatchStart", "MatchEnd"}) {
    ASSERT_TRUE(engine::SceneManager::loadScene(scene));
    // Counted over all root objects, since the two characters may sit under different roots.
    std::size_t characters = 0;
    for (engine::GameObject* sceneRoot : engine::SceneManager::activeScene()->rootObjects()) {
      characters += sceneRoot->getComponentsInChildren<CharacterData>(true).size();
    }
    EXPECT_EQ(characters, 2u) << scene;
  }
}

}  // namespace
