/*
 * Turns the cosmetics catalogue into the character model stored in scene and template JSON. For a
 * given file, writeModelFile passes the document through each character it holds, and
 * writeModelInto handles one of them: it builds a temporary object tree with buildCharacterModel,
 * serialises it and merges the result into the character's entry. Children and components that the
 * model does not supply stay as they were. The Menu scene gets a last pass once its characters are
 * in place. Results are returned as JSON for the caller to store.
 */
#include "tools/character_models/character_models.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "cosmetics/character_data.h"
#include "engine/object/instantiate.h"
#include "engine/physics/layers.h"
#include "engine/render/animator.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_file.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using nlohmann::json;
using nlohmann::ordered_json;

// Maps a catalogue category to its group object and the height of its items. The group name also
// decides what writeModelInto replaces: after a rename here, the old group in an existing file no
// longer matches and is kept beside the new one.
const std::map<std::string, CategoryPlace>& categoryPlaces() {
  static const std::map<std::string, CategoryPlace> places{
      {"hat", {"Hat", 1.85f}},         {"hair", {"Hair", 1.75f}},    {"shirt", {"Shirt", 1.2f}},
      {"beard", {"Beard", 1.5f}},      {"ears", {"Ears", 1.65f}},    {"glasses", {"Glasses", 1.65f}},
      {"brows", {"Brows", 1.7f}},      {"eyes", {"Eyes", 1.65f}},    {"nose", {"Nose", 1.6f}},
      {"pants", {"Pants", 0.7f}},      {"mouth", {"Mouth", 1.5f}},   {"shoes", {"Shoes", 0.1f}},
      {"head", {"Head", 1.65f}},       {"banner", {"Banners", 1.2f}}};
  return places;
}


std::shared_ptr<engine::Material> sharedMaterial(const std::string& name) {
  return engine::AssetLibrary<engine::Material>::getOrCreate(name);
}

std::vector<std::shared_ptr<engine::Material>> sharedMaterials(const std::vector<std::string>& names) {
  std::vector<std::shared_ptr<engine::Material>> materials;
  for (const std::string& name : names) materials.push_back(sharedMaterial(name));
  return materials;
}

// The suffix tells apart two items that share a name but fit different bodies: "Cap" becomes "Cap
// M" or "Cap F", and stays "Cap" when it fits both.
std::string objectName(const CatalogueItem& item) {
  switch (item.body) {
    case ItemBody::Male:
      return item.name + " M";
    case ItemBody::Female:
      return item.name + " F";
    case ItemBody::Both:
      break;
  }
  return item.name;
}

// Builds one item under its category's group. An item that stands for "none" gets no renderer and
// no materials, and buildCharacterModel relies on the missing renderer to leave it out of ccItems.
CC_Item* makeItem(const CatalogueItem& entry, int32_t categoryIndex, const CatalogueCategory& category,
                  engine::Transform* group, float height) {
  GameObject* object = GameObject::create(objectName(entry), group);
  object->transform()->setLocalPosition(Vector3(0.0f, height, 0.0f));
  auto* item = object->addComponent<CC_Item>();
  item->ID = CC_ID{entry.id};
  item->category = categoryIndex;
  item->oppositeGenderID = CC_ID{entry.oppositeGenderID};
  if (!entry.combinations.empty()) {
    // The list is optional and stays unset for an item without combinations. Each pair begins with
    // the item's own id.
    item->combinations.emplace();
    for (const CatalogueCombination& combination : entry.combinations) {
      item->combinations->push_back({CC_ID{entry.id}, CC_ID{combination.secondItemID}, combination.canceling, {}, {}});
    }
  }
  item->originalPos = object->transform()->localPosition();
  if (!entry.isNone()) {
    // A banner shows its picture on its first child, named after the picture.
    GameObject* drawn = entry.texture.empty() ? object : GameObject::create(entry.texture + ".001", object->transform());
    auto* renderer = drawn->addComponent<engine::MeshRenderer>();
    renderer->setSharedMaterials(sharedMaterials(entry.materials));
    item->renderer = renderer;
    for (const std::string& slot : entry.materials) {
      // True when the slot is among the category's own materials, the same list that feeds
      // usedByMaterials of its palette. A slot peculiar to the item gets false.
      const bool palette = std::find(category.materials.begin(), category.materials.end(), slot) != category.materials.end();
      item->materials.push_back({slot, palette});
    }
  }
  // Each item starts hidden, so a model fresh from here shows none of its clothes.
  object->setActive(false);
  return item;
}

// A default material written whole is its name alone (the reader takes a name for the asset).
void compactMaterials(json& value) {
  // Works in place through the whole tree. Strings, numbers and nulls fall through both tests
  // untouched.
  if (value.is_array()) {
    for (json& element : value) compactMaterials(element);
    return;
  }
  if (!value.is_object()) return;
  static const json EMPTY_MATERIAL = {{"shader", nullptr}, {"colors", json::array()}, {"floats", json::array()},
                                      {"vectors", json::array()}, {"textures", json::array()},
                                      {"keywords", json::array()}};
  // Six default fields plus the name make seven. The size test avoids copying most objects and
  // leaves alone any with an extra or missing key.
  if (value.contains("name") && value.size() == EMPTY_MATERIAL.size() + 1) {
    json rest = value;
    rest.erase("name");
    if (rest == EMPTY_MATERIAL) {
      // The assignment takes its argument by value, so the name is copied out before the object
      // that holds it is replaced.
      value = value["name"];
      return;
    }
  }
  for (auto& [key, element] : value.items()) compactMaterials(element);
}

// Returns the first child with the name, or null. The pointer goes into the children array, so
// adding to that array can invalidate it.
ordered_json* findChild(ordered_json& parent, const std::string& name) {
  if (!parent.contains("children")) return nullptr;
  for (ordered_json& child : parent["children"]) {
    if (child.value("name", "") == name) return &child;
  }
  return nullptr;
}

// The character's entry in the file, made (with the objects above it) when missing.
ordered_json& characterEntry(ordered_json& file, const ModelHolder& holder) {
  ordered_json* at = nullptr;
  for (ordered_json& root : file["roots"]) {
    if (root.value("name", "") == holder.path.front()) at = &root;
  }
  if (!at) {
    file["roots"].push_back({{"name", holder.path.front()}});
    // The pointer is taken after the push because a growing array may move its elements.
    at = &file["roots"].back();
  }
  // Walks down from the root and adds each missing level. For EnemyPlayer/Avatar in an empty file
  // this makes the root first and then the child.
  for (std::size_t i = 1; i < holder.path.size(); ++i) {
    ordered_json* child = findChild(*at, holder.path[i]);
    if (!child) {
      (*at)["children"].push_back({{"name", holder.path[i]}});
      child = &(*at)["children"].back();
    }
    at = child;
  }
  return *at;
}

ordered_json* componentOf(ordered_json& object, const std::string& type) {
  if (!object.contains("components")) return nullptr;
  for (ordered_json& component : object["components"]) {
    if (component.value("type", "") == type) return &component;
  }
  return nullptr;
}

constexpr const char* MENU_SCENE = "scenes/Menu.json";
constexpr const char* RENDER_STAGE = "CustomiseRender";
constexpr const char* RENDER_CHARACTER = "RenderCharacter";

}  // namespace

// Throws for an unknown category, so a category added to the catalogue needs an entry in
// categoryPlaces before any model can be built.
CategoryPlace placeOf(const std::string& category) {
  auto found = categoryPlaces().find(category);
  if (found == categoryPlaces().end()) throw std::runtime_error("no place on the body for category '" + category + "'");
  return found->second;
}

// Lists the file of each character and the path from a root object down to it. The last name is
// the object that gets the components. A path must not be empty, since its first name is read
// without a check.
const std::vector<ModelHolder>& modelHolders() {
  static const std::vector<ModelHolder> holders{{"templates/Characters/CharacterModel.json", {"CharacterModel"}},
                                                 {"templates/Characters/EnemyPlayer.json", {"EnemyPlayer", "Avatar"}},
                                                 {MENU_SCENE, {"MenuStage", "Character"}},
                                                 {MENU_SCENE, {RENDER_STAGE, RENDER_CHARACTER}}};
  return holders;
}

// The four holders give three files, in order of first mention, because the Menu scene holds two
// characters.
std::vector<std::string> modelFiles() {
  std::vector<std::string> files;
  for (const ModelHolder& holder : modelHolders()) {
    if (std::find(files.begin(), files.end(), holder.file) == files.end()) files.push_back(holder.file);
  }
  return files;
}

ordered_json writeModelFile(const CosmeticsCatalogue& catalogue, const std::string& file,
                            const std::optional<ordered_json>& current) {
  std::optional<ordered_json> written = current;
  for (const ModelHolder& holder : modelHolders()) {
    // Each result is the input for the next holder; otherwise the second Menu character would be
    // written into a file without the first.
    if (holder.file == file) written = writeModelInto(catalogue, holder, written);
  }
  if (file == MENU_SCENE && written) written = writeCustomiseParts(catalogue, std::move(*written));
  // A file that no holder names comes back unchanged, or as an empty list of roots if there was no
  // current content.
  return written.value_or(ordered_json{{"roots", ordered_json::array()}});
}

// Palettes come first because each category then points at its collection. CharacterData is added
// without looking for an existing one, so the character should not have it yet, while an Animator
// already there is reused.
void buildCharacterModel(const CosmeticsCatalogue& catalogue, GameObject& character) {
  auto* data = character.addComponent<CharacterData>();
  auto* animator = character.getComponent<engine::Animator>();
  if (!animator) animator = character.addComponent<engine::Animator>();
  if (animator->getLayerIndex("Male") < 0) animator->addLayer("Male", 1.0f);

  GameObject* palettes = GameObject::create("Palettes", character.transform());
  std::map<std::string, CC_ColorCollection*> collections;
  for (const CataloguePalette& entry : catalogue.palettes()) {
    auto* collection = GameObject::create(entry.name, palettes->transform())->addComponent<CC_ColorCollection>();
    collection->name = entry.name;
    collection->emptyPixels = entry.emptyPixels;
    for (const CatalogueColor& color : entry.colors) collection->colors.push_back({color.id, color.defaultIndex, color.color});
    for (const CatalogueCategory& category : catalogue.categories()) {
      if (category.palette != entry.name) continue;
      for (const std::shared_ptr<engine::Material>& material : sharedMaterials(category.materials)) {
        // Materials are compared by pointer, so one used by two categories of a palette is listed
        // once, provided the library returns the same instance for the same name.
        if (std::find(collection->usedByMaterials.begin(), collection->usedByMaterials.end(), material) ==
            collection->usedByMaterials.end()) {
          collection->usedByMaterials.push_back(material);
        }
      }
    }
    collections[entry.name] = collection;
    data->ccColorCollections.emplace_back(collection);
  }

  const std::vector<CatalogueCategory>& categories = catalogue.categories();
  // Categories are stored in catalogue order, so the index c given to each item is also its
  // category's place in ccCategories.
  for (std::size_t c = 0; c < categories.size(); ++c) {
    const CatalogueCategory& entry = categories[c];
    const CategoryPlace place = placeOf(entry.name);
    GameObject* group = GameObject::create(place.group, character.transform());
    CC_Category category;
    category.name = entry.name;
    category.materials = sharedMaterials(entry.materials);
    // Throws if the category names a palette that the catalogue does not have.
    category.colorCollection = collections.at(entry.palette);
    category.materialNames = entry.materials;
    std::map<int32_t, CC_Item*> made;
    for (const CatalogueItem& item : entry.items) {
      CC_Item* built = makeItem(item, static_cast<int32_t>(c), entry, group->transform(), place.height);
      // Items are kept by id so that the male and female lists can refer to the same object; an
      // item for both bodies is built once and listed twice.
      made[item.id] = built;
      if (built->renderer) data->ccItems.emplace_back(built);
    }
    for (bool female : {false, true}) {
      std::vector<engine::Ref<CC_Item>>& list = female ? category.femaleItems : category.maleItems;
      for (const CatalogueItem* item : entry.itemsFor(female)) list.emplace_back(made.at(item->id));
    }
    // Looks at the first item of the whole category, not of either body's list. An empty category
    // gives false.
    category.firstItemEmpty = !entry.items.empty() && entry.items.front().isNone();
    data->ccCategories.push_back(std::move(category));
  }
  const int layer = engine::LayerMask::nameToLayer("Character");
  engine::Transform* root = character.transform();
  // The layer goes to the children and what lies below them; the character object keeps its own.
  for (int i = 0; i < root->childCount(); ++i) engine::setLayerRecursively(*root->getChild(i)->gameObject(), layer);
}

ordered_json writeModelInto(const CosmeticsCatalogue& catalogue, const ModelHolder& holder,
                            const std::optional<ordered_json>& file) {
  // The model is built on a character standing at the holder's path, so that its references
  // name the places they will have in the file.
  std::vector<GameObject*> chain;
  for (const std::string& name : holder.path) {
    chain.push_back(GameObject::create(name, chain.empty() ? nullptr : chain.back()->transform()));
  }
  // The inactive flag does not reach the file: just the children, Animator and CharacterData of
  // the built character are taken over.
  chain.front()->setActive(false);
  buildCharacterModel(catalogue, *chain.back());
  json written = engine::writeObjectTree({chain.front()});
  engine::destroyImmediate(chain.front());
  json* built = &written["roots"][0];
  // Each temporary object above the character has a single child, so index 0 leads down to it.
  for (std::size_t i = 1; i < holder.path.size(); ++i) built = &(*built)["children"][0];
  compactMaterials(*built);
  // The text round trip changes the type from json, which sorts its keys, to ordered_json, which
  // keeps the order of the existing file.
  ordered_json model = ordered_json::parse(built->dump());

  ordered_json result = file.value_or(ordered_json{{"roots", ordered_json::array()}});
  ordered_json& character = characterEntry(result, holder);
  std::vector<std::string> parts;
  for (const ordered_json& part : model["children"]) parts.push_back(part["name"].get<std::string>());
  ordered_json kept = ordered_json::array();
  if (character.contains("children")) {
    for (const ordered_json& child : character["children"]) {
      // Children named like a part of the model are dropped, and the new parts go after the rest.
      // An old "Hat" is replaced, while a child under another name survives. A second run gives
      // the same list.
      if (std::find(parts.begin(), parts.end(), child.value("name", "")) == parts.end()) kept.push_back(child);
    }
  }
  for (const ordered_json& part : model["children"]) kept.push_back(part);
  character["children"] = std::move(kept);

  const ordered_json& modelAnimator = *componentOf(model, "Animator");
  if (ordered_json* animator = componentOf(character, "Animator")) {
    // An existing Animator keeps its layers and gains "Male" if that is missing. On the temporary
    // character that layer was added last, hence back().
    ordered_json& layers = (*animator)["layers"];
    if (!layers.is_array()) layers = ordered_json::array();
    const bool hasMale =
        std::any_of(layers.begin(), layers.end(), [](const ordered_json& l) { return l.value("name", "") == "Male"; });
    if (!hasMale) layers.push_back(modelAnimator["layers"].back());
  } else {
    character["components"].push_back(modelAnimator);
  }
  const ordered_json& modelData = *componentOf(model, "CharacterData");
  // Unlike the Animator, CharacterData is replaced whole, at its old position, so values edited by
  // hand in the file are lost.
  if (ordered_json* data = componentOf(character, "CharacterData")) {
    *data = modelData;
  } else {
    character["components"].push_back(modelData);
  }
  return result;
}
