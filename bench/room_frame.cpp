// Frames of the two-player room in play (the start-up done, the fade over, the opponent heard,
// every frame step running) and of the same scene with the room disabled, each beside a floor in
// the same run: the same frame's work done directly from flat lists built from the loaded scene
// (the before-update systems, the updates of the components that have one, routines, destroys
// and render records), with no layout (at rest no layout input changes, so the rectangles stay
// the same) and no pass over components that have nothing to run.
// Goals: the scene frame at most 2x the floor and at least 100x real time (a frame of at most
// 0.167 ms); the room's own frame (in play minus disabled) under 3 % of a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "backend/net/net_client.h"
#include "bench/paired_rounds.h"
#include "engine/host.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/render/camera.h"
#include "engine/routine.h"
#include "engine/scene/scene.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "match/room.h"
#include "versus/match_start.h"

namespace {

constexpr int FRAMES = 100;
constexpr double REAL_FRAME_US = 1e6 / 60.0;

Room* playingRoom() {
  static const std::filesystem::path data = std::filesystem::temp_directory_path() / "quorvia-bench-room";
  std::filesystem::create_directories(data);
  engine::Storage::setDataDirectory(data);
  ::setenv("QUORVIA_BACKEND_URL", "ws://127.0.0.1:9", 1);
  Room::roomParams = RoomParams();
  Room::roomParams.roomGenProcedure = RoomGenProcedure::SegTesting;
  Room::roomParams.seed = 1;
  Room::roomParams.difficulty = 1;
  MatchStart::isMultiplayer = true;
  NetClient::init();
  NetClient::instance->status = NetStatus::Connected;
  NetClient::instance->sendPacket = [](std::uint8_t, std::shared_ptr<NetPacketData>) {};
  if (!engine::SceneManager::loadScene("DetectiveOffice")) return nullptr;
  Room* room = engine::findObjectOfType<Room>();
  engine::Host::step(1);
  NetClient::instance->packets.push_back(NetPacket{NetMessage::SERVER_GAME_START, nullptr});
  for (int i = 0; i < 30; ++i) engine::Host::step(1);
  return room;
}

// The floor's frame. Its lists are built again only when the tree changed.
class FloorFrame {
 public:
  void frame() {
    if (structure_ != engine::detail::World::structure()) build();
    const float step = engine::Host::fixedStep();
    engine::Time::advanceFrame(step, step);
    engine::SceneManager::processLoads();
    for (const auto& system : engine::detail::beforeUpdateSystems()) {
      if (engine::UISystem::isPass(system)) {
        uiPass();
      } else {
        system();
      }
    }
    for (engine::Component* component : updating_) engine::detail::World::runUpdate(*component);
    engine::detail::resumeRoutines();
    engine::detail::World::runDueDestroys(engine::Time::time());
    engine::Camera::renderAll();
  }

  // Whether the frame would call the same updates the floor calls, and start nothing.
  bool matchesFrame() const {
    return !engine::detail::World::dueToStart() && engine::detail::World::dueToUpdate() == updating_;
  }

 private:
  void build() {
    structure_ = engine::detail::World::structure();
    updating_ = engine::detail::World::dueToUpdate();
    graphics_.clear();
    for (engine::Canvas* canvas : engine::Canvas::enabledCanvases()) {
      if (!canvas->isRootCanvas()) continue;
      for (engine::Graphic* graphic : canvas->getComponentsInChildren<engine::Graphic>()) graphics_.push_back(graphic);
    }
  }

  // The UI pass without the layout: canvases fit the screen, dirty graphics rebuild, the
  // pointer events of the frame.
  void uiPass() {
    for (engine::Canvas* canvas : engine::Canvas::enabledCanvases()) canvas->refresh();
    for (engine::Graphic* graphic : graphics_) {
      if (graphic->verticesDirty() && graphic->isActiveAndEnabled()) graphic->rebuildGeometry();
    }
    if (engine::EventSystem* events = engine::EventSystem::current()) events->processInput();
  }

  std::uint64_t structure_ = ~std::uint64_t{0};
  std::vector<engine::Component*> updating_;
  std::vector<engine::Graphic*> graphics_;
};

void framesBesideFloor(benchmark::State& state, bool roomEnabled) {
  Room* room = playingRoom();
  if (!room) {
    state.SkipWithError("the room scene cannot be read");
    return;
  }
  room->setEnabled(roomEnabled);
  engine::Host::step(1);
  // The opponent is heard every frame, as in a match with a live peer.
  auto heard = [room] {
    if (room->mp) room->mp->lastReceiveTime = engine::Time::time();
  };
  FloorFrame floor;
  bench_support::pairedRounds(
      state,
      [&] {
        for (int i = 0; i < FRAMES; ++i) {
          heard();
          engine::Host::step(1);
        }
      },
      [&] {
        for (int i = 0; i < FRAMES; ++i) {
          heard();
          floor.frame();
        }
      },
      1e6, FRAMES, "us_per_frame");
  if (!floor.matchesFrame()) state.SkipWithError("the floor no longer calls what the frame calls");
  const double frameUs = state.counters["path_us_per_frame"];
  state.counters["real_time_factor"] = REAL_FRAME_US / frameUs;
  state.counters["frames_per_second"] = 1e6 / frameUs;
}

void BM_SceneFrameRoomDisabled(benchmark::State& state) { framesBesideFloor(state, false); }
void BM_SceneFrameRoomInPlay(benchmark::State& state) { framesBesideFloor(state, true); }

}  // namespace

// The room's own share is InPlay's frame less Disabled's.
BENCHMARK(BM_SceneFrameRoomDisabled)->Iterations(31)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneFrameRoomInPlay)->Iterations(31)->Unit(benchmark::kMillisecond);
