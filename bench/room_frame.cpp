// Frames of the two-player room in play (the start-up done, the fade over, the opponent heard,
// every frame step running) against frames of the same scene with the room disabled, in the same
// run. Goal: the room's own frame under 3 % of a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "backend/net/net_client.h"
#include "engine/host.h"
#include "engine/object/game_object.h"
#include "engine/scene/scene.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "match/room.h"
#include "versus/match_start.h"

namespace {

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

void frames(benchmark::State& state, bool roomEnabled) {
  Room* room = playingRoom();
  if (!room) {
    state.SkipWithError("the room scene cannot be read");
    return;
  }
  room->setEnabled(roomEnabled);
  for (auto _ : state) {
    // The opponent is heard every frame, as in a match with a live peer.
    if (room->mp) room->mp->lastReceiveTime = engine::Time::time();
    engine::Host::step(1);
  }
}

void BM_SceneFrameRoomDisabled(benchmark::State& state) { frames(state, false); }
void BM_SceneFrameRoomInPlay(benchmark::State& state) { frames(state, true); }

}  // namespace

BENCHMARK(BM_SceneFrameRoomDisabled);
BENCHMARK(BM_SceneFrameRoomInPlay);
