// The look operations that only read: the player's exported look, colours and items by id, the
// body's item lists, and what the player owns, over the menu's display character.
#include <algorithm>
#include <string>

#include "backend/save/player_data.h"
#include "cosmetics/menu_looks.h"
#include "engine/log.h"

namespace {

// Items and colours are looked up in the same list of unlocked ids. Without player data nothing is
// owned.
bool owns(int32_t id) {
  if (!PlayerData::instance) return false;
  const std::vector<int32_t>& owned = PlayerData::instance->ccSaveData.unlockedItems;
  return std::find(owned.begin(), owned.end(), id) != owned.end();
}

bool holds(const std::vector<engine::Ref<CC_Item>>& items, CC_ID id) {
  return MenuLooks::getItemFromID(items, id) != nullptr;
}

}  // namespace

PlayerDataPackage MenuLooks::exportPlayerItems(const PlayerData& save) {
  PlayerDataPackage package;
  package.itemsEquiped = save.ccSaveData.itemsEquiped;
  package.colorIds = save.ccSaveData.colorIds;
  package.characterIsFemale = save.ccSaveData.characterIsFemale;
  return package;
}

// An unknown id yields 0 with a warning, and so does an empty palette, so 0 alone does not prove a
// match.
int32_t MenuLooks::getIndexOfColor(const CC_ColorCollection& collection, int32_t colorId) {
  for (std::size_t i = 0; i < collection.colors.size(); ++i) {
    if (collection.colors[i].id == colorId) return static_cast<int32_t>(i);
  }
  engine::logWarning("Unable to find color " + std::to_string(colorId));
  return 0;
}

// Skips empty entries. The pointer is borrowed from the list, which keeps the item.
CC_Item* MenuLooks::getItemFromID(const std::vector<engine::Ref<CC_Item>>& items, CC_ID id) {
  for (const engine::Ref<CC_Item>& item : items) {
    if (item && item->ID == id) return item.get();
  }
  return nullptr;
}

// Searches both bodies' lists, male first within each category, and the first match wins.
CC_Item* MenuLooks::getItemFromID(const std::vector<CC_Category>& categories, CC_ID id) {
  for (const CC_Category& category : categories) {
    if (CC_Item* found = getItemFromID(category.maleItems, id)) return found;
    if (CC_Item* found = getItemFromID(category.femaleItems, id)) return found;
  }
  return nullptr;
}

std::vector<engine::Ref<CC_Item>>& MenuLooks::getGenderItems(CC_Category& category, bool isFemale) {
  return isFemale ? category.femaleItems : category.maleItems;
}

std::vector<engine::Ref<CC_Item>>& MenuLooks::getGenderItems(CC_Category& category) const {
  return getGenderItems(category, characterIsFemale);
}

// None means either that no category holds the id or that the item found names no counterpart.
CC_ID MenuLooks::getOppositeGenderItemId(CC_ID id) const {
  if (!characterData) return CC_ID::None;
  for (const CC_Category& category : characterData->ccCategories) {
    if (CC_Item* found = getItemFromID(category.femaleItems, id)) return found->oppositeGenderID;
    if (CC_Item* found = getItemFromID(category.maleItems, id)) return found->oppositeGenderID;
  }
  return CC_ID::None;
}

// An id found in no list gives false, just like a male item.
bool MenuLooks::isItemFemaleGender(CC_ID id) const {
  if (!characterData) return false;
  for (const CC_Category& category : characterData->ccCategories) {
    if (holds(category.femaleItems, id)) return true;
    if (holds(category.maleItems, id)) return false;
  }
  return false;
}

// Wearing nothing is always allowed, and owning either body's variant unlocks both: if 12 and 57
// are counterparts and only 57 is owned, 12 counts as unlocked too.
bool MenuLooks::isItemUnlocked(CC_ID id) const {
  if (id == CC_ID::None || owns(id.value)) return true;
  const CC_ID other = getOppositeGenderItemId(id);
  return other != CC_ID::None && owns(other.value);
}

bool MenuLooks::isColorUnlocked(int32_t colorId) const { return owns(colorId); }

// Pairs categories by position, so both characters must list them in the same order; extra ones on
// either side are left alone. Only the selections are copied: renderItemImage calls updateItems
// and updateColorOffset afterwards to apply them to the model.
void MenuLooks::syncRenderDataWithCharacter() {
  if (!characterData || !renderCharacterData) return;
  std::vector<CC_Category>& from = characterData->ccCategories;
  std::vector<CC_Category>& to = renderCharacterData->ccCategories;
  for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
    to[i].activeItemID = from[i].activeItemID;
    to[i].activeColorIndex = from[i].activeColorIndex;
  }
}
