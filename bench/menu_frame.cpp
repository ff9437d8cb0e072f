// Frames of the real menu scene at rest on the battle tab (the start-up done, the fade over, the
// start's refresh answered, every frame step running) against frames of the same scene with the
// menu disabled, in alternating rounds of the same run. Goal: the menu's own frame under 0.5 ms
// (3 % of a 16.7 ms frame): `menu_us` is the median path minus the median baseline, per frame.
// And the battle tab's frames while a 10,000-gold gain counts up with its 100 flying icons and
// three chests shake, against its frames at rest in the same run. Goal: `busy_us` under twice
// `idle_us` and under 0.5 ms; each round's gain and shakes are set up outside the timing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "backend/net/net_client.h"
#include "backend/save/player_data.h"
#include "backend/save/save_data.h"
#include "backend/scene_components.h"
#include "backend/services/services.h"
#include "bench/menu_scene.h"
#include "bench/paired_rounds.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/object/game_object.h"
#include "engine/scene/scene.h"
#include "engine/storage.h"
#include "engine/ui/rect_transform.h"
#include "menu/menu.h"
#include "ui/screens/battle_menu_ui.h"

namespace {

constexpr int kFramesPerRound = 20;

Menu* restingMenu() {
  return bench_support::restingMenu("quorvia-bench-menu");
}

void BM_MenuBattleFrameAtRest(benchmark::State& state) {
  Menu* menu = restingMenu();
  if (!menu) {
    state.SkipWithError("the menu scene did not come to rest");
    return;
  }
  auto frames = [menu](bool enabled) {
    return [menu, enabled] {
      menu->setEnabled(enabled);
      engine::Host::step(kFramesPerRound);
    };
  };
  bench_support::pairedRounds(state, frames(true), frames(false), 1e6, kFramesPerRound, "us");
  state.counters["menu_us"] = state.counters["path_us"].value - state.counters["baseline_us"].value;
}

// A gain of 10,000 gold (the counter, the label and 100 icons) and a shake of each of the first
// three chest slots, started afresh.
void startGainAndShakes(Menu& menu) {
  PlayerData::instance->gold += 10'000;
  menu.setResourcesAnimations();
  BattleTab& battle = menu.battleTab;
  engine::Transform* slots = BattleMenuUI::TogglePoint_BottomRight_Lootboxes_Group.get();
  battle.chestShakeScaleTweens.resize(3);
  battle.chestShakeRotTweens.resize(3);
  for (int i = 0; i < 3 && i < slots->childCount(); ++i) {
    auto* slot = dynamic_cast<engine::RectTransform*>(slots->getChild(i));
    const auto at = static_cast<std::size_t>(i);
    battle.chestShakeScaleTweens[at].clear();
    battle.chestShakeRotTweens[at].clear();
    menu.animateImageShaking(slot, battle.chestShakeScaleTweens[at], battle.chestShakeRotTweens[at]);
  }
}

// Back to rest: the icons gone, the counter at its amount, the label and shakes over.
void settle(Menu& menu) {
  for (auto& flying : menu.currencyAnims) {
    for (CurrencyAnim& icon : flying) {
      if (icon.image) engine::destroyImmediate(icon.image->gameObject());
    }
    flying.clear();
  }
  menu.goldAmountTween = nullptr;
  menu.refreshResourcesDelayCounter = -1.0f;
  Menu::lastTweeningGold = PlayerData::instance->gold;
  menu.currencyAnimDisplayTween = nullptr;
  menu.currencySounds.clear();
  for (auto& list : menu.battleTab.chestShakeScaleTweens) list.clear();
  for (auto& list : menu.battleTab.chestShakeRotTweens) list.clear();
}

void BM_MenuBattleFrameGainAndShakes(benchmark::State& state) {
  Menu* menu = restingMenu();
  if (!menu) {
    state.SkipWithError("the menu scene did not come to rest");
    return;
  }
  // The gain's log line each round is not part of the frame.
  engine::setLogSink([](engine::LogLevel, const std::string&) {});
  // The counters wait 0.3 s before they run: the timed frames start once they do.
  const int waitFrames = static_cast<int>(std::ceil(menu->refreshResourcesDelayCount / engine::Host::fixedStep())) + 1;
  auto busy = [menu, waitFrames] {
    startGainAndShakes(*menu);
    engine::Host::step(waitFrames);
    const double seconds = bench_support::secondsOf([] { engine::Host::step(kFramesPerRound); });
    settle(*menu);
    return seconds;
  };
  auto idle = [] { return bench_support::secondsOf([] { engine::Host::step(kFramesPerRound); }); };
  bench_support::pairedTimedRounds(state, busy, idle, 1e6, kFramesPerRound, "us");
  engine::setLogSink(nullptr);
  state.counters["busy_us"] = state.counters["path_us"].value;
  state.counters["idle_us"] = state.counters["baseline_us"].value;
}

}  // namespace

BENCHMARK(BM_MenuBattleFrameAtRest)->Iterations(200);
BENCHMARK(BM_MenuBattleFrameGainAndShakes)->Iterations(100);
