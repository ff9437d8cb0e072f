// The shop's catalogue: one row per category, built once per menu start from the server's tables
// (chests, the daily deal's puzzle pieces and cosmetics, key and coin packs), one card per good.
// The server's codes and the editor's picture lists are checked before use: a good that cannot be
// read is left out and a missing picture left blank, each with a warning naming the good.
#include <algorithm>
#include <string>
#include <vector>

#include "backend/services/services.h"
#include "cosmetics/shop_text.h"
#include "engine/log.h"
#include "engine/object/instantiate.h"
#include "engine/render/material.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "framework/localization/localization.h"
#include "menu/menu.h"
#include "ui/corvel_ui.h"
#include "ui/screens/shop_ui.h"

namespace {

std::string lookup(const std::string& key) { return Localization::lookupInDictionary(key); }

// The result does more than fill log lines: buildShopTab compares it with the object names of the
// category buttons, so changing a string here unlinks that button. A value outside the cases comes
// back as its number.
std::string categoryEnumName(ItemCategoryId id) {
  switch (id) {
    case ItemCategoryId::None: return "None";
    case ItemCategoryId::Chests: return "Chests";
    case ItemCategoryId::Puzzles: return "Puzzles";
    case ItemCategoryId::CC: return "CC";
    case ItemCategoryId::Keys: return "Keys";
    case ItemCategoryId::Coins: return "Coins";
    case ItemCategoryId::Gems: return "Gems";
  }
  return std::to_string(static_cast<int>(id));
}

// The picture of a list entry, or null with a warning naming the good.
template <class List>
auto shopPictureAt(const List& list, int index, const std::string& what, const std::string& good) {
  using Picture = decltype(list.front().image);
  // The negative test comes first because the cast would turn -1 into a huge unsigned value. An
  // empty list fails the size test for any index, and decltype above never runs front().
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
    engine::logWarning("Shop: no " + what + " picture " + std::to_string(index) + " for " + good);
    return Picture{};
  }
  return list[static_cast<std::size_t>(index)].image;
}

// A material of the graphic's own, so that changing it changes no other card.
engine::Material* ownShopMaterial(engine::Graphic* graphic) {
  // Null is allowed, so callers can pass an optional graphic and ignore the result. A graphic with
  // no material gets a default one, which means a non-null graphic never yields null.
  if (!graphic) return nullptr;
  graphic->material = graphic->material ? std::make_shared<engine::Material>(*graphic->material)
                                        : std::make_shared<engine::Material>();
  return graphic->material.get();
}

engine::RectTransform* rectOf(const engine::Component* component) {
  // Gives null both for a missing component and for one whose transform is not a RectTransform, so
  // callers need only one test.
  return component ? dynamic_cast<engine::RectTransform*>(component->transform()) : nullptr;
}

void showObject(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->setActive(shown);
}
template <class C>
void showObjectOf(const engine::Ref<C>& component, bool shown) {
  if (component) component->gameObject()->setActive(shown);
}

// The deal's goods of these types, cheapest first; equal prices keep the server's order.
std::vector<const ShopItem*> dealGoods(std::initializer_list<const char*> types) {
  // The pointers refer to elements of Services::instance->shopItems, so use the list before that
  // container changes.
  std::vector<const ShopItem*> goods;
  for (const ShopItem& item : Services::instance->shopItems) {
    if (!item.isOnDailyDeal) continue;
    if (std::any_of(types.begin(), types.end(), [&](const char* type) { return item.type == type; })) goods.push_back(&item);
  }
  // Prices 300, 100, 300 come out as 100, then the two 300s in the order they had.
  std::stable_sort(goods.begin(), goods.end(), [](const ShopItem* a, const ShopItem* b) { return a->price < b->price; });
  return goods;
}

// Fills what chests, puzzle pieces and cosmetics share. The caller still has to set the name,
// description and priceCategory, and any picture. The price is kept both as a number and as the
// text that the card shows.
MenuUIItem pricedEntry(const ShopItem& good, ItemCategoryId category) {
  MenuUIItem entry;
  entry.id = good.shortCode;
  entry.shopCategory = category;
  entry.shopItem = good;
  entry.currency = good.currencyType;
  entry.priceAmount = good.price;
  entry.price = std::to_string(good.price);
  return entry;
}

}  // namespace

// The name must match exactly, including case, and the first match wins. The shop passes a
// lower-case name, so only sets with lower-case names are found. No library and no match both give
// an empty list.
std::vector<std::shared_ptr<engine::Sprite>> Menu::getPuzzlePiecesSprites(const std::string& puzzleName) const {
  if (!graphicsLib) return {};
  for (const PuzzleSet& set : graphicsLib->rooms) {
    if (set.name == puzzleName) return set.pieces;
  }
  return {};
}

// Rebuilds the row's entries from nothing. The counter belongs to the caller and runs on from row
// to row, so card names do not start again at 0 in each category. The divider, if there is one,
// must already be set, because the title is written to it.
void Menu::fillShopCategory(TabCategory& category, int32_t& shopItemsCounter) {
  const auto setTitle = [&](const std::string& key) {
    if (category.divider && category.divider->categoryName) category.divider->categoryName->text = lookup(key);
  };
  category.items.clear();

  // Creates the entry's card and appends the entry to the row; `puzzlePieceIndex` is the 0-based
  // piece of a room that a room piece sells, -1 otherwise.
  const auto add = [&](MenuUIItem item, int32_t& counter, int32_t puzzlePieceIndex) {
    // Tested before anything is created, so a failure here leaves no stray card, adds no entry and
    // does not advance the counter.
    engine::GameObject* original = shopScrollAreaItemButton.get();
    engine::RectTransform* area = ShopUI::TogglePoint_ScrollArea_Viewport_Area.get();
    if (!original || !area) {
      engine::logError("Shop: no card template or card list; " + item.id + " gets no card");
      return;
    }
    // 1-2.
    engine::GameObject* card = engine::instantiate(original, area);
    card->setName("Button" + std::to_string(counter));
    ++counter;
    ShopItemButton* elements = card->getComponent<ShopItemButton>();
    // The copy is already in the card list at this point, so it has to be destroyed or it would
    // stay there as a card without an entry.
    if (!elements) {
      engine::logError("Shop: the card template has no ShopItemButton; " + item.id + " gets no card");
      engine::destroy(card);
      return;
    }
    // buildShopTab measures the first card through this pointer to size the row.
    item.elements = elements;
    elements->itemTexturesByGender = {};
    // 3-4.
    if (elements->price) elements->price->text = item.price;
    // Puzzle pieces and cosmetics keep the framed card. Other goods hide it and show plainImage,
    // and the same flag later decides which of the two images receives the sprite.
    const bool framed = item.shopCategory == ItemCategoryId::Puzzles || item.shopCategory == ItemCategoryId::CC;
    if (!framed) {
      showObject(elements->cardGO, false);
      showObjectOf(elements->plainImage, true);
    }
    // 5.
    showObject(elements->priceTagCoins, item.currency == CurrencyType::Gold);
    showObject(elements->priceTagGems, item.currency == CurrencyType::Gems);
    // 6.
    if (item.name.empty()) {
      if (elements->header) elements->header->text.clear();
    } else if (elements->buttonName) {
      elements->buttonName->text = item.name;
    }
    // 7-8.
    if (elements->image && graphicsLib && !graphicsLib->menuCardTiers.empty()) {
      elements->image->sprite = graphicsLib->menuCardTiers[0];
    }
    // Called only for its effect: each card gets its own materials even though nothing is changed
    // on them here.
    ownShopMaterial(elements->buyWith.get());
    ownShopMaterial(elements->background.get());
    // 9.
    if (item.image) {
      showObjectOf(elements->itemImage, true);
      showObjectOf(elements->rawItemImage, false);
      engine::Image* picture = framed ? elements->itemImage.get() : elements->plainImage.get();
      if (picture) {
        picture->sprite = item.image;
        ownShopMaterial(picture);
      }
    } else if (item.rawImage) {
      showObjectOf(elements->itemImage, false);
      showObjectOf(elements->rawItemImage, true);
      if (elements->rawItemImage) {
        elements->rawItemImage->texture = item.rawImage;
        ownShopMaterial(elements->rawItemImage.get());
      }
    } else if (!item.spritePieces.empty()) {
      showObjectOf(elements->itemImage, false);
      showObjectOf(elements->rawItemImage, false);
      showObject(elements->room, true);
      // Runs over the card's piece images, not the sprites. With 9 images and 6 sprites, the last
      // 3 images get a null sprite.
      for (std::size_t i = 0; i < elements->roomPieces.size(); ++i) {
        engine::Image* piece = elements->roomPieces[i].get();
        if (!piece) continue;
        piece->gameObject()->setActive(true);
        piece->sprite = i < item.spritePieces.size() ? item.spritePieces[i] : nullptr;
        // For piece number 3 the index passed in is 2, so only the third image is white and in
        // full colour, and the rest are grey and desaturated.
        const bool sold = static_cast<int32_t>(i) == puzzlePieceIndex;
        piece->color = sold ? engine::Color::white : COLOR_GRAY_ROOM_PIECE;
        // The own material is needed because _Desaturation differs between pieces of one room. The
        // result can be used directly since piece is known to be non-null.
        ownShopMaterial(piece)->setFloat("_Desaturation", sold ? 0.0f : 1.0f);
      }
    }
    // 10-11.
    if (elements->button) CorvelUI::addButtonListeners(elements->button.get());
    // Reached only once the card exists, so every entry in items has non-null elements. The item
    // is moved from, so this has to stay the last use.
    category.items.push_back(std::move(item));
  };

  switch (category.itemId) {
    case ItemCategoryId::Chests: {
      setTitle("lootBoxes");
      // Chests are listed in the server's order and do not have to be on the daily deal, unlike
      // puzzle pieces and cosmetics.
      for (const ShopItem& good : Services::instance->shopItems) {
        if (good.type != "Chest") continue;
        const int rarity = static_cast<int>(good.priceCategory);
        const LootboxConfig* kind = lootboxConfigOf(rarity);
        if (!kind) {
          engine::logWarning("Shop: no chest kind of rarity " + std::to_string(rarity) + " for " + good.shortCode +
                             "; it is not listed");
          continue;
        }
        MenuUIItem entry = pricedEntry(good, ItemCategoryId::Chests);
        // A kind without a name looks up the bare key "chest".
        entry.name = lookup("chest" + kind->name.value_or(""));
        entry.description = good.description;
        entry.customiseId = rarity;
        if (graphicsLib) entry.image = shopPictureAt(graphicsLib->chestsOpen, rarity, "chest", good.shortCode);
        // Rarities up to 2 give 0, rarity 3 gives 1, and 4 or more gives 2. The picture above uses
        // the unshifted rarity.
        entry.priceCategory = std::clamp(rarity - 2, 0, 2);
        add(std::move(entry), shopItemsCounter, -1);
      }
      break;
    }
    case ItemCategoryId::Puzzles: {
      setTitle("puzzlePieces");
      for (const ShopItem* good : dealGoods({"Puzzle"})) {
        const std::vector<std::string> parts = shop_text::split(good->shortCode);
        // The code must split into exactly three parts, with the puzzle name second and the piece
        // number last. The number is empty unless there are three parts, which is what makes
        // reading parts[1] in the next test valid.
        const std::optional<int32_t> number = parts.size() == 3 ? shop_text::parseInt(parts[2]) : std::nullopt;
        if (!number || parts[1].empty()) {
          engine::logWarning("Shop: the puzzle piece " + good->shortCode + " is no puzzle name and piece number; it is not listed");
          continue;
        }
        MenuUIItem entry = pricedEntry(*good, ItemCategoryId::Puzzles);
        // Lower case is needed by the "room" test, the picture lookups and the text keys below.
        const std::string puzzle = shop_text::lower(parts[1]);
        // Keeps the number as the server counts it, while add receives one less as its 0-based
        // index.
        entry.pieceIndex = *number;
        // Names starting with "room" are drawn as a set of pieces, and the rest of the name is the
        // text key: "roomattic" looks up "attic". Other names are treated as powerups with a
        // single picture.
        if (puzzle.starts_with("room")) {
          entry.spritePieces = getPuzzlePiecesSprites(puzzle);
          if (entry.spritePieces.empty()) engine::logWarning("Shop: no room pictures for " + good->shortCode);
          entry.name = lookup(puzzle.substr(4)) + " " + std::to_string(*number);
          entry.description = lookup("roomPieceDesc");
        } else {
          if (graphicsLib) entry.image = graphicsLib->getPowerup(puzzle);
          const std::string power = shop_text::without(puzzle, "powerup");
          entry.name = lookup(power);
          // Every power whose name contains "shield" shares the key "puzzleshieldDesc"; the others
          // use their own name between "puzzle" and "Desc".
          entry.description = lookup("puzzle" + (power.find("shield") != std::string::npos ? std::string("shield") : power) + "Desc");
        }
        // Shifts the category down by one, so 1 becomes 0 and 3 becomes 2.
        entry.priceCategory = static_cast<int32_t>(good->priceCategory) - 1;
        add(std::move(entry), shopItemsCounter, *number - 1);
      }
      break;
    }
    case ItemCategoryId::CC: {
      setTitle("customiseItems");
      // Both types are fetched in one call, so items and colours are mixed in a single order by
      // price.
      for (const ShopItem* good : dealGoods({"Item", "Color"})) {
        // The prefix is four characters long, so "ITM_120" gives 120. Any other prefix, or a rest
        // that does not parse, leaves the id empty.
        const std::optional<int32_t> id =
            good->shortCode.starts_with("ITM_") ? shop_text::parseInt(std::string_view(good->shortCode).substr(4)) : std::nullopt;
        if (!id) {
          engine::logWarning("Shop: the cosmetic " + good->shortCode + " names no item id; it is not listed");
          continue;
        }
        MenuUIItem entry = pricedEntry(*good, ItemCategoryId::CC);
        entry.customiseId = *id;
        entry.isColor = good->type == "Color";
        // This is literal text, not a localization key.
        entry.name = "cc item";
        entry.description = "";
        entry.priceCategory = static_cast<int32_t>(good->priceCategory) - 1;
        add(std::move(entry), shopItemsCounter, -1);
      }
      break;
    }
    case ItemCategoryId::Keys:
    case ItemCategoryId::Coins: {
      const bool keys = category.itemId == ItemCategoryId::Keys;
      setTitle(keys ? "keyPacks" : "coinPacks");
      for (const CurrencyConvertConfig& pack : Services::instance->currencyConversionRates) {
        // Here currency is what the pack gives, 3 for keys and 2 for coins. What the player pays
        // is gems in both cases, as set below.
        if (pack.currency != (keys ? 3 : 2)) continue;
        MenuUIItem entry;
        entry.id = pack.name.value_or("");
        entry.shopCategory = category.itemId;
        // The card's label is simply the quantity: a pack of 500 reads "500".
        entry.name = std::to_string(pack.amount);
        entry.currency = CurrencyType::Gems;
        entry.amount = pack.amount;
        if (graphicsLib) {
          entry.image = shopPictureAt(keys ? graphicsLib->keys : graphicsLib->coins, pack.priceCategory,
                                      keys ? "key pack" : "coin pack", entry.id);
        }
        entry.priceAmount = pack.gemCost;
        entry.price = std::to_string(pack.gemCost);
        entry.description = lookup(keys ? "keyItemDesc" : "coinsDesc");
        // Key packs shift down by one and stop at 0, so 0 and 1 both give 0 and 2 gives 1; coin
        // packs keep their value. The picture lookup above uses the unshifted value for both.
        entry.priceCategory = keys ? std::max(0, pack.priceCategory - 1) : pack.priceCategory;
        add(std::move(entry), shopItemsCounter, -1);
      }
      break;
    }
    // None and Gems end up here: the row stays empty and its title is not set.
    default:
      engine::logError("Unkown cateogry " + categoryEnumName(category.itemId));
      break;
  }
}

// Builds each row in a fixed sequence: find its button, create the divider, fill the cards, then
// size and finish the divider, since the later steps read what the earlier ones produced.
void Menu::buildShopTab() {
  if (auto* layout = ShopUI::TogglePoint_ScrollArea_Viewport_Area
                         ? ShopUI::TogglePoint_ScrollArea_Viewport_Area->gameObject()->getComponent<engine::HorizontalLayoutGroup>()
                         : nullptr) {
    shopScrollPaddingRight = layout->padding.right;
  }
  // This order sets both the order of the rows and each category's index, and buttonIconTween gets
  // one slot for each entry.
  constexpr ItemCategoryId ORDER[] = {ItemCategoryId::Chests, ItemCategoryId::Puzzles, ItemCategoryId::CC,
                                      ItemCategoryId::Keys, ItemCategoryId::Coins};
  shopTab.categories.clear();
  shopTab.categories.reserve(std::size(ORDER));
  shopTab.buttonIconTween.assign(std::size(ORDER), nullptr);
  std::vector<ShopCategoryElementPrefabUI*> remaining;
  for (const auto& entry : ShopUI::TogglePoint_BottomRight_Categories_Category_List) {
    remaining.push_back(entry ? entry->gameObject()->getComponent<ShopCategoryElementPrefabUI>() : nullptr);
  }
  int32_t counter = 0;
  for (ItemCategoryId id : ORDER) {
    TabCategory category;
    category.itemId = id;
    category.index = static_cast<int32_t>(shopTab.categories.size());
    // Searches from the back, so the last of several buttons with the same name wins. A match is
    // removed and cannot serve another category, and the loop ends right there, so erasing does
    // not disturb k. With no match uiElement stays null.
    for (std::size_t k = remaining.size(); k-- > 0 && !category.uiElement;) {
      ShopCategoryElementPrefabUI* element = remaining[k];
      if (element && element->Button && element->Button->gameObject()->name() == categoryEnumName(id)) {
        category.uiElement = element;
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(k));
      }
    }
    if (engine::GameObject* border = shopScrollAreaCategoryBorder.get();
        border && ShopUI::TogglePoint_ScrollArea_Viewport_Area) {
      // Must come before fillShopCategory, which writes the title into this divider.
      category.divider = engine::instantiate(border, ShopUI::TogglePoint_ScrollArea_Viewport_Area.get())->getComponent<CategoryDivider>();
    }
    fillShopCategory(category, counter);
    if (category.divider && category.divider->background) {
      engine::RectTransform* row = category.divider->background->rectTransform();
      float width = 0.0f;
      if (!category.items.empty() && rectOf(category.items[0].elements.get())) {
        // Takes the first card's width for all of them: 4 cards of width 200 give a row of 800. An
        // empty category gets width 0, and the height is kept in either case.
        width = rectOf(category.items[0].elements.get())->rect().width * static_cast<float>(category.items.size());
      } else {
        engine::logWarning("Shop: the category " + categoryEnumName(id) + " has no card; its row is empty");
      }
      row->setSizeDelta({width, row->sizeDelta().y});
    }
    if (category.divider && category.divider->categoryName) {
      // Done after filling, because that is when the localized title is written.
      category.divider->categoryName->text = shop_text::upper(category.divider->categoryName->text);
    }
    // Only these two rows are filled from the daily deal, so only they show its timer.
    if ((id == ItemCategoryId::Puzzles || id == ItemCategoryId::CC) && category.divider && category.divider->dealTimer) {
      category.divider->dealTimer->gameObject()->setActive(true);
    }
    shopTab.categories.push_back(std::move(category));
  }
  // Runs after the loop, when all the categories are in the list.
  refreshShopUI();
  shopTab.selectedCategoryIndex = 0;
}
