// The stacked dialog's fillers: a title with a text, an item's card, and the looks of the shown
// action buttons. They touch only the given copy of the template and the menu's picture library.
#include <string>

#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "menu/menu.h"
#include "ui/screens/action_button_prefab_ui.h"
#include "ui/screens/dialog_prefab_ui.h"

namespace {

// Writes titles, pictures, texts and button looks into one copy of the stacked dialog's template.
// The two public dialog fillers first switch on the general panel, then fill their content, and
// finish with setActionButtons, which the chest panel uses as well. Template parts may be missing:
// showStackPart ignores a null part, and the other writes test their pointer first. The fillers
// mostly switch parts on and rarely off, so they count on a copy whose unused picture parts are
// still hidden. Pictures and colours chosen by index come from graphicsLib and are left alone when
// it is absent.
void showStackPart(engine::Component* part, bool shown) {
  if (part) part->gameObject()->setActive(shown);
}

std::string lowerAscii(std::string text) {
  // Only A to Z are changed, independent of the locale, so the bytes of multi-byte UTF-8
  // characters pass through untouched.
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The picture lists are scene data: an index outside them leaves the picture out, warned.
template <class T>
T listedOrNone(const std::vector<T>& list, int index, const char* what) {
  // On a miss the callers still assign the returned T{}, so a bad index replaces the former
  // picture or colour with a default one.
  if (index >= 0 && static_cast<std::size_t>(index) < list.size()) return list[static_cast<std::size_t>(index)];
  engine::logWarning(std::string("Stacked dialog: no ") + what + " " + std::to_string(index));
  return T{};
}

// Keys drawn larger in the shop, a vault's plain reward smaller.
float stackImageScale(const MenuUIItem& item) {
  // Shop items leave here, so the tests below see vault items only: keys get 1.0 there against 1.7
  // in the shop, and a reward of category None gets 0.7.
  if (!item.isVaultItem) return item.shopCategory == ItemCategoryId::Keys ? 1.7f : 1.6f;
  if (item.shopCategory == ItemCategoryId::Keys) return 1.0f;
  if (item.shopCategory == ItemCategoryId::None) return 0.7f;
  return 1.6f;
}

// A puzzle piece's id is "<kind>_<powerup>_<n>": purple sets take the first colour, others the second.
int stackLevelColorIndex(const FinalMenuGraphicLib& graphics, const std::string& id) {
  const std::size_t cut = id.find('_');
  if (cut == std::string::npos) return 1;
  // For "piece_Magnet_2" cut is 5 and the next underscore is at 12, so 12 - 5 - 1 = 6 characters
  // are taken, giving "magnet". Without a second underscore find returns npos, the length becomes
  // huge and substr stops at the end of the id.
  const std::string powerup = lowerAscii(id.substr(cut + 1, id.find('_', cut + 1) - cut - 1));
  // Only the id's part was lowered, so a set matches only if its own name is stored in lower case.
  for (const PuzzleSet& set : graphics.powerupPurple) {
    if (set.name == powerup) return 0;
  }
  return 1;
}

void setCardBorder(const Menu& m, DialogPrefabUI& dialog, int tier) {
  if (dialog.Main_General_Front_CardImage_Border && m.graphicsLib) {
    dialog.Main_General_Front_CardImage_Border->sprite = listedOrNone(m.graphicsLib->menuCardTiers, tier, "card tier");
  }
}

// Pictures are matched by list position, but the highlighted piece is found by its object's name
// containing the piece number: with pieceIndex 3 the name has to contain "3". Colour and
// desaturation are written for the other pieces too, which clears a highlight left from an earlier
// fill.
void showStackRoomPieces(DialogPrefabUI& dialog, const MenuUIItem& item) {
  showStackPart(dialog.Main_General_Front_CardImage_Mask_RoomParts.get(), true);
  const std::string shownPiece = std::to_string(item.pieceIndex);
  const auto& pieces = dialog.Main_General_Front_CardImage_Mask_RoomParts_Piece_List;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    engine::Image* piece = pieces[i].get();
    if (!piece) continue;
    // Pieces beyond the item's sprites get a null sprite, so no picture from the template stays
    // behind.
    piece->sprite = i < item.spritePieces.size() ? item.spritePieces[i] : nullptr;
    const bool shown = piece->gameObject()->name().find(shownPiece) != std::string::npos;
    piece->color = shown ? engine::Color(1, 1, 1, 1) : Menu::COLOR_GRAY_ROOM_PIECE;
    if (piece->material) piece->material->setFloat("_Desaturation", shown ? 0.0f : 1.0f);
  }
}

}  // namespace

void Menu::setInfoDialogVisuals(DialogPrefabUI& dialog, const std::string& title, const std::string& description,
                                const std::shared_ptr<engine::Sprite>& mainSprite,
                                std::span<const ActionButtonVisual> buttonsVisual) {
  showStackPart(dialog.Main_General.get(), true);
  showStackPart(dialog.Main_General_Front.get(), true);
  if (dialog.Header_Title) dialog.Header_Title->text = title;
  // The picture itself is never shown; without one the text stands in the middle.
  if (engine::Text* text = dialog.Main_General_Front_Text.get()) {
    text->text = description;
    // With a picture the alignment is not reset, so the text keeps whatever the copy already had.
    if (!mainSprite) text->alignment = engine::TextAnchor::MiddleCenter;
  }
  setActionButtons(dialog, buttonsVisual);
}

// Looks are handed out in list order to active buttons only. With button 0 inactive, buttons 1 and
// 2 active and two looks given, button 1 takes look 0 and button 2 look 1. The layout is rebuilt
// last for each button, since its text and icons have just changed.
void Menu::setActionButtons(DialogPrefabUI& dialog, std::span<const ActionButtonVisual> buttonsVisual) {
  std::size_t shown = 0;
  for (const engine::Ref<engine::Button>& button : dialog.Buttons_ActionButton_List) {
    if (!button || !button->gameObject()->activeSelf()) continue;
    ActionButtonPrefabUI* ui = button->gameObject()->getComponent<ActionButtonPrefabUI>();
    // Running out of looks ends the whole pass, so the remaining active buttons keep their present
    // appearance. The logged number counts active buttons, not list positions.
    if (shown >= buttonsVisual.size()) {
      engine::logError("Stacked dialog: no look for action button " + std::to_string(shown));
      return;
    }
    // The look is used up before the component test below, so a button without
    // ActionButtonPrefabUI does not shift the looks of the buttons after it.
    const ActionButtonVisual& look = buttonsVisual[shown++];
    if (!ui) continue;
    // 1.
    if (engine::Text* text = ui->Layout_Text.get()) {
      text->text = look.text;
      text->color = look.textColor;
      text->outlineColor = look.textOutlineColor;
    }
    // 2.
    const DialogAction action = look.action;
    // Every icon is set for every action, so one left on by an earlier look goes off again.
    // VaultClaimed turns on Layout_Icon with neither coins nor gems, and UnlockInTime turns on
    // only the speed-up icon.
    showStackPart(ui->Layout_Icon.get(), action == DialogAction::BuyWithGold || action == DialogAction::BuyWithGems ||
                                             action == DialogAction::VaultClaimed);
    showStackPart(ui->Layout_Icon_Coins.get(), action == DialogAction::BuyWithGold);
    showStackPart(ui->Layout_Icon_Gems.get(), action == DialogAction::BuyWithGems);
    showStackPart(ui->Layout_Icon_Speedup.get(), action == DialogAction::UnlockInTime);
    // 3.
    if (ui->Layout) engine::LayoutRebuilder::forceRebuildLayoutImmediate(ui->Layout.get());
  }
}

// The picture is chosen by the first source present: image, then rawImage, then spritePieces. An
// item with none of them gets just its title and buttons. A branch does not hide the parts of the
// others, so refilling a used copy with a different kind of item would leave both showing.
void Menu::setInteractionDialog(DialogPrefabUI& dialog, const MenuUIItem& itemData,
                                std::span<const ActionButtonVisual> buttonsVisual) {
  // 1.
  showStackPart(dialog.Main_General.get(), true);
  showStackPart(dialog.Main_General_Front.get(), true);
  showStackPart(dialog.Main_General_Front_Text.get(), false);
  if (dialog.Header_Title) dialog.Header_Title->text = itemData.name;
  if (itemData.image) {
    if (itemData.shopCategory == ItemCategoryId::Puzzles) {
      // 2.
      showStackPart(dialog.Main_General_Front_CardImage.get(), true);
      showStackPart(dialog.Main_General_Front_CardImage_Mask_ItemImage.get(), true);
      setCardBorder(*this, dialog, itemData.priceCategory);
      if (dialog.Main_General_Front_CardImage_Mask_ItemImage) {
        dialog.Main_General_Front_CardImage_Mask_ItemImage->sprite = itemData.image;
      }
      showStackPart(dialog.Main_General_Front_CardImage_Mask_PowerupLevel.get(), true);
      if (engine::Text* level = dialog.Main_General_Front_CardImage_Mask_PowerupLevel_Level.get()) {
        level->text = std::to_string(itemData.level);
        if (graphicsLib) {
          // The index is 0 for a purple set and 1 otherwise, so powerupColors needs at least two
          // entries to avoid the warning and the default colour.
          level->color = listedOrNone(graphicsLib->powerupColors, stackLevelColorIndex(*graphicsLib, itemData.id),
                                      "powerup colour");
        }
      }
    } else {
      // 3.
      showStackPart(dialog.Main_General_Front_ItemImage.get(), true);
      if (dialog.Main_General_Front_ItemImage) dialog.Main_General_Front_ItemImage->sprite = itemData.image;
    }
    // 4.
    const float scale = stackImageScale(itemData);
    if (dialog.Main_General_Front_ItemImage) {
      dialog.Main_General_Front_ItemImage->transform()->setLocalScale(engine::Vector3(scale, scale, scale));
    }
  } else if (itemData.rawImage) {
    // 5.
    showStackPart(dialog.Main_General_Front_CardImage.get(), true);
    showStackPart(dialog.Main_General_Front_CardImage_Mask_RawImage.get(), true);
    // Vault items always take entry 2 of menuCardTiers; their priceCategory is not consulted here.
    setCardBorder(*this, dialog, itemData.isVaultItem ? 2 : itemData.priceCategory);
    if (dialog.Main_General_Front_CardImage_Mask_RawImage) {
      dialog.Main_General_Front_CardImage_Mask_RawImage->texture = itemData.rawImage;
    }
  } else if (!itemData.spritePieces.empty()) {
    // 6. The pieces keep whether they are shown.
    showStackPart(dialog.Main_General_Front_CardImage.get(), true);
    setCardBorder(*this, dialog, itemData.priceCategory);
    // The id is lowered first, so "Room_1" and "room_1" both count. Any other id with sprite
    // pieces gets only the card and its border.
    if (lowerAscii(itemData.id).find("room") != std::string::npos) showStackRoomPieces(dialog, itemData);
  }
  // 7.
  setActionButtons(dialog, buttonsVisual);
}

// The stacked dialogs of the powerups, the name change and the settings have nothing to fill.
void Menu::setPowerupDialog() {}
void Menu::setChangeNameDialog() {}
void Menu::setSettingsDialog() {}
