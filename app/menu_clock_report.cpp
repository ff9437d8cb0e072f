/*
 * Watches a Menu from outside, once per frame, and prints on changes: each call compares the
 * menu's timer counter, counter tweens, flying icon lists and refresh delay with the values kept
 * from the call before. step() resets that memory for a new menu, then reports timer passes while
 * it is early enough, and currency on each call. The kept values must be updated even when nothing
 * is printed, or a later call would report an old change.
 */
#include "app/menu_clock_report.h"

#include <cmath>

#include "backend/save/player_data.h"
#include "engine/object/game_object.h"
#include "engine/time.h"
#include "menu/menu.h"
#include "ui/screens/battle_menu_ui.h"
#include "ui/screens/battle_tab_loot_box_button_prefab_ui.h"

namespace {

// Timer passes are told for this long after the menu starts.
constexpr float PASSES_TOLD_FOR = 3.0f;

bool shown(const engine::Component* part) { return part && part->gameObject()->activeSelf(); }

std::string slotTimer(const LootBoxChestUI& slot) {
  const BattleTabLootBoxButtonPrefabUI* view = slot.elementsUI.get();
  if (view && shown(view->BgTime.get()) && view->BgTime_Text) return view->BgTime_Text->text;
  return slot.data.timeTicks == -1 ? "no timer" : "ready";
}

std::string counterRun(const char* currency, const CorvelTween::TweenFloat& tween) {
  return std::string(currency) + " " + std::to_string(std::lround(tween.start)) + " -> " +
         std::to_string(std::lround(tween.end));
}

}  // namespace

void MenuClockReport::step(const Menu& menu) {
  if (&menu != menu_) {
    menu_ = &menu;
    menuStart_ = engine::Time::time();
    // Taking the current counter as seen means a pass made before this first call is not told.
    lastPass_ = menu.updateTimersCounter;
    gems_ = gold_ = nullptr;
    flying_ = {};
    counting_ = false;
  }
  if (menu.updateTimersCounter != lastPass_) {
    lastPass_ = menu.updateTimersCounter;
    if (engine::Time::time() - menuStart_ <= PASSES_TOLD_FOR) reportPass(menu);
  }
  reportCurrency(menu);
}

void MenuClockReport::reportPass(const Menu& menu) const {
  const engine::Text* count = BattleMenuUI::TogglePoint_Battle_Elements_KeysTimer_CountFront.get();
  const engine::Text* countdown = BattleMenuUI::TogglePoint_Battle_Elements_KeysTimer_TimerFront.get();
  std::string line = "menu timers: keys " + (count ? count->text : std::string("?")) + ", next key " +
                     (shown(countdown) ? countdown->text : std::string("none"));
  for (std::size_t i = 0; i < menu.battleTab.lootBoxes.size(); ++i) {
    line += (i == 0 ? "; chests " : ", ") + slotTimer(menu.battleTab.lootBoxes[i]);
  }
  say_(line);
}

void MenuClockReport::reportCurrency(const Menu& menu) {
  std::string started;
  auto add = [&started](const std::string& part) { started += (started.empty() ? "" : ", ") + part; };
  // A new run is recognised by a new tween object, not by its amounts. gems_ and gold_ share
  // ownership of the last tween, so its address cannot be reused by the next one and hide it.
  if (menu.gemsAmountTween && menu.gemsAmountTween != gems_) add(counterRun("gems", *menu.gemsAmountTween));
  if (menu.goldAmountTween && menu.goldAmountTween != gold_) add(counterRun("gold", *menu.goldAmountTween));
  gems_ = menu.gemsAmountTween;
  gold_ = menu.goldAmountTween;
  static constexpr std::array<const char*, 3> kIcons{"gem", "gold", "key"};
  for (std::size_t i = 0; i < flying_.size(); ++i) {
    const std::size_t now = menu.currencyAnims[i].size();
    // Only growth is told: a list going from 2 to 5 gives "3 gem icons", and one that shrinks
    // gives nothing.
    if (now > flying_[i]) add(std::to_string(now - flying_[i]) + " " + kIcons[i] + " icons");
    flying_[i] = now;
  }
  if (!started.empty()) say_("menu currency: " + started);
  // -1 marks the delay as not running; the end amounts are printed once, on the call where it goes
  // back to -1.
  const bool counting = menu.refreshResourcesDelayCounter != -1.0f;
  if (counting_ && !counting) {
    say_("menu currency: counters at gems " + std::to_string(Menu::lastTweeningGems) + ", gold " +
         std::to_string(Menu::lastTweeningGold));
  }
  counting_ = counting;
}
