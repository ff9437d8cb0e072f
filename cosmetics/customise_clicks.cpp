// What the player does on the customise tab: open a group (framing the character or showing the
// banner stand), pick a category, an item or a colour, switch the body, draw a random look; the
// look sent when the tab is left; and the tab's frame.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "backend/analytics.h"
#include "backend/services/services.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render/particle_system.h"
#include "engine/time.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "framework/localization/localization.h"
#include "framework/tween/tween_create.h"
#include "menu/menu.h"
#include "ui/screens/customise_ui.h"
#include "ui/screens/front_ui.h"
#include "ui/screens/menu_background_ui.h"

namespace {

using C = CustomiseUI;

// At speed 5 a channel needs 0.2 seconds to go from 0 to 1 at any frame rate, because updateCC
// multiplies this by the frame's delta time.
constexpr int BUTTON_COLOR_SPEED = 5;  // colour units per second of the category buttons' fade

// The category containers each general group opens, by container number.
const std::array<std::vector<int>, 5>& groupContainers() {
  // The array position is the group number that openGeneralCategory takes: 0 to 3 for the main
  // four buttons in their list order, 4 for the banners. The inner numbers are positions in
  // Categories_Container_List, so group 3 shows containers 10, 11 and 12.
  static const std::array<std::vector<int>, 5> containers{
      std::vector<int>{0, 8}, std::vector<int>{3, 4, 5, 6, 7, 9}, std::vector<int>{1, 2}, std::vector<int>{10, 11, 12},
      std::vector<int>{13}};
  return containers;
}

// Queues a slide that updateCC advances and drops once it has ended. With a null element or marker
// nothing is queued and the panel stays where it is.
void slidePanel(AnchorTweens& into, engine::RectTransform* element, engine::RectTransform* marker) {
  if (!element || !marker) return;
  const engine::Vector2 to = marker->anchoredPosition();
  // The marker is read once, here, so the slide keeps this target even if the marker moves later.
  into.push_back(CorvelTween::tweenAnchorPos(element, engine::Vector3(to.x, to.y, 0.0f), Menu::TWEEN_SHORT_DURATION));
}

// Gives null for a null component and also for one whose transform is not a RectTransform;
// slidePanel and centreScrollOn both accept a null element.
engine::RectTransform* rectOfComponent(engine::Component* component) {
  return component ? dynamic_cast<engine::RectTransform*>(component->transform()) : nullptr;
}

// A pair does not tell which of its two ids belongs to the item under test, so both are looked up:
// for the pair (7, 20), either 7 or 20 in the worn list is a hit.
bool mentions(const CC_ItemCombination& combination, const std::vector<CC_ID>& worn) {
  return std::find(worn.begin(), worn.end(), combination.firstItemID) != worn.end() ||
         std::find(worn.begin(), worn.end(), combination.secondItemID) != worn.end();
}

// Whether the item clashes with the items worn before it.
bool clashesWithWorn(const CC_Item& item, const std::vector<CC_ID>& worn) {
  // An item with no combinations list, or an empty one, goes with anything.
  if (!item.combinations || item.combinations->empty()) return false;
  return std::any_of(item.combinations->begin(), item.combinations->end(),
                     [&](const CC_ItemCombination& combination) { return mentions(combination, worn); });
}

// Moves a colour towards the target by at most `step` on every channel.
engine::Color colourTowards(engine::Color from, const engine::Color& to, float step) {
  // The min and max stop the channel at the target instead of letting it swing past: from 0.95
  // towards 1 with a step of 0.1 it lands on 1, not 1.05.
  const auto move = [step](float a, float b) { return a < b ? std::min(b, a + step) : std::max(b, a - step); };
  return engine::Color(move(from.r, to.r), move(from.g, to.g), move(from.b, to.b), move(from.a, to.a));
}

// The horizontal scroll position that brings the element to the middle of the scroll area.
void centreScrollOn(engine::ScrollRect* scroll, engine::RectTransform* element) {
  // The scroll area itself must sit on a RectTransform, as its width is read below without a
  // check.
  if (!scroll || !element || !scroll->content) return;
  const float p = std::abs(element->anchoredPosition().x);
  const float w = scroll->content->rect().width;
  const float h = rectOfComponent(scroll)->rect().width * 0.5f;
  float position = 0.0f;
  // An element less than half a viewport from the far end cannot be centred without showing space
  // past the content, so the scroll rests at 1; one that close to the start leaves it at 0.
  if (p > w - h) {
    position = 1.0f;
  } else if (p >= h) {
    // The content can travel w - 2h, its width less the viewport's. With content 1000 wide and a
    // viewport of 400, h is 200, and an element at 500 gives (500 - 200) / 600 = 0.5.
    position = (p - h) / (w - 2.0f * h);
  }
  scroll->setHorizontalNormalizedPosition(position);
}

}  // namespace

// Finds out what was clicked by comparing pointers for fixed buttons and by object name for the
// item slots and swatches, so those scene objects must keep "ClothingItemRoot" and "ColorSwatch"
// in their names. The first matching branch wins and picks the clip, which is played once at the
// end.
void Menu::onButtonClickCC(engine::Button* button) {
  // Cleared first so that a click matching no branch does not repeat the previous click's sound.
  customisationAudioClip = nullptr;
  if (!button || !characterData) return;
  const std::string& name = button->gameObject()->name();
  const auto categoryButton = std::find(categoryButtons.begin(), categoryButtons.end(), engine::Ref<engine::Button>(button));
  const auto& general = C::TogglePoint_Panel_MaskArea_CategoriesGeneral_MainFour_Button_List;
  const auto generalButton = std::find(general.begin(), general.end(), engine::Ref<engine::Button>(button));
  if (button == C::TogglePoint_TopRight_GeneralBar_Gender_Button.get()) {
    toggleGender();
    // The body is flipped before the redraw and the item refresh, since both follow a change of
    // characterIsFemale and of the worn ids.
    renderCharacter(true, false, true);
    refreshCustomiseItemsAccordingToGender();
    if (audioLib) {
      const std::vector<CorvelAudioClipRef>& clips = characterIsFemale ? audioLib->ToggleFemaleSounds : audioLib->ToggleMaleSounds;
      if (!clips.empty()) customisationAudioClip = clips.front();
    }
  } else if (button == C::TogglePoint_TopRight_GeneralBar_Random_Button.get()) {
    // Asks updateCC to centre the scrolls from the next frame on, when a new look may have moved
    // the selection.
    centerCCScrollsOnFrame = engine::Time::frameCount() + 1;
    if (confirmedRng) {
      randomizeCC();
    } else {
      askForRandomLook();
    }
  } else if (name.find("ClothingItemRoot") != std::string::npos) {
    // The lookup also moves the selection glow to the clicked slot. It gives null when no active
    // slot has this object, and then the worn item stays as it was.
    if (CC_UI_Item* slot = getUI_ItemFromGO(button->gameObject())) {
      // The id goes into both the player's category and the render category, so that the two
      // records agree on what is worn.
      getActiveCategory().activeItemID = slot->itemID;
      getActiveRenderCategory().activeItemID = slot->itemID;
      storeOppositeGenderIdFor(activeCategoryIndex, false);
      renderCharacter(true, false, false);
      Analytics::clickedCCItem();
    }
    if (audioLib) customisationAudioClip = audioLib->ToggleButtonClick;
  } else if (name.find("ColorSwatch") != std::string::npos) {
    const int index = getUIColorIndexFromGO(button->gameObject());
    getActiveCategory().activeColorIndex = index;
    getActiveRenderCategory().activeColorIndex = index;
    // Runs before the redraw so that categories sharing a material with this one already hold the
    // same colour index.
    connectLinkedColorIndices(characterData->ccCategories, getActiveCategory());
    renderCharacter(false, true, true);
    if (audioLib) customisationAudioClip = audioLib->ToggleButtonClick;
  } else if (categoryButton != categoryButtons.end()) {
    const int position = static_cast<int>(categoryButton - categoryButtons.begin());
    // A click on the category already open does nothing and makes no sound.
    if (position != activeCategoryIndex) {
      activeCategoryIndex = position;
      updateActiveCategoryItems();
      updateCustomiseNotifications();
      if (audioLib) customisationAudioClip = audioLib->ToggleButtonClick;
    }
  } else if (activeGeneralCategoryIndex != -1 &&
             (button == C::TogglePoint_BottomRight_Bar_Back_Button.get() || isAndroidBackButton(button))) {
    // Reached only while a group is open; with activeGeneralCategoryIndex at -1 the back button
    // falls through this branch.
    closeGeneralCategory();
    if (audioLib) customisationAudioClip = audioLib->CancelButtonClick;
  } else if (generalButton != general.end() || button == C::TogglePoint_Panel_MaskArea_CategoriesGeneral_Banner_Button4.get()) {
    // The position in the main four list is the group number; the banner button is not in that
    // list, so it gets 4.
    openGeneralCategory(generalButton != general.end() ? static_cast<int>(generalButton - general.begin()) : 4);
    if (audioLib) customisationAudioClip = audioLib->MainNavigationButtonClick;
  }
  if (customisationAudioClip) CorvelAudio::play2D(customisationAudioClip, 0.0f);
}

// Only asks; no look is drawn here. promptQuestion records which question is on screen, so that
// the yes or no can be matched to the random look.
void Menu::askForRandomLook() {
  FrontUI::root->gameObject()->setActive(true);
  FrontUI::Blur->gameObject()->setActive(true);
  promptQuestion = PromptQuestion::RandomizeCC;
  FrontUI::SafeArea_Prompt_Title->text = Localization::lookupInDictionary("ccRNGConfirmTitle");
  FrontUI::SafeArea_Prompt_Text->text = Localization::lookupInDictionary("ccRNGConfirmText");
  FrontUI::SafeArea_Prompt_Option1_Text->text = Localization::lookupInDictionary("yes");
  FrontUI::SafeArea_Prompt_Option2_Text->text = Localization::lookupInDictionary("no");
  FrontUI::SafeArea_Prompt->gameObject()->setActive(true);
  if (audioLib) CorvelAudio::play2D(audioLib->DialogOpen, 0.0f);
}

// Shows the group's categories, makes the first one active, frames the character and starts the
// panel slides. The group must be 0 to 4, because it indexes the container table unchecked.
void Menu::openGeneralCategory(int group) {
  const std::vector<int>& containers = groupContainers()[static_cast<std::size_t>(group)];
  activeGeneralCategoryIndex = group;
  // The open position's distance from its anchor serves as the total width that the group's
  // category buttons share.
  const float x = std::abs(C::TogglePoint_TopRight_CategoriesOpenPos->anchoredPosition().x);
  const float c = static_cast<float>(containers.size());
  bool first = true;
  for (std::size_t k = 0; k < C::TogglePoint_TopRight_Categories_Container_List.size(); ++k) {
    engine::Image* container = C::TogglePoint_TopRight_Categories_Container_List[k].get();
    const bool shown = std::find(containers.begin(), containers.end(), static_cast<int>(k)) != containers.end();
    container->gameObject()->setActive(shown);
    // A shown container without a child has no button to size, yet it still counts in c and so
    // takes up its share of the width.
    if (!shown || container->transform()->childCount() == 0) continue;
    engine::GameObject* buttonObject = container->transform()->getChild(0)->gameObject();
    auto* rect = dynamic_cast<engine::RectTransform*>(buttonObject->transform());
    // Each button gets an equal share less its own offset: with x at 600, two containers and an
    // offset of 10, the width is 600 / 2 - 10 = 290.
    rect->setSizeDelta(engine::Vector2(x / c - rect->anchoredPosition().x, rect->sizeDelta().y));
    auto* image = buttonObject->getComponent<engine::Image>();
    if (first) {
      first = false;
      if (image) image->color = engine::Color::white;
      auto* button = buttonObject->getComponent<engine::Button>();
      // activeCategoryIndex counts positions in categoryButtons, not container numbers, hence the
      // search. If the button is not in that list, the former index stays.
      const auto at = std::find(categoryButtons.begin(), categoryButtons.end(), engine::Ref<engine::Button>(button));
      if (at != categoryButtons.end()) activeCategoryIndex = static_cast<int>(at - categoryButtons.begin());
      updateActiveCategoryItems();
    } else if (image) {
      image->color = COLOR_UNSELECTED;
    }
  }
  // Framing: the head for the hair and the hat groups, the face for the face, the banner stand
  // alone for the banners.
  if (characterDisplay) characterDisplay->setActive(true);
  // All three objects are reset before the group is looked at, so a group opened after the banners
  // does not inherit a hidden character.
  if (characterElements) characterElements->setActive(true);
  if (bannerDisplay) bannerDisplay->setActive(false);
  // The default pose stands for any group the branches below don't reframe, such as group 3, which
  // shows the whole character.
  engine::Vector3 position = customiseCharacterPos;
  engine::Vector3 scale = characterDefaultScale;
  if (group == 0 || group == 2) {
    position = characterHeadZoomPos;
    scale = characterHeadZoomScale;
    if (characterElements) characterElements->setActive(false);
  } else if (group == 1) {
    position = characterFaceZoomPos;
    scale = characterFaceZoomScale;
    if (characterElements) characterElements->setActive(false);
  } else if (group == 4) {
    if (characterDisplay) characterDisplay->setActive(false);
    if (characterElements) characterElements->setActive(false);
    if (bannerDisplay) {
      bannerDisplay->setActive(true);
      // The stand is placed outright while the character glides, since the stand has just been
      // switched on and has no earlier pose to move from.
      bannerDisplay->transform()->setLocalPosition(categoryBannerPos);
      bannerDisplay->transform()->setLocalRotation(categoryBannerRot);
    }
  }
  if (characterDisplay) {
    characterPosTween = CorvelTween::tweenLocPos(characterDisplay->transform(), position, TWEEN_SHORT_DURATION);
    characterScaleTween = CorvelTween::tweenScale(characterDisplay->transform(), scale, TWEEN_SHORT_DURATION);
  }
  if (auto* bar = C::TogglePoint_TopRight_Categories->gameObject()->getComponent<engine::HorizontalLayoutGroup>()) {
    // The spacing shrinks as the group grows: one container gives 600 - 587.5 = 12.5, two give 300
    // - 587.5 = -287.5, so the containers then overlap in the layout.
    bar->spacing = 600.0f / c - 587.5f;
  }
  AnchorTweens& panels = customiseTab.toggleElements;
  // The general buttons leave to the left while the items, the category bar and the bottom bar
  // come in. closeGeneralCategory sends the same five panels back, so a panel added here needs its
  // counterpart there.
  slidePanel(panels, C::TogglePoint_Panel_MaskArea_CategoriesGeneral.get(), C::TogglePoint_Panel_MaskArea_LeftHiddenPos.get());
  slidePanel(panels, rectOfComponent(C::TogglePoint_Panel_MaskArea_ScrollItems.get()), C::TogglePoint_Panel_MaskArea_MiddlePos.get());
  slidePanel(panels, C::TogglePoint_TopRight_Categories.get(), C::TogglePoint_TopRight_CategoriesOpenPos.get());
  slidePanel(panels, C::TogglePoint_BottomRight_Bar.get(), C::TogglePoint_BottomRight_BarOpenPos.get());
  slidePanel(panels, C::TogglePoint_TopRight_GeneralBar.get(), C::TogglePoint_TopRight_BarClosePos.get());
  // The pattern list can be shorter than the group table; a group without a pattern keeps the one
  // on screen.
  if (group >= 0 && static_cast<std::size_t>(group) < customiseCategoriesBackgroundPatterns.size()) {
    MenuBackgroundUI::Pattern->texture = customiseCategoriesBackgroundPatterns[static_cast<std::size_t>(group)];
  }
}

// Returns to the general buttons. The badges are recounted first because
// setCategoryItemsNotificationsToSeen removes marks without touching the badges.
void Menu::closeGeneralCategory() {
  updateCustomiseNotifications();
  if (characterDisplay) {
    characterPosTween = CorvelTween::tweenLocPos(characterDisplay->transform(), customiseCharacterPos, TWEEN_SHORT_DURATION);
    characterScaleTween = CorvelTween::tweenScale(characterDisplay->transform(), characterDefaultScale, TWEEN_SHORT_DURATION);
  }
  if (bannerDisplay) bannerDisplay->setActive(false);
  AnchorTweens& panels = customiseTab.toggleElements;
  slidePanel(panels, C::TogglePoint_Panel_MaskArea_CategoriesGeneral.get(), C::TogglePoint_Panel_MaskArea_MiddlePos.get());
  slidePanel(panels, rectOfComponent(C::TogglePoint_Panel_MaskArea_ScrollItems.get()), C::TogglePoint_Panel_MaskArea_RightHiddenPos.get());
  slidePanel(panels, C::TogglePoint_TopRight_Categories.get(), C::TogglePoint_TopRight_BarClosePos.get());
  slidePanel(panels, C::TogglePoint_BottomRight_Bar.get(), C::TogglePoint_BottomRight_BarClosePos.get());
  slidePanel(panels, C::TogglePoint_TopRight_GeneralBar.get(), C::TogglePoint_TopRight_GeneralOpenPos.get());
  // -1 means that no group is open, which turns off the back branch of onButtonClickCC.
  activeGeneralCategoryIndex = -1;
  MenuBackgroundUI::Pattern->texture = customiseBackgroundPattern;
}

// Needs a valid activeCategoryIndex: the at() below throws if it lies outside categoryButtons.
void Menu::updateActiveCategoryItems() {
  for (const engine::Ref<engine::Button>& button : categoryButtons) {
    // Every button drops to the unselected colour at once; updateCC then fades the active one up
    // to white.
    if (auto* image = button->gameObject()->getComponent<engine::Image>()) image->color = COLOR_UNSELECTED;
  }
  const std::string& active = categoryButtons.at(static_cast<std::size_t>(activeCategoryIndex))->gameObject()->name();
  // The picker is hidden for two categories known by their button object's name, so renaming those
  // objects would bring it back.
  C::TogglePoint_BottomRight_Bar_ColorPicker_ScrollArea->gameObject()->setActive(active != "Eyes" && active != "Mouth");
  // Centring waits for a later frame, so it runs after the redraw requested below.
  centerCCScrollsOnFrame = engine::Time::frameCount() + 1;
  renderCharacter(false, false, true);
}

// One shared material is enough to link two categories, and a linked category takes the updated
// one's colour index. If hair and brows share a material and hair goes to index 3, brows go to 3
// as well. The updated category is recognised by name, so names must be unique.
void Menu::connectLinkedColorIndices(std::vector<CC_Category>& categories, const CC_Category& updated) {
  for (CC_Category& category : categories) {
    if (category.name == updated.name) continue;
    const bool linked = std::any_of(updated.materials.begin(), updated.materials.end(), [&](const auto& material) {
      return std::find(category.materials.begin(), category.materials.end(), material) != category.materials.end();
    });
    if (linked) category.activeColorIndex = updated.activeColorIndex;
  }
}

void Menu::toggleGender() {
  // Flipped first, because the cameras, the icons and the beard check below all read the new
  // value.
  characterIsFemale = !characterIsFemale;
  if (!characterIsFemale) {
    assignShoesCamera(shoesCustomiseCameraM.get(), shoesCardCameraM.get());
  } else {
    // The beard category is not offered on the female body, so an open beard tab moves to its
    // substitute.
    if (activeCategoryIndex == beardCategoryIndex) activeCategoryIndex = beardSwapCategoryIndex;
    assignShoesCamera(shoesCustomiseCameraF.get(), shoesCardCameraF.get());
  }
  engine::Image* male = C::TogglePoint_TopRight_GeneralBar_Gender_IconMale.get();
  engine::Image* female = C::TogglePoint_TopRight_GeneralBar_Gender_IconFemale.get();
  customiseTab.genderIconsColorSwap[0] =
      CorvelTween::tweenCol(male, characterIsFemale ? COLOR_UNSELECTED : engine::Color::white, ICON_IMAGE_TWEEN_DURATION);
  customiseTab.genderIconsColorSwap[1] =
      CorvelTween::tweenCol(female, characterIsFemale ? engine::Color::white : COLOR_UNSELECTED, ICON_IMAGE_TWEEN_DURATION);
  std::vector<CC_Category>& categories = characterData->ccCategories;
  for (std::size_t i = 0; i < categories.size() && i < oppositeGenderItemIds.size(); ++i) {
    // Trading the ids keeps both looks: with 12 worn and 40 stored, the first toggle wears 40 and
    // stores 12, and the second restores 12. The render record gets the new id too.
    std::swap(categories[i].activeItemID, oppositeGenderItemIds[i]);
    if (i < renderCharacterData->ccCategories.size()) renderCharacterData->ccCategories[i].activeItemID = categories[i].activeItemID;
  }
}

// The draw comes before the redraw, which shows the ids and colours that randomizeItems has just
// written.
void Menu::randomizeCC() {
  randomizeItems();
  renderCharacter(true, true, true);
  if (characterRandomEffect) characterRandomEffect->play();
  if (audioLib) CorvelAudio::play2D(audioLib->randomClothes, 0.0f);
}

// Items and colours not worn for a while weigh more. A category whose owned items all clash, or
// whose palette holds no owned colour, keeps what it wears.
void Menu::randomizeItems() {
  std::vector<CC_Category>& categories = characterData->ccCategories;
  // Holds the ids settled so far. Each category is checked only against those before it, so the
  // order of the categories decides which one has to give way.
  std::vector<CC_ID> worn;
  for (std::size_t i = 0; i < categories.size(); ++i) {
    CC_Category& category = categories[i];
    // The female body wears no beard. The entry is emptied without a draw, and its weights don't
    // change.
    if (static_cast<int>(i) == beardCategoryIndex && characterIsFemale) {
      category.activeItemID = CC_ID::None;
      category.activeColorIndex = 0;
      worn.push_back(category.activeItemID);
      continue;
    }
    std::vector<engine::Ref<CC_Item>>& items = getGenderItems(category);
    std::vector<CC_Item*> weighted;
    for (const engine::Ref<CC_Item>& item : items) {
      if (!isItemUnlocked(*item)) continue;
      // An item enters count + 1 times: with counts 0 and 3 the list has five entries, and the
      // second item holds four of them.
      for (int32_t n = 0; n <= item->rngUnusedCount; ++n) weighted.push_back(item.get());
    }
    CC_Item* taken = nullptr;
    while (!weighted.empty()) {
      const int pick = engine::Random::range(0, static_cast<int>(weighted.size()));
      CC_Item* drawn = weighted[static_cast<std::size_t>(pick)];
      if (i > 0 && clashesWithWorn(*drawn, worn)) {
        // Only the drawn entry goes, so a clashing item with several entries can come up again.
        // The list shrinks with each rejection, which guarantees that the loop ends.
        weighted.erase(weighted.begin() + pick);
        continue;
      }
      taken = drawn;
      break;
    }
    if (taken) {
      category.activeItemID = taken->ID;
      // Locked items grow here too, so an item unlocked after ten draws it sat out enters with
      // eleven entries.
      for (const engine::Ref<CC_Item>& item : items) item->rngUnusedCount = item.get() == taken ? 0 : item->rngUnusedCount + 1;
    } else {
      engine::logWarning("No random item for category '" + category.name + "': it keeps what it wears");
    }
    // Added even when nothing was drawn, so that later categories also avoid clashing with a kept
    // item.
    worn.push_back(category.activeItemID);

    if (CC_ColorCollection* palette = category.colorCollection.get()) {
      std::vector<int> positions;
      for (std::size_t c = 0; c < palette->colors.size(); ++c) {
        // The list holds positions in the palette, not colour ids, since activeColorIndex is a
        // position.
        if (!isColorUnlocked(palette->colors[c].id)) continue;
        for (int32_t n = 0; n <= palette->colors[c].rngUnusedCount; ++n) positions.push_back(static_cast<int>(c));
      }
      if (positions.empty()) {
        engine::logWarning("No random colour for category '" + category.name + "': it keeps its colour");
      } else {
        const int chosen = positions[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(positions.size())))];
        category.activeColorIndex = chosen;
        for (std::size_t c = 0; c < palette->colors.size(); ++c) {
          palette->colors[c].rngUnusedCount = static_cast<int>(c) == chosen ? 0 : palette->colors[c].rngUnusedCount + 1;
        }
      }
    }
    storeOppositeGenderIdFor(static_cast<int>(i), false);
  }
  // Going backwards lets the later category win: if 2 and 5 are linked with colours 1 and 4, 5
  // first sets 2 to 4, and 2 then passes the same 4 on.
  for (std::size_t i = categories.size(); i-- > 1;) connectLinkedColorIndices(categories, categories[i]);
}

// Builds two lists with one entry per category in the same order, so that position i of both
// describes the same category.
void Menu::saveCharacterChanges() {
  std::vector<int32_t> items;
  std::vector<int32_t> colors;
  for (const CC_Category& category : characterData->ccCategories) {
    items.push_back(category.activeItemID.value);
    const CC_ColorCollection* palette = category.colorCollection.get();
    const bool inRange = palette && category.activeColorIndex >= 0 &&
                         static_cast<std::size_t>(category.activeColorIndex) < palette->colors.size();
    // The colour's id is sent, not its position: index 2 in a palette with ids 31, 32, 33 sends
    // 33. Without a palette, or with an index outside it, 0 keeps the lists aligned.
    colors.push_back(inRange ? palette->colors[static_cast<std::size_t>(category.activeColorIndex)].id : 0);
    if (palette && palette->name == "skin") setNewDefaultSkinColor(category.activeColorIndex);
  }
  Services::instance->saveItemsToServer(items, colors, characterIsFemale);
}

// Also repaints the glow of every active slot, which is why the loop goes on after a hit. The
// result points into uiItems, so it must not be kept across a change of that list.
CC_UI_Item* Menu::getUI_ItemFromGO(engine::GameObject* object) {
  CC_UI_Item* found = nullptr;
  for (CC_UI_Item& slot : uiItems) {
    if (!slot.root || !slot.root->gameObject()->activeSelf()) continue;
    const bool hit = slot.root->gameObject() == object;
    if (hit && !found) found = &slot;
    if (slot.selectionGlow) slot.selectionGlow->color = hit ? engine::Color::white : engine::Color(1, 1, 1, 0);
  }
  return found;
}

// The swatch's position doubles as the palette index. An object that is no swatch gives 0, the
// first colour.
int Menu::getUIColorIndexFromGO(engine::GameObject* object) {
  for (std::size_t i = 0; i < uiColors.size(); ++i) {
    if (uiColors[i].root && uiColors[i].root->gameObject() == object) return static_cast<int>(i);
  }
  return 0;
}

// Advances the tab by one frame. The button fades, icon tweens and panel slides started by the
// click handlers progress here.
void Menu::updateCC() {
  // 1.
  updateRenderTextures();
  // 2.
  if (centerCCScrollsOnFrame > 0 && engine::Time::frameCount() >= centerCCScrollsOnFrame) {
    // The request is served once and then reset to -1, so the player can scroll freely afterwards.
    centerCCScrolls();
    centerCCScrollsOnFrame = -1;
    engine::RectTransform* content = C::TogglePoint_Panel_MaskArea_ScrollItems_Viewport_Content.get();
    if (auto* grid = content->gameObject()->getComponent<engine::GridLayoutGroup>()) {
      const float cell = grid->cellSize.y + grid->spacing.y;
      const float viewport = C::TogglePoint_Panel_MaskArea_ScrollItems_Viewport->rectTransform()->rect().height;
      // Only whole rows count: a viewport of 350 and cells of 100 plus 10 spacing give floor(3.18)
      // = 3 rows and a content height of 330. A cell size of zero or less keeps the former count,
      // avoiding a division by zero.
      const int rows = cell > 0.0f ? static_cast<int>(std::floor(viewport / cell)) : grid->constraintCount;
      grid->constraintCount = rows;
      content->setSizeDelta(engine::Vector2(content->sizeDelta().x, static_cast<float>(rows) * cell));
    }
  }
  // 3.
  renderNextItemInCategory();
  // 4.
  C::TogglePoint_TopRight_Categories->gameObject()->setActive(true);
  // 5.
  if (reloadItemRendersFlag) rebuildItemRenders();
  stepItemRenderSlots();
  // 6.
  const float step = BUTTON_COLOR_SPEED * engine::Time::deltaTime();
  for (std::size_t b = 0; b < categoryButtons.size(); ++b) {
    if (auto* image = categoryButtons[b]->gameObject()->getComponent<engine::Image>()) {
      // A frame of 0.02 seconds gives a step of 0.1, so a change of mind halfway simply fades back
      // from the current colour.
      image->color = colourTowards(image->color, static_cast<int>(b) == activeCategoryIndex ? engine::Color::white : COLOR_UNSELECTED, step);
    }
  }
  // 7.
  for (std::shared_ptr<CorvelTween::TweenImgCol>& tween : customiseTab.genderIconsColorSwap) {
    // The two icons have fixed places in this array, so a finished tween is set to null and not
    // erased.
    if (tween && CorvelTween::eval(*tween, -1.0f)) tween = nullptr;
  }
  // 8.
  AnchorTweens& panels = customiseTab.toggleElements;
  // Walking from the end lets an entry be erased without shifting those still to be visited.
  for (std::size_t i = panels.size(); i-- > 0;) {
    if (!panels[i] || CorvelTween::eval(*panels[i], -1.0f)) panels.erase(panels.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void Menu::centerCCScrolls() {
  const CC_Category& active = getActiveCategory();
  const int colour = active.activeColorIndex;
  // The colour index may exceed the swatches on hand; the colour row then keeps its scroll
  // position.
  if (colour >= 0 && static_cast<std::size_t>(colour) < uiColors.size() && uiColors[static_cast<std::size_t>(colour)].root) {
    centreScrollOn(C::TogglePoint_BottomRight_Bar_ColorPicker_ScrollArea.get(),
           rectOfComponent(uiColors[static_cast<std::size_t>(colour)].root.get()));
  }
  for (CC_UI_Item& slot : uiItems) {
    // Inactive slots are passed over whatever id they hold, and the first active match ends the
    // search.
    if (slot.root && slot.root->gameObject()->activeSelf() && slot.itemID == active.activeItemID) {
      centreScrollOn(C::TogglePoint_Panel_MaskArea_ScrollItems.get(), rectOfComponent(slot.root.get()));
      break;
    }
  }
}
