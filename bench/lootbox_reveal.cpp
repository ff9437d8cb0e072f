// Frames of the real menu scene with a chest reveal under way (nine cards flipping, the chest
// opening) against frames of the same scene at rest on the battle tab, in alternating rounds of
// the same run. Goal: the reveal's share under 0.5 ms (3 % of a 16.7 ms frame): `reveal_us` is
// the median path minus the median baseline, per frame.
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
#include "cosmetics/lootbox_records.h"
#include "engine/host.h"
#include "engine/object/game_object.h"
#include "engine/scene/scene.h"
#include "engine/storage.h"
#include "framework/tween/tween_create.h"
#include "menu/menu.h"

namespace {

constexpr int kFramesPerRound = 20;
constexpr int kCards = 9;
// Longer than any round, so every flip runs through the timed frames.
constexpr float kLongFlip = 1000.0f;

Menu* restingMenu() {
  Menu* menu = bench_support::restingMenu("quorvia-bench-lootbox");
  return menu && menu->lootBoxAnim ? menu : nullptr;
}

// Nine duplicate cosmetics of the default look.
ItemRewards nineCards() {
  static const int32_t ids[kCards] = {101, 121, 141, 161, 171, 111, 191, 201, 211};
  ItemRewards rewards;
  rewards.duplicateItemsAwardedGold.emplace();
  for (int32_t id : ids) {
    rewards.duplicateItems.push_back(CC_ID{id});
    rewards.duplicateItemsAwardedGold->push_back(25);
  }
  return rewards;
}

void BM_LootboxRevealFrame(benchmark::State& state) {
  Menu* menu = restingMenu();
  if (!menu) {
    state.SkipWithError("the menu scene did not come to rest");
    return;
  }
  menu->showLootBox(nineCards(), 4, 0, 0);
  engine::Host::step(15);  // past the background's fade-in
  LootBoxRevelation& dialog = menu->lootBoxRevelation;
  auto revealing = [menu, &dialog] {
    for (int i = 0; i < kCards; ++i) dialog.dissolveTween[static_cast<std::size_t>(i)] = CorvelTween::tweenFloat(0.0f, 1.0f, kLongFlip);
    menu->lootBoxAnim->playAnims(4, LootBoxAnimationId::Open);
    return bench_support::secondsOf([] { engine::Host::step(kFramesPerRound); });
  };
  auto resting = [menu, &dialog] {
    for (auto& flip : dialog.dissolveTween) flip = nullptr;
    menu->lootBoxAnim->playingAnims.clear();
    return bench_support::secondsOf([] { engine::Host::step(kFramesPerRound); });
  };
  bench_support::pairedTimedRounds(state, revealing, resting, 1e6, kFramesPerRound, "us");
  state.counters["reveal_us"] = state.counters["path_us"].value - state.counters["baseline_us"].value;
}

}  // namespace

BENCHMARK(BM_LootboxRevealFrame)->Iterations(200);
