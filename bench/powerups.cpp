// Frames of the room in play with powerup tasks running, beside the room's frame without them in
// the same run: 100 live butterflies fluttering, the Squid's 200 splats of ink shown, and a finger
// rubbing them.
// Goal: each task's share (its frame minus the plain frame) under 1 % of a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "backend/net/net_client.h"
#include "engine/host.h"
#include "engine/input/input.h"
#include "engine/object/game_object.h"
#include "engine/scene/scene.h"
#include "engine/storage.h"
#include "framework/touch/touch_target.h"
#include "match/room.h"
#include "versus/match_start.h"

namespace {

constexpr int BUTTERFLIES = 100;

Room* playingRoom() {
  static const std::filesystem::path data = std::filesystem::temp_directory_path() / "quorvia-bench-powerups";
  std::filesystem::create_directories(data);
  engine::Storage::setDataDirectory(data);
  ::setenv("QUORVIA_BACKEND_URL", "ws://127.0.0.1:9", 1);
  engine::Input::install();
  Room::roomParams = RoomParams();
  Room::roomParams.roomGenProcedure = RoomGenProcedure::SegTesting;
  Room::roomParams.seed = 1;
  Room::roomParams.difficulty = 1;
  MatchStart::isMultiplayer = false;
  NetClient::init();
  NetClient::instance->status = NetStatus::Disconnected;
  // No server: the packets go nowhere.
  NetClient::instance->sendPacket = [](std::uint8_t, std::shared_ptr<NetPacketData>) {};
  if (!engine::SceneManager::loadScene("DetectiveOffice")) return nullptr;
  Room* room = engine::findObjectOfType<Room>();
  for (int i = 0; i < 30; ++i) engine::Host::step(1);
  return room;
}

// A segment of its own holding `count` room items in a row before the camera, for the Bugs.
void itemsInARow(Room& room, int count) {
  auto* seg = engine::GameObject::create("BenchShelf")->addComponent<Segment>();
  seg->id = PID("BenchShelf");
  for (int i = 0; i < count; ++i) {
    engine::GameObject* go = engine::GameObject::create("BenchItem");
    go->transform()->setParent(seg->transform(), false);
    go->transform()->setLocalPosition(engine::Vector3(static_cast<float>(i % 10) * 0.3f - 1.5f,
                                                      static_cast<float>(i / 10) * 0.2f, 1.0f));
    auto* item = go->addComponent<SegItem>();
    item->id = PID("BenchItem");
    item->seg = seg;
    seg->pieces.emplace_back(item);
  }
  room.segList.emplace_back(seg);
}

void plainFrame(benchmark::State& state) {
  Room* room = playingRoom();
  if (!room) {
    state.SkipWithError("the room scene cannot be read");
    return;
  }
  for (auto _ : state) engine::Host::step(1);
}

void frameWithButterflies(benchmark::State& state) {
  Room* room = playingRoom();
  if (!room) {
    state.SkipWithError("the room scene cannot be read");
    return;
  }
  room->segList.clear();
  itemsInARow(*room, BUTTERFLIES);
  room->addConditionToPlayer(Powerup{PowerupIds::Bugs});
  if (room->itemButterflies.size() != BUTTERFLIES) {
    state.SkipWithError("the butterflies were not all placed");
    return;
  }
  for (auto _ : state) engine::Host::step(1);
  state.counters["butterflies"] = static_cast<double>(room->itemButterflies.size());
}

// The ink shown without a finger on it: what drawing the 200 splats costs, apart from the wiping.
void frameWithSquidShown(benchmark::State& state) {
  Room* room = playingRoom();
  if (!room) {
    state.SkipWithError("the room scene cannot be read");
    return;
  }
  room->addConditionToPlayer(Powerup{PowerupIds::Squid});
  for (auto _ : state) engine::Host::step(1);
}

void frameWithSquidWipe(benchmark::State& state) {
  Room* room = playingRoom();
  if (!room) {
    state.SkipWithError("the room scene cannot be read");
    return;
  }
  room->addConditionToPlayer(Powerup{PowerupIds::Squid});
  std::shared_ptr<Condition> squid;
  for (const auto& c : room->player.conditions) {
    if (c && c->id == ConditionIds::Squid) squid = c;
  }
  if (!squid || !room->squidPowerup) {
    state.SkipWithError("the Squid did not land");
    return;
  }
  // The ink barely thins, so that every frame rubs the same splats.
  squid->secondsToWipe = 1e9f;
  engine::Transform* overlay = room->squidPowerup->transform();
  const engine::Vector3 middle = overlay->getChild(0)->position();
  const engine::Vector3 screen = room->player.camera->worldToScreenPoint(middle);
  engine::ScriptedInput::press(0, engine::Vector2(screen.x, screen.y));
  engine::Host::step(1);
  for (auto _ : state) engine::Host::step(1);
  state.counters["splats"] = static_cast<double>(overlay->childCount());
  engine::ScriptedInput::release(0);
  engine::Host::step(1);
}

}  // namespace

BENCHMARK(plainFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(frameWithButterflies)->Unit(benchmark::kMicrosecond);
BENCHMARK(frameWithSquidShown)->Unit(benchmark::kMicrosecond);
BENCHMARK(frameWithSquidWipe)->Unit(benchmark::kMicrosecond);
