// Dressing a character model: the worn item of every category shown (banners with their pictures
// loaded while shown), cancelling combinations, the palette offsets of the item slots, and a look
// applied to a model with its body.
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "cosmetics/menu_looks.h"
#include "engine/log.h"
#include "engine/render/animator.h"
#include "engine/resources.h"

namespace {

void logMissingItem(const CC_Category& category) {
  engine::logWarning("Cant find item with id '" + std::to_string(category.activeItemID.value) + "' for category '" +
                     category.name + "'");
}

// The banner's picture renderer: the one on its first child.
engine::Renderer* bannerRenderer(const CC_Item& banner) {
  // A banner without children has no picture; setBannerActive takes the null result as the empty
  // banner.
  engine::Transform* transform = banner.transform();
  if (transform->childCount() == 0) return nullptr;
  return transform->getChild(0)->gameObject()->getComponent<engine::Renderer>();
}

// The material instances of every colouring item's renderer, in item and slot order.
std::vector<engine::MaterialList> materialInstances(CharacterData& data) {
  std::vector<engine::MaterialList> instances;
  instances.reserve(data.ccItems.size());
  for (const engine::Ref<CC_Item>& item : data.ccItems) {
    // An item that is missing or has no renderer still adds an empty list, so that position j here
    // remains position j in ccItems.
    instances.push_back(item && item->renderer ? item->renderer->materials() : engine::MaterialList{});
  }
  return instances;
}

// The palette offset of the category's chosen colour; nothing for a category without one.
std::optional<float> paletteOffset(const CC_Category& category) {
  // The palette is a strip of equal bands, one for each colour plus the empty ones. With 10
  // colours and 6 empty bands a step is 1/16, and a colour with defaultIndex 3 gives -0.1875.
  const CC_ColorCollection* palette = category.colorCollection.get();
  if (!palette) return std::nullopt;
  const int32_t bands = static_cast<int32_t>(palette->colors.size()) + palette->emptyPixels;
  const int32_t index = category.activeColorIndex;
  // A palette without bands or an index outside the colours gives no offset, and the slots then
  // keep the one they have.
  if (bands <= 0 || index < 0 || index >= static_cast<int32_t>(palette->colors.size())) return std::nullopt;
  const float step = 1.0f / static_cast<float>(bands);
  // The band comes from the colour's defaultIndex, not from its place in the list, so the two may
  // differ.
  const float product = step * static_cast<float>(palette->colors[static_cast<std::size_t>(index)].defaultIndex);
  return -product;
}

// Sets the offset of every slot the category names, on the instance lists given (all built from
// the items of `data`).
void applyCategoryOffsets(const CharacterData& data, const CC_Category& category,
                          std::initializer_list<std::vector<engine::MaterialList>*> instanceLists) {
  const std::optional<float> y = paletteOffset(category);
  if (!y) return;
  const engine::Vector2 offset(0.0f, *y);
  // Goes through all colouring items, worn or not, so an item put on later already has the
  // category's colour.
  for (std::size_t j = 0; j < data.ccItems.size(); ++j) {
    const CC_Item* item = data.ccItems[j].get();
    if (!item) continue;
    for (std::size_t k = 0; k < item->materials.size(); ++k) {
      const std::vector<std::string>& names = category.materialNames;
      // Slots are chosen by material name, so one category can colour slots on items of other
      // categories, such as a skin colour on several pieces.
      if (std::find(names.begin(), names.end(), item->materials[k].name) == names.end()) continue;
      for (std::vector<engine::MaterialList>* instances : instanceLists) {
        // The indices come from the items of `data`; an instance list that is shorter or has a gap
        // at that place is passed over.
        if (j < instances->size() && k < (*instances)[j].size() && (*instances)[j][k]) {
          (*instances)[j][k]->setMainTextureOffset(offset);
        }
      }
    }
  }
}

}  // namespace

void MenuLooks::updateItems(std::vector<CC_Category>& categories, bool isFemale,
                            std::vector<std::string>* activeBannerTextures) {
  // Keeps the item found for each category for the second pass; null marks a category whose active
  // id is not in the shown body's list.
  std::vector<CC_Item*> worn(categories.size(), nullptr);
  for (std::size_t c = 0; c < categories.size(); ++c) {
    CC_Category& category = categories[c];
    std::vector<engine::Ref<CC_Item>>& shown = getGenderItems(category, isFemale);
    CC_Item* wearing = getItemFromID(shown, category.activeItemID);
    worn[c] = wearing;
    if (category.isNamed(CharacterData::BANNER_CATEGORY_NAME)) {
      // The other body's banners are left as they are.
      for (const engine::Ref<CC_Item>& banner : shown) {
        // Banners go through setBannerActive instead of a plain switch, because showing one loads
        // its texture and hiding one may unload it.
        if (banner) setBannerActive(*banner, banner.get() == wearing, activeBannerTextures);
      }
    } else {
      // Both bodies' lists are switched off, so after a change of body nothing of the former one
      // stays visible.
      for (auto* list : {&category.maleItems, &category.femaleItems}) {
        for (const engine::Ref<CC_Item>& item : *list) {
          if (item) item->gameObject()->setActive(false);
        }
      }
      if (wearing) wearing->gameObject()->setActive(true);
    }
    if (!wearing) logMissingItem(category);
  }
  // An item hides while the second item of one of its cancelling combinations is worn.
  for (std::size_t c = 0; c < categories.size(); ++c) {
    CC_Item* wearing = worn[c];
    if (!wearing || !wearing->combinations) continue;
    for (const CC_ItemCombination& combination : *wearing->combinations) {
      // Only the first item of a combination is hidden, and only by its own entry: hair 121 with
      // the cancelling pair 121, 101 disappears while 101 is worn, and 101 stays.
      if (!combination.canceling || combination.firstItemID != wearing->ID) continue;
      const CC_Item* second = getItemFromID(categories, combination.secondItemID);
      // The second item's category is used as an index below, so a value outside the list is
      // skipped.
      if (!second || second->category < 0 || second->category >= static_cast<int32_t>(categories.size())) continue;
      // Worn means being the active id, not being visible. Two items that each cancel the other
      // are therefore both hidden.
      if (categories[static_cast<std::size_t>(second->category)].activeItemID == second->ID) {
        setItemActive(*wearing, false, categories[c].isNamed(CharacterData::BANNER_CATEGORY_NAME),
                      activeBannerTextures);
      }
    }
  }
}

void MenuLooks::updateItems(std::vector<CC_Category>& categories, std::vector<std::string>* activeBannerTextures) {
  updateItems(categories, characterIsFemale, activeBannerTextures);
}

void MenuLooks::setItemActive(CC_Item& item, bool active, bool isBanner,
                              std::vector<std::string>* activeBannerTextures) {
  if (isBanner) {
    setBannerActive(item, active, activeBannerTextures);
  } else {
    item.gameObject()->setActive(active);
  }
}

// Shows or hides a banner together with its texture. A call that changes nothing returns early,
// which keeps activeBannerTextures at one entry per showing; without that, repeated renders would
// add the same name again and the texture would never be released.
void MenuLooks::setBannerActive(CC_Item& banner, bool active, std::vector<std::string>* activeBannerTextures) {
  engine::GameObject* object = banner.gameObject();
  engine::Renderer* picture = bannerRenderer(banner);
  if (active) {
    if (object->activeSelf()) return;
    object->setActive(true);
    if (!picture) return;  // the empty banner shows no picture
    const std::string& childName = picture->gameObject()->name();
    // The texture is named by the part before the first dot: a child "flag.001" loads "flag".
    // Without a dot, find returns npos and substr keeps the whole name.
    const std::string textureName = childName.substr(0, childName.find('.'));
    std::shared_ptr<engine::Texture> texture = engine::Resources::loadTexture(BANNER_TEXTURE_FOLDER + textureName);
    if (std::shared_ptr<engine::Material> material = picture->material()) material->setMainTexture(texture);
    // A texture that failed to load is not recorded, as there would be nothing to unload.
    if (texture && activeBannerTextures) activeBannerTextures->push_back(texture->name());
    return;
  }
  if (!object->activeSelf()) return;
  std::shared_ptr<engine::Material> material = picture ? picture->material() : nullptr;
  if (std::shared_ptr<engine::Texture> texture = material ? material->mainTexture() : nullptr) {
    if (activeBannerTextures) {
      std::vector<std::string>& names = *activeBannerTextures;
      auto shown = std::find(names.begin(), names.end(), texture->name());
      // Removes a single entry, not all of that name. If two characters show the same banner, the
      // first hiding leaves one entry and keeps the texture; the second removes it and unloads.
      if (shown != names.end()) names.erase(shown);
      if (std::find(names.begin(), names.end(), texture->name()) == names.end()) engine::Resources::unloadAsset(texture);
    } else {
      // With no list there is no count of other users, so the texture is unloaded straight away.
      engine::Resources::unloadAsset(texture);
    }
  }
  object->setActive(false);
}

void MenuLooks::updateColorOffset(CharacterData& characterData) {
  // The instances are gathered once and reused for all categories.
  std::vector<engine::MaterialList> instances = materialInstances(characterData);
  for (const CC_Category& category : characterData.ccCategories) applyCategoryOffsets(characterData, category, {&instances});
}

// The categories of `a` decide the colours of both models; those chosen in `b` are not read. Slots
// are addressed by their position in `a`, so `b` must hold its items and materials in the same
// order.
void MenuLooks::updateColorOffset2x(CharacterData& a, CharacterData& b) {
  std::vector<engine::MaterialList> instancesA = materialInstances(a);
  std::vector<engine::MaterialList> instancesB = materialInstances(b);
  for (const CC_Category& category : a.ccCategories) applyCategoryOffsets(a, category, {&instancesA, &instancesB});
}

void MenuLooks::applyPlayerItems(engine::GameObject* character, const PlayerDataPackage& playerData,
                                 bool tutorialGenderSwap) {
  CharacterData* data = character ? character->getComponent<CharacterData>() : nullptr;
  if (!data) {
    engine::logError("applyPlayerItems: " + std::string(character ? character->name() : "null") +
                     " holds no character model");
    return;
  }
  // The swap inverts the body: a female look with the swap on is shown male, a male one female,
  // and without the swap the look's own body is used.
  const bool shownFemale = playerData.characterIsFemale != tutorialGenderSwap;
  if (engine::Animator* animator = character->getComponent<engine::Animator>()) {
    const int male = animator->getLayerIndex("Male");
    if (male >= 0) {
      animator->setLayerWeight(male, shownFemale ? 0.0f : 1.0f);
    } else {
      engine::logWarning("applyPlayerItems: the animator of " + character->name() + " has no layer Male");
    }
  }
  std::vector<CC_Category>& categories = data->ccCategories;
  const std::size_t count = categories.size();
  // A short look is only reported; the loop below tests each index against both lists separately,
  // so a look can be short of items but not of colours.
  if (playerData.itemsEquiped.size() < count || playerData.colorIds.size() < count) {
    engine::logWarning("A look of " + std::to_string(playerData.itemsEquiped.size()) + " items and " +
                       std::to_string(playerData.colorIds.size()) + " colours for " + std::to_string(count) +
                       " categories: the others keep the model's");
  }
  for (std::size_t i = 0; i < count; ++i) {
    CC_Category& category = categories[i];
    if (i < playerData.itemsEquiped.size()) {
      const CC_ID id{playerData.itemsEquiped[i]};
      if (!tutorialGenderSwap) {
        // Taken without a check against the lists. An id the body does not have makes updateItems
        // log it and show nothing in that category.
        category.activeItemID = id;
      } else if (const CC_Item* item = getItemFromID(getGenderItems(category, playerData.characterIsFemale), id)) {
        category.activeItemID = item->oppositeGenderID;
      } else {
        engine::logWarning("applyPlayerItems: no item " + std::to_string(id.value) + " in the look's body for '" +
                           category.name + "'; it keeps its item");
      }
    }
    if (i < playerData.colorIds.size() && category.colorCollection) {
      // Colours do not depend on the body, so the swap leaves them as saved.
      category.activeColorIndex = getIndexOfColor(*category.colorCollection, playerData.colorIds[i]);
    }
  }
  // Dresses the body actually shown, not the one stored in the look. The null list means that this
  // model's banner is not counted among the menu's shown textures.
  updateItems(categories, shownFemale, nullptr);
  updateColorOffset(*data);
}
