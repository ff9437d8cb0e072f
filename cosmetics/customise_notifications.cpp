// The new-item marks of the customise tab: what the player owns and has not looked at yet (the
// save file keeps the ids seen, so the marks outlive a restart), the badges that count them on the
// general buttons, the category buttons and the navigation bar, and the marks a viewed category
// clears.
#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "backend/save/player_data.h"
#include "backend/save/save_data.h"
#include "menu/menu.h"
#include "ui/screens/customise_ui.h"
#include "ui/screens/main_menu_ui.h"

namespace {

// Four main buttons at 0 to 3 and the banner button at 4, the same numbers as the groups of
// openGeneralCategory.
constexpr int GENERAL_BUTTONS = 5;
constexpr int BADGE_MOST = 99;

// A count below 1 leaves the badge hidden; larger counts are capped, so 120 reads 99.
void showBadge(engine::Image* badge, engine::Text* text, int count) {
  if (!badge) return;
  badge->gameObject()->setActive(false);
  if (count < 1) return;
  badge->gameObject()->setActive(true);
  if (text) text->text = std::to_string(std::min(BADGE_MOST, count));
}

// A button without the badge component is left alone.
void showBadge(engine::Button* button, int count) {
  if (!button) return;
  if (auto* badge = button->gameObject()->getComponent<CustomiseCategoryButton>()) {
    showBadge(badge->notification.get(), badge->notificationText.get(), count);
  }
}

bool holdsId(const std::vector<int32_t>& list, int32_t id) { return std::find(list.begin(), list.end(), id) != list.end(); }

}  // namespace

void Menu::refreshNotificationsCustomise() {
  // The marks are rebuilt from nothing each time, as the owned ids less the seen ones: owned 5, 8,
  // 9 with 8 seen leaves 5 and 9.
  newItems.clear();
  const std::vector<int32_t>& owned = PlayerData::instance->ccSaveData.unlockedItems;
  const auto& seenList = PlayerData::instance->disk->lastUnlockedItems;
  static const std::vector<int32_t> NONE_SEEN;
  // The save file may have no list yet. The static empty one gives the reference something that
  // outlives the expression, without copying the seen ids.
  const std::vector<int32_t>& seen = seenList ? *seenList : NONE_SEEN;
  std::vector<CC_Category>& categories = characterData->ccCategories;
  for (int32_t id : owned) {
    if (holdsId(seen, id)) continue;
    // Items and colours share one list of ids. An id is tried as an item first, and only an id
    // that matches none is looked up in the palettes.
    if (CC_Item* item = getItemFromID(categories, CC_ID{id})) {
      ItemNotification mark;
      mark.item = item;
      mark.categoryIndex = item->category;
      // An item whose category is out of range still gets a mark, with the default group index of
      // 0.
      if (item->category >= 0 && static_cast<std::size_t>(item->category) < categories.size()) {
        mark.generalCategoryButtonIndex = categories[static_cast<std::size_t>(item->category)].generalButtonIndex;
      }
      newItems.push_back(mark);
      continue;
    }
    // A colour several palettes hold is the last one's.
    std::optional<ItemNotification> colour;
    for (const engine::Ref<CC_ColorCollection>& palette : characterData->ccColorCollections) {
      if (!palette) continue;
      for (std::size_t c = 0; c < palette->colors.size(); ++c) {
        if (palette->colors[c].id != id) continue;
        ItemNotification mark;
        mark.color = &palette->colors[c];
        mark.colorCollection = palette;
        mark.colorIndex = static_cast<int32_t>(c);
        colour = mark;
        break;
      }
    }
    if (colour) newItems.push_back(*colour);
  }
  // The recount reads newItems, so it has to wait until the list is complete.
  if (!newItems.empty()) updateCustomiseNotifications();
}

void Menu::updateCustomiseNotifications() {
  std::vector<CC_Category>& categories = characterData->ccCategories;
  std::array<int, GENERAL_BUTTONS> general{};
  std::vector<int> perCategory(categories.size(), 0);
  int total = 0;
  std::vector<int32_t> skipped;
  // Indexes outside either table are left out of that table's badge but still add to the total on
  // the navigation bar.
  const auto count = [&](int group, int category) {
    if (group >= 0 && group < GENERAL_BUTTONS) ++general[static_cast<std::size_t>(group)];
    if (category >= 0 && static_cast<std::size_t>(category) < perCategory.size()) ++perCategory[static_cast<std::size_t>(category)];
    ++total;
  };
  for (ItemNotification& mark : newItems) {
    if (mark.item) {
      // An item and its other body's variant count once.
      if (holdsId(skipped, mark.item->ID.value)) continue;
      count(mark.generalCategoryButtonIndex, mark.categoryIndex);
      // With items 5 and 6 as each other's variants, counting 5 puts 6 on the skipped list, so the
      // pair adds one whichever comes first.
      if (mark.item->oppositeGenderID != CC_ID::None) skipped.push_back(mark.item->oppositeGenderID.value);
    } else if (mark.colorCollection) {
      // A colour counts in each category whose palette has the same name: one used by two
      // categories adds one to both and two to the total.
      for (const CC_Category& category : categories) {
        if (!category.colorCollection || category.colorCollection->name != mark.colorCollection->name) continue;
        mark.generalCategoryButtonIndex = category.generalButtonIndex;
        count(category.generalButtonIndex, category.inListIndex);
      }
    }
  }
  for (std::size_t g = 0; g < CustomiseUI::TogglePoint_Panel_MaskArea_CategoriesGeneral_MainFour_Button_List.size(); ++g) {
    showBadge(CustomiseUI::TogglePoint_Panel_MaskArea_CategoriesGeneral_MainFour_Button_List[g].get(), general[g]);
  }
  showBadge(CustomiseUI::TogglePoint_Panel_MaskArea_CategoriesGeneral_Banner_Button4.get(), general[4]);
  // Category buttons and categories share their numbering, so perCategory[c] belongs on button c.
  for (std::size_t c = 0; c < categoryButtons.size() && c < perCategory.size(); ++c) {
    showBadge(categoryButtons[c].get(), perCategory[c]);
  }
  showBadge(MainMenuUI::SafeArea_Navigation_Bar_Buttons_CC_Notification.get(),
            MainMenuUI::SafeArea_Navigation_Bar_Buttons_CC_Notification_Text.get(), total);
}

// Each mark is written to the save file as it goes; the badges keep their counts until the next
// recount.
void Menu::setCategoryItemsNotificationsToSeen() {
  SaveData& disk = *PlayerData::instance->disk;
  // The list is created on first use, since see() appends to it without a check.
  if (!disk.lastUnlockedItems) disk.lastUnlockedItems.emplace();
  const auto see = [&](int32_t id) {
    disk.lastUnlockedItems->push_back(id);
    SaveData::flush();
  };
  for (std::size_t i = newItems.size(); i-- > 0;) {
    const ItemNotification& mark = newItems[i];
    if (!mark.item || mark.item->category != activeCategoryIndex) continue;
    // The id is recorded before the erase because mark refers into newItems and is no longer valid
    // afterwards.
    see(mark.item->ID.value);
    newItems.erase(newItems.begin() + static_cast<std::ptrdiff_t>(i));
  }
  const CC_Category& active = getActiveCategory();
  // Without a palette there are no colour marks to clear, and the name comparison below would have
  // nothing to read.
  if (!active.colorCollection) return;
  for (std::size_t i = newItems.size(); i-- > 0;) {
    const ItemNotification& mark = newItems[i];
    // Palettes are matched by name, as in the recount, so viewing one category clears the colour
    // for the others that use the same palette.
    if (!mark.color || !mark.colorCollection || mark.colorCollection->name != active.colorCollection->name) continue;
    see(mark.color->id);
    newItems.erase(newItems.begin() + static_cast<std::ptrdiff_t>(i));
  }
}
