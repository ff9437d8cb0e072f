// The menu's time texts: a tick count rounded to the second, and a duration by its magnitude
// ("2d : 05h", "05h : 07m", "5m : 07s", "7s"; with truncateZeros a zero lower unit is left out).
// And the once-a-second pass over the menu's clocks, in its order: the search counter, the chest
// speed-up, the daily keys the client predicts between syncs (one interval after the server's
// last change of the key limit, one more key), and the chest timers, mirrored into the chest
// dialog while it shows. Every server time is moved onto the local clock by the server delta and
// compared with the UTC time read where it is needed.
#include <cmath>
#include <cstdio>

#include "backend/save/player_data.h"
#include "backend/services/services.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui/graphic.h"
#include "framework/audio/corvel_audio.h"
#include "framework/localization/localization.h"
#include "framework/tween/tween_create.h"
#include "menu/menu.h"
#include "ui/screens/battle_menu_ui.h"
#include "ui/screens/battle_tab_loot_box_button_prefab_ui.h"
#include "ui/screens/dialogs_ui.h"

namespace {

std::string twoDigits(int64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%02lld", static_cast<long long>(value));
  return text;
}

// The key limit the daily keys refill to.
constexpr int32_t KEY_LIMIT = 10;

// Rounded as getTimeFormatted rounds: above half a second up, then the fraction dropped.
int64_t wholeSeconds(int64_t ticks) {
  if (ticks < 0) ticks = 0;
  const int64_t millisecond = engine::Time::kTicksPerSecond / 1000;
  if (ticks % engine::Time::kTicksPerSecond / millisecond > 500) ticks += engine::Time::kTicksPerSecond;
  return ticks / engine::Time::kTicksPerSecond;
}

// The search counter: minutes of the hour and seconds, "01 : 05"; a whole hour reads "00 : 00".
std::string searchCounterText(int64_t ticks) {
  const int64_t total = ticks / engine::Time::kTicksPerSecond;
  return twoDigits(total / 60 % 60) + " : " + twoDigits(total % 60);
}

// The next key's countdown, "00:59:58".
std::string keyCountdownText(int64_t ticks) {
  const int64_t total = wholeSeconds(ticks);
  return twoDigits(total / 3600 % 24) + ":" + twoDigits(total / 60 % 60) + ":" + twoDigits(total % 60);
}

void showClockPart(engine::Component* part, bool shown) {
  if (part) part->gameObject()->setActive(shown);
}

void setClockText(engine::Text* label, const std::string& text) {
  if (label) label->text = text;
}

}  // namespace

// Above half a second it rounds up; half a second exactly is dropped.
std::string Menu::getTimeFormatted(int64_t ticks, bool truncateZeros) {
  return formatTimespan(wholeSeconds(ticks) * engine::Time::kTicksPerSecond, truncateZeros);
}

std::string Menu::formatTimespan(int64_t ticks, bool truncateZeros) {
  const int64_t total = ticks / engine::Time::kTicksPerSecond;
  const int64_t days = total / 86400;
  const int64_t hours = total / 3600 % 24;
  const int64_t minutes = total / 60 % 60;
  const int64_t seconds = total % 60;
  if (days >= 1) {
    if (truncateZeros && hours == 0) return std::to_string(days) + "d";
    return std::to_string(days) + "d : " + twoDigits(hours) + "h";
  }
  if (total >= 3600) {
    if (truncateZeros && minutes == 0) return std::to_string(hours) + "h";
    return twoDigits(hours) + "h : " + twoDigits(minutes) + "m";
  }
  if (total >= 60) {
    if (truncateZeros && seconds == 0) return std::to_string(minutes) + "m";
    return std::to_string(minutes) + "m : " + twoDigits(seconds) + "s";
  }
  return std::to_string(seconds) + "s";
}

void Menu::updateTimers() {
  using BM = BattleMenuUI;
  using D = DialogsUI;
  PlayerData& player = *PlayerData::instance;
  const int64_t delta = Services::serverTimeDelta;
  // 1. One second per pass, whatever the time between passes.
  if (battleTab.initNewMatch && battleTab.toggleGame.empty()) {
    battleTab.lookingForMatchTimer += engine::Time::kTicksPerSecond;
    setClockText(BM::TogglePoint_LookingForMatch_Cancel_Timer_Text.get(), searchCounterText(battleTab.lookingForMatchTimer));
  }
  // 2. The speed-up's start and end are noticed by its label: the slots are rebound once each.
  const int64_t speedupLeft = ticksUntilServerMoment(player.speedupTicks);
  engine::Text* speedupText = BM::TogglePoint_BottomRight_Lootboxes_SpeedupText.get();
  engine::Image* speedupIcon = BM::TogglePoint_BottomRight_Lootboxes_SpeedupIcon.get();
  if (speedupLeft > 0) {
    if (speedupText && speedupText->text.empty()) {
      refreshBattleTabLootBoxes();
      speedupText->text = Localization::lookupInDictionary("speedup");
      if (speedupIcon) speedupIcon->color = engine::Color::white;
    }
    setClockText(BM::TogglePoint_BottomRight_Lootboxes_SpeedupCounter.get(), getTimeFormatted(speedupLeft, false));
  } else {
    if (speedupText && !speedupText->text.empty()) refreshBattleTabLootBoxes();
    setClockText(speedupText, "");
    setClockText(BM::TogglePoint_BottomRight_Lootboxes_SpeedupCounter.get(), "");
    if (speedupIcon) speedupIcon->color = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
  }
  // 3. The daily keys: at most one key a pass, so keys missed while away arrive one a second.
  bool keyEarned = false;
  const int64_t interval = static_cast<int64_t>(std::trunc(keyEverySeconds)) * engine::Time::kTicksPerSecond;
  engine::Image* fill = BM::TogglePoint_Battle_Elements_KeysTimer_Fill.get();
  engine::Text* countdown = BM::TogglePoint_Battle_Elements_KeysTimer_TimerFront.get();
  if (player.keyTimeTicks + delta <= Services::EPOCH_START_TICKS) {
    showClockPart(countdown, false);
    showClockPart(fill, false);
  } else {
    showClockPart(countdown, true);
    showClockPart(fill, true);
    const int64_t intervalStart = player.keyTimeTicks + delta;
    if (engine::Time::utcNowTicks() - static_cast<int64_t>(keyEverySeconds * engine::Time::kTicksPerSecond) >=
        intervalStart) {
      if (fill) fill->setFillAmount(0.0f);
      if (player.maxKeys < KEY_LIMIT) ++player.maxKeys;
      if (player.maxKeys >= KEY_LIMIT) {
        player.keyTimeTicks = -1;
        showClockPart(countdown, false);
        showClockPart(fill, false);
      } else {
        player.keyTimeTicks += interval;
      }
      setClockText(BM::TogglePoint_Battle_Elements_KeysTimer_CountFront.get(),
              std::to_string(player.maxKeys) + "/" + std::to_string(KEY_LIMIT));
      if (audioLib) delaySound(audioLib->KeysTimerEnd, -0.7f);
      keyEarned = true;
    }
    if (player.keyTimeTicks != -1) {
      const int64_t left = player.keyTimeTicks + delta +
                           static_cast<int64_t>(keyEverySeconds * engine::Time::kTicksPerSecond) -
                           engine::Time::utcNowTicks();
      if (left > 0) {
        // The tween runs 1 - fill; the bar shows the share of the interval still to wait.
        const float share = static_cast<float>(static_cast<double>(left) / engine::Time::kTicksPerSecond / keyEverySeconds);
        battleTab.keysFillTween = CorvelTween::tweenFloat(1.0f - (fill ? fill->fillAmount() : 1.0f), 1.0f - share, 0.99f);
        setClockText(countdown, keyCountdownText(left));
      }
    }
  }
  // 4. The chest slots; the chest dialog follows the slot it shows.
  const bool dialogShown = D::SafeArea_LootBoxDialog && D::SafeArea_LootBoxDialog->gameObject()->activeInHierarchy() &&
                           battleTab.selectedLootBox.has_value();
  engine::Text* actionText = D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton_Layout_Text.get();
  auto colourAction = [&](bool affordable) {
    if (!actionText || !graphicsLib) return;
    actionText->color = affordable ? graphicsLib->enoughCurrencyTextColor : graphicsLib->notEnoughCurrencyTextColor;
    actionText->outlineColor =
        affordable ? graphicsLib->enoughCurrencyTextOutlineColor : graphicsLib->notEnoughCurrencyTextOutlineColor;
  };
  for (LootBoxChestUI& slot : battleTab.lootBoxes) {
    BattleTabLootBoxButtonPrefabUI* view = slot.elementsUI.get();
    if (!view) continue;
    const PlayerDataLootbox& chest = slot.data;
    if (chest.timeTicks == -1) {
      showClockPart(view->BgTime.get(), false);
      continue;
    }
    const int64_t untilEnd = ticksUntilServerMoment(chest.timeTicks);
    if (untilEnd < 0) {
      if (view->Bg && graphicsLib && view->Bg->sprite != graphicsLib->lootBoxUnlockedBackground) {
        showClockPart(view->BgTime.get(), false);
        if (chest.rarity >= 0 && chest.rarity < static_cast<int>(graphicsLib->chestsOpen.size())) {
          if (view->Image) view->Image->sprite = graphicsLib->chestsOpen[static_cast<std::size_t>(chest.rarity)].image;
        } else {
          engine::logError("No open chest picture for rarity " + std::to_string(chest.rarity));
        }
        view->Bg->sprite = graphicsLib->lootBoxUnlockedBackground;
        refreshNotificationsBattle();
        if (audioLib) CorvelAudio::play2D(audioLib->ChestMergeOpenSound, 0.0f);
        if (dialogShown) {
          showClockPart(D::SafeArea_LootBoxDialog_LootBoxTimer.get(), false);
          colourAction(true);
          showClockPart(D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton_Layout_Icon.get(), false);
          std::string action = Localization::lookupInDictionary("collect");
          if (battleTab.selectedLootBox->id != chest.id) {
            // The opening time is in seconds; the formatter counts ticks.
            action = getTimeFormatted(
                static_cast<int64_t>(lootboxOpeningTime(*battleTab.selectedLootBox)) * engine::Time::kTicksPerSecond, true);
            const bool speedup = speedupLeft > 0;
            showClockPart(D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton_Layout_Icon.get(), speedup);
            showClockPart(D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton_Layout_Icon_Speedup.get(), speedup);
          }
          setClockText(actionText, action);
          showClockPart(D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton2.get(), false);
        }
      }
      if (chest.id == battleTab.tickingLootBoxId) battleTab.tickingLootBoxId = -1;
    } else {
      showClockPart(view->BgTime.get(), true);
      const std::string left = getTimeFormatted(untilEnd, false);
      setClockText(view->BgTime_Text.get(), left);
      if (dialogShown) {
        const int cost = skipLootboxTimerCost(*battleTab.selectedLootBox);
        colourAction(cost <= player.gems);
        setClockText(actionText, std::to_string(cost));
        setClockText(D::SafeArea_LootBoxDialog_LootBoxTimer_Text.get(), left);
      }
    }
  }
  // 5.
  if (keyEarned) setResourcesAnimations();
}
