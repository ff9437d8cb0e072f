/*
 * Builds a character model object by object under one root, whose CharacterData collects
 * everything made here. Palettes come first, then categories that point at a palette, then items
 * that name their category by its index, so a category must exist before its items. Both item()
 * and banner() end in addItem, which enters the item in the data and hides its object. Links
 * between items go on last, through combine().
 */
#include "tests/cosmetics/model_fixture.h"

#include "engine/render/animator.h"
#include "engine/render/renderer.h"

namespace cosmetics_testing {

ModelFixture::ModelFixture(const std::string& name) {
  root = engine::GameObject::create(name);
  data = root->addComponent<CharacterData>();
  root->addComponent<engine::Animator>()->addLayer("Male", 1.0f);
}

CC_ColorCollection* ModelFixture::palette(const std::string& name, std::vector<std::pair<int32_t, int32_t>> colors,
                                          int32_t emptyPixels) {
  auto* palette = engine::GameObject::create(name, root->transform())->addComponent<CC_ColorCollection>();
  palette->name = name;
  palette->emptyPixels = emptyPixels;
  for (const auto& [id, band] : colors) palette->colors.push_back({id, band, engine::Color::white});
  data->ccColorCollections.emplace_back(palette);
  return palette;
}

CC_Category& ModelFixture::category(const std::string& name, CC_ColorCollection* palette,
                                    std::vector<std::string> materials) {
  CC_Category category;
  category.name = name;
  category.colorCollection = palette;
  for (const std::string& material : materials) {
    category.materials.push_back(engine::AssetLibrary<engine::Material>::getOrCreate(material));
  }
  category.materialNames = std::move(materials);
  data->ccCategories.push_back(std::move(category));
  // Refers to the stored element, not the local. Take it anew after adding another category, since
  // growth may move the elements.
  return data->ccCategories.back();
}

CC_Item* ModelFixture::item(std::size_t c, int32_t id, Body body, std::vector<std::string> slots) {
  engine::GameObject* object = engine::GameObject::create("Item " + std::to_string(id), root->transform());
  // The id -1 keeps an empty slot list: such an item gets no renderer and stays out of ccItems,
  // yet is still listed in its category.
  if (slots.empty() && id != -1) slots = data->ccCategories[c].materialNames;
  return addItem(c, id, body, object, std::move(slots), object);
}

CC_Item* ModelFixture::banner(std::size_t c, int32_t id, const std::string& picture) {
  engine::GameObject* object = engine::GameObject::create("Banner " + std::to_string(id), root->transform());
  // The renderer sits on this child, while the CC_Item and the hiding apply to the parent.
  engine::GameObject* drawn = engine::GameObject::create(picture, object->transform());
  return addItem(c, id, Body::Both, object, {"Picture"}, drawn);
}

CC_Item* ModelFixture::addItem(std::size_t c, int32_t id, Body body, engine::GameObject* object,
                               std::vector<std::string> slots, engine::GameObject* drawn) {
  auto* item = object->addComponent<CC_Item>();
  item->ID = CC_ID{id};
  item->category = static_cast<int32_t>(c);
  if (!slots.empty()) {
    auto* renderer = drawn->addComponent<engine::MeshRenderer>();
    engine::MaterialList materials;
    for (const std::string& slot : slots) {
      materials.push_back(engine::AssetLibrary<engine::Material>::getOrCreate(slot));
      item->materials.push_back({slot, true});
    }
    renderer->setSharedMaterials(std::move(materials));
    item->renderer = renderer;
    data->ccItems.emplace_back(item);
  }
  CC_Category& category = data->ccCategories[c];
  // Each test excludes the opposite body, so Both passes the two of them and lands in both lists.
  if (body != Body::Female) category.maleItems.emplace_back(item);
  if (body != Body::Male) category.femaleItems.emplace_back(item);
  object->setActive(false);
  return item;
}

void ModelFixture::combine(CC_Item* first, CC_Item* second, bool canceling) {
  // The pair is recorded on the first item only; the second one is left unchanged.
  if (!first->combinations) first->combinations.emplace();
  first->combinations->push_back({first->ID, second->ID, canceling, {}, {}});
}

bool shown(const CC_Item* item) { return item->gameObject()->activeSelf(); }

}  // namespace cosmetics_testing
