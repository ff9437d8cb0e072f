// The shop tab's click stage, in its order: the category buttons, the cards (a chest card opens
// the chest dialog, a cosmetic the character cannot wear only says so in a bubble, any other card
// the interaction dialog), the closing of the open dialog, and the two purchase buttons. A card
// the player cannot afford never sends a purchase: the shop shows the currency it needs instead.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "backend/analytics.h"
#include "backend/services/services.h"
#include "engine/ui/rect_transform.h"
#include "framework/localization/localization.h"
#include "menu/menu.h"
#include "menu/popup.h"
#include "ui/screens/dialogs_ui.h"

namespace {

template <class T>
bool isShopButton(const engine::Button* button, const engine::Ref<T>& bound) {
  return button && bound && button == bound.get();
}

bool shownShopDialog(const engine::Component* dialog) { return dialog && dialog->gameObject()->activeSelf(); }

DialogAction actionForCurrency(CurrencyType currency) {
  if (currency == CurrencyType::Gems) return DialogAction::BuyWithGems;
  if (currency == CurrencyType::Gold) return DialogAction::BuyWithGold;
  return DialogAction::None;
}

}  // namespace

bool Menu::cannotWear(const MenuUIItem& card, bool characterIsFemale) {
  if (!card.shopItem) return false;
  return (card.shopItem->isFemaleOnly && !characterIsFemale) || (card.shopItem->isMaleOnly && characterIsFemale);
}

int32_t Menu::chestCardCost(int64_t priceAmount) {
  // A price beyond what the dialog's cost holds shows as the largest cost, never as a small one.
  return static_cast<int32_t>(std::clamp<int64_t>(priceAmount, 0, std::numeric_limits<int32_t>::max()));
}

void Menu::shopCardOpen(const MenuUIItem& card) {
  const DialogAction action = actionForCurrency(card.currency);
  dialogItem = card;
  if (audioLib) buttonAudioClip = audioLib->MainNavigationButtonClick;
  if (card.shopCategory == ItemCategoryId::CC && cannotWear(card, characterIsFemale)) {
    engine::RectTransform* rect = card.elements ? dynamic_cast<engine::RectTransform*>(card.elements->transform()) : nullptr;
    Popup::open(popupWindow, rect, mainCamera.get(), audioLib.get(), Localization::lookupInDictionary("itemChangeGenderHeader"),
                Localization::lookupInDictionary("itemChangeGenderDesc"), nullptr, nullptr);
  } else if (card.shopCategory == ItemCategoryId::Chests) {
    PlayerDataLootbox chest;
    chest.rarity = card.customiseId;
    showLootBoxDialog(chest, action, chestCardCost(card.priceAmount), false);
    Analytics::shopItemClick(card.id, CurrencyType::Gems, "Chest");
  } else {
    showInteractionDialog(card, action, true);
    Analytics::shopItemClick(card.id, card.currency, Analytics::itemCategoryIdToString(card.shopCategory).value_or(""));
  }
}

void Menu::shopTabClick(engine::Button* button) {
  using D = DialogsUI;
  // 1. A category button; only a change of category sounds.
  for (std::size_t i = 0; i < shopTab.categories.size(); ++i) {
    const engine::Ref<ShopCategoryElementPrefabUI>& element = shopTab.categories[i].uiElement;
    if (!element || !isShopButton(button, element->Button)) continue;
    const int index = static_cast<int>(i);
    if (index != shopTab.selectedCategoryIndex && audioLib) {
      buttonAudioClip = safeAt(audioLib->ShopCategorySounds, index + 1, "ShopCategorySounds3");
    }
    shopCategoryClick(index);
  }
  // 2. A card not owned yet; the first look marks its category seen.
  for (std::size_t c = 0; c < shopTab.categories.size(); ++c) {
    for (std::size_t k = 0; k < shopTab.categories[c].items.size(); ++k) {
      const MenuUIItem& card = shopTab.categories[c].items[k];
      if (!card.elements || !isShopButton(button, card.elements->button)) continue;
      if (!shopCardClick(static_cast<int>(c), static_cast<int>(k))) continue;
      shopCardOpen(card);
    }
  }
  // 3. Closing: the first open dialog of the three, and nothing more of this click.
  const bool closes = isShopButton(button, D::Blur) || isShopButton(button, D::SafeArea_LootBoxDialog_CloseButton) ||
                      isShopButton(button, D::SafeArea_InteractionDialog_CloseButton) ||
                      isShopButton(button, D::SafeArea_InfoDialog_CloseButton);
  const bool anyOpen = shownShopDialog(D::SafeArea_InfoDialog.get()) || shownShopDialog(D::SafeArea_LootBoxDialog.get()) ||
                       shownShopDialog(D::SafeArea_InteractionDialog.get());
  if (anyOpen && (closes || isAndroidBackButton(button))) {
    if (shownShopDialog(D::SafeArea_InfoDialog.get())) {
      closeInfoDialog();
    } else if (shownShopDialog(D::SafeArea_LootBoxDialog.get())) {
      closeLootBoxDialog(true, true);
    } else {
      closeInteractionDialog();
    }
    if (audioLib) buttonAudioClip = audioLib->CancelButtonClick;
    return;
  }
  // 4. The purchase buttons; the dialog stays open while the request runs.
  if (!dialogItem) return;
  const MenuUIItem item = *dialogItem;
  if (isShopButton(button, D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton)) {
    if (!item.buyable) {
      closeLootBoxDialog(true, true);
      gotoShopTab(ItemCategoryId::Gems);
    } else if (item.shopCategory == ItemCategoryId::Chests) {
      Services::instance->buy(item.id, CurrencyType::Gems);
    }
  } else if (isShopButton(button, D::SafeArea_InteractionDialog_ActionButton)) {
    const bool forGold = item.shopCategory == ItemCategoryId::Puzzles || item.shopCategory == ItemCategoryId::CC;
    const bool pack = item.shopCategory == ItemCategoryId::Keys || item.shopCategory == ItemCategoryId::Coins;
    if (!item.buyable) {
      gotoShopTab(forGold ? ItemCategoryId::Coins : ItemCategoryId::Gems);
      closeInteractionDialog();
    } else if (forGold) {
      Services::instance->buy(item.id, CurrencyType::Gold);
    } else if (pack) {
      Services::instance->buyCurrency(item.id);
    }
  }
}
