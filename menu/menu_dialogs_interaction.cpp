// The interaction dialog: an item's card (a puzzle piece with its tier and level badge, another
// picture, a cosmetic's render, a room's four pieces with the one it is about in colour, or
// nothing), its description behind the info button, and an action button whose price colours
// follow what the shop judged affordable.
#include <string>

#include "engine/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/localization/localization.h"
#include "menu/menu.h"
#include "menu/menu_dialogs_parts.h"
#include "ui/screens/dialogs_ui.h"

namespace {

using D = DialogsUI;
using menu_dialogs::showPart;

// Only the bytes A to Z change, whatever the locale, so the bytes of a multi-byte UTF-8 character
// pass through untouched. The text is taken by value, and the caller's string keeps its case.
std::string asciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Serves the log line in showCardContent. A value outside the listed cases gives an empty string
// and not null, so the result can always be appended to a std::string.
const char* categoryName(ItemCategoryId category) {
  switch (category) {
    case ItemCategoryId::None:
      return "None";
    case ItemCategoryId::Chests:
      return "Chests";
    case ItemCategoryId::Puzzles:
      return "Puzzles";
    case ItemCategoryId::CC:
      return "CC";
    case ItemCategoryId::Keys:
      return "Keys";
    case ItemCategoryId::Coins:
      return "Coins";
    case ItemCategoryId::Gems:
      return "Gems";
  }
  return "";
}

// The item picture's uniform scale: keys drawn larger in the shop, a vault's plain reward smaller.
float imageScale(const MenuUIItem& item) {
  // Items outside the vault are settled here, so the tests below hold for vault rewards alone:
  // keys get 1.7 outside the vault but 1.0 as a reward.
  if (!item.isVaultItem) return item.shopCategory == ItemCategoryId::Keys ? 1.7f : 1.4f;
  if (item.shopCategory == ItemCategoryId::Keys) return 1.0f;
  if (item.shopCategory == ItemCategoryId::None) return 0.7f;
  return 1.4f;
}

// The powerup's colour: green and red sets by name, purple otherwise.
int powerupColorIndex(const FinalMenuGraphicLib& graphics, const std::string& puzzleName) {
  // The comparison is exact and showPuzzleCard passes a lower-case name, so a set matches only if
  // its own name is stored in lower case.
  const auto named = [&](const std::vector<PuzzleSet>& sets) {
    for (const PuzzleSet& set : sets) {
      if (set.name == puzzleName) return true;
    }
    return false;
  };
  // The result is an index into powerupColors, so that list's order must stay purple, green, red.
  // Green is tested first and wins if a name is in both sets; an unknown name falls through to 0.
  if (named(graphics.powerupsGreen)) return 1;
  if (named(graphics.powerupRed)) return 2;
  return 0;
}

// Item data is scene and shop data: an index it gives outside the picture lists leaves that
// picture out, with a warning, rather than reading past the list.
template <class T>
T pickListed(const std::vector<T>& list, int index, const char* what) {
  // With three entries, 0 to 2 return a copy of the entry, while 3 or -1 logs the warning and
  // returns an empty T. Callers assign that result too, so a bad index replaces what the previous
  // item left on the widget.
  if (index >= 0 && static_cast<std::size_t>(index) < list.size()) return list[static_cast<std::size_t>(index)];
  engine::logWarning(std::string("Interaction dialog: no ") + what + " " + std::to_string(index));
  return T{};
}

// The tier is used directly as the index into menuCardTiers. Without a graphics library the border
// keeps the sprite it had.
void setBorder(const Menu& m, int tier) {
  if (D::SafeArea_InteractionDialog_Front_CardImage_Border && m.graphicsLib) {
    D::SafeArea_InteractionDialog_Front_CardImage_Border->sprite = pickListed(m.graphicsLib->menuCardTiers, tier, "card tier");
  }
}

// The same widgets serve every kind of item, so all of them are switched off before one kind is
// shown. A new content part must be added here as well, or it stays visible when the next item is
// of another kind.
void hideCardContent() {
  showPart(D::SafeArea_InteractionDialog_Front_Text.get(), false);
  showPart(D::SafeArea_InteractionDialog_Front_ItemImage.get(), false);
  showPart(D::SafeArea_InteractionDialog_Front_RawImage.get(), false);
  showPart(D::SafeArea_InteractionDialog_Front_PowerupParts.get(), false);
  showPart(D::SafeArea_InteractionDialog_Front_RoomParts.get(), false);
  showPart(D::SafeArea_InteractionDialog_Front_CardImage.get(), false);
  showPart(D::SafeArea_InteractionDialog_Front_CardImage_Mask_ItemImage.get(), false);
  showPart(D::SafeArea_InteractionDialog_Front_CardImage_Mask_RawImage.get(), false);
  showPart(D::SafeArea_InteractionDialog_Front_CardImage_Mask_RoomParts.get(), false);
  showPart(D::SafeArea_InteractionDialog_Front_CardImage_Mask_PowerupLevel.get(), false);
}

// A puzzle piece's id is "<kind>_<powerup>_<n>": the badge takes the powerup's colour.
void showPuzzleCard(const Menu& m, const MenuUIItem& item) {
  showPart(D::SafeArea_InteractionDialog_Front_CardImage.get(), true);
  showPart(D::SafeArea_InteractionDialog_Front_CardImage_Mask_ItemImage.get(), true);
  setBorder(m, item.priceCategory);
  if (D::SafeArea_InteractionDialog_Front_CardImage_Mask_ItemImage) {
    D::SafeArea_InteractionDialog_Front_CardImage_Mask_ItemImage->sprite = item.image;
  }
  showPart(D::SafeArea_InteractionDialog_Front_CardImage_Mask_PowerupLevel.get(), true);
  if (engine::Text* level = D::SafeArea_InteractionDialog_Front_CardImage_Mask_PowerupLevel_Level.get()) {
    level->text = std::to_string(item.level);
    if (m.graphicsLib) {
      // For "piece_Fire_2" the first underscore is at 5 and the next at 10, so substr(6, 4) gives
      // "Fire", lowered to "fire". With no second underscore the count becomes huge and substr
      // stops at the end of the id; with no underscore at all the name is empty.
      const std::size_t cut = item.id.find('_');
      const std::string powerup = cut == std::string::npos ? std::string() : item.id.substr(cut + 1, item.id.find('_', cut + 1) - cut - 1);
      level->color = pickListed(m.graphicsLib->powerupColors, powerupColorIndex(*m.graphicsLib, asciiLower(powerup)), "powerup colour");
    }
  }
}

void showRoomPieces(const MenuUIItem& item) {
  showPart(D::SafeArea_InteractionDialog_Front_CardImage_Mask_RoomParts.get(), true);
  // The highlighted piece is found by this number appearing in its object's name, not by its place
  // in the list. Renaming the pieces in the scene can therefore change which one is coloured, and
  // every name containing the number matches.
  const std::string shownPiece = std::to_string(item.pieceIndex);
  const auto& pieces = D::SafeArea_InteractionDialog_Front_CardImage_Mask_RoomParts_Piece_List;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    engine::Image* piece = pieces[i].get();
    if (!piece) continue;
    piece->gameObject()->setActive(true);
    // When the item brings fewer sprites than there are widgets, the rest are cleared, so no piece
    // of a previously shown room remains.
    piece->sprite = i < item.spritePieces.size() ? item.spritePieces[i] : nullptr;
    const bool shown = piece->gameObject()->name().find(shownPiece) != std::string::npos;
    piece->color = shown ? engine::Color(1, 1, 1, 1) : Menu::COLOR_GRAY_ROOM_PIECE;
    // Both values are written each time, because a piece greyed for one item may be the coloured
    // one for the next.
    if (piece->material) piece->material->setFloat("_Desaturation", shown ? 0.0f : 1.0f);
  }
}

// The first picture source present wins: image, then rawImage, then spritePieces. An item with
// none of them leaves the card as hideCardContent left it, empty.
void showCardContent(const Menu& m, const MenuUIItem& item) {
  if (item.image) {
    if (item.shopCategory == ItemCategoryId::Puzzles) {
      showPuzzleCard(m, item);
    } else {
      showPart(D::SafeArea_InteractionDialog_Front_ItemImage.get(), true);
      if (D::SafeArea_InteractionDialog_Front_ItemImage) D::SafeArea_InteractionDialog_Front_ItemImage->sprite = item.image;
    }
    engine::log(std::string("itemData.shopCategory: ") + categoryName(item.shopCategory));
    // The scale goes to the unmasked picture only. A puzzle piece is drawn in the card's masked
    // picture and is not resized by it.
    const float scale = imageScale(item);
    if (D::SafeArea_InteractionDialog_Front_ItemImage) {
      D::SafeArea_InteractionDialog_Front_ItemImage->transform()->setLocalScale(engine::Vector3(scale, scale, scale));
    }
  } else if (item.rawImage) {
    showPart(D::SafeArea_InteractionDialog_Front_CardImage.get(), true);
    showPart(D::SafeArea_InteractionDialog_Front_CardImage_Mask_RawImage.get(), true);
    // A vault reward with a raw image gets tier 2 whatever its priceCategory says.
    setBorder(m, item.isVaultItem ? 2 : item.priceCategory);
    if (D::SafeArea_InteractionDialog_Front_CardImage_Mask_RawImage) {
      D::SafeArea_InteractionDialog_Front_CardImage_Mask_RawImage->texture = item.rawImage;
    }
  } else if (!item.spritePieces.empty()) {
    showPart(D::SafeArea_InteractionDialog_Front_CardImage.get(), true);
    setBorder(m, item.priceCategory);
    // Pieces are drawn only if the id contains "room" in any case; for other ids the card and its
    // border show without them.
    if (asciiLower(item.id).find("room") != std::string::npos) showRoomPieces(item);
  }
}

}  // namespace

// Fills the shared widgets from itemData, then has presentPanel open the dialog. It does not set
// dialogItem, though closeInteractionDialog clears it.
void Menu::showInteractionDialog(const MenuUIItem& itemData, DialogAction action, bool showInfoButton) {
  // 1.
  showPart(D::SafeArea_InteractionDialog_Front.get(), true);
  // The description may still be showing from the last use, so each opening returns to the front
  // side and sets the info button's two faces to match.
  showPart(D::SafeArea_InteractionDialog_Info.get(), false);
  // Only the two purchases turn these icons on again; otherwise a vault reward opened after a
  // purchase would still show a currency.
  showPart(D::SafeArea_InteractionDialog_ActionButton_Layout_Icon.get(), false);
  showPart(D::SafeArea_InteractionDialog_ActionButton_Layout_Icon_Gems.get(), false);
  showPart(D::SafeArea_InteractionDialog_ActionButton_Layout_Icon_Coins.get(), false);
  showPart(D::SafeArea_InteractionDialog_ButtonInfo.get(), showInfoButton);
  showPart(D::SafeArea_InteractionDialog_ButtonInfo_Background_Info.get(), true);
  showPart(D::SafeArea_InteractionDialog_ButtonInfo_Background_Front.get(), false);
  // 2.
  engine::Text* actionText = D::SafeArea_InteractionDialog_ActionButton_Layout_Text.get();
  bool affordable = true;
  switch (action) {
    case DialogAction::BuyWithGold:
    case DialogAction::BuyWithGems:
      showPart(D::SafeArea_InteractionDialog_ActionButton_Layout_Icon.get(), true);
      showPart(action == DialogAction::BuyWithGold ? D::SafeArea_InteractionDialog_ActionButton_Layout_Icon_Coins.get()
                                                   : D::SafeArea_InteractionDialog_ActionButton_Layout_Icon_Gems.get(),
               true);
      if (actionText) actionText->text = itemData.price;
      // Unlike the info dialog, which compares priceAmount with the player's balance, this trusts
      // the flag in the item, so it must be current before the call.
      affordable = itemData.buyable;
      break;
    case DialogAction::VaultCollect:
      if (actionText) actionText->text = Localization::lookupInDictionary("collect");
      break;
    case DialogAction::VaultInsufficientLevel:
      if (actionText) actionText->text = Localization::lookupInDictionary("vaultInsufficientLevel");
      // No price is involved here; the flag is reused to give the message the colour of something
      // unaffordable.
      affordable = false;
      break;
    // Any other action leaves the button's previous text in place, and it is coloured as
    // affordable.
    default:
      break;
  }
  menu_dialogs::colourAction(*this, actionText, affordable);
  // 3.
  if (D::SafeArea_InteractionDialog_Title) D::SafeArea_InteractionDialog_Title->text = itemData.name;
  if (D::SafeArea_InteractionDialog_Info_Text) D::SafeArea_InteractionDialog_Info_Text->text = itemData.description;
  // showCardContent sets a scale only for items with an image, so the one left by the previous
  // item is undone first.
  if (D::SafeArea_InteractionDialog_Front_ItemImage) {
    D::SafeArea_InteractionDialog_Front_ItemImage->transform()->setLocalScale(engine::Vector3(1, 1, 1));
  }
  // 4.-5.
  hideCardContent();
  // This must follow hideCardContent, which would otherwise switch off the parts just shown.
  showCardContent(*this, itemData);
  // 6. The panel is shown before the canvas, the blur and the opening.
  if (engine::Image* panel = D::SafeArea_InteractionDialog.get()) {
    panel->gameObject()->setActive(true);
    // Starting at zero keeps the newly activated panel from appearing at full size before its
    // opening animation grows it.
    panel->transform()->setLocalScale(engine::Vector3(0, 0, 0));
  }
  menu_dialogs::presentPanel(*this, D::SafeArea_InteractionDialog.get(), D::SafeArea_InteractionDialog_ActionButton_Layout.get());
}

void Menu::closeInteractionDialog() {
  // The closing may be animated, but dialogItem is dropped at once, so code that still needs the
  // item must read it before calling this method.
  menu_dialogs::closePanel(*this, D::SafeArea_InteractionDialog.get());
  dialogItem.reset();
}
