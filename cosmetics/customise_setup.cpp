// The customise tab's set-up when the menu starts: the two characters and the render character's
// cameras, the category buttons matched to the categories and sorted into their order, the item
// lists with the None item and the set items first, the grid's slots and the colour row's
// swatches; the saved look loaded into the display character; and the re-render every change of
// the tab goes through.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>
#include <stdexcept>
#include <string>

#include "backend/save/player_data.h"
#include "backend/services/services.h"
#include "engine/log.h"
#include "engine/object/instantiate.h"
#include "engine/render/animator.h"
#include "engine/time.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "menu/menu.h"
#include "ui/corvel_ui.h"
#include "ui/screens/customise_ui.h"

namespace {

// Whether the object's name holds the part, in any ASCII case (parts are lower case).
template <class T>
bool nameHolds(const T* object, const std::string& part) {
  // A null object holds no part. Only the object's name is lowered, so a part containing a capital
  // would never match; category names are passed here as parts and must be lower case too. The
  // match is a substring, so "hair" is found in "Button_Hair_01".
  if (!object) return false;
  std::string name = object->name();
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char outside ASCII can have.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name.find(part) != std::string::npos;
}

// The general group a category is given by the position of its button among the authored buttons.
int generalGroupOfButton(std::size_t button) {
  // The position is the one before sortCategoryButtons reorders the list. Button 3 gives group 0
  // and button 13 gives group 4; a position of 14 or more gives -1, which
  // matchCategoriesWithButtons treats as no group and does not store.
  switch (button) {
    case 1:
    case 3:
      return 0;
    case 4:
    case 6:
    case 7:
    case 8:
    case 10:
    case 12:
      return 1;
    case 0:
    case 5:
      return 2;
    case 2:
    case 9:
    case 11:
      return 3;
    case 13:
      return 4;
    default:
      return -1;
  }
}

// Switches the body by the weight of the layer "Male": 1 for the male body, 0 for the female. An
// animator without that layer reports a negative index and is left alone.
void setBodyLayer(engine::Animator* animator, bool female) {
  if (!animator) return;
  const int male = animator->getLayerIndex("Male");
  if (male >= 0) animator->setLayerWeight(male, female ? 0.0f : 1.0f);
}

// The ids of the set items: shop goods "ITM_<id>" that name a set.
std::set<int32_t> setItemIds() {
  // Without the services the set stays empty, and sorting by it then only brings None to the
  // front.
  std::set<int32_t> ids;
  if (!Services::instance) return ids;
  for (const ShopItem& item : Services::instance->shopItems) {
    if (item.ccSet.empty()) continue;
    // Drops the four characters of the prefix: "ITM_205" leaves "205". A code of four characters
    // or fewer leaves an empty tail, which is rejected below.
    const std::string tail = item.shortCode.size() > 4 ? item.shortCode.substr(4) : std::string();
    int32_t id = 0;
    const auto [end, error] = std::from_chars(tail.data(), tail.data() + tail.size(), id);
    // The whole tail must be a number. For "20a" from_chars succeeds with 20 but stops at the "a",
    // so the end test is what keeps a wrong id out of the set.
    if (error != std::errc() || end != tail.data() + tail.size() || tail.empty()) {
      engine::logWarning("Set item with a short code that names no item: " + item.shortCode);
      continue;
    }
    ids.insert(id);
  }
  return ids;
}

// None first, then the set items, then the others, each group in its authored order.
void sortSetItemsFirst(std::vector<engine::Ref<CC_Item>>& items, const std::set<int32_t>& setIds) {
  // Ranks are 0 for None, 1 for a set item and 2 for the rest; an empty reference ranks with None.
  // With 205 as the only set item, the list 201, 205, None, 203 becomes None, 205, 201, 203.
  const auto rank = [&](const engine::Ref<CC_Item>& item) {
    if (!item || item->ID == CC_ID::None) return 0;
    return setIds.count(item->ID.value) ? 1 : 2;
  };
  // The sort has to be stable: items of equal rank compare as equal, and a plain sort could
  // shuffle them out of their authored order.
  std::stable_sort(items.begin(), items.end(),
                   [&](const engine::Ref<CC_Item>& a, const engine::Ref<CC_Item>& b) { return rank(a) < rank(b); });
}

}  // namespace

// The steps depend on each other. Buttons are matched while still in authored order and sorted
// afterwards, item lists are sorted before slots are filled from them, and slots and swatches
// exist before the closing renderCharacter fills them through updateCCUI.
void Menu::startCC() {
  // 1. The paddings the layout pass adds the safe-area inset to.
  if (auto* grid = CustomiseUI::TogglePoint_Panel_MaskArea_ScrollItems_Viewport_Content->gameObject()
                       ->getComponent<engine::GridLayoutGroup>()) {
    customiseItemsScrollPaddingRight = grid->padding.right;
  }
  if (auto* row = CustomiseUI::TogglePoint_BottomRight_Bar_ColorPicker_ScrollArea_Viewport_Content->gameObject()
                      ->getComponent<engine::HorizontalLayoutGroup>()) {
    customiseColorsScrollPaddingRight = row->padding.right;
  }
  // 2.
  unusedTextures.clear();
  // Holds one name per banner being shown, which setBannerActive uses to decide when a texture can
  // be unloaded, so it starts empty before the first render adds to it.
  activeBannerTextures.clear();
  // 3. The render character holds its pose.
  characterData = characterDisplay ? characterDisplay->getComponent<CharacterData>() : nullptr;
  renderCharacterData = characterRender ? characterRender->getComponent<CharacterData>() : nullptr;
  // Later steps use both models without testing them, so a missing one stops the set-up here.
  if (!characterData || !renderCharacterData) {
    throw std::runtime_error("the customise tab's display or render character holds no character model");
  }
  characterAnimator = characterDisplay->getComponent<engine::Animator>();
  renderCharacterAnimator = characterRender->getComponent<engine::Animator>();
  if (renderCharacterAnimator) renderCharacterAnimator->speed = 0.0f;
  // 4.
  assignRenderCamerasToCategories(characterRender.get());
  // 5.
  entryRoot = CustomiseUI::TogglePoint_Panel_MaskArea_ScrollItems_Viewport_Content_ClothingItemRoot;
  colorRoot = CustomiseUI::TogglePoint_BottomRight_Bar_ColorPicker_ScrollArea_Viewport_Content_ColorSwatch;
  // -1 stands for no general category. While it holds, syncBeardTabButton returns at once, so the
  // render at the end of this set-up leaves the beard tab and the hair bar as they are.
  activeGeneralCategoryIndex = -1;
  customisationAudioClip = nullptr;
  // 6.
  customiseTab.toggleBars = std::make_shared<std::vector<engine::Ref<engine::RectTransform>>>(
      std::vector<engine::Ref<engine::RectTransform>>{nullptr, CustomiseUI::TogglePoint_TopRight, nullptr,
                                                      CustomiseUI::TogglePoint_BottomRight});
  customiseTab.toggleElements.clear();
  // 7.
  engine::Ref<Menu> self(this);
  // The delegate carries its own reference and tests it on each click, so a click is ignored when
  // the reference is empty.
  CorvelUI::addButtonClickDelegate([self](engine::Button* button) {
    if (self) self->onButtonClickCC(button);
  });
  // 8.
  centerCCScrollsOnFrame = engine::Time::frameCount() + 1;
  // 9.
  categoryButtons = getCategoryButtons(CustomiseUI::TogglePoint_TopRight_Categories->transform());
  // Must run before the sort: buttonIndex and the general group both come from a button's authored
  // position, which the sort changes.
  matchCategoriesWithButtons();
  sortCategoryButtons();
  activeCategoryIndex = 0;
  // Runs after the sort, so both indices are positions in the sorted list. There is no break, so
  // the last button whose name fits wins.
  for (std::size_t b = 0; b < categoryButtons.size(); ++b) {
    if (nameHolds(categoryButtons[b].get(), CharacterData::BEARD_CATEGORY_NAME)) beardCategoryIndex = static_cast<int>(b);
    if (nameHolds(categoryButtons[b].get(), "hair")) beardSwapCategoryIndex = static_cast<int>(b);
  }
  // 10.
  const std::set<int32_t> setIds = setItemIds();
  // Both characters and both bodies get the same treatment. updateCCUI puts item i of the display
  // character's list into slot i, so this order is the order of the grid.
  for (CharacterData* data : {characterData.get(), renderCharacterData.get()}) {
    for (CC_Category& category : data->ccCategories) {
      sortSetItemsFirst(category.femaleItems, setIds);
      sortSetItemsFirst(category.maleItems, setIds);
    }
  }
  // 11.
  uiItems = instantiateUIItems();
  // One texture entry for each slot, empty until a picture is made for it.
  uiItemsRenderTextures.assign(uiItems.size(), nullptr);
  uiColors = instantiateUIColors();
  // 12.
  newItems.clear();
  itemsToRender.clear();
  // 13.
  loadCharacterData();
  renderCharacter(true, true, true);
}

// Gives the render character's categories their cameras by name. Only direct children of the root
// are looked at; those with "lootbox" in their name serve the cards, the other cameras the
// thumbnails.
void Menu::assignRenderCamerasToCategories(engine::GameObject* characterRoot) {
  std::vector<engine::Camera*> cardCameras;
  std::vector<engine::Camera*> thumbnailCameras;
  engine::Transform* root = characterRoot->transform();
  for (int i = 0; i < root->childCount(); ++i) {
    engine::GameObject* child = root->getChild(i)->gameObject();
    auto* camera = child->getComponent<engine::Camera>();
    if (!camera) continue;
    (nameHolds(child, "lootbox") ? cardCameras : thumbnailCameras).push_back(camera);
  }
  // When several camera names hold the category's name, the first in child order is taken. With no
  // match the category gets null, replacing any camera it had.
  const auto firstFor = [](const std::vector<engine::Camera*>& cameras, const std::string& name) -> engine::Camera* {
    for (engine::Camera* camera : cameras) {
      if (nameHolds(camera->gameObject(), name)) return camera;
    }
    return nullptr;
  };
  CharacterData* data = characterRoot->getComponent<CharacterData>();
  if (!data) return;
  for (CC_Category& category : data->ccCategories) {
    category.renderCamera = firstFor(thumbnailCameras, category.name);
    category.renderCardCamera = firstFor(cardCameras, category.name);
  }
}

// Expects each button on the first child of a container under the root. Containers without one are
// passed over, so an index counts the buttons found, not the containers.
std::vector<engine::Ref<engine::Button>> Menu::getCategoryButtons(engine::Transform* root) {
  std::vector<engine::Ref<engine::Button>> buttons;
  for (int i = 0; i < root->childCount(); ++i) {
    engine::Transform* child = root->getChild(i);
    if (child->childCount() == 0) continue;
    if (auto* button = child->getChild(0)->gameObject()->getComponent<engine::Button>()) buttons.emplace_back(button);
  }
  return buttons;
}

// Ties each category of the display character to the first button whose name holds the category's
// name. A category without such a button keeps the indices it already has.
void Menu::matchCategoriesWithButtons() {
  std::vector<CC_Category>& categories = characterData->ccCategories;
  for (std::size_t p = 0; p < categories.size(); ++p) {
    for (std::size_t b = 0; b < categoryButtons.size(); ++b) {
      if (!nameHolds(categoryButtons[b].get(), categories[p].name)) continue;
      categories[p].buttonIndex = static_cast<int32_t>(b);
      categories[p].inListIndex = static_cast<int32_t>(p);
      const int group = generalGroupOfButton(b);
      if (group >= 0 && b < categories.size()) categories[b].generalButtonIndex = group;
      break;
    }
  }
}

// Brings the button of category p to position p. With categories hat, shirt and buttons shirt,
// hat, the first round swaps the two and the second finds shirt in place. Only this list is
// reordered, not the objects in the scene.
void Menu::sortCategoryButtons() {
  const std::vector<CC_Category>& categories = characterData->ccCategories;
  for (std::size_t p = 0; p < categories.size() && p < categoryButtons.size(); ++p) {
    // Starts at p so that buttons already placed are not moved again; the one displaced by a swap
    // lands further on, where later rounds still search.
    for (std::size_t b = p; b < categoryButtons.size(); ++b) {
      if (nameHolds(categoryButtons[b].get(), categories[p].name)) {
        std::swap(categoryButtons[p], categoryButtons[b]);
        break;
      }
    }
  }
}

// Builds one pool of slots that all categories share; updateCCUI refills it for the active one.
// The template is switched on for copying and off again at the end, and the copies start hidden.
std::vector<CC_UI_Item> Menu::instantiateUIItems() {
  std::size_t count = 0;
  for (CC_Category& category : characterData->ccCategories) {
    // The pool must fit the longest list of either body. Lists of 12 and 9 in one category and 15
    // and 14 in another give 15 slots.
    count = std::max({count, category.femaleItems.size(), category.maleItems.size()});
  }
  std::vector<CC_UI_Item> slots;
  engine::GameObject* original = entryRoot->gameObject();
  original->setActive(true);
  for (std::size_t i = 0; i < count; ++i) {
    engine::GameObject* copy = engine::instantiate(original, original->transform()->parent());
    copy->setName(original->name() + "." + std::to_string(i));
    engine::Transform* at = copy->transform();
    CC_UI_Item slot;
    slot.root = copy->getComponent<engine::Button>();
    // The template's children are read by position: mask with the picture inside it, frame, glow,
    // notification. With fewer than four children none of these references are filled in, so users
    // of a slot have to test them.
    if (at->childCount() > 3) {
      engine::Transform* mask = at->getChild(0);
      slot.mask = mask->gameObject()->getComponent<engine::Image>();
      if (mask->childCount() > 0) {
        slot.mainImageGO = mask->getChild(0)->gameObject();
        slot.mainImage = slot.mainImageGO->getComponent<engine::RawImage>();
      }
      slot.frame = at->getChild(1)->gameObject()->getComponent<engine::Image>();
      slot.selectionGlow = at->getChild(2)->gameObject()->getComponent<engine::Image>();
      slot.notificationGO = at->getChild(3)->gameObject();
    }
    if (slot.root) CorvelUI::addButtonListeners(slot.root.get());
    copy->setActive(false);
    slots.push_back(slot);
  }
  original->setActive(false);
  return slots;
}

// Same scheme as the item slots, sized by the longest palette. Categories without a palette add
// nothing, and if none has one, no swatches are made.
std::vector<CC_UI_Color> Menu::instantiateUIColors() {
  std::size_t count = 0;
  for (CC_Category& category : characterData->ccCategories) {
    if (category.colorCollection) count = std::max(count, category.colorCollection->colors.size());
  }
  std::vector<CC_UI_Color> swatches;
  engine::GameObject* original = colorRoot->gameObject();
  original->setActive(true);
  for (std::size_t i = 0; i < count; ++i) {
    engine::GameObject* copy = engine::instantiate(original, original->transform()->parent());
    copy->setName(original->name() + "." + std::to_string(i));
    engine::Transform* at = copy->transform();
    CC_UI_Color swatch;
    swatch.root = copy->getComponent<engine::Button>();
    // Children 1, 2 and 3 are the selection mark, the colour and the notification; child 0 is not
    // used.
    if (at->childCount() > 3) {
      swatch.selectionImage = at->getChild(1)->gameObject()->getComponent<engine::Image>();
      swatch.colorImage = at->getChild(2)->gameObject()->getComponent<engine::Image>();
      swatch.notificationGO = at->getChild(3)->gameObject();
    }
    if (swatch.root) CorvelUI::addButtonListeners(swatch.root.get());
    copy->setActive(false);
    swatches.push_back(swatch);
  }
  original->setActive(false);
  return swatches;
}

// Replaces the cameras that assignRenderCamerasToCategories found by name, with null too if null
// is passed. Only the first category named shoes on the render character is changed.
void Menu::assignShoesCamera(engine::Camera* customiseCamera, engine::Camera* cardCamera) {
  if (!renderCharacterData) return;
  for (CC_Category& category : renderCharacterData->ccCategories) {
    if (!category.isNamed("shoes")) continue;
    category.renderCamera = customiseCamera;
    category.renderCardCamera = cardCamera;
    return;
  }
}

// Relies on inListIndex, which matchCategoriesWithButtons sets, so that has to have run first.
void Menu::storeOppositeGenderIdFor(const CC_Category& category, bool onLoad) {
  storeOppositeGenderIdFor(category.inListIndex, onLoad);
}

// Remembers which item the other body would wear in this category. An index outside the categories
// or outside oppositeGenderItemIds is ignored, so nothing is stored until loadCharacterData has
// sized that list.
void Menu::storeOppositeGenderIdFor(int categoryIndex, bool onLoad) {
  std::vector<CC_Category>& categories = characterData->ccCategories;
  if (categoryIndex < 0 || static_cast<std::size_t>(categoryIndex) >= categories.size() ||
      static_cast<std::size_t>(categoryIndex) >= oppositeGenderItemIds.size()) {
    return;
  }
  CC_Category& category = categories[static_cast<std::size_t>(categoryIndex)];
  const std::vector<engine::Ref<CC_Item>>& others = getGenderItems(category, !characterIsFemale);
  const CC_Item* worn = getItemFromID(getGenderItems(category), category.activeItemID);
  CC_ID& entry = oppositeGenderItemIds[static_cast<std::size_t>(categoryIndex)];
  // The counterpart counts only if the other body's list really holds it. Worn item 101 naming 302
  // stores 302 if 302 is in that list; otherwise the fallback below decides.
  if (worn && getItemFromID(others, worn->oppositeGenderID)) {
    entry = worn->oppositeGenderID;
    return;
  }
  // Outside loading, an item without a counterpart leaves the earlier entry standing. On loading
  // there is no earlier choice, so the first unlocked item of the other body is used.
  if (!onLoad) return;
  for (const engine::Ref<CC_Item>& item : others) {
    if (item && isItemUnlocked(*item)) {
      entry = item->ID;
      return;
    }
  }
}

// A saved look is file data: lists shorter than the model keep the model's item and colour for
// the categories they do not reach.
void Menu::loadCharacterData() {
  const CC_SaveData& saved = PlayerData::instance->ccSaveData;
  std::vector<CC_Category>& categories = characterData->ccCategories;
  // Set before the loop, since storeOppositeGenderIdFor picks the other body's list by this flag.
  characterIsFemale = saved.characterIsFemale;
  // Sized before the loop as well; with a shorter list storeOppositeGenderIdFor would return
  // without storing. An entry stays 0 when its category takes no saved item.
  oppositeGenderItemIds.assign(categories.size(), CC_ID{0});
  for (std::size_t i = 0; i < categories.size(); ++i) {
    CC_Category& category = categories[i];
    if (i < saved.colorIds.size() && category.colorCollection) {
      category.activeColorIndex = getIndexOfColor(*category.colorCollection, saved.colorIds[i]);
    }
    // A saved id that the current body's list does not hold is dropped and the model's item stays.
    if (i < saved.itemsEquiped.size() && getItemFromID(getGenderItems(category), CC_ID{saved.itemsEquiped[i]})) {
      category.activeItemID = CC_ID{saved.itemsEquiped[i]};
      storeOppositeGenderIdFor(static_cast<int>(i), true);
    }
    // Outside the saved-colour test on purpose of order: it needs the final colour index, whether
    // that came from the save or from the model.
    if (category.colorCollection && category.colorCollection->name == "skin") {
      setNewDefaultSkinColor(category.activeColorIndex);
    }
  }
  customiseTab.genderIconsColorSwap = {nullptr, nullptr};
  CustomiseUI::TogglePoint_TopRight_GeneralBar_Gender_IconMale->color =
      characterIsFemale ? COLOR_UNSELECTED : engine::Color::white;
  CustomiseUI::TogglePoint_TopRight_GeneralBar_Gender_IconFemale->color =
      characterIsFemale ? engine::Color::white : COLOR_UNSELECTED;
  // Male shoe cards are taken by the male card camera wherever the shoes' cameras are set.
  if (characterIsFemale) {
    assignShoesCamera(shoesCustomiseCameraF.get(), shoesCardCameraF.get());
  } else {
    assignShoesCamera(shoesCustomiseCameraM.get(), shoesCardCameraM.get());
  }
}

// The sync and the body layers run whatever the flags say, and the sync precedes the dressing
// because updateItems reads each character's own active ids. A caller that changed only an item
// can skip the colours and the interface, as stepWornBanner does.
void Menu::renderCharacter(bool items, bool color, bool ui) {
  syncRenderDataWithCharacter();
  setBodyLayer(characterAnimator.get(), characterIsFemale);
  setBodyLayer(renderCharacterAnimator.get(), characterIsFemale);
  if (items) {
    // Both characters share one list of banner textures, so a banner worn by both is entered twice
    // and its texture outlives the hiding of the first.
    updateItems(characterData->ccCategories, characterIsFemale, &activeBannerTextures);
    updateItems(renderCharacterData->ccCategories, characterIsFemale, &activeBannerTextures);
  }
  if (color) updateColorOffset2x(*characterData, *renderCharacterData);
  if (ui) {
    syncBeardTabButton();
    updateCCUI();
    reloadItemRenders();
  }
}

// Acts only in general category 0. The female body has no beard tab, so its container is hidden
// and the hair bar takes the second sprite and twice the width, 1168 instead of 584.
void Menu::syncBeardTabButton() {
  if (activeGeneralCategoryIndex != 0) return;
  if (beardCategoryIndex >= 0 && static_cast<std::size_t>(beardCategoryIndex) < categoryButtons.size()) {
    // The button sits on the first child of its container, so hiding the parent takes the whole
    // tab away.
    if (engine::Transform* container = categoryButtons[static_cast<std::size_t>(beardCategoryIndex)]->transform()->parent()) {
      container->gameObject()->setActive(!characterIsFemale);
    }
  }
  engine::Image* hair = CustomiseUI::TogglePoint_TopRight_Categories_Container0.get();
  if (graphicsLib && graphicsLib->categoryBars.size() > 1) {
    hair->sprite = graphicsLib->categoryBars[characterIsFemale ? 1 : 0];
  }
  engine::RectTransform* rect = hair->rectTransform();
  rect->setSizeDelta(engine::Vector2(characterIsFemale ? 1168.0f : 584.0f, rect->sizeDelta().y));
}

// Refills the shared slots and swatches for the active category. All are hidden first, so those
// beyond the length of the current list do not keep showing an earlier category.
void Menu::updateCCUI() {
  CC_Category& active = getActiveCategory();
  for (CC_UI_Item& slot : uiItems) slot.root->gameObject()->setActive(false);
  const std::vector<engine::Ref<CC_Item>>& items = getGenderItems(active);
  for (std::size_t i = 0; i < items.size() && i < uiItems.size(); ++i) {
    CC_UI_Item& slot = uiItems[i];
    slot.itemID = items[i]->ID;
    // A locked item still occupies its slot, only hidden, so slot i and item i stay paired: with
    // item 2 locked, item 3 is still in slot 3.
    slot.root->gameObject()->setActive(isItemUnlocked(*items[i]));
    if (slot.selectionGlow) {
      slot.selectionGlow->color = items[i]->ID == active.activeItemID ? engine::Color::white : engine::Color(1, 1, 1, 0);
    }
  }
  // Hidden before the palette test, so a category without colours shows an empty row rather than
  // the previous category's swatches.
  for (CC_UI_Color& swatch : uiColors) swatch.root->gameObject()->setActive(false);
  if (!active.colorCollection) return;
  const std::vector<ColorData>& colors = active.colorCollection->colors;
  for (std::size_t i = 0; i < colors.size() && i < uiColors.size(); ++i) {
    CC_UI_Color& swatch = uiColors[i];
    swatch.root->gameObject()->setActive(isColorUnlocked(colors[i].id));
    if (swatch.selectionImage) swatch.selectionImage->setEnabled(static_cast<int32_t>(i) == active.activeColorIndex);
    if (swatch.colorImage) swatch.colorImage->color = colors[i].color;
    if (swatch.notificationGO) {
      // Marks without a colour are skipped by the first half of the test, which also guards the
      // read of the id.
      const bool isNew = std::any_of(newItems.begin(), newItems.end(), [&](const ItemNotification& mark) {
        return mark.color && mark.color->id == colors[i].id;
      });
      swatch.notificationGO->setActive(isNew);
    }
  }
}

// at() throws std::out_of_range for an index past the end, and for a negative one too, since the
// cast turns it into a huge value.
CC_Category& Menu::getActiveCategory() {
  return characterData->ccCategories.at(static_cast<std::size_t>(activeCategoryIndex));
}

// Uses the same index as getActiveCategory, so both characters must list their categories in the
// same order.
CC_Category& Menu::getActiveRenderCategory() {
  return renderCharacterData->ccCategories.at(static_cast<std::size_t>(activeCategoryIndex));
}
