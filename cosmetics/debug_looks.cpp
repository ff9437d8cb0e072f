// Debug looks the game's flow never calls: one of ten built-in outfits put on at once, and the
// worn banner stepped through the banner list.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/log.h"
#include "menu/menu.h"

namespace {

// Ten whole outfits, one item per category (hat, hair, shirt, beard, ears, glasses, brows, eyes,
// nose, pants, mouth, shoes, head, banner). Some are written for the female body, so the male body
// wears their counterparts; a female body has no beard, so the beard's counterpart is none. No set
// names "no item": it would match the none of every category that offers one.
const std::array<std::vector<int32_t>, 10>& puzzleSets() {
  static const std::array<std::vector<int32_t>, 10> sets{
      std::vector<int32_t>{101, 121, 141, 161, 171, 110, 191, 201, 211, 221, 241, 251, 281, 271},
      std::vector<int32_t>{102, 122, 142, 162, 172, 111, 192, 202, 212, 222, 242, 252, 282, 272},
      std::vector<int32_t>{103, 123, 143, 162, 173, 112, 193, 203, 213, 223, 243, 253, 283, 273},
      std::vector<int32_t>{104, 124, 144, 163, 174, 110, 194, 204, 214, 224, 244, 254, 284, 274},
      std::vector<int32_t>{105, 125, 145, 163, 175, 114, 195, 205, 215, 226, 245, 255, 285, 275},
      std::vector<int32_t>{106, 126, 146, 164, 176, 113, 196, 206, 216, 225, 246, 256, 286, 275},
      std::vector<int32_t>{107, 127, 147, 164, 177, 113, 197, 207, 217, 227, 247, 258, 287, 271},
      std::vector<int32_t>{108, 128, 149, 161, 178, 111, 198, 208, 218, 228, 248, 257, 288, 272},
      std::vector<int32_t>{109, 121, 148, 161, 171, 112, 191, 201, 211, 229, 241, 258, 281, 273},
      std::vector<int32_t>{302, 122, 303, 164, 172, 114, 192, 202, 212, 230, 242, 252, 282, 274},
  };
  return sets;
}

bool holds(const std::vector<int32_t>& set, CC_ID id) {
  return std::find(set.begin(), set.end(), id.value) != set.end();
}

void wear(Menu& menu, std::size_t categoryIndex, CC_ID id) {
  menu.characterData->ccCategories[categoryIndex].activeItemID = id;
  if (menu.renderCharacterData && categoryIndex < menu.renderCharacterData->ccCategories.size()) {
    menu.renderCharacterData->ccCategories[categoryIndex].activeItemID = id;
  }
  menu.storeOppositeGenderIdFor(static_cast<int>(categoryIndex), false);
}

}  // namespace

void Menu::DEBUG_equipPuzzleSet(int setIndex) {
  if (!characterData) return;
  if (setIndex < 0 || static_cast<std::size_t>(setIndex) >= puzzleSets().size()) {
    engine::logWarning("DEBUG_equipPuzzleSet: no set " + std::to_string(setIndex));
    return;
  }
  const std::vector<int32_t>& set = puzzleSets()[static_cast<std::size_t>(setIndex)];
  std::vector<CC_Category>& categories = characterData->ccCategories;
  for (std::size_t i = 0; i < categories.size(); ++i) {
    CC_Category& category = categories[i];
    const std::vector<engine::Ref<CC_Item>>& shown = MenuLooks::getGenderItems(category, characterIsFemale);
    const auto own = std::find_if(shown.begin(), shown.end(), [&](const engine::Ref<CC_Item>& item) { return item && holds(set, item->ID); });
    if (own != shown.end()) {
      wear(*this, i, (*own)->ID);
      continue;
    }
    const std::vector<engine::Ref<CC_Item>>& other = MenuLooks::getGenderItems(category, !characterIsFemale);
    const auto counterpart =
        std::find_if(other.begin(), other.end(), [&](const engine::Ref<CC_Item>& item) { return item && holds(set, item->ID); });
    if (counterpart != other.end()) wear(*this, i, (*counterpart)->oppositeGenderID);
  }
  renderCharacter(true, true, true);
}

void Menu::DEBUG_showNextBanner() { stepWornBanner(1); }
void Menu::DEBUG_showPrevBanner() { stepWornBanner(-1); }

void Menu::stepWornBanner(int step) {
  if (!characterData) return;
  std::vector<CC_Category>& categories = characterData->ccCategories;
  const auto banner = std::find_if(categories.begin(), categories.end(),
                                   [](const CC_Category& c) { return c.isNamed(CharacterData::BANNER_CATEGORY_NAME); });
  if (banner == categories.end()) return;
  const std::vector<engine::Ref<CC_Item>>& list = MenuLooks::getGenderItems(*banner, false);
  if (list.empty()) return;
  const int count = static_cast<int>(list.size());
  const auto worn = std::find_if(list.begin(), list.end(),
                                 [&](const engine::Ref<CC_Item>& item) { return item && item->ID == banner->activeItemID; });
  // A banner missing from the list steps from before its start: forwards to the first, back to the last.
  const int at = worn != list.end() ? static_cast<int>(worn - list.begin()) : (step > 0 ? -1 : count);
  const int next = ((at + step) % count + count) % count;
  wear(*this, static_cast<std::size_t>(banner - categories.begin()), list[static_cast<std::size_t>(next)]->ID);
  renderCharacter(true, false, false);
}
