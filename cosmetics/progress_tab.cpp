// The progress tab: the powerup rows and room buttons built at the menu start, their redraw from
// the player's pieces, levels and combines, the tab's scrolling and category colours, and its
// badges. Rooms are told apart by their whole names: an entry "room1_2" belongs to room1 and never
// to room10, and a combine offer "COMBINE_Room1" to room1 only. Entries and sets the server or the
// editor describe badly are skipped with a warning.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "backend/save/save_data.h"
#include "backend/services/services.h"
#include "cosmetics/shop_text.h"
#include "engine/log.h"
#include "engine/math/mathf.h"
#include "engine/math/vector4.h"
#include "engine/object/instantiate.h"
#include "engine/render/material.h"
#include "engine/time.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "framework/audio/corvel_audio.h"
#include "framework/localization/localization.h"
#include "framework/tween/tween_create.h"
#include "menu/menu.h"
#include "ui/corvel_ui.h"
#include "ui/screens/main_menu_ui.h"
#include "ui/screens/progress_ui.h"

namespace {

// Caps the text of a badge, not the count behind it: 150 open items show as "99".
constexpr int MAX_PROGRESS_BADGE = 99;

std::string lookupText(const std::string& key) { return Localization::lookupInDictionary(key); }

// Null both for a missing component and for one whose transform is not a RectTransform; callers
// then use a width of 0 or give up.
engine::RectTransform* rectOfProgressPart(const engine::Component* component) {
  return component ? dynamic_cast<engine::RectTransform*>(component->transform()) : nullptr;
}

template <class C>
void showProgressPart(const engine::Ref<C>& component, bool shown) {
  if (component) component->gameObject()->setActive(shown);
}

// An entry of the owned puzzles, split: the lower-case puzzle name before the first "_", the text
// after it, and whether it is a combine.
struct PuzzleEntry {
  // "Room1_2" splits into the name "room1" and the rest "2". An entry with "combine" after the
  // underscore keeps that text as its rest and sets the combine flag.
  std::string name;
  std::string rest;
  bool hasRest = false;
  bool combine = false;
};

PuzzleEntry splitEntry(const std::string& entry) {
  const std::string lower = shop_text::lower(entry);
  const std::size_t at = lower.find('_');
  PuzzleEntry split;
  // Without an underscore the position is npos, so the whole entry becomes the name and hasRest
  // stays false.
  split.name = lower.substr(0, at);
  split.hasRest = at != std::string::npos;
  if (split.hasRest) split.rest = lower.substr(at + 1);
  // Searched in the whole entry, so the flag does not depend on which side of the underscore the
  // word stands.
  split.combine = lower.find("combine") != std::string::npos;
  return split;
}

// The count the player data gives the powerup, or nothing.
std::optional<int32_t> powerupCount(const std::optional<PowerupMap>& map, const std::string& id) {
  // Nothing is kept apart from 0: refreshProgressUI skips a powerup the data does not list, while
  // a listed count of 0 is drawn as not owned. Callers for whom the two are alike use value_or(0).
  if (!map) return std::nullopt;
  for (const auto& [name, count] : *map) {
    if (name == id) return count;
  }
  return std::nullopt;
}

void setBadge(engine::Image* badge, engine::Text* text, int count) {
  if (!badge) return;
  // At 0 the badge is hidden and its text left as it was; the next positive count overwrites it.
  badge->gameObject()->setActive(count > 0);
  if (count > 0 && text) text->text = std::to_string(std::min(MAX_PROGRESS_BADGE, count));
}

// The count text is expected on the first child. An object without children, or a first child
// without a text, gives null and the caller writes no number.
engine::Text* firstChildText(engine::GameObject* object) {
  if (!object || object->transform()->childCount() == 0) return nullptr;
  return object->transform()->getChild(0)->gameObject()->getComponent<engine::Text>();
}

// A list without content or without a rect counts as 0 wide, so the scroll sums need no null
// checks of their own.
float progressContentWidth(const engine::ScrollRect& list) { return list.content ? list.content->rect().width : 0.0f; }
float progressViewWidth(const engine::ScrollRect& list) {
  const engine::RectTransform* own = rectOfProgressPart(&list);
  return own ? own->rect().width : 0.0f;
}

}  // namespace

// The room button's component, registered for the scene reader.
ENGINE_DEFINE_COMPONENT(PuzzleButton)

void Menu::buildProgressTab() {
  // The root is active while the rows are built, as widths and font sizes are read from the new
  // buttons meanwhile; the last step hides it again.
  if (ProgressUI::root) ProgressUI::root->gameObject()->setActive(true);
  progressTab.firstEnter = true;
  progressTab.selectedCategoryIndex = 0;
  engine::RectTransform* area = ProgressUI::TogglePoint_ScrollArea_Viewport_Area.get();
  engine::HorizontalLayoutGroup* layout = area ? area->gameObject()->getComponent<engine::HorizontalLayoutGroup>() : nullptr;
  if (layout) progressScrollPaddingRight = layout->padding.right;

  // The two categories.
  progressTab.categories.clear();
  // The order is relied on elsewhere: 0 is Powerups and 1 is Rooms in the clicks, the badges and
  // the scroll detection.
  for (int i = 0; i < 2; ++i) {
    TabCategory category;
    category.index = i;
    category.puzzleId = i == 0 ? PuzzleCategoryId::Powerups : PuzzleCategoryId::Rooms;
    if (engine::RectTransform* button = ProgressUI::TogglePoint_BottomRight_Category_List[static_cast<std::size_t>(i)].get()) {
      category.uiElement = button->gameObject()->getComponent<ShopCategoryElementPrefabUI>();
    }
    if (engine::RectTransform* divider =
            ProgressUI::TogglePoint_ScrollArea_Viewport_Area_ScrollAreaCategoriesDividerPrefabNew_List[static_cast<std::size_t>(i)].get()) {
      category.divider = divider->gameObject()->getComponent<CategoryDivider>();
    }
    progressTab.categories.push_back(std::move(category));
  }

  // The combine offers: level-ups and room combines.
  progressTab.combinationItems.clear();
  for (const ShopItem& good : Services::instance->shopItems) {
    // Only goods with "combine" in their short code become offers. The positions in this list are
    // what selectedCombinationIndex refers to.
    if (shop_text::lower(good.shortCode).find("combine") == std::string::npos) continue;
    MenuUIItem offer;
    offer.id = good.shortCode;
    offer.currency = good.currencyType;
    offer.price = std::to_string(good.price);
    // The number is kept beside the text because the purchase compares it with the player's gold.
    offer.priceAmount = good.price;
    // The offer stores its own copy of the good, unlike levelUpShopItem, which points into the
    // service's table.
    offer.shopItem = good;
    // Room offers get their final description here. Level-up offers get only a name, since their
    // description depends on the level and is filled in by powerupLevelUpClick.
    if (good.name.find("Room") != std::string::npos) {
      offer.name = lookupText(shop_text::lower(good.name));
      offer.description = lookupText("roomPuzzle");
    } else {
      const std::string power = shop_text::lower(shop_text::without(good.name, "Powerup"));
      offer.name = lookupText(power.substr(0, power.find('_')));
    }
    progressTab.combinationItems.push_back(std::move(offer));
  }
  // The list was rebuilt, so an older position could now mean another offer.
  progressTab.selectedCombinationIndex = -1;
  progressTab.powerupPuzzles.clear();
  // Each call appends one row, so after the clear the position of a row equals its colour index.
  // Calling out of order would mix up the colours.
  for (int colour = 0; colour < 3; ++colour) powerupsProgressInit(colour);

  // The room buttons, in slot order.
  progressTab.roomPuzzles.assign(graphicsLib ? graphicsLib->rooms.size() : 0, nullptr);
  float total = 0.0f;
  // Starts at the largest float so that the first name's font size replaces it.
  float smallest = std::numeric_limits<float>::max();
  engine::GameObject* prefab = roomPuzzleButtonPrefab.get();
  // The outer loop goes by slot and not by set, so the buttons are created under the area in slot
  // order whatever the order of the sets in the library.
  for (std::size_t slot = 0; prefab && area && slot < progressTab.roomPuzzles.size(); ++slot) {
    for (const PuzzleSet& set : graphicsLib->rooms) {
      // A set whose slot lies outside the list matches no pass and gets no button; a slot without
      // a set stays null and is reported below.
      if (set.slotPosition != static_cast<int>(slot)) continue;
      PuzzleButton* button = engine::instantiate(prefab, area)->getComponent<PuzzleButton>();
      if (!button) {
        engine::logError("Progress: the room button template has no PuzzleButton");
        return;
      }
      if (button->roomName) {
        button->roomName->text = lookupText(shop_text::without(set.name, "room"));
        // The text is laid out at once, so that the font size read next is the one found for this
        // name and not for the template's text.
        button->roomName->forceMeshUpdate();
        smallest = std::min(smallest, button->roomName->fontSize);
      }
      // Player entries and offer codes are lowered and then compared with this keyword, so the
      // set's name has to be in lower case already.
      button->roomNameIdKeyword = set.name;
      button->puzzleName = lookupText(set.name);
      button->puzzleDescription = lookupText("roomPuzzle");
      if (button->fullImage) button->fullImage->sprite = set.fullImage;
      if (button->grayImage) {
        button->grayImage->sprite = set.grayImage;
        button->grayImage->color = COLOR_GRAY_ROOM_PIECE;
      }
      if (button->combineButtonText) button->combineButtonText->text = lookupText("combine");
      for (std::size_t j = 0; j < button->puzzlePieces.size(); ++j) {
        // A template with more picture places than the set has pieces gets no sprite in the extra
        // ones.
        if (button->puzzlePieces[j]) button->puzzlePieces[j]->sprite = j < set.pieces.size() ? set.pieces[j] : nullptr;
      }
      // The room's combine offer, matched by its whole name.
      for (const MenuUIItem& offer : progressTab.combinationItems) {
        const std::string code = shop_text::lower(offer.id);
        // 8 is the length of "combine_", so "combine_room1" leaves "room1". Comparing the whole
        // remainder keeps room1 and room10 apart.
        if (code.starts_with("combine_") && code.substr(8) == set.name) {
          button->combinePrice = static_cast<int32_t>(offer.priceAmount);
          if (button->combinePriceText) button->combinePriceText->text = offer.price;
        }
      }
      for (engine::Image* image : {button->combineFront.get(), button->combineBack.get()}) {
        // Each image gets a material of its own, because refreshProgressUI sets the desaturation
        // per room; on a shared material one room's price would grey the buttons of others.
        if (image) image->material = image->material ? std::make_shared<engine::Material>(*image->material) : std::make_shared<engine::Material>();
      }
      if (button->combineButton) CorvelUI::addButtonListeners(button->combineButton.get());
      if (button->infoButton) CorvelUI::addButtonListeners(button->infoButton.get());
      progressTab.roomPuzzles[slot] = button;
      const engine::RectTransform* own = rectOfProgressPart(button);
      // Adds up the space the rooms take: three buttons of 300 with a spacing of 20 give 960.
      total += (own ? own->rect().width : 0.0f) + (layout ? layout->spacing : 0.0f);
    }
  }
  // A second pass is needed because the smallest font size is known only once all names are laid
  // out. Names sized 36, 30 and 42 all end up at 30.
  for (std::size_t slot = 0; slot < progressTab.roomPuzzles.size(); ++slot) {
    const engine::Ref<PuzzleButton>& button = progressTab.roomPuzzles[slot];
    if (!button) {
      engine::logWarning("Progress: no room stands in slot " + std::to_string(slot) + "; it has no row");
      continue;
    }
    if (!button->roomName) continue;
    // Automatic sizing is switched off before the size is set, since it could otherwise replace
    // the common size again.
    button->roomName->enableAutoSizing = false;
    button->roomName->fontSize = smallest;
  }
  if (progressTab.categories[1].divider && progressTab.categories[1].divider->background) {
    engine::RectTransform* row = progressTab.categories[1].divider->background->rectTransform();
    // The sum is added to the width the background already has, so this step must run just once
    // for the same background.
    row->setSizeDelta(row->sizeDelta() + engine::Vector2(total, 0.0f));
  }
  // Comes after the rows, rooms and offers exist, since the redraw walks the first two; an empty
  // list would simply draw nothing.
  refreshProgressUI();
  if (ProgressUI::root) ProgressUI::root->gameObject()->setActive(false);
}

// Builds one colour row: an element per set, placed by the set's slot, with its texts, pictures
// and rarity frame. Ownership and levels are not drawn here but in refreshProgressUI.
void Menu::powerupsProgressInit(int colorIndex) {
  // 1.
  const auto row = static_cast<std::size_t>(colorIndex);
  // A negative colour index becomes a huge unsigned number, so this one test rejects it along with
  // values above 2.
  engine::RectTransform* rowObject = row < 3 ? ProgressUI::TogglePoint_ScrollArea_Viewport_Area_Powerups_Row_List[row].get() : nullptr;
  if (!rowObject || !graphicsLib) {
    engine::logError("Progress: no powerup row " + std::to_string(colorIndex));
    // An empty row is still added, so that the rows after it keep the position of their colour.
    progressTab.powerupPuzzles.emplace_back();
    return;
  }
  const std::vector<PuzzleSet>& sets =
      colorIndex == 0 ? graphicsLib->powerupPurple : colorIndex == 1 ? graphicsLib->powerupsGreen : graphicsLib->powerupRed;
  const auto& colourSprite =
      colorIndex == 0 ? graphicsLib->powerupPurpleColor : colorIndex == 1 ? graphicsLib->powerupGreenColor : graphicsLib->powerupRedColor;
  engine::Image* colourImage = colorIndex == 0   ? ProgressUI::TogglePoint_ScrollArea_Viewport_Area_Powerups_Row0_Color_Image.get()
                               : colorIndex == 1 ? ProgressUI::TogglePoint_ScrollArea_Viewport_Area_Powerups_Row1_Color_Image.get()
                                                 : ProgressUI::TogglePoint_ScrollArea_Viewport_Area_Powerups_Row2_Color_Image.get();
  if (colourImage) colourImage->sprite = colourSprite;
  // 2-3.
  std::vector<PowerupElement>& elements = progressTab.powerupPuzzles.emplace_back(sets.size());
  engine::GameObject* prefab = powerupPuzzleButtonPrefab.get();
  for (const PuzzleSet& set : sets) {
    // A row with n sets has the slots 0 to n - 1. A slot nobody fills keeps an element with an
    // empty id and no ui, which the later loops skip.
    if (set.slotPosition < 0 || static_cast<std::size_t>(set.slotPosition) >= elements.size() || !prefab) {
      engine::logWarning("Progress: the powerup " + set.name + " has no slot " + std::to_string(set.slotPosition) + " in its row");
      continue;
    }
    PowerupElement& element = elements[static_cast<std::size_t>(set.slotPosition)];
    element.id = set.name;
    element.ui = engine::instantiate(prefab, rowObject)->getComponent<PowerupPuzzlePrefabUI>();
    const std::string power = shop_text::without(set.name, "powerup");
    element.displayName = lookupText(power);
    // All shields share the text "puzzleshieldDesc"; another powerup puts its own short name in
    // the key.
    element.description = lookupText("puzzle" + (power.find("shield") != std::string::npos ? std::string("shield") : power) + "Desc");
    if (!element.ui) continue;
    if (element.ui->Image) element.ui->Image->sprite = set.fullImage;
    // The owned and the not owned image get the same picture; refreshProgressUI shows one of the
    // two.
    if (element.ui->NotOwnedImage) element.ui->NotOwnedImage->sprite = set.fullImage;
    if (set.rarity >= 2 && element.ui->RarityFrame) {
      // Frames begin at rarity 2: rarity 2 takes frame 0 and rarity 3 takes frame 1. Lower
      // rarities leave the template's frame untouched.
      const auto frame = static_cast<std::size_t>(set.rarity - 2);
      element.ui->RarityFrame->gameObject()->setActive(true);
      if (frame < graphicsLib->powerupFramesByRarity.size()) {
        element.ui->RarityFrame->sprite = graphicsLib->powerupFramesByRarity[frame];
      } else {
        engine::logWarning("Progress: no rarity frame " + std::to_string(set.rarity) + " for " + set.name);
      }
    }
  }
  // 4. The row shows its slots in reverse, its colour last.
  const int count = static_cast<int>(elements.size());
  // With 4 slots, slot 0 moves to sibling index 3 and slot 3 to index 0.
  for (int k = 0; k < count; ++k) {
    if (elements[static_cast<std::size_t>(k)].ui) elements[static_cast<std::size_t>(k)].ui->transform()->setSiblingIndex(count - 1 - k);
  }
  if (ProgressUI::TogglePoint_ScrollArea_Viewport_Area_Powerups_Row_List[row]) {
    // Must follow the loop above, because each of its moves shifts the other children of the row.
    if (engine::Transform* colour = rowObject->find("Color")) colour->setAsLastSibling();
  }
}

void Menu::refreshProgressUI() {
  const PlayerData& player = *PlayerData::instance;
  // 1. Owned room pieces and done room combines.
  for (const std::string& entry : player.unlockedPuzzles) {
    const PuzzleEntry split = splitEntry(entry);
    // The same list also holds puzzles that are not rooms; powerups are drawn from the count maps
    // below instead.
    if (split.name.find("room") == std::string::npos) continue;
    if (!split.hasRest) {
      engine::logWarning("Progress: the owned puzzle " + entry + " names no piece; skipped");
      continue;
    }
    for (const engine::Ref<PuzzleButton>& button : progressTab.roomPuzzles) {
      if (!button || button->roomNameIdKeyword != split.name) continue;
      if (split.combine) {
        showProgressPart(button->combineRoot, false);
        continue;
      }
      const std::optional<int32_t> number = shop_text::parseInt(split.rest);
      // Piece numbers start at 1, so with 4 pieces 1 to 4 are valid. The test for less than 1
      // comes before the unsigned cast, which would turn a negative number into a huge one.
      if (!number || *number < 1 || static_cast<std::size_t>(*number) > button->puzzlePieces.size()) {
        engine::logWarning("Progress: the owned piece " + entry + " is no piece of " + split.name + "; skipped");
        continue;
      }
      // "room1_2" colours the piece at position 1. Pieces are only turned white here; this redraw
      // does not tint one back.
      if (engine::Image* piece = button->puzzlePieces[static_cast<std::size_t>(*number - 1)].get()) piece->color = engine::Color::white;
    }
  }

  // 2. Powerups.
  for (std::size_t r = 0; r < progressTab.powerupPuzzles.size(); ++r) {
    const engine::Color rowColour =
        graphicsLib && r < graphicsLib->powerupColors.size() ? graphicsLib->powerupColors[r] : engine::Color::white;
    for (PowerupElement& e : progressTab.powerupPuzzles[r]) {
      if (!e.ui) continue;
      const std::optional<int32_t> owned = powerupCount(player.powerupsOwnedPieces, e.id);
      const std::optional<int32_t> levelled = powerupCount(player.powerupsLevel, e.id);
      // Both values are needed to draw the bar, so a powerup missing from either map keeps its
      // previous look and its previous canLevelUp.
      if (!owned || !levelled) {
        engine::logWarning("Progress: the player data has no pieces or level of " + e.id + "; skipped");
        continue;
      }
      const int32_t pieces = *owned;
      const int32_t level = *levelled;
      // Each level uses up one piece: 3 pieces at level 1 allow a level-up, 3 pieces at level 3 do
      // not.
      e.canLevelUp = pieces >= 1 && level < pieces;
      PowerupPuzzlePrefabUI& ui = *e.ui;
      showProgressPart(ui.Image, pieces > 0);
      showProgressPart(ui.NotOwnedImage, pieces < 1);
      showProgressPart(ui.LevelupButton, e.canLevelUp);
      if (ui.Status_Bar_Shield) ui.Status_Bar_Shield->color = rowColour;
      if (ui.Status_Bar_Shield_Level) ui.Status_Bar_Shield_Level->text = std::to_string(level);
      // Emptied before the bar is walked, otherwise each redraw would add the lock again and a
      // lock already opened would go on pulsing. Icons added by an open level-up dialog drop out
      // as well.
      e.blinkingIndicators.clear();
      bool levelledUp = false;
      // With 3 pieces at level 1, fills 0 to 2 are shown, fill 0 opaque and the others at 0.9.
      // Locks 1 and 2 are shown, and lock 1, the next level, pulses.
      for (std::size_t i = 0; i < ui.Status_Bar_Fill_List.size(); ++i) {
        const auto at = static_cast<int32_t>(i);
        if (engine::Image* fill = ui.Status_Bar_Fill_List[i].get()) {
          fill->gameObject()->setActive(at < pieces);
          engine::Color colour = rowColour;
          colour.a = at < level ? 1.0f : 0.9f;
          fill->color = colour;
        }
        if (i >= ui.Status_Bar_Lock_List.size()) continue;
        engine::Image* lock = ui.Status_Bar_Lock_List[i].get();
        if (!lock) continue;
        // Has to be read before setActive below: a lock going from shown to hidden is how the
        // redraw notices a level-up.
        const bool wasShown = lock->gameObject()->activeSelf();
        const bool shown = level <= at && at < pieces;
        lock->gameObject()->setActive(shown);
        if (wasShown && !shown) levelledUp = true;
        if (e.canLevelUp && at == level) e.blinkingIndicators.push_back(ui.Status_Bar_Lock_List[i]);
      }
      // A level-up sounds once. The picture's own level-up clip is not played: the element's
      // picture carries no animation, and the engine has no player for clips on UI images.
      if (levelledUp && audioLib && audioLib->powerUpLevel) CorvelAudio::play2D(audioLib->powerUpLevel, 0.0f);
      // Cleared before the search, so that a powerup at its limit or without an offer does not
      // keep the offer of an earlier level.
      e.levelUpShopItem = nullptr;
      if (!e.canLevelUp) continue;
      // The offer is named after the level it leads to: "greenshield" at level 1 looks for
      // "combine_greenshield_2".
      const std::string wanted = "combine_" + e.id + "_" + std::to_string(level + 1);
      for (const ShopItem& good : Services::instance->shopItems) {
        if (shop_text::lower(good.shortCode) == wanted) {
          // Points into the service's table and owns nothing. It is valid only while that table
          // keeps its elements in place, so a change of the table calls for another refresh.
          e.levelUpShopItem = &good;
          break;
        }
      }
      if (!e.levelUpShopItem) {
        // Nothing to buy: no button that would open a dialog for it.
        engine::logWarning("Progress: no level-up offer " + wanted + "; the level-up button is hidden");
        // canLevelUp stays true here; should the click still arrive, powerupLevelUpClick finds no
        // offer and opens nothing.
        showProgressPart(ui.LevelupButton, false);
        continue;
      }
      if (engine::Text* price = ui.LevelupButton_ImageBack_Price.get()) {
        price->text = std::to_string(e.levelUpShopItem->price);
        if (graphicsLib) {
          // Gold equal to the price counts as enough, the same rule progressDialogBuyClick
          // applies.
          const bool enough = player.gold >= e.levelUpShopItem->price;
          price->color = enough ? graphicsLib->enoughCurrencyTextColor : graphicsLib->notEnoughCurrencyTextColor;
          price->outlineColor = enough ? graphicsLib->enoughCurrencyTextOutlineColor : graphicsLib->notEnoughCurrencyTextOutlineColor;
        }
      }
    }
  }

  // 3. Room buttons.
  for (const engine::Ref<PuzzleButton>& button : progressTab.roomPuzzles) {
    if (!button) continue;
    int owned = 0;
    bool combined = false;
    for (const std::string& entry : player.unlockedPuzzles) {
      const PuzzleEntry split = splitEntry(entry);
      if (split.name != button->roomNameIdKeyword) continue;
      if (split.combine) {
        combined = true;
      } else {
        ++owned;
      }
    }
    // A room is complete with four pieces. Combine entries are counted apart, so they do not raise
    // the number.
    const bool combinable = owned == 4 && !combined;
    // Decides the button's visibility for good; hiding it in step 1 alone would not bring it back
    // for a room that has just become complete.
    showProgressPart(button->combineRoot, combinable);
    if (combinable) {
      // 1 greys the button when the gold falls short of the price, 0 shows it in full colour.
      const float desaturation = player.gold < button->combinePrice ? 1.0f : 0.0f;
      for (engine::Image* image : {button->combineFront.get(), button->combineBack.get()}) {
        if (image && image->material) image->material->setFloat("_Desaturation", desaturation);
      }
    }
    if (owned == 4 && combined && button->fullImage) button->fullImage->color = engine::Color::white;
  }
}

void Menu::updateProgressScrollArea() {
  // 1.
  const PlayerData& player = *PlayerData::instance;
  float scale = 1.0f;
  if (graphicsLib) {
    const float t = engine::Time::time() * 0.5f;
    // Keeps only the fraction, so the curve repeats every two seconds: at 5 seconds t is 2.5 and
    // the curve is read at 0.5.
    scale = graphicsLib->unlockAnimation.evaluate(t - std::floor(t));
  }
  for (std::vector<PowerupElement>& row : progressTab.powerupPuzzles) {
    for (PowerupElement& e : row) {
      // One scale serves all indicators, so the tab's locks and a dialog's icons pulse in step.
      for (const engine::Ref<engine::Image>& indicator : e.blinkingIndicators) {
        if (indicator) indicator->transform()->setLocalScale({scale, scale, scale});
      }
      if (e.ui && e.ui->LevelupButton_Text) {
        // A powerup at level 0 that can be levelled offers an unlock; all others show the level-up
        // text.
        const bool unlock = powerupCount(player.powerupsLevel, e.id).value_or(0) == 0 && e.canLevelUp;
        e.ui->LevelupButton_Text->text = lookupText(unlock ? "powerupUnlock" : "powerupLevelUp");
      }
    }
  }
  // 2.
  if (centerProgressScrollAreaOnFrame > 0 && engine::Time::frameCount() >= centerProgressScrollAreaOnFrame) {
    centerProgressScrollArea();
    // Disarms the request, so the list is centred once per category click and the player can
    // scroll freely afterwards.
    centerProgressScrollAreaOnFrame = -1;
  }
  // 3.
  engine::ScrollRect* list = ProgressUI::TogglePoint_ScrollArea.get();
  engine::RectTransform* area = ProgressUI::TogglePoint_ScrollArea_Viewport_Area.get();
  // Without movement the category stays as it is, so one chosen by button is not overruled by
  // whatever lies in the middle of a resting list.
  if (!list || !area || list->velocity().x == 0.0f) return;
  // 4.
  const float view = progressViewWidth(*list);
  // Finds the middle of the view in content coordinates: with a view of 1000, a content of 3000
  // and a scroll position of 0.5 it is 500 + 0.5 * 2000 = 1500.
  const float centre = view * 0.5f + list->horizontalNormalizedPosition() * (progressContentWidth(*list) - view);
  // 5. The nearest powerup or room child; the first wins a tie.
  int candidate = -1;
  float nearest = 0.0f;
  for (int c = 0; c < area->childCount(); ++c) {
    engine::Transform* child = area->getChild(c);
    const std::string name = shop_text::lower(child->gameObject()->name());
    const bool powerup = name.find("powerup") != std::string::npos;
    // Only children named after a powerup or a room take part; dividers and other parts are passed
    // over unless their names contain one of these words.
    if (!powerup && name.find("room") == std::string::npos) continue;
    const auto* rect = dynamic_cast<const engine::RectTransform*>(child);
    if (!rect) continue;
    const float distance = std::abs(rect->anchoredPosition().x - centre);
    if (candidate == -1 || distance < nearest) {
      nearest = distance;
      candidate = powerup ? 0 : 1;
    }
  }
  // 6.
  if (candidate == -1 || candidate == progressTab.selectedCategoryIndex) return;
  // Only the selection follows the scroll. No centring is requested here, which would pull the
  // list away from the player's finger.
  progressTab.selectedCategoryIndex = candidate;
  // The badges are counted before the room pieces are stored as seen, so the numbers of new pieces
  // stay visible until the next count.
  refreshNotificationsProgress();
  if (candidate == 1) {
    updateProgressRoomPuzzlePieces();
    if (audioLib && audioLib->PuzzlesBackgroundButtonClick) CorvelAudio::play2D(audioLib->PuzzlesBackgroundButtonClick, 0.0f);
  } else if (audioLib && audioLib->PowerupBackgroundButtonClick) {
    CorvelAudio::play2D(audioLib->PowerupBackgroundButtonClick, 0.0f);
  }
}

void Menu::centerProgressScrollArea() {
  engine::ScrollRect* list = ProgressUI::TogglePoint_ScrollArea.get();
  const auto selected = static_cast<std::size_t>(progressTab.selectedCategoryIndex);
  if (!list || progressTab.categories.empty() || selected >= progressTab.categories.size()) return;
  const engine::RectTransform* first = rectOfProgressPart(progressTab.categories[0].divider.get());
  const engine::RectTransform* chosen = rectOfProgressPart(progressTab.categories[selected].divider.get());
  if (!first || !chosen) return;
  // Measured from the first divider, so category 0 gives 0 and scrolls to the start.
  const float offset = chosen->anchoredPosition().x - first->anchoredPosition().x;
  // Turns the distance into a scroll position: with a content of 3000 and a view of 1000, an
  // offset of 500 gives 0.25.
  const float target = engine::Mathf::inverseLerp(0.0f, progressContentWidth(*list) - progressViewWidth(*list), offset);
  // Nothing moves yet: the tween is only created and stored here, starting from the present
  // position.
  progressTab.scrollAreaCenteringTween =
      CorvelTween::tweenFloat(list->horizontalNormalizedPosition(), target, TWEEN_SHORT_DURATION);
}

void Menu::progressCategoryButtonsColorChange() {
  // The step is a distance per frame, 5 per second, so a colour that differs by 1 in a single
  // channel needs 0.2 seconds. The fade advances only when this is called, so it needs a call
  // every frame to finish.
  const float step = 5.0f * engine::Time::deltaTime();
  for (std::size_t i = 0; i < progressTab.categories.size(); ++i) {
    ShopCategoryElementPrefabUI* button = progressTab.categories[i].uiElement.get();
    if (!button || !button->Background) continue;
    const engine::Color target = static_cast<int>(i) == progressTab.selectedCategoryIndex ? engine::Color::white : unselectedColor;
    button->Background->color = engine::Color(engine::Vector4::moveTowards(button->Background->color, target, step));
  }
}

void Menu::progressCategoryChange() {
  if (ProgressUI::TogglePoint_ScrollArea) ProgressUI::TogglePoint_ScrollArea->stopMovement();
  // Centring waits for the next frame, when updateProgressScrollArea finds this number reached.
  centerProgressScrollAreaOnFrame = engine::Time::frameCount() + 1;
  progressCategoryButtonsColorChange();
  refreshNotificationsProgress();
  if (progressTab.selectedCategoryIndex == 1) updateProgressRoomPuzzlePieces();
}

void Menu::refreshNotificationsProgress() {
  const PlayerData& player = *PlayerData::instance;
  engine::Image* navigation = MainMenuUI::SafeArea_Navigation_Bar_Buttons_Progress_Notification.get();
  // Hidden first and shown again at the end only if something is open, so an old badge does not
  // survive a count of 0.
  if (navigation) navigation->gameObject()->setActive(false);
  // 2. Pieces not yet combined.
  int powerups = 0;
  for (const std::vector<PowerupElement>& row : progressTab.powerupPuzzles) {
    for (const PowerupElement& e : row) {
      if (e.id.empty()) continue;
      // Counts pieces not yet turned into levels: 3 pieces at level 1 add 2. A missing value
      // counts as 0, and a negative difference is ignored.
      const int32_t spare = powerupCount(player.powerupsOwnedPieces, e.id).value_or(0) - powerupCount(player.powerupsLevel, e.id).value_or(0);
      if (spare > 0) powerups += spare;
    }
  }
  if (!progressTab.categories.empty() && progressTab.categories[0].uiElement) {
    setBadge(progressTab.categories[0].uiElement->Button_NotificationIconPrefab.get(),
             progressTab.categories[0].uiElement->Button_NotificationIconPrefab_Text.get(), powerups);
  }
  // 3-4. Room pieces not yet seen, and a room ready to combine.
  std::vector<PuzzleEntry> pieces;
  std::vector<PuzzleEntry> combines;
  for (const std::string& entry : player.unlockedPuzzles) {
    if (shop_text::lower(entry).find("room") == std::string::npos) continue;
    PuzzleEntry split = splitEntry(entry);
    (split.combine ? combines : pieces).push_back(std::move(split));
  }
  std::vector<PuzzleEntry> seen;
  // With no stored list nothing counts as seen, so each owned room piece is reported as new.
  if (player.disk && player.disk->lastRoomPuzzles) {
    for (const std::string& entry : *player.disk->lastRoomPuzzles) seen.push_back(splitEntry(entry));
  }
  int rooms = 0;
  for (const engine::Ref<PuzzleButton>& button : progressTab.roomPuzzles) {
    if (!button) continue;
    const std::string& room = button->roomNameIdKeyword;
    int count = 0;
    int owned = 0;
    for (const PuzzleEntry& piece : pieces) {
      if (piece.name != room) continue;
      ++owned;
      const bool wasSeen = std::any_of(seen.begin(), seen.end(), [&](const PuzzleEntry& s) {
        // Room and piece must both match, compared as lowered text, so a stored "Room1_2" covers
        // an owned "room1_2".
        return s.name == room && s.hasRest && s.rest == piece.rest;
      });
      if (!wasSeen) ++count;
    }
    const bool combined = std::any_of(combines.begin(), combines.end(), [&](const PuzzleEntry& c) { return c.name == room; });
    // A room ready to combine adds one more: four owned pieces of which one is new give a badge of
    // 2.
    if (owned == 4 && !combined) ++count;
    if (button->notificationGO) {
      button->notificationGO->setActive(count > 0);
      if (count > 0) {
        if (engine::Text* text = firstChildText(button->notificationGO.get())) text->text = std::to_string(std::min(MAX_PROGRESS_BADGE, count));
      }
    }
    // The full count goes into the sum; the cap applies only to the texts.
    rooms += count;
  }
  // 5.
  if (progressTab.categories.size() > 1 && progressTab.categories[1].uiElement) {
    setBadge(progressTab.categories[1].uiElement->Button_NotificationIconPrefab.get(),
             progressTab.categories[1].uiElement->Button_NotificationIconPrefab_Text.get(), rooms);
  }
  if (navigation && powerups + rooms >= 1) {
    navigation->gameObject()->setActive(true);
    // The navigation badge joins both categories: 60 open powerup levels and 50 room items make
    // 110 and show as "99".
    if (engine::Text* text = firstChildText(navigation->gameObject())) text->text = std::to_string(std::min(MAX_PROGRESS_BADGE, powerups + rooms));
  }
}

// Stores the owned room pieces as seen, which empties their part of the badges at the next count.
// Combine entries are left out, since they are not pieces.
void Menu::updateProgressRoomPuzzlePieces() {
  std::vector<std::string> pieces;
  for (const std::string& entry : PlayerData::instance->unlockedPuzzles) {
    const std::string lower = shop_text::lower(entry);
    // The entry is stored in its original case; splitEntry lowers it when the badges are counted.
    if (lower.find("room") != std::string::npos && lower.find("combine") == std::string::npos) pieces.push_back(entry);
  }
  // The player's disk data must be present before this is called, as it is used without a check.
  SaveData& disk = *PlayerData::instance->disk;
  // Only the number of pieces is compared, which spares a write on each visit and relies on pieces
  // being gained and not exchanged.
  if (disk.lastRoomPuzzles && disk.lastRoomPuzzles->size() == pieces.size()) return;
  disk.lastRoomPuzzles = std::move(pieces);
  // The new list has to be in place before the flush, which writes the save.
  SaveData::flush();
}

std::shared_ptr<engine::Texture> Menu::getPuzzlePieceTexture(const std::string& puzzleName, int pieceIndex) const {
  if (!graphicsLib) return nullptr;
  for (const PuzzleSet& set : graphicsLib->rooms) {
    if (set.name != puzzleName) continue;
    // The index counts from 0, while the numbers in the player's entries count from 1. An index
    // outside the set gives null, as does an unknown room or a missing library.
    if (pieceIndex < 0 || static_cast<std::size_t>(pieceIndex) >= set.texturePieces.size()) return nullptr;
    return set.texturePieces[static_cast<std::size_t>(pieceIndex)];
  }
  return nullptr;
}

void Menu::enterProgressTab() {
  // Redraws on each visit, so pieces, levels and gold changed on other tabs are shown.
  refreshProgressUI();
  if (progressTab.selectedCategoryIndex == 1) updateProgressRoomPuzzlePieces();
  // Only the first visit after a build scrolls to the start; later visits keep the position the
  // player left.
  if (progressTab.firstEnter) {
    if (ProgressUI::TogglePoint_ScrollArea) ProgressUI::TogglePoint_ScrollArea->setHorizontalNormalizedPosition(0.0f);
    progressTab.firstEnter = false;
  }
}
