// A bot opponent's look, drawn from the engine's global random source in a fixed order: the
// gender draw first, then (with few local wins) the mostly-default draw, then per category the
// item candidates, then per unlinked palette a shuffle. The goods allowed grow with the bot's
// level once the local player has won more than four matches; while the look is mostly default,
// a non-default good passes its check only on a draw of 85 or more of 100.
#include <algorithm>
#include <string>
#include <vector>

#include "backend/save/player_data.h"
#include "backend/services/services.h"
#include "cosmetics/menu_looks.h"
#include "engine/log.h"
#include "engine/random.h"
#include "room/srand.h"

namespace {

const ShopItem* findShopItem(int32_t id) {
  if (!Services::instance) return nullptr;
  const std::string shortCode = "ITM_" + std::to_string(id);
  for (const ShopItem& item : Services::instance->shopItems) {
    if (item.shortCode == shortCode) return &item;
  }
  return nullptr;
}

class BotGoods {
 public:
  BotGoods(int32_t level, int32_t matchesWon) {
    allowed_.push_back(PriceCategory::Starting);
    if (matchesWon <= 4) {
      mostlyDefault_ = matchesWon < 4 || engine::Random::range(0, 100) < 33;
    } else if (level < 8) {
      mostlyDefault_ = engine::Random::range(0, 100) < 10;
    } else {
      allowed_.push_back(PriceCategory::Common);
      if (level >= 16) allowed_.push_back(PriceCategory::Rare);
      if (level >= 26) allowed_.push_back(PriceCategory::Epic);
      if (level >= 51) allowed_.push_back(PriceCategory::SetReward);
    }
  }

  bool isPriceCategoryValid(int32_t id) const {
    const ShopItem* item = findShopItem(id);
    if (!item) {
      engine::logWarning("Unable to find shop item for " + std::to_string(id));
      return false;
    }
    if (mostlyDefault_ && !item->isDefault && engine::Random::range(0, 100) < 85) return false;
    return std::find(allowed_.begin(), allowed_.end(), item->priceCategory) != allowed_.end();
  }

 private:
  std::vector<PriceCategory> allowed_;
  bool mostlyDefault_ = false;
};

// A candidate clashes when one of its combinations names an item chosen for an earlier category.
bool clashes(const CC_Item& candidate, const std::vector<int32_t>& items, std::size_t before) {
  if (!candidate.combinations) return false;
  for (const CC_ItemCombination& combination : *candidate.combinations) {
    for (std::size_t i = 0; i < before; ++i) {
      if (combination.firstItemID.value == items[i] || combination.secondItemID.value == items[i]) return true;
    }
  }
  return false;
}

bool sharesMaterial(const CC_Category& a, const CC_Category& b) {
  for (const std::shared_ptr<engine::Material>& material : a.materials) {
    if (material && std::find(b.materials.begin(), b.materials.end(), material) != b.materials.end()) return true;
  }
  return false;
}

}  // namespace

PlayerDataPackage MenuLooks::getRandomizedItems(CharacterData& characterData, int32_t level, bool forceFemale,
                                                bool forceMale) {
  std::vector<CC_Category>& categories = characterData.ccCategories;
  const std::size_t count = categories.size();
  std::vector<int32_t> items(count, 0);
  std::vector<int32_t> colors(count, 0);
  const float r = engine::Random::value();
  const BotGoods goods(level, PlayerData::instance ? PlayerData::instance->matchesWon : 0);
  const bool female = forceFemale || (!forceMale && r >= 0.5f);

  for (std::size_t i = 0; i < count; ++i) {
    CC_Category& category = categories[i];
    if (female && category.isNamed(CharacterData::BEARD_CATEGORY_NAME)) {
      items[i] = CC_ID::None.value;
      continue;
    }
    std::vector<engine::Ref<CC_Item>> candidates = getGenderItems(category, female);
    items[i] = CC_ID::None.value;
    while (!candidates.empty()) {
      const int pick = engine::Random::range(0, static_cast<int>(candidates.size()));
      const CC_Item* candidate = candidates[static_cast<std::size_t>(pick)].get();
      if (candidate && !(i > 0 && clashes(*candidate, items, i)) && goods.isPriceCategoryValid(candidate->ID.value)) {
        items[i] = candidate->ID.value;
        break;
      }
      candidates.erase(candidates.begin() + pick);
    }
  }

  const RandomRange global = [](int min, int max) { return engine::Random::range(min, max); };
  std::vector<bool> linked(count, false);
  for (std::size_t k = 0; k < count; ++k) {
    if (linked[k]) continue;
    const CC_Category& category = categories[k];
    if (category.colorCollection) {
      std::vector<ColorData> palette = category.colorCollection->colors;
      GenUtils::shuffle(global, palette);
      while (!palette.empty()) {
        colors[k] = palette.back().id;
        palette.pop_back();
        if (goods.isPriceCategoryValid(colors[k])) break;
      }
    }
    for (std::size_t m = 0; m < count; ++m) {
      if (m == k || !sharesMaterial(category, categories[m])) continue;
      colors[m] = colors[k];
      linked[m] = true;
    }
  }

  PlayerDataPackage look;
  look.itemsEquiped = std::move(items);
  look.colorIds = std::move(colors);
  look.characterIsFemale = female;
  return look;
}
