// One whole walk of the first theme's medium office (DetectiveOffice/5/office.tree) by touches,
// headless, against as many bare frames of the same scene, built, with the room disabled, in
// alternating rounds of one run. Reported: the walk's and the bare frames' microseconds per frame,
// both as frames per second of wall time, and the median ratio of the two. Goal: the walk at most
// 1.5 times the bare frames (the walker's own planning costs little beside the room).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "backend/net/net_client.h"
#include "bench/paired_rounds.h"
#include "engine/host.h"
#include "engine/scene/scene.h"
#include "engine/storage.h"
#include "match/room_walker.h"

namespace {

// A walk out through the door leaves "MatchEnd" loading, held back; it is let through, or it would
// hold the next scene load.
void releaseMatchEnd(Room& room) {
  if (!room.exitProcess || !room.exitProcess->matchEndLoading) return;
  const std::shared_ptr<engine::AsyncOperation> load = room.exitProcess->matchEndLoading;
  load->setAllowSceneActivation(true);
  for (int i = 0; i < 3 && !load->isDone(); ++i) engine::Host::step(1);
}

WalkRoomCase officeWalk() {
  WalkRoomCase c;
  c.scene = "DetectiveOffice";
  c.tree = std::filesystem::path(QUORVIA_DATA_ROOT) / "rooms/DetectiveOffice/5/office.tree";
  c.seed = 1;
  return c;
}

void BM_WalkAgainstBareFrames(benchmark::State& state) {
  static const std::filesystem::path data = std::filesystem::temp_directory_path() / "quorvia-bench-walk";
  std::filesystem::create_directories(data);
  engine::Storage::setDataDirectory(data);
  NetClient::init();
  NetClient::instance->status = NetStatus::Disconnected;
  const WalkRoomCase c = officeWalk();
  int frames = 0;
  std::string error;
  // Only the frames are timed: the scene's load is neither the walk's cost nor the frames'.
  const auto walk = [&] {
    Room* room = loadWalkRoom(c, error);
    if (!room) return 1.0;
    RoomWalker walker(*room);
    const double seconds = bench_support::secondsOf([&] { walker.run(c.frameLimit); });
    if (!walker.done() || !walker.error().empty()) error = walker.error().empty() ? "no walk" : walker.error();
    frames = walker.proof().frame;
    releaseMatchEnd(*room);
    return seconds;
  };
  // The room is built in its first frame and then disabled: unbuilt, every template and every
  // room size's layout would stay active and cost the bare frames more than the walk's.
  const auto bare = [&] {
    Room* room = loadWalkRoom(c, error);
    if (!room || frames <= 0) return 1.0;
    engine::Host::step(1);
    room->setEnabled(false);
    return bench_support::secondsOf([&] { engine::Host::step(frames); });
  };
  walk();  // the number of frames the bare rounds step
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  bench_support::pairedTimedRounds(state, walk, bare, 1e6, frames, "us");
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  state.counters["frames"] = frames;
  state.counters["walk_fps"] = 1e6 / state.counters["path_us"];
  state.counters["bare_fps"] = 1e6 / state.counters["baseline_us"];
}

}  // namespace

BENCHMARK(BM_WalkAgainstBareFrames)->Iterations(10)->Unit(benchmark::kMillisecond);
