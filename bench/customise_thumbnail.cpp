// The customise tab's frame on the real menu scene, with the largest category open: a frame that
// renders one thumbnail against the same frame with the queue rendered out, in alternating rounds
// of the same run. Goal: the render under 1 ms (6 % of a 16.7 ms frame): `render_us` is the
// median path minus the median baseline.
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
#include "engine/time.h"
#include "menu/menu.h"

namespace {

Menu* startedMenu() {
  Menu* menu = bench_support::loadMenuScene("quorvia-bench-customise", 10);
  return menu && menu->startedUp() ? menu : nullptr;
}

void BM_CustomiseThumbnailFrame(benchmark::State& state) {
  Menu* menu = startedMenu();
  if (!menu) {
    state.SkipWithError("the menu scene did not start");
    return;
  }
  menu->setEnabled(false);
  // The largest category, every item owned.
  std::vector<CC_Category>& categories = menu->characterData->ccCategories;
  std::size_t largest = 0;
  for (std::size_t c = 0; c < categories.size(); ++c) {
    if (menu->getGenderItems(categories[c]).size() > menu->getGenderItems(categories[largest]).size()) largest = c;
  }
  for (const engine::Ref<CC_Item>& item : menu->getGenderItems(categories[largest])) {
    PlayerData::instance->ccSaveData.unlockedItems.push_back(item->ID.value);
  }
  menu->activeCategoryIndex = static_cast<int>(largest);
  menu->renderCharacter(false, false, true);
  menu->updateCC();  // the rebuild
  const auto frame = [menu](bool render) {
    return [menu, render] {
      menu->nextItemToRenderIndex = render ? 0 : static_cast<int>(menu->itemsToRender.size());
      menu->lastRenderTime = engine::Time::time() - 1.0f;
      const double seconds = bench_support::secondsOf([menu] { menu->updateCC(); });
      // The picture goes back to the pool, so that every round grabs the same texture.
      for (std::shared_ptr<engine::RenderTexture>& texture : menu->uiItemsRenderTextures) {
        if (texture) menu->releaseRenderTexture(texture);
        texture = nullptr;
      }
      return seconds;
    };
  };
  bench_support::pairedTimedRounds(state, frame(true), frame(false), 1e6, 1, "us");
  state.counters["render_us"] = state.counters["path_us"].value - state.counters["baseline_us"].value;
}

}  // namespace

BENCHMARK(BM_CustomiseThumbnailFrame)->Iterations(500);
