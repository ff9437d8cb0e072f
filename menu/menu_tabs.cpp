// Changing tabs: the five goto operations (the target's description, its extra work and the two
// sounds the click then plays) and the switch itself: the old tab's leave work, the three-phase
// slide the frame's tween group steps (bars out, panels, bars in), the navigation bar's highlight
// and the new tab's entry. Clicks wait from the switch's start until the new panel is in.
#include <algorithm>

#include "backend/analytics.h"
#include "backend/services/services.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "framework/tween/tween_create.h"
#include "menu/menu.h"
#include "menu/menu_tabs_parts.h"
#include "ui/screens/battle_menu_ui.h"
#include "ui/screens/customise_ui.h"
#include "ui/screens/main_menu_ui.h"
#include "ui/screens/progress_ui.h"
#include "ui/screens/shop_ui.h"
#include "ui/screens/vault_ui.h"

namespace {

using Bars = std::vector<engine::Ref<engine::RectTransform>>;

const char* tabName(MenuTab tab) {
  switch (tab) {
    case MenuTab::Vault:
      return "Vault";
    case MenuTab::CharacterCustomisation:
      return "CharacterCustomisation";
    case MenuTab::Battle:
      return "Battle";
    case MenuTab::Shop:
      return "Shop";
    case MenuTab::Progress:
      return "Progress";
  }
  return "";
}

// A tab's record keeps its bar list once made, so that the shown tab and the record share it.
ToggleBars barsOf(ToggleBars& kept, Bars bars) {
  if (!kept) kept = std::make_shared<Bars>(std::move(bars));
  return kept;
}

TabData describeTab(Menu& m, MenuTab tab) {
  TabData data;
  data.value = tab;
  switch (tab) {
    case MenuTab::Vault:
      data.root = VaultUI::root;
      data.toggleTab = VaultUI::TogglePoint;
      data.toggleBars = barsOf(m.vaultTab.toggleBars, {VaultUI::TogglePoint_TopLeft, VaultUI::TogglePoint_TopRight,
                                                       nullptr, VaultUI::TogglePoint_BottomRight});
      break;
    case MenuTab::CharacterCustomisation:
      data.root = CustomiseUI::root;
      data.toggleTab = CustomiseUI::TogglePoint;
      data.toggleBars = barsOf(m.customiseTab.toggleBars,
                               {nullptr, CustomiseUI::TogglePoint_TopRight, nullptr, CustomiseUI::TogglePoint_BottomRight});
      break;
    case MenuTab::Battle:
      data.root = BattleMenuUI::root;
      data.toggleTab = BattleMenuUI::TogglePoint;
      data.toggleBars = barsOf(m.battleTab.toggleBars,
                               {nullptr, BattleMenuUI::TogglePoint_TopRight, nullptr, BattleMenuUI::TogglePoint_BottomRight});
      break;
    case MenuTab::Shop:
      data.root = ShopUI::root;
      data.toggleTab = ShopUI::TogglePoint;
      data.toggleBars = barsOf(m.shopTab.toggleBars, {nullptr, MainMenuUI::SafeArea_Currency,
                                                      ShopUI::TogglePoint_BottomLeft, ShopUI::TogglePoint_BottomRight});
      break;
    case MenuTab::Progress:
      data.root = ProgressUI::root;
      data.toggleTab = ProgressUI::TogglePoint;
      data.toggleBars = barsOf(m.progressTab.toggleBars,
                               {nullptr, MainMenuUI::SafeArea_Currency, nullptr, ProgressUI::TogglePoint_BottomRight});
      break;
  }
  return data;
}

engine::Ref<engine::RectTransform> barAt(const ToggleBars& bars, std::size_t slot) {
  return bars && slot < bars->size() ? (*bars)[slot] : nullptr;
}

// Left-hand slots (0, 2) close to the left, the others to the right.
engine::Vector3 closedPosition(std::size_t slot) {
  engine::RectTransform* marker =
      slot % 2 == 0 ? MainMenuUI::Bars_LeftSideClosePos.get() : MainMenuUI::Bars_RightSideClosePos.get();
  const engine::Vector2 at = marker ? marker->anchoredPosition() : engine::Vector2();
  return {at.x, at.y, 0.0f};
}

engine::Image* navigationImage(const Menu& m, MenuTab tab) {
  const auto index = static_cast<std::size_t>(tab);
  if (index >= m.mainMenu.navigationButtonsTransform.size() || !m.mainMenu.navigationButtonsTransform[index]) return nullptr;
  return m.mainMenu.navigationButtonsTransform[index]->gameObject()->getComponent<engine::Image>();
}

engine::RectTransform* navigationButton(const Menu& m, MenuTab tab) {
  const auto index = static_cast<std::size_t>(tab);
  return index < m.mainMenu.navigationButtonsTransform.size() ? m.mainMenu.navigationButtonsTransform[index].get()
                                                               : nullptr;
}

// A switch runs until its bars are out and its panels in; the bars coming in may still run.
bool switchRunning(const Menu& m) {
  const auto running = [](const AnchorTweens& tweens) {
    return std::any_of(tweens.begin(), tweens.end(), [](const auto& tween) { return tween != nullptr; });
  };
  return running(m.barsClosePosTween) || running(m.tabsPosTween);
}

// A goto acts only when its tab is not shown and no switch is under way: a second switch would
// replace the first one's tweens and hold the clicks for good (the back key reaches the gotos
// while the busy count holds every click).
bool mayGoTo(const Menu& m, MenuTab tab) { return m.activeTab.value != tab && !switchRunning(m); }

void goTo(Menu& m, MenuTab tab, const CorvelAudioClipRef& clip) {
  const TabData target = describeTab(m, tab);
  if (m.audioLib) {
    m.buttonAudioClip = clip;
    m.buttonSecondaryClip = m.audioLib->WooshTabSound;
  }
  m.switchToTab(target);
}

}  // namespace

void Menu::gotoVaultTab() {
  if (!mayGoTo(*this, MenuTab::Vault)) return;
  goTo(*this, MenuTab::Vault, audioLib ? audioLib->VaultTabButtonClick : nullptr);
}

void Menu::gotoCustomiseTab() {
  if (!mayGoTo(*this, MenuTab::CharacterCustomisation)) return;
  activeGeneralCategoryIndex = -1;
  if (bannerDisplay) bannerDisplay->setActive(false);
  applyBannersScale(bannerMinScaleCC, bannerMaxScaleCC);
  const auto& shopItems = Services::instance->shopItems;
  const bool bannersSold =
      std::any_of(shopItems.begin(), shopItems.end(), [](const ShopItem& item) { return item.shortCode == "ITM_274"; });
  if (auto* banner = CustomiseUI::TogglePoint_Panel_MaskArea_CategoriesGeneral_Banner.get()) {
    banner->gameObject()->setActive(bannersSold);
  }
  if (auto* general = CustomiseUI::TogglePoint_Panel_MaskArea_CategoriesGeneral.get()) {
    engine::LayoutRebuilder::forceRebuildLayoutImmediate(general);
  }
  confirmedRng = false;
  goTo(*this, MenuTab::CharacterCustomisation, audioLib ? audioLib->CustomizationTabButtonClick : nullptr);
}

void Menu::gotoBattleTab() {
  if (!mayGoTo(*this, MenuTab::Battle)) return;
  applyBannersScale(bannerMinScaleBattle, bannerMaxScaleBattle);
  goTo(*this, MenuTab::Battle, audioLib ? audioLib->BattleTabButtonClick : nullptr);
}

// A listed category is selected and centred even when the shop is shown already; one the shop
// does not list (gems) keeps the shop where it is.
void Menu::gotoShopTab(ItemCategoryId category) {
  if (switchRunning(*this)) return;
  const int value = static_cast<int>(category);
  if (category != ItemCategoryId::None && value < static_cast<int>(shopTab.categories.size())) {
    if (ShopUI::TogglePoint_ScrollArea) ShopUI::TogglePoint_ScrollArea->stopMovement();
    centerShopScrollAreaOnFrame = engine::Time::frameCount() + 1;
    shopTab.selectedCategoryIndex = value;
  }
  if (activeTab.value == MenuTab::Shop) return;
  goTo(*this, MenuTab::Shop, audioLib ? audioLib->ShopTabButtonClick : nullptr);
}

void Menu::gotoProgressTab() {
  if (!mayGoTo(*this, MenuTab::Progress)) return;
  goTo(*this, MenuTab::Progress, audioLib ? audioLib->PuzzleTabButtonClick : nullptr);
}

void Menu::switchToTab(const TabData& newTab) {
  // 1.
  const TabData old = activeTab;
  activeTab = newTab;
  Analytics::tabOpened(tabName(newTab.value));
  // 2.
  menu_tabs::leaveTab(*this, old.value);
  // 3.
  addToIsDirty();
  // 4.
  if (activeTab.root) activeTab.root->gameObject()->setActive(true);
  previousTab = old;
  // 5. Further right on the bar: the new panel comes up from below and the old leaves upward.
  const float d = old.value > newTab.value ? -tweenTabPosY : tweenTabPosY;
  if (activeTab.toggleTab) activeTab.toggleTab->setAnchoredPosition({0.0f, -d});
  // 6.-8.
  barsClosePosTween.assign(4, nullptr);
  barsOpenPosTween.assign(4, nullptr);
  for (std::size_t slot = 0; slot < 4; ++slot) {
    if (engine::RectTransform* bar = barAt(previousTab.toggleBars, slot).get()) {
      barsClosePosTween[slot] = CorvelTween::tweenAnchorPos(bar, closedPosition(slot), tabChangeBarCloseSpeed);
    }
  }
  for (std::size_t slot = 0; slot < 4; ++slot) {
    if (engine::RectTransform* bar = barAt(activeTab.toggleBars, slot).get()) {
      const engine::Vector3 closed = closedPosition(slot);
      bar->setAnchoredPosition({closed.x, closed.y});
    }
  }
  for (std::size_t slot = 0; slot < 4; ++slot) {
    if (engine::RectTransform* bar = barAt(activeTab.toggleBars, slot).get()) {
      barsOpenPosTween[slot] = CorvelTween::tweenAnchorPos(bar, engine::Vector3(0, 0, 0), tabChangeBarOpenSpeed);
    }
  }
  // 9.
  tabsPosTween.assign(2, nullptr);
  tabsPosTween[0] = CorvelTween::tweenAnchorPos(previousTab.toggleTab.get(), engine::Vector3(0, d, 0), tabChangeBarSpeed);
  tabsPosTween[1] = CorvelTween::tweenAnchorPos(activeTab.toggleTab.get(), engine::Vector3(0, 0, 0), tabChangeBarSpeed);
  // 10.
  mainMenu.navigationButtonScaleTweens = {};
  mainMenu.navigationButtonColorTweens = {};
  if (engine::RectTransform* button = navigationButton(*this, old.value)) {
    mainMenu.navigationButtonScaleTweens[0] = CorvelTween::tweenScale(button, NAVIGATION_BUTTON_SCALE_NORMAL, TWEEN_SHORT_DURATION);
  }
  if (engine::RectTransform* button = navigationButton(*this, newTab.value)) {
    mainMenu.navigationButtonScaleTweens[1] = CorvelTween::tweenScale(button, NAVIGATION_BUTTON_SCALE_BIG, TWEEN_SHORT_DURATION);
  }
  if (engine::Image* image = navigationImage(*this, old.value)) {
    mainMenu.navigationButtonColorTweens[0] = CorvelTween::tweenCol(image, unselectedColor, TWEEN_SHORT_DURATION);
  }
  if (engine::Image* image = navigationImage(*this, newTab.value)) {
    mainMenu.navigationButtonColorTweens[1] = CorvelTween::tweenCol(image, engine::Color(1, 1, 1, 1), TWEEN_SHORT_DURATION);
  }
  // 11.
  menu_tabs::enterTab(*this, newTab.value);
}
