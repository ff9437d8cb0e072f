// The menu's hand-stepped tweens, in the frame's three groups (A, B, C): each field holds a tween
// or null; its group advances it by the frame time, applies a value tween's value, runs the
// field's end action and clears the field on the frame it ends. Also the tab change's three
// phases (bars out, panels, bars in) and the small endless animations: the scrolling patterns,
// the busy spinner and the matchmaking magnifier.
#include <cmath>

#include "engine/render/animator.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "framework/tween/tween_create.h"
#include "menu/menu.h"
#include "ui/screens/battle_menu_ui.h"
#include "ui/screens/dialogs_ui.h"
#include "ui/screens/front_ui.h"
#include "ui/screens/loot_box_back_ui.h"
#include "ui/screens/main_menu_ui.h"
#include "ui/screens/menu_background_ui.h"
#include "ui/screens/progress_ui.h"
#include "ui/screens/shop_ui.h"
#include "ui/screens/vault_ui.h"

namespace {

// Steps a target tween; clears the field on the frame it ends.
template <class R>
void stepCleared(std::shared_ptr<R>& tween) {
  if (tween && CorvelTween::eval(*tween, -1.0f)) tween = nullptr;
}

// Steps a float tween and hands its value on; clears the field on the frame it ends, after the
// value of that frame was applied.
template <class Apply>
void stepValue(std::shared_ptr<CorvelTween::TweenFloat>& tween, Apply apply) {
  if (!tween) return;
  auto [value, ended] = CorvelTween::eval(*tween, -1.0f);
  apply(value);
  if (ended) tween = nullptr;
}

// Steps a list from its last entry to its first, dropping the entries that end; true when a
// removal left it empty.
bool stepFromTheEnd(AnchorTweens& tweens) {
  bool emptied = false;
  for (std::size_t i = tweens.size(); i-- > 0;) {
    if (!tweens[i] || !CorvelTween::eval(*tweens[i], -1.0f)) continue;
    tweens.erase(tweens.begin() + static_cast<std::ptrdiff_t>(i));
    emptied = tweens.empty();
  }
  return emptied;
}

void setActiveIf(engine::GameObject* object, bool active) {
  if (object) object->setActive(active);
}

bool isBattleOrCustomise(MenuTab tab) { return tab == MenuTab::Battle || tab == MenuTab::CharacterCustomisation; }

void scrollHorizontally(engine::ScrollRect* scroll, float position) {
  if (scroll) scroll->setHorizontalNormalizedPosition(position);
}

}  // namespace

void Menu::stepTweensA() {
  const float dt = engine::Time::deltaTime();
  // 1. The background pattern; the vault's copy follows it.
  if (engine::RawImage* pattern = MenuBackgroundUI::Pattern.get()) {
    engine::Rect uv = pattern->uvRect;
    uv.x += patternDir.x * backgroundOffsetSpeed * dt;
    uv.y += patternDir.y * backgroundOffsetSpeed * dt;
    pattern->uvRect = uv;
    if (VaultUI::TogglePoint_ScrollArea_FakeBg_Pattern) VaultUI::TogglePoint_ScrollArea_FakeBg_Pattern->uvRect = uv;
  }
  // 2.
  stepValue(settingsDialog.musicVolumeTween, [this](float volume) {
    if (masterMixer) masterMixer->setFloat(mixerMusicVolumeId, volume);
  });
  // 3.
  stepCleared(characterPosTween);
  stepCleared(characterShadowPosTween);
  // 4. Back at full body: the character shows unless the banners are being chosen.
  if (characterScaleTween && CorvelTween::eval(*characterScaleTween, -1.0f)) {
    if (characterScaleTween->end == characterDefaultScale) {
      const bool shown = activeGeneralCategoryIndex != 4;
      setActiveIf(characterDisplay.get(), shown);
      setActiveIf(characterElements.get(), shown);
      if (characterAnimator) {
        const int male = characterAnimator->getLayerIndex("Male");
        if (male >= 0) characterAnimator->setLayerWeight(male, characterIsFemale ? 0.0f : 1.0f);
      }
    }
    characterScaleTween = nullptr;
  }
  // 5.
  stepCleared(characterRotTween);
  // 6. The opening fade has ended: clicks count again.
  if (blackOverlayTween && CorvelTween::eval(*blackOverlayTween, -1.0f)) {
    removeFromIsDirty();
    blackOverlayTween = nullptr;
    FrontUI::BlackOverlay->gameObject()->setActive(false);
    FrontUI::Spinner->gameObject()->setActive(false);
    if (!FrontUI::SafeArea_SeasonDialog->gameObject()->activeSelf()) FrontUI::root->gameObject()->setActive(false);
  }
  // 7. The spinner turns again each time a turn ends.
  if (engine::Image* spinner = FrontUI::Spinner.get(); spinner && spinner->gameObject()->activeSelf()) {
    if (!frontUISpinnerTween || CorvelTween::eval(*frontUISpinnerTween, -1.0f)) {
      spinner->transform()->setLocalRotation(engine::Quaternion::identity);
      frontUISpinnerTween = CorvelTween::tweenRot(spinner->transform(), engine::Quaternion::euler(0.0f, 0.0f, 357.0f),
                                                  TWEEN_VERY_SHORT_DURATION);
    }
  }
  // 8.
  for (auto& tween : mainMenu.navigationButtonScaleTweens) stepCleared(tween);
  for (auto& tween : mainMenu.navigationButtonColorTweens) stepCleared(tween);
  // 9.
  stepTabChange();
  // 10.
  if (mainMenu.windowAlphaTween) {
    auto [alpha, ended] = CorvelTween::eval(*mainMenu.windowAlphaTween, -1.0f);
    if (engine::RectTransform* window = mainMenu.windowTweeningRectTransform.get()) {
      if (auto* group = window->gameObject()->getComponent<engine::CanvasGroup>()) group->alpha = alpha;
    }
    if (ended) {
      mainMenu.windowAlphaTween = nullptr;
      mainMenu.windowTweeningRectTransform = nullptr;
    }
  }
  // 11. A window that ended at full size stays open, any other closes with the dialogs' canvas.
  if (mainMenu.windowScaleTween && CorvelTween::eval(*mainMenu.windowScaleTween, -1.0f)) {
    if (engine::Transform* window = mainMenu.windowScaleTween->transform.get()) {
      const engine::Vector3 scale = window->localScale();
      const bool open = scale.x == 1.0f && scale.y == 1.0f && scale.z == 1.0f;
      window->setLocalScale(open ? engine::Vector3(1, 1, 1) : engine::Vector3(0, 0, 0));
      window->gameObject()->setActive(open);
      DialogsUI::Blur->gameObject()->setActive(open);
      DialogsUI::root->gameObject()->setActive(open);
    }
    mainMenu.windowScaleTween = nullptr;
    if (!DialogsUI::root->gameObject()->activeSelf() && checkOSNotification) {
      checkOSNotification = false;
      checkOSNotificationIntent();
    }
  }
  // 12. The reveal's background pattern.
  if (engine::RawImage* pattern = LootBoxBackUI::Pattern.get(); pattern && pattern->material) {
    pattern->material->setMainTextureOffset(pattern->material->mainTextureOffset() +
                                            patternDir * backgroundOffsetSpeed * dt);
  }
}

// A phase starts only once the lists before it hold nothing.
void Menu::stepTabChange() {
  bool closing = false;
  for (auto& tween : barsClosePosTween) {
    if (!tween) continue;
    closing = true;
    if (CorvelTween::eval(*tween, -1.0f)) tween = nullptr;
    if (!isBattleOrCustomise(activeTab.value)) {
      setActiveIf(characterDisplay.get(), false);
      setActiveIf(characterElements.get(), false);
      setActiveIf(bannerDisplay.get(), false);
    }
    if (bannerDisplay) {
      bannerDisplay->transform()->setLocalPosition(battleBannerPos);
      bannerDisplay->transform()->setLocalRotation(battleBannerRot);
    }
  }
  if (closing) return;
  bool moving = false;
  for (std::size_t i = 0; i < tabsPosTween.size(); ++i) {
    std::shared_ptr<CorvelTween::TweenAnchorPos>& tween = tabsPosTween[i];
    if (!tween) continue;
    moving = true;
    if (!CorvelTween::eval(*tween, -1.0f)) continue;
    tween = nullptr;
    if (previousTab.root) previousTab.root->gameObject()->setActive(false);
    if (isBattleOrCustomise(activeTab.value)) {
      setActiveIf(characterDisplay.get(), true);
      setActiveIf(characterElements.get(), true);
      renderCharacter(true, true, false);
    }
    setActiveIf(bannerDisplay.get(), activeTab.value == MenuTab::Battle);
    // The busy count drops once the new panel is in, while the bars may still slide in.
    if (i == tabsPosTween.size() - 1) removeFromIsDirty();
  }
  if (moving) return;
  for (auto& tween : barsOpenPosTween) stepCleared(tween);
}

void Menu::stepTweensB() {
  // 1.
  stepValue(vaultTab.scrollAreaCenteringTween,
            [](float position) { scrollHorizontally(VaultUI::TogglePoint_ScrollArea.get(), position); });
  // 2.
  stepFromTheEnd(vaultTab.pulseBarsTween);
  // 3. The battle panel's slide has ended: clicks count again; the search panel goes once the
  // cancel button is at its closed place, and the full-chests warning follows it.
  if (stepFromTheEnd(battleTab.toggleGame)) {
    removeFromIsDirty();
    const bool closed =
        BattleMenuUI::TogglePoint_LookingForMatch_Cancel->anchoredPosition() == MainMenuUI::Bars_LeftSideClosePos->anchoredPosition();
    engine::GameObject* panel = BattleMenuUI::TogglePoint_LookingForMatch->gameObject();
    if (closed && panel->activeSelf()) panel->setActive(false);
    if (battleTab.lootBoxes.size() == 3) {
      BattleMenuUI::TogglePoint_LookingForMatch_LootboxWarning->gameObject()->setActive(!closed);
    }
  }
  // 4. The magnifier circles an ellipse while the search panel shows.
  if (BattleMenuUI::TogglePoint_LookingForMatch->gameObject()->activeSelf()) {
    battleTab.magnifierTime += 2.2f * engine::Time::deltaTime();
    const float t = battleTab.magnifierTime;
    BattleMenuUI::TogglePoint_LookingForMatch_Status_IconCenter_Image->rectTransform()->setAnchoredPosition(
        {-20.0f * std::cos(t), 10.0f * std::sin(t)});
  }
  // 5.
  stepValue(battleTab.keysFillTween, [](float value) {
    BattleMenuUI::TogglePoint_Battle_Elements_KeysTimer_Fill->setFillAmount(1.0f - value);
  });
}

void Menu::stepTweensC() {
  for (auto& tween : shopTab.buttonIconTween) stepCleared(tween);
  stepValue(shopTab.scrollAreaCenteringTween,
            [](float position) { scrollHorizontally(ShopUI::TogglePoint_ScrollArea.get(), position); });
  stepValue(progressTab.scrollAreaCenteringTween,
            [](float position) { scrollHorizontally(ProgressUI::TogglePoint_ScrollArea.get(), position); });
}
