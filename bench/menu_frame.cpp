// Frames of the real menu scene at rest on the battle tab (the start-up done, the fade over, the
// start's refresh answered, every frame step running) against frames of the same scene with the
// menu disabled, in alternating rounds of the same run. Goal: the menu's own frame under 0.5 ms
// (3 % of a 16.7 ms frame): `menu_us` is the median path minus the median baseline, per frame.
#include <benchmark/benchmark.h>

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
#include "engine/object/game_object.h"
#include "engine/scene/scene.h"
#include "engine/storage.h"
#include "menu/menu.h"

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

}  // namespace

BENCHMARK(BM_MenuBattleFrameAtRest)->Iterations(200);
