// What leaving and entering each tab does around the tab change's slide: the badges and the
// customise tab's look sent and its thumbnails released on leaving; the character moved between
// the battle and customise layouts, the customise tab reset to its overview, the shop visit
// recorded, the progress tab refreshed on entering; then the tab's background pattern.
#include "backend/save/player_data.h"
#include "backend/save/save_data.h"
#include "engine/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "framework/tween/tween_create.h"
#include "menu/menu.h"
#include "menu/menu_tabs_parts.h"
#include "ui/screens/customise_ui.h"
#include "ui/screens/menu_background_ui.h"
#include "ui/screens/progress_ui.h"

namespace {

using C = CustomiseUI;

// Does the work on both sides of a tab change. switchToTab calls leaveTab first, with activeTab
// already the new tab, and enterTab last, once previousTab holds the old one and the slide's
// tweens exist. Moves of the character and its shadow go into Menu's tween fields when the change
// is between battle and customise, and are set directly when battle is entered from another tab.
// The targets are the positions that setCharacterElementsPositions keeps in Menu.
engine::RectTransform* rectOfPanel(engine::Component* component) {
  return component ? dynamic_cast<engine::RectTransform*>(component->transform()) : nullptr;
}

// The rect takes the anchored position of the marker at once.
void placeAt(engine::RectTransform* rect, const engine::RectTransform* marker) {
  // If either is missing, the rect stays where it is. The jump is not seen, because switchToTab
  // has already put the entering panel outside the view.
  if (rect && marker) rect->setAnchoredPosition(marker->anchoredPosition());
}

// Moves the character and shadow over from wherever they stand, then resets the tab's panels. The
// character's rotation is left alone here; enterBattle is what turns it back.
void enterCustomise(Menu& m) {
  if (engine::GameObject* character = m.characterDisplay.get()) {
    m.characterPosTween = CorvelTween::tweenLocPos(character->transform(), m.customiseCharacterPos, Menu::TWEEN_SHORT_DURATION);
    m.characterScaleTween = CorvelTween::tweenScale(character->transform(), m.characterDefaultScale, Menu::TWEEN_SHORT_DURATION);
  }
  if (engine::GameObject* shadow = m.characterElements.get()) {
    m.characterShadowPosTween = CorvelTween::tweenLocPos(shadow->transform(), m.customiseShadowPos, Menu::TWEEN_SHORT_DURATION);
  }
  // The general overview, the item list hidden to the right.
  placeAt(C::TogglePoint_TopRight_GeneralBar.get(), C::TogglePoint_TopRight_GeneralOpenPos.get());
  // The category bar and the bottom bar belong to an opened category. They start closed, in
  // keeping with the -1 that gotoCustomiseTab gives activeGeneralCategoryIndex.
  placeAt(C::TogglePoint_TopRight_Categories.get(), C::TogglePoint_TopRight_BarClosePos.get());
  placeAt(C::TogglePoint_BottomRight_Bar.get(), C::TogglePoint_BottomRight_BarClosePos.get());
  placeAt(C::TogglePoint_Panel_MaskArea_CategoriesGeneral.get(), C::TogglePoint_Panel_MaskArea_MiddlePos.get());
  // This member is a component and not a rect, so its transform is cast first; a failed cast gives
  // null, which placeAt ignores.
  placeAt(rectOfPanel(C::TogglePoint_Panel_MaskArea_ScrollItems.get()), C::TogglePoint_Panel_MaskArea_RightHiddenPos.get());
}

void enterBattle(Menu& m, MenuTab from) {
  // Both timers restart from now, so time spent on other tabs does not count towards the pulse or
  // the chest shake.
  m.battleTab.pulseTimerCounter = engine::Time::time();
  m.battleTab.chestShakeTimeCounter = engine::Time::time();
  m.refreshBattleTabBadgeAndName();
  const engine::Quaternion rest = engine::Quaternion::euler(m.CHARACTER_DISPLAY_DEFAULT_ROT);
  engine::GameObject* character = m.characterDisplay.get();
  engine::GameObject* shadow = m.characterElements.get();
  // Only the customise tab shows the character in another layout, so only this change is animated,
  // including the turn back to the resting rotation.
  if (from == MenuTab::CharacterCustomisation) {
    if (character) {
      m.characterPosTween = CorvelTween::tweenLocPos(character->transform(), m.battleCharacterPos, Menu::TWEEN_SHORT_DURATION);
      m.characterRotTween = CorvelTween::tweenLocRot(character->transform(), rest, Menu::TWEEN_SHORT_DURATION);
      m.characterScaleTween = CorvelTween::tweenScale(character->transform(), m.characterDefaultScale, Menu::TWEEN_SHORT_DURATION);
    }
    if (shadow) {
      m.characterShadowPosTween = CorvelTween::tweenLocPos(shadow->transform(), m.battleShadowPos, Menu::TWEEN_SHORT_DURATION);
    }
    // Without this return, the direct placement below would put the character at its target before
    // the tweens had run.
    return;
  }
  if (character) {
    character->transform()->setLocalPosition(m.battleCharacterPos);
    character->transform()->setLocalRotation(rest);
    character->transform()->setLocalScale(m.characterDefaultScale);
  }
  if (shadow) shadow->transform()->setLocalPosition(m.battleShadowPos);
}

// Returns a reference to one of Menu's own pointers, so no share is taken until the caller assigns
// it. Battle leaves the switch for the last return, which also serves a value outside the enum.
const std::shared_ptr<engine::Texture>& patternOf(const Menu& m, MenuTab tab) {
  switch (tab) {
    case MenuTab::Vault:
      return m.vaultBackgroundPattern;
    case MenuTab::CharacterCustomisation:
      return m.customiseBackgroundPattern;
    case MenuTab::Shop:
      return m.shopBackgroundPattern;
    case MenuTab::Progress:
      return m.progressBackgroundPattern;
    case MenuTab::Battle:
      break;
  }
  return m.battleBackgroundPattern;
}

}  // namespace

namespace menu_tabs {

void leaveTab(Menu& m, MenuTab tab) {
  switch (tab) {
    case MenuTab::Progress:
      m.refreshNotificationsProgress();
      break;
    case MenuTab::CharacterCustomisation:
      // The badges and the character's changes are dealt with before the thumbnails are released.
      m.updateCustomiseNotifications();
      m.saveCharacterChanges();
      // Taken by reference, so that setting null empties the slot in Menu's list. The list keeps
      // its length, and slots already empty are skipped.
      for (std::shared_ptr<engine::RenderTexture>& texture : m.uiItemsRenderTextures) {
        if (!texture) continue;
        m.releaseRenderTexture(texture);
        texture = nullptr;
      }
      break;
    case MenuTab::Vault:
      // Unfinished key-bar fills are dropped.
      if (!m.vaultTab.keysBarTween.empty()) {
        // The three lists are cleared together, so no counter or rect is left behind without its
        // bar tween.
        m.vaultTab.keysCounterTween.clear();
        m.vaultTab.keysBarTween.clear();
        m.vaultTab.keysBarRectTransforms.clear();
      }
      break;
    case MenuTab::Battle:
    case MenuTab::Shop:
      break;
  }
}

void enterTab(Menu& m, MenuTab tab) {
  // Still the tab being left, since switchToTab sets previousTab before this call; only the battle
  // entry depends on it.
  const MenuTab from = m.previousTab.value;
  switch (tab) {
    case MenuTab::Vault:
      m.enterVaultTab();
      break;
    case MenuTab::CharacterCustomisation:
      enterCustomise(m);
      break;
    case MenuTab::Battle:
      enterBattle(m, from);
      break;
    case MenuTab::Shop:
      m.enterShopTab();
      break;
    case MenuTab::Progress:
      m.enterProgressTab();
      break;
  }
  // The texture changes at once, at the start of the slide. The start-up sets the battle pattern
  // itself.
  if (engine::RawImage* pattern = MenuBackgroundUI::Pattern.get()) pattern->texture = patternOf(m, tab);
}

}  // namespace menu_tabs
