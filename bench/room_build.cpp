// Time of the room build (genRoom) on the test fixture room and on the theme's largest tree,
// beside a baseline that only instantiates the same placed templates into the same parents: the
// build's own work (camera areas, wiring, puzzles' inits, heap counts, poofs, clean-up) is the
// difference. Scene set-up is untimed; path and baseline alternate rounds in one run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/paired_rounds.h"
#include "engine/object/instantiate.h"
#include "engine/scene/scene.h"
#include "match/room.h"
#include "servers/match/room_library.h"
#include "tests/support/fixture_room.h"

namespace {

constexpr double kFrameMs = 16.7;

Room* sceneRoom() {
  for (engine::GameObject* root : engine::SceneManager::activeScene()->rootObjects()) {
    if (Room* room = root->getComponent<Room>()) return room;
  }
  return nullptr;
}

// The placed templates of the tree, each copied into the parent the build gives it.
void instantiateOnly(Room& room, const RoomTree& tree) {
  room.initGen();
  const std::vector<engine::Ref<RoomSlot>> flat = room.getFlatAllRoomSlots();
  auto place = [&](auto&& self, const TreeNode& node, Segment* parentCopy) -> void {
    if (!node.children) return;
    for (const std::optional<TreeNode>& child : *node.children) {
      Segment* tmpl = room.roomCollection.segs[child->segId].get();
      SegSlot* slot = parentCopy->slots[child->parentSlotId].get();
      Segment* copy = engine::instantiate(tmpl, slot->transform()->parent(), false);
      self(self, *child, copy);
    }
  };
  for (const std::optional<TreeRootNode>& root : *tree.roomSegs) {
    RoomSlot* slot = flat[root->roomSlotId].get();
    Segment* copy = engine::instantiate(room.roomCollection.segs[root->segId].get(), slot->segParent->transform(), false);
    place(place, *root, copy);
  }
  room.gen.reset();
}

struct Rounds {
  std::vector<double> path, baseline, ratio;
  void report(benchmark::State& state) {
    const double p = bench_support::median(path) * 1e3;
    state.counters["build_ms"] = p;
    state.counters["baseline_ms"] = bench_support::median(baseline) * 1e3;
    state.counters["ratio"] = bench_support::median(ratio);
    state.counters["frame_fraction"] = p / kFrameMs;
  }
};

template <class SetUp>
void run(benchmark::State& state, SetUp&& setUp) {
  Rounds rounds;
  bool pathFirst = true;
  for (auto _ : state) {
    double p = 0, b = 0;
    auto timePath = [&] {
      Room& room = setUp();
      p = bench_support::secondsOf([&] { benchmark::DoNotOptimize(room.genRoom()); });
    };
    auto timeBaseline = [&] {
      Room& room = setUp();
      const RoomTree tree = *Room::roomParams.roomTree;
      b = bench_support::secondsOf([&] { instantiateOnly(room, tree); });
    };
    if (pathFirst) {
      timePath();
      timeBaseline();
    } else {
      timeBaseline();
      timePath();
    }
    pathFirst = !pathFirst;
    rounds.path.push_back(p);
    rounds.baseline.push_back(b);
    rounds.ratio.push_back(p / b);
  }
  rounds.report(state);
}

}  // namespace

static void BM_RoomBuildFixture(benchmark::State& state) {
  std::unique_ptr<testing_support::FixtureRoom> fixture;
  run(state, [&]() -> Room& {
    engine::SceneManager::loadScene("DetectiveOffice");  // unloads the last round's objects
    fixture = std::make_unique<testing_support::FixtureRoom>();
    return *fixture->room;
  });
}
BENCHMARK(BM_RoomBuildFixture)->Unit(benchmark::kMillisecond)->Iterations(200);

static void BM_RoomBuildTheme(benchmark::State& state) {
  std::string error;
  const std::optional<RoomLibrary> library =
      RoomLibrary::load(std::filesystem::path(QUORVIA_DATA_ROOT) / "rooms", error);
  if (!library || library->entries().empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  const RoomEntry& entry = library->entries().back();  // the largest room
  run(state, [&]() -> Room& {
    engine::SceneManager::loadScene(std::string(RoomThemes::names[static_cast<std::size_t>(entry.themeIndex)]));
    Room::roomParams = RoomParams();
    Room::roomParams.roomTree = entry.tree;
    Room::roomParams.seed = 77;
    Room::roomParams.difficulty = entry.difficulty;
    Room::roomParams.selectedColor = 1;
    Room::roomParams.roomGenProcedure = RoomGenProcedure::Room;
    (*Room::roomParams.ownedPowerups)[PowerupIds::Dream] = 1;
    return *sceneRoom();
  });
}
BENCHMARK(BM_RoomBuildTheme)->Unit(benchmark::kMillisecond)->Iterations(200);
