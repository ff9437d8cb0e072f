// The currency display: the counters of gems and gold on the three screens that show them, the
// class-wide amounts they remember across scenes (reset by a log-out that forgets the account),
// and what a change of the player's amounts sets moving: a change label, a counter run from the
// shown to the new amount, for a gain icons flying to the counter (keys to the vault button) on
// curved paths, and the coin, gem and key sounds, queued to play one at a time. The counters
// wait a moment and hold while the application is in the background.
#include <cmath>

#include "backend/save/player_data.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/object/game_object.h"
#include "engine/object/instantiate.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/audio/corvel_audio.h"
#include "framework/tween/tween_create.h"
#include "menu/menu.h"
#include "ui/screens/battle_menu_ui.h"
#include "ui/screens/currency_anim_ui.h"
#include "ui/screens/main_menu_ui.h"
#include "ui/screens/vault_ui.h"

namespace {

// The change label's colour for a loss.
const engine::Color LOSS_LABEL_COLOR{0.8f, 0.19215687f, 0.19215687f, 1.0f};
constexpr float AMOUNT_TWEEN_DURATION = 1.8f;
constexpr float LABEL_DURATION = 2.0f;
// An icon is taken off once the curve is this far along, or once it is this close to its end.
constexpr float ICON_DONE_PROGRESS = 0.95f;
constexpr float ICON_DONE_DISTANCE = 0.06f;

// The counter texts of one currency on the vault, battle and every other screen.
std::array<engine::Text*, 3> currencyCounters(CurrencyType type) {
  if (type == CurrencyType::Gems) {
    return {VaultUI::TogglePoint_TopRight_Status_Gems_Count.get(),
            BattleMenuUI::TogglePoint_TopRight_Currency_Status_Gems_Count.get(),
            MainMenuUI::SafeArea_Currency_Status_Gems_Count.get()};
  }
  return {VaultUI::TogglePoint_TopRight_Status_Coins_Count.get(),
          BattleMenuUI::TogglePoint_TopRight_Currency_Status_Coins_Count.get(),
          MainMenuUI::SafeArea_Currency_Status_Coins_Count.get()};
}

// The screen of the active tab: 0 vault, 1 battle, 2 any other.
std::size_t screenOf(MenuTab tab) {
  if (tab == MenuTab::Vault) return 0;
  if (tab == MenuTab::Battle) return 1;
  return 2;
}

engine::Component* iconTarget(CurrencyType type, MenuTab tab) {
  if (type == CurrencyType::Keys) return MainMenuUI::SafeArea_Navigation_Bar_Buttons_Vault.get();
  const bool gems = type == CurrencyType::Gems;
  switch (screenOf(tab)) {
    case 0:
      return gems ? VaultUI::TogglePoint_TopRight_Status_Gems_Icon.get() : VaultUI::TogglePoint_TopRight_Status_Coins_Icon.get();
    case 1:
      return gems ? BattleMenuUI::TogglePoint_TopRight_Currency_Status_Gems_Icon.get()
                  : BattleMenuUI::TogglePoint_TopRight_Currency_Status_Coins_Icon.get();
    default:
      return gems ? MainMenuUI::SafeArea_Currency_Status_Gems_Icon.get() : MainMenuUI::SafeArea_Currency_Status_Coins_Icon.get();
  }
}

void writeCounters(CurrencyType type, int32_t amount) {
  for (engine::Text* counter : currencyCounters(type)) {
    if (counter) counter->text = Menu::formatCurrency(amount);
  }
}

void showOverlay(bool shown) {
  if (CurrencyAnimUI::root) CurrencyAnimUI::root->gameObject()->setActive(shown);
}

bool overlayShown() { return CurrencyAnimUI::root && CurrencyAnimUI::root->gameObject()->activeSelf(); }

// One counter's frame: its value while it runs, the player's amount itself once it has ended.
// True when it ended.
bool stepCounter(std::shared_ptr<CorvelTween::TweenFloat>& tween, int32_t amount, int32_t& shown, CurrencyType type) {
  auto [value, ended] = CorvelTween::eval(*tween, -1.0f);
  if (ended) tween = nullptr;
  shown = ended ? amount : engine::Mathf::roundToInt(value);  // a half to the even neighbour
  writeCounters(type, shown);
  return ended;
}

}  // namespace

std::string Menu::formatCurrency(int32_t amount) {
  if (amount <= 99'999) return std::to_string(amount);
  if (amount <= 9'999'999) return std::to_string(amount / 1'000) + "k";
  return std::to_string(amount / 1'000'000) + "M";
}

void Menu::clearStatic() {
  lastTweeningGold = -1;
  lastTweeningGems = -1;
  lastTweeningKeys = -1;
  lastFinalGold = -1;
  lastFinalGems = -1;
  lastFinalKeys = -1;
}

// Amounts never shown before are shown as they are; amounts shown before a scene change are
// shown as they were, so that the first change after the start animates them.
void Menu::initResources() {
  const PlayerData& player = *PlayerData::instance;
  if (lastTweeningGems == -1 || lastTweeningGold == -1 || lastTweeningKeys == -1) {
    lastTweeningGems = lastFinalGems = player.gems;
    lastTweeningGold = lastFinalGold = player.gold;
    lastTweeningKeys = lastFinalKeys = player.keys;
  }
  writeCounters(CurrencyType::Gems, lastTweeningGems);
  writeCounters(CurrencyType::Gold, lastTweeningGold);
  if (engine::Text* futureKeys = VaultUI::TogglePoint_TopRight_Status_FutureKeys_Count.get()) {
    futureKeys->text = std::to_string(player.futureKeys);
  }
  if (engine::Text* keys = BattleMenuUI::TogglePoint_Battle_Elements_KeysTimer_CountFront.get()) {
    keys->text = std::to_string(player.maxKeys) + "/10";
  }
}

// Gems, gold, then keys. A loss shows its label and runs its counter down without icons; a gain
// while that currency's icons still fly only runs the counter.
void Menu::setResourcesAnimations() {
  const PlayerData& player = *PlayerData::instance;
  if (player.gems != lastFinalGems) {
    showOverlay(true);
    const int32_t d = player.gems - lastFinalGems;
    showAmountCurrency(d, CurrencyType::Gems);
    gemsAmountTween = CorvelTween::tweenFloat(static_cast<float>(lastTweeningGems), static_cast<float>(player.gems),
                                              AMOUNT_TWEEN_DURATION);
    if (lastFinalGems < player.gems && currencyAnims[0].empty()) animateCurrency(d, CurrencyType::Gems);
    lastFinalGems = player.gems;
  }
  if (player.gold != lastFinalGold) {
    showOverlay(true);
    const int32_t d = player.gold - lastFinalGold;
    showAmountCurrency(d, CurrencyType::Gold);
    goldAmountTween = CorvelTween::tweenFloat(static_cast<float>(lastTweeningGold), static_cast<float>(player.gold),
                                              AMOUNT_TWEEN_DURATION);
    if (lastFinalGold < player.gold && currencyAnims[1].empty()) {
      animateCurrency(d, CurrencyType::Gold);
      engine::log("PlayerData.instance.gold:" + std::to_string(player.gold) + " lastFinalGold: " +
                  std::to_string(lastFinalGold) + " " + std::to_string(d));
    }
    lastFinalGold = player.gold;
  }
  if (player.keys != lastFinalKeys) {
    if (lastFinalKeys < player.keys && currencyAnims[2].empty()) {
      const int32_t d = player.keys - lastFinalKeys;
      // Keys have no label of their own to show the overlay: their icons show it themselves.
      showOverlay(true);
      animateCurrency(d, CurrencyType::Keys);
      engine::log("PlayerData.instance.keys:" + std::to_string(player.keys) + " lastFinalKeys: " +
                  std::to_string(lastFinalKeys) + " " + std::to_string(d));
    }
    lastFinalKeys = player.keys;
  }
  if (gemsAmountTween || goldAmountTween) refreshResourcesDelayCounter = engine::Time::time();
}

void Menu::showAmountCurrency(int32_t amount, CurrencyType currencyType) {
  const bool gems = currencyType == CurrencyType::Gems;
  // 1. Above the counter of the screen shown.
  engine::RectTransform* label = gems ? CurrencyAnimUI::SafeArea_TopRight_GemsAmount.get()
                                      : CurrencyAnimUI::SafeArea_TopRight_GoldAmount.get();
  const engine::Text* counter = currencyCounters(currencyType)[screenOf(activeTab.value)];
  if (label && counter) {
    const engine::Vector3 at = label->position();
    label->setPosition({counter->transform()->position().x, at.y, at.z});
  }
  // 2.
  if (engine::Text* text = gems ? CurrencyAnimUI::SafeArea_TopRight_GemsAmount_Text.get()
                                : CurrencyAnimUI::SafeArea_TopRight_GoldAmount_Text.get()) {
    text->text = (amount >= 1 ? "+ " : " ") + std::to_string(amount);
    text->color = amount >= 1 ? engine::Color::white : LOSS_LABEL_COLOR;
  }
  // 3. A gain's sound comes first, a loss's after what waits.
  if (audioLib) {
    const std::vector<CorvelAudioClipRef>& clips = gems ? audioLib->gems : audioLib->coins;
    const std::size_t clip = amount >= 1 ? 1 : 0;
    if (clip < clips.size()) {
      if (amount >= 1) {
        currencySounds.insert(currencySounds.begin(), clips[clip]);
      } else {
        currencySounds.push_back(clips[clip]);
      }
    }
  }
  // 4.
  currencyAnimDisplayTween = CorvelTween::tweenFloat(0.0f, 1.0f, LABEL_DURATION);
}

// Icons i = 0, 1, ... while i is below the amount's square root. Each draws its path's bend, its
// turn (to one side for even icons, to the other for odd ones) and its flight time, in that order.
void Menu::animateCurrency(int32_t amount, CurrencyType currencyType) {
  const double n = std::sqrt(static_cast<double>(amount));
  if (!(n > 0.0)) return;
  engine::RectTransform* startPoint = CurrencyAnimUI::SafeArea_CoinsStartPos.get();
  engine::GameObject* prefab = currencyPrefab.get();
  if (!startPoint || !prefab) {
    engine::logError("Menu: no currency icon or start point; no icons fly");
    return;
  }
  engine::Component* target = iconTarget(currencyType, activeTab.value);
  // Gems, gold, keys: the sprite's index and the icon's size.
  const bool gems = currencyType == CurrencyType::Gems;
  const bool keys = currencyType == CurrencyType::Keys;
  const std::size_t sprite = gems ? 1 : keys ? 2 : 0;
  const engine::Vector2 size = gems ? engine::Vector2(93.0f, 63.0f)
                               : keys ? engine::Vector2(40.0f, 40.0f) * 1.3f
                                      : engine::Vector2(30.0f, 32.0f);
  std::vector<CurrencyAnim>& flying = currencyAnims[static_cast<std::size_t>(currencyType) - 1];
  for (int i = 0; i < n; ++i) {
    // 1.
    engine::GameObject* icon = engine::instantiate(prefab, startPoint->parent());
    engine::Image* image = icon ? icon->getComponent<engine::Image>() : nullptr;
    if (!image) {
      engine::logError("Menu: the currency icon has no image");
      if (icon) engine::destroyImmediate(icon);
      return;
    }
    icon->setActive(true);
    const engine::Vector3 start = startPoint->position();
    image->transform()->setPosition(start);
    // 2.
    image->rectTransform()->setSizeDelta(size);
    if (graphicsLib && sprite < graphicsLib->currencyAnimSprites.size()) {
      image->sprite = graphicsLib->currencyAnimSprites[sprite];
    }
    const engine::Vector3 end = target ? target->transform()->position() : start;
    // 3.
    const engine::Vector3 bend = (end - start).normalized() * engine::Random::range(0.4f, 1.11f);
    const float turn = engine::Random::range(0.0f, 90.0f);
    CurrencyAnim anim;
    anim.type = currencyType;
    anim.image = image;
    anim.controlPointPos = engine::Quaternion::angleAxis(i % 2 == 0 ? turn : -turn, engine::Vector3::forward) * bend;
    // 4.
    anim.posTween = CorvelTween::tweenVec3(start, end, engine::Random::range(1.05f, 1.25f));
    // 5.
    flying.push_back(std::move(anim));
  }
}

engine::Vector2 Menu::calcBezeirPos(engine::Vector2 startPos, engine::Vector2 endPos, engine::Vector2 controlPos,
                                    float t) const {
  const float u = 1.0f - t;
  return startPos * (u * u) + controlPos * (2.0f * t * u) + endPos * (t * t);
}

// Held while the first win's award waits or a chest reveal shows (the frame's guard).
void Menu::updateCurrencyAnimations() {
  const PlayerData& player = *PlayerData::instance;
  // 1. The counters, once the delay has passed; without focus the delay moves on with the frames.
  if (refreshResourcesDelayCounter != -1.0f &&
      engine::Time::time() - refreshResourcesDelayCounter > refreshResourcesDelayCount) {
    if (engine::Host::hasFocus()) {
      if (gemsAmountTween && stepCounter(gemsAmountTween, player.gems, lastTweeningGems, CurrencyType::Gems) &&
          !goldAmountTween) {
        refreshResourcesDelayCounter = -1.0f;
      }
      if (goldAmountTween && stepCounter(goldAmountTween, player.gold, lastTweeningGold, CurrencyType::Gold) &&
          !gemsAmountTween) {
        refreshResourcesDelayCounter = -1.0f;
      }
    } else {
      refreshResourcesDelayCounter += engine::Time::deltaTime();
    }
  }
  // 2. The icons, each list from its last icon down.
  for (std::vector<CurrencyAnim>& flying : currencyAnims) {
    for (std::size_t i = flying.size(); i-- > 0;) {
      CurrencyAnim& a = flying[i];
      CorvelTween::TweenVec3& tween = *a.posTween;
      if (tween.elapsed == 0.0f && i == flying.size() - 1 && a.type == CurrencyType::Keys) {
        engine::log(std::string("CurrencyAnimUI: ") + (overlayShown() ? "True" : "False"));
        if (audioLib) CorvelAudio::play2D(audioLib->keys, 0.0f);
      }
      CorvelTween::eval(tween, -1.0f);
      const float p = tween.duration > 0.0f ? tween.elapsed / tween.duration : 1.0f;
      const float c = currencyAnimCurve.evaluate(p);
      const engine::Vector2 q = calcBezeirPos({tween.start.x, tween.start.y}, {tween.end.x, tween.end.y},
                                              {a.controlPointPos.x, a.controlPointPos.y}, c);
      const engine::Vector3 at(q.x, q.y, tween.start.z);
      if (engine::Image* image = a.image.get()) image->transform()->setPosition(at);
      if (c < ICON_DONE_PROGRESS && engine::Vector3::distance(at, tween.end) >= ICON_DONE_DISTANCE) continue;
      if (engine::Image* image = a.image.get()) engine::destroyImmediate(image->gameObject());
      flying.erase(flying.begin() + static_cast<std::ptrdiff_t>(i));
      if (flying.empty() && !currencyAnimDisplayTween) showOverlay(false);
    }
  }
  // 3. The change labels, stepped only with focus.
  if (currencyAnimDisplayTween && engine::Host::hasFocus()) {
    if (CorvelTween::eval(*currencyAnimDisplayTween, -1.0f).second) {
      currencyAnimDisplayTween = nullptr;
      if (CurrencyAnimUI::SafeArea_TopRight_GoldAmount_Text) CurrencyAnimUI::SafeArea_TopRight_GoldAmount_Text->text.clear();
      if (CurrencyAnimUI::SafeArea_TopRight_GemsAmount_Text) CurrencyAnimUI::SafeArea_TopRight_GemsAmount_Text->text.clear();
      showOverlay(false);
    } else if (!overlayShown()) {
      showOverlay(true);
    }
  }
  // 4. One queued sound at a time; the next starts in the frame after the last one stopped.
  if (!playingCurrencySound && !currencySounds.empty()) {
    playingCurrencySound = CorvelAudio::play2D(currencySounds.front(), 0.0f);
    currencySounds.erase(currencySounds.begin());
  } else if (playingCurrencySound && !CorvelAudio::isPlaying(playingCurrencySound)) {
    playingCurrencySound = nullptr;
  }
}
