// The progress tab's dialogs: a powerup's level-up dialog with its level icons, its info bubble,
// a room's combine dialog and its info bubble, the info dialog's purchase, and the tab's click
// stage that reaches them. The gold is only ever spent on the offer the open dialog shows: an
// offer that cannot be found opens no dialog, and a purchase with none selected is refused.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "backend/analytics.h"
#include "backend/save/player_data.h"
#include "backend/services/services.h"
#include "cosmetics/shop_text.h"
#include "engine/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/localization/localization.h"
#include "menu/menu.h"
#include "menu/popup.h"
#include "ui/screens/dialogs_ui.h"
#include "ui/screens/main_menu_ui.h"
#include "ui/screens/progress_ui.h"

namespace {

// Level icons shown at levels 1, 2 and 3.
constexpr std::array<int32_t, 3> SHIELD_LEVEL_ICONS{1, 2, 3};
// Entry level - 1 holds the total number of icons at that level, not the number added: a powerup
// that is no shield goes from 3 to 4 to 6.
constexpr std::array<int32_t, 3> POWERUP_LEVEL_ICONS{3, 4, 6};
// Kept in lower case because combinedCode compares it with a lowered code; its length also cuts
// the prefix off an id in its original case.
constexpr std::string_view COMBINE_CODE_PREFIX = "combine_";

// A missing button matches nothing, not even a part that is not bound: without both checks two
// null pointers would compare equal and an unbound button would count as clicked.
template <class T>
bool isProgressButton(const engine::Button* button, const engine::Ref<T>& bound) {
  return button && bound && button == bound.get();
}

// Asks for the object's own active flag, so a dialog whose parent is hidden still counts as open.
bool openNow(const engine::Component* component) { return component && component->gameObject()->activeSelf(); }

void showDialogPart(engine::Component* part, bool shown) {
  if (part) part->gameObject()->setActive(shown);
}

// The player's count for the powerup in one of its maps; 0 when the map lacks it.
int32_t playerPowerupCount(const std::optional<PowerupMap>& map, const std::string& id) {
  // A missing map and a missing name both read as 0, which the callers treat as not owned or not
  // yet unlocked.
  if (!map) return 0;
  for (const auto& [name, count] : *map) {
    if (name == id) return count;
  }
  return 0;
}

// Matches "shield" anywhere in the id and in any case, so "greenshield" takes the shield table and
// the shield picture.
bool isShield(const std::string& id) { return shop_text::lower(id).find("shield") != std::string::npos; }

// Icons shown at the level: none at 0, the table's last past its end.
int32_t levelIcons(const std::string& id, int32_t level) {
  const std::array<int32_t, 3>& table = isShield(id) ? SHIELD_LEVEL_ICONS : POWERUP_LEVEL_ICONS;
  // This return also guards the index below: level 0 would give -1, which wraps to a huge
  // position. Level 2 of a sword powerup reads entry 1, so 4 icons; level 5 is clamped to 3 and
  // gives 6.
  if (level <= 0) return 0;
  return table[static_cast<std::size_t>(std::min<int32_t>(level, 3) - 1)];
}

// The combine offer's code without "COMBINE_", lower-cased; empty for any other code.
std::string combinedCode(const std::string& shortCode) {
  // "COMBINE_Room1" becomes "room1". Callers compare the whole result with a room's keyword, so
  // the offer of room10 is not taken for that of room1.
  const std::string code = shop_text::lower(shortCode);
  return code.starts_with(COMBINE_CODE_PREFIX) ? code.substr(COMBINE_CODE_PREFIX.size()) : std::string();
}

// Expects the keyword in lower case, since only the entries are lowered here. The part before the
// first underscore must equal it in full; "combine" may stand anywhere in the entry.
bool roomIsCombined(const std::string& keyword) {
  for (const std::string& entry : PlayerData::instance->unlockedPuzzles) {
    const std::string lower = shop_text::lower(entry);
    const std::size_t cut = lower.find('_');
    if (cut != std::string::npos && lower.substr(0, cut) == keyword && lower.find("combine") != std::string::npos) return true;
  }
  return false;
}

// The dialog text of a level-up offer: the powerup's part of the good's name, its unlock text at
// level 0 and its level-up text after.
std::string levelUpDescriptionKey(const ShopItem& good, int32_t level) {
  std::string k = shop_text::lower(shop_text::without(good.name, "Powerup"));
  // Cuts a level suffix at the first underscore; a name without one is kept whole, as find then
  // returns npos.
  k = k.substr(0, k.find('_'));
  // All shields share one pair of texts: whatever the colour, the key is "puzzleshieldUnlockDesc"
  // at level 0 and "puzzleshieldLevelupDesc" later.
  const std::string middle = k.find("shield") != std::string::npos ? std::string("shield") : shop_text::without(k, "combine");
  return "puzzle" + middle + (level == 0 ? "UnlockDesc" : "LevelupDesc");
}

}  // namespace

// Lights the icons of the current level and, with showBlinking, those the next level would add.
// The added ones go to the element's blinkingIndicators, which updateProgressScrollArea pulses.
// Returns whether an icon was shown, so that the caller can hide an empty panel.
bool Menu::showPowerupLevelupAnimation(PowerupElement& element, std::span<const engine::Ref<engine::Image>> iconImagesList,
                                       std::span<const engine::Ref<engine::Image>> lockImagesList, bool showBlinking) {
  // 1.
  const PlayerData& player = *PlayerData::instance;
  const int32_t pieces = playerPowerupCount(player.powerupsOwnedPieces, element.id);
  const int32_t level = playerPowerupCount(player.powerupsLevel, element.id);
  // Looks one level ahead at most, and only when a spare piece exists. With 3 pieces at level 1
  // the next level is 2; with 1 piece at level 1 it stays 1 and no icon is added.
  const int32_t next = pieces > level ? level + 1 : pieces;
  // 2.
  const int32_t now = levelIcons(element.id, level);
  const int32_t then = levelIcons(element.id, next);
  const bool shield = isShield(element.id);
  bool anyShown = false;
  // 3-4.
  for (std::size_t i = 0; i < iconImagesList.size(); ++i) {
    const auto at = static_cast<int32_t>(i);
    engine::Image* icon = iconImagesList[i].get();
    engine::Image* lock = i < lockImagesList.size() ? lockImagesList[i].get() : nullptr;
    // For a sword powerup at level 1 with a spare piece, now is 3 and then is 4: icons 0 to 2 are
    // opaque, icon 3 is half transparent and pulses, and the rest are hidden.
    const bool shown = showBlinking ? at < then : at < now;
    if (icon) icon->gameObject()->setActive(shown);
    // Every lock is hidden; a shown icon's lock still takes its state's scale (0 reached, 1 next).
    if (lock) lock->gameObject()->setActive(false);
    if (!shown || !icon) continue;
    anyShown = true;
    // Resets the scale that an earlier pulse may have left on this shared icon; otherwise a
    // reached icon could stay enlarged or shrunk.
    icon->transform()->setLocalScale({1.0f, 1.0f, 1.0f});
    if (graphicsLib) icon->sprite = shield ? graphicsLib->powerupShieldIcon : graphicsLib->powerupSwordIcon;
    icon->color = engine::Color(1.0f, 1.0f, 1.0f, at < now ? 1.0f : 0.5f);
    if (lock) {
      const float scale = at < now ? 0.0f : 1.0f;
      lock->rectTransform()->setLocalScale({scale, scale, scale});
    }
    // Without showBlinking each shown icon lies below now, so nothing is added here.
    if (at >= now) element.blinkingIndicators.push_back(iconImagesList[i]);
  }
  // 5.
  return anyShown;
}

// Selects the offer before the dialog opens, because progressDialogBuyClick buys whatever
// selectedCombinationIndex points to.
void Menu::powerupLevelUpClick(PowerupElement& element) {
  // 1. The offer is the element's next level, by identity.
  progressTab.selectedCombinationIndex = -1;
  // With no level-up offer on the element the loop does not run, the index stays -1 and the
  // warning below ends the click.
  for (std::size_t i = 0; element.levelUpShopItem && i < progressTab.combinationItems.size(); ++i) {
    const std::optional<ShopItem>& good = progressTab.combinationItems[i].shopItem;
    // The tab's offers hold copies of the goods, so the match goes by short code and not by
    // address.
    if (good && good->shortCode == element.levelUpShopItem->shortCode) {
      progressTab.selectedCombinationIndex = static_cast<int>(i);
      break;
    }
  }
  if (progressTab.selectedCombinationIndex == -1) {
    engine::logWarning("Progress: no combine offer for the level-up of " + element.id + "; no dialog");
    return;
  }
  // 2-3.
  const int32_t level = playerPowerupCount(PlayerData::instance->powerupsLevel, element.id);
  // Taken as a mutable reference because the description is written into the stored offer. It
  // depends on the level, so it is looked up at each click, and before showInfoDialog receives the
  // offer.
  MenuUIItem& offer = progressTab.combinationItems[static_cast<std::size_t>(progressTab.selectedCombinationIndex)];
  if (offer.shopItem) offer.description = Localization::lookupInDictionary(levelUpDescriptionKey(*offer.shopItem, level));
  // 4.
  showInfoDialog(offer, DialogAction::BuyWithGold);
  // 5.
  using D = DialogsUI;
  const bool icons = showPowerupLevelupAnimation(element, D::SafeArea_InfoDialog_Elements_PowerupLevelupAnim_Icons_Image_List,
                                                 D::SafeArea_InfoDialog_Elements_PowerupLevelupAnim_Locks_Image_List, true);
  // Hides the icon panel when nothing was lit, so icons from another powerup's dialog do not
  // remain in view.
  showDialogPart(D::SafeArea_InfoDialog_Elements_PowerupLevelupAnim.get(), icons);
  // 6.
  if (level == 0) {
    Analytics::clickedPowerupUnlock(offer.id == "COMBINE_SquidPowerup_1");
  } else {
    Analytics::clickedPowerupLevelup();
  }
}

// Opens the info bubble for one powerup. The two callbacks handed to the popup fill the icon panel
// and later take its icons out of the pulse list.
void Menu::powerupInfoClick(std::size_t row, std::size_t slot) {
  if (row >= progressTab.powerupPuzzles.size() || slot >= progressTab.powerupPuzzles[row].size()) return;
  PowerupElement& element = progressTab.powerupPuzzles[row][slot];
  if (!element.ui || !element.ui->InfoButton) return;
  using M = MainMenuUI;
  // The bubble's steps find the element again by its place: the rows live as long as the scene.
  const auto elementAt = [this, row, slot]() -> PowerupElement* {
    if (row >= progressTab.powerupPuzzles.size() || slot >= progressTab.powerupPuzzles[row].size()) return nullptr;
    return &progressTab.powerupPuzzles[row][slot];
  };
  const auto setUp = [this, elementAt] {
    PowerupElement* shown = elementAt();
    // At level 0 no icon would be lit, so the panel is not switched on.
    if (!shown || playerPowerupCount(PlayerData::instance->powerupsLevel, shown->id) <= 0) return;
    showDialogPart(M::SafeArea_Popup_Window_PowerupLevelupAnim.get(), true);
    showPowerupLevelupAnimation(*shown, M::SafeArea_Popup_Window_PowerupLevelupAnim_Icons_Image_List,
                                M::SafeArea_Popup_Window_PowerupLevelupAnim_Locks_Image_List, false);
  };
  const auto onClose = [elementAt] {
    PowerupElement* shown = elementAt();
    if (!shown) return;
    for (const engine::Ref<engine::Image>& icon : M::SafeArea_Popup_Window_PowerupLevelupAnim_Icons_Image_List) {
      // The pulse list also holds the tab's own lock images; erasing by image removes only the
      // bubble's icons and leaves those locks pulsing.
      std::erase(shown->blinkingIndicators, icon);
    }
  };
  Popup::open(popupWindow, element.ui->InfoButton->gameObject()->getComponent<engine::RectTransform>(), mainCamera.get(), audioLib.get(), element.displayName,
              element.description, setUp, onClose);
}

void Menu::setAndOpenPuzzleCombinationDialog(const PuzzleButton& puzzleData) {
  // 1. An offer left selected stays; otherwise the room's own, by its whole name.
  for (std::size_t i = 0; progressTab.selectedCombinationIndex == -1 && i < progressTab.combinationItems.size(); ++i) {
    // The loop condition tests the index again, so the first matching offer ends the search.
    if (combinedCode(progressTab.combinationItems[i].id) == puzzleData.roomNameIdKeyword) {
      progressTab.selectedCombinationIndex = static_cast<int>(i);
    }
  }
  const int selected = progressTab.selectedCombinationIndex;
  if (selected < 0 || static_cast<std::size_t>(selected) >= progressTab.combinationItems.size()) {
    engine::logWarning("Progress: no combine offer for " + puzzleData.roomNameIdKeyword + "; no dialog");
    // Leaves no position outside the list behind, so a later purchase is refused instead of
    // reading past the end.
    progressTab.selectedCombinationIndex = -1;
    return;
  }
  // 2.
  const MenuUIItem& offer = progressTab.combinationItems[static_cast<std::size_t>(selected)];
  showInfoDialog(offer, DialogAction::BuyWithGold);
  // 3.
  const std::string room = offer.id.size() > COMBINE_CODE_PREFIX.size() ? offer.id.substr(COMBINE_CODE_PREFIX.size()) : std::string();
  Analytics::clickedRoomCombine(shop_text::without(room, "Room"));
}

void Menu::roomInfoClick(std::size_t index) {
  // Slots for which no room was built are null in this list, so the entry is tested as well as the
  // index.
  if (index >= progressTab.roomPuzzles.size() || !progressTab.roomPuzzles[index]) return;
  const PuzzleButton& room = *progressTab.roomPuzzles[index];
  if (!room.infoButton) return;
  // The rooms in slots 0 and 1 get the unlocked text whatever the player owns. From slot 2 on, a
  // combined room gets the bonus text and any other the plain puzzle text.
  const std::string key = index < 2 ? "roomPuzzleUnlocked" : roomIsCombined(room.roomNameIdKeyword) ? "roomPuzzleUnlockedBonus" : "roomPuzzle";
  // Copied so that the callback below owns its keyword and does not depend on the room reference.
  const std::string keyword = room.roomNameIdKeyword;
  const auto setUp = [this, keyword] {
    using M = MainMenuUI;
    if (!graphicsLib) return;
    const auto set = std::find_if(graphicsLib->rooms.begin(), graphicsLib->rooms.end(),
                                  [&](const PuzzleSet& candidate) { return candidate.name == keyword; });
    // A room without an additional picture gets a bubble of text only; the panel is switched on
    // after this check.
    if (set == graphicsLib->rooms.end() || !set->additionalImage) return;
    showDialogPart(M::SafeArea_Popup_Window_RoomCCSet.get(), true);
    if (M::SafeArea_Popup_Window_RoomCCSet_Image) M::SafeArea_Popup_Window_RoomCCSet_Image->sprite = set->additionalImage;
    if (M::SafeArea_Popup_Window_RoomCCSet_Description) {
      // The key joins the room's keyword and a fixed ending, for example "room3CCSet".
      M::SafeArea_Popup_Window_RoomCCSet_Description->text = Localization::lookupInDictionary(keyword + "CCSet");
    }
  };
  // There is no closing step, since this bubble adds nothing to a pulse list.
  Popup::open(popupWindow, room.infoButton->gameObject()->getComponent<engine::RectTransform>(), mainCamera.get(), audioLib.get(), room.puzzleName,
              Localization::lookupInDictionary(key), setUp, nullptr);
}

void Menu::progressDialogBuyClick() {
  const int selected = progressTab.selectedCombinationIndex;
  if (selected < 0 || static_cast<std::size_t>(selected) >= progressTab.combinationItems.size()) {
    // Nothing is bought in place of an offer that is not there.
    showErrorDialog("no combine offer selected (" + std::to_string(selected) + ")");
    // The index is checked here again because the click handler calls this for the action button
    // whatever the selection is.
    return;
  }
  const MenuUIItem& offer = progressTab.combinationItems[static_cast<std::size_t>(selected)];
  // Gold equal to the price is enough: 500 gold buys an offer of 500. With 499 the dialog closes
  // and the coins page of the shop opens instead.
  if (static_cast<int64_t>(PlayerData::instance->gold) >= offer.priceAmount) {
    Services::instance->buy(offer.id, CurrencyType::Gold);
    return;
  }
  closeInfoDialog();
  gotoShopTab(ItemCategoryId::Coins);
}

// Runs one click through five stages in order. The stages are not exclusive: a click that opens a
// dialog in stage 2 or 3 also reaches stage 5, where the dialog stays open because its opener is
// not a close button.
void Menu::progressTabClick(engine::Button* button) {
  using D = DialogsUI;
  // 1. The category buttons.
  if (isProgressButton(button, ProgressUI::TogglePoint_BottomRight_Category0_Powerups) && progressTab.selectedCategoryIndex != 0) {
    progressTab.selectedCategoryIndex = 0;
    progressCategoryChange();
    if (audioLib) buttonAudioClip = audioLib->PowerupBackgroundButtonClick;
  }
  // A click on the category already selected does nothing, so it neither restarts the centring nor
  // changes the sound.
  if (isProgressButton(button, ProgressUI::TogglePoint_BottomRight_Category1_Rooms) && progressTab.selectedCategoryIndex != 1) {
    progressTab.selectedCategoryIndex = 1;
    progressCategoryChange();
    if (audioLib) buttonAudioClip = audioLib->PuzzlesBackgroundButtonClick;
  }
  // 2. The powerups' level-up and info buttons.
  for (std::size_t r = 0; r < progressTab.powerupPuzzles.size(); ++r) {
    for (std::size_t k = 0; k < progressTab.powerupPuzzles[r].size(); ++k) {
      PowerupElement& element = progressTab.powerupPuzzles[r][k];
      if (!element.ui) continue;
      // The flag comes from the last refreshProgressUI, so pieces and levels changed since then
      // count only after another refresh.
      if (element.canLevelUp && isProgressButton(button, element.ui->LevelupButton)) powerupLevelUpClick(element);
      if (isProgressButton(button, element.ui->InfoButton)) powerupInfoClick(r, k);
    }
  }
  // 3. The rooms' combine and info buttons.
  for (std::size_t i = 0; i < progressTab.roomPuzzles.size(); ++i) {
    const engine::Ref<PuzzleButton>& room = progressTab.roomPuzzles[i];
    if (!room) continue;
    if (isProgressButton(button, room->combineButton)) {
      engine::log("combine " + (room->roomName ? room->roomName->text : std::string()));
      setAndOpenPuzzleCombinationDialog(*room);
    }
    if (isProgressButton(button, room->infoButton)) roomInfoClick(i);
  }
  // 4. The info dialog's purchase.
  if (isProgressButton(button, D::SafeArea_InfoDialog_Layout_ActionButton)) progressDialogBuyClick();
  // 5. Closing: the first open dialog of the three, by a close button, the blur or the back key.
  engine::Component* open = openNow(D::SafeArea_LootBoxDialog.get())       ? static_cast<engine::Component*>(D::SafeArea_LootBoxDialog.get())
                            : openNow(D::SafeArea_InteractionDialog.get()) ? D::SafeArea_InteractionDialog.get()
                            : openNow(D::SafeArea_InfoDialog.get())        ? D::SafeArea_InfoDialog.get()
                                                                           : nullptr;
  if (!open) return;
  // The close buttons are not tied to their own dialogs: any of them, the blur or the back key
  // closes the one dialog picked above.
  const bool closes = isProgressButton(button, D::Blur) || isProgressButton(button, D::SafeArea_LootBoxDialog_CloseButton) ||
                      isProgressButton(button, D::SafeArea_InteractionDialog_CloseButton) ||
                      isProgressButton(button, D::SafeArea_InfoDialog_CloseButton) || isAndroidBackButton(button);
  if (!closes) return;
  if (open == D::SafeArea_LootBoxDialog.get()) {
    closeLootBoxDialog(true, true);
  } else if (open == D::SafeArea_InteractionDialog.get()) {
    closeInteractionDialog();
  } else {
    closeInfoDialog();
  }
  // Must be cleared with the dialog: setAndOpenPuzzleCombinationDialog searches only while the
  // index is -1, so an index left here would show the old offer for the next room.
  progressTab.selectedCombinationIndex = -1;
}
