// The info dialog: a title with a text or a picture, or an item with its price on the action
// button; its closing, which reveals a waiting first-win reward and takes the shown level-up icons
// out of their powerups' blinking lists; the first win of the day's dialog at the menu's start;
// and the busy spinner over a grey overlay.
#include <algorithm>

#include "backend/save/player_data.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/localization/localization.h"
#include "menu/menu.h"
#include "menu/menu_dialogs_parts.h"
#include "ui/screens/dialogs_ui.h"
#include "ui/screens/front_ui.h"
#include "versus/match_end.h"

namespace {

using D = DialogsUI;
using menu_dialogs::showPart;

void setLabel(engine::Text* label, const std::string& text) {
  if (label) label->text = text;
}

void catchTaps(bool catches) {
  if (D::SafeArea_InfoDialog) D::SafeArea_InfoDialog->raycastTarget = catches;
}

void presentInfo(Menu& m) {
  menu_dialogs::presentPanel(m, D::SafeArea_InfoDialog.get(), D::SafeArea_InfoDialog_Layout_ActionButton_Layout.get());
}

// The icon leaves the blinking list of the first powerup that holds it.
void stopBlinking(ProgressTab& progress, const engine::Ref<engine::Image>& icon) {
  for (std::vector<PowerupElement>& row : progress.powerupPuzzles) {
    for (PowerupElement& element : row) {
      if (std::find(element.blinkingIndicators.begin(), element.blinkingIndicators.end(), icon) ==
          element.blinkingIndicators.end()) {
        continue;
      }
      std::erase(element.blinkingIndicators, icon);
      return;
    }
  }
}

bool buysWithCurrency(DialogAction action) {
  return action == DialogAction::BuyWithGold || action == DialogAction::BuyWithGems;
}

}  // namespace

void Menu::showInfoDialog(const std::string& name) {
  setLabel(D::SafeArea_InfoDialog_Title.get(), name);
  showPart(D::SafeArea_InfoDialog_Layout_SecondButton.get(), false);
  showPart(D::SafeArea_InfoDialog_Layout_ActionButton_Layout_Icon.get(), false);
  showPart(D::SafeArea_InfoDialog_CloseButton.get(), true);
  catchTaps(true);
  if (battleTab.signOutdialog) {
    setLabel(D::SafeArea_InfoDialog_Layout_ActionButton_Layout_Text.get(), Localization::lookupInDictionary("yes"));
  }
  presentInfo(*this);
}

void Menu::showInfoDialog(const std::string& name, const std::string& description) {
  showInfoDialog(name);
  setLabel(D::SafeArea_InfoDialog_Elements_InfoText.get(), description);
  showPart(D::SafeArea_InfoDialog_Elements_InfoText.get(), true);
  showPart(D::SafeArea_InfoDialog_Elements_Image.get(), false);
}

void Menu::showInfoDialog(const std::string& name, const std::shared_ptr<engine::Sprite>& sprite) {
  showInfoDialog(name);
  if (D::SafeArea_InfoDialog_Elements_Image) D::SafeArea_InfoDialog_Elements_Image->sprite = sprite;
  showPart(D::SafeArea_InfoDialog_Elements_InfoText.get(), false);
  showPart(D::SafeArea_InfoDialog_Elements_Image.get(), true);
}

// A price is judged against the currency it is paid in, as 64-bit amounts; other actions cost
// nothing here.
void Menu::showInfoDialog(const MenuUIItem& itemData, DialogAction action) {
  setLabel(D::SafeArea_InfoDialog_Title.get(), itemData.name);
  setLabel(D::SafeArea_InfoDialog_Elements_InfoText.get(), itemData.description);
  catchTaps(true);
  showPart(D::SafeArea_InfoDialog_Elements_InfoText.get(), true);
  showPart(D::SafeArea_InfoDialog_CloseButton.get(), true);
  showPart(D::SafeArea_InfoDialog_Layout_SecondButton.get(), false);
  showPart(D::SafeArea_InfoDialog_Elements_Image.get(), false);
  showPart(D::SafeArea_InfoDialog_Layout_ActionButton_Layout_Icon.get(), buysWithCurrency(action));
  showPart(D::SafeArea_InfoDialog_Layout_ActionButton_Layout_Icon_Coins.get(), action == DialogAction::BuyWithGold);
  showPart(D::SafeArea_InfoDialog_Layout_ActionButton_Layout_Icon_Gems.get(), action == DialogAction::BuyWithGems);
  engine::Text* actionText = D::SafeArea_InfoDialog_Layout_ActionButton_Layout_Text.get();
  if (buysWithCurrency(action)) setLabel(actionText, itemData.price);
  const PlayerData& player = *PlayerData::instance;
  bool affordable = true;
  if (action == DialogAction::BuyWithGold) affordable = static_cast<int64_t>(player.gold) >= itemData.priceAmount;
  if (action == DialogAction::BuyWithGems) affordable = static_cast<int64_t>(player.gems) >= itemData.priceAmount;
  menu_dialogs::colourAction(*this, actionText, affordable);
  presentInfo(*this);
}

void Menu::closeInfoDialog() {
  // 1.
  menu_dialogs::closePanel(*this, D::SafeArea_InfoDialog.get());
  // 2. The first win's reward is revealed as a set of its own, after no chest.
  if (firstWinOfTheDayAward) {
    const std::shared_ptr<ItemRewards> award = firstWinOfTheDayAward;
    lootBoxRevelation.lootboxIndex = -1;
    showLootBox(*award, 3, 0, award->gemsGiven);
    firstWinOfTheDayAward = nullptr;
  }
  // 3. The level-up icons shown blink on their powerup rows until this dialog closes.
  if (engine::RectTransform* strip = D::SafeArea_InfoDialog_Elements_PowerupLevelupAnim.get();
      strip && strip->gameObject()->activeSelf()) {
    for (const engine::Ref<engine::Image>& icon : D::SafeArea_InfoDialog_Elements_PowerupLevelupAnim_Icons_Image_List) {
      if (icon && icon->gameObject()->activeSelf()) stopBlinking(progressTab, icon);
    }
    strip->gameObject()->setActive(false);
  }
}

// The award the match end handed over is shown once: a later start of the menu finds none.
void Menu::showFirstWinOfTheDay() {
  std::optional<ItemRewards>& handed = MatchEnd::matchEndParams.firstWinOfTheDayAward;
  if (!handed) return;
  firstWinOfTheDayAward = std::make_shared<ItemRewards>(std::move(*handed));
  handed.reset();
  std::shared_ptr<engine::Sprite> chest;
  if (graphicsLib && graphicsLib->chestsOpen.size() > 3) chest = graphicsLib->chestsOpen[3].image;
  showInfoDialog(Localization::lookupInDictionary("firstWinOfTheDay"), chest);
  catchTaps(false);
  showPart(D::SafeArea_InfoDialog_Layout_ActionButton_Layout_Icon.get(), false);
  setLabel(D::SafeArea_InfoDialog_Layout_ActionButton_Layout_Text.get(), Localization::lookupInDictionary("claim"));
  showPart(D::SafeArea_InfoDialog_CloseButton.get(), false);
}

void Menu::showLoadingSpinner() {
  showPart(FrontUI::root.get(), true);
  showPart(FrontUI::Spinner.get(), true);
  showPart(FrontUI::BlackOverlay.get(), true);
  if (FrontUI::BlackOverlay) FrontUI::BlackOverlay->color = BLUR_END;
}

void Menu::hideLoadingSpinner() {
  if (FrontUI::BlackOverlay) FrontUI::BlackOverlay->color = engine::Color(0, 0, 0, 0);
  showPart(FrontUI::BlackOverlay.get(), false);
  showPart(FrontUI::Spinner.get(), false);
  showPart(FrontUI::root.get(), false);
}
