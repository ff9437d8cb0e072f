// One whole walk of the first theme's medium office (DetectiveOffice/5/office.tree) by touches,
// headless, against as many frames of the same scene two other ways, in rotating rounds of one
// run: bare frames, the room built in the first frame and then disabled; and the room's own
// frames, the room enabled and played by nobody. Reported: each one's microseconds per frame and
// frames per second of wall time, and the median ratios of the walk to the bare frames and to the
// room's own. Goal: the walk at most 1.5 times the bare frames (the walker's own planning costs
// little beside the room).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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

void BM_WalkAgainstBareAndRoomFrames(benchmark::State& state) {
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
  // The room's frames as a player who never touches it has them: its build, its fade-in, the
  // overview at rest.
  const auto roomOnly = [&] {
    Room* room = loadWalkRoom(c, error);
    if (!room || frames <= 0) return 1.0;
    return bench_support::secondsOf([&] { engine::Host::step(frames); });
  };
  walk();  // the number of frames the other rounds step
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  // Each round times all three, in an order that rotates, so each sees the same machine state.
  const std::function<double()> measures[] = {walk, bare, roomOnly};
  std::vector<double> times[3];
  std::vector<double> toBare;
  std::vector<double> toRoom;
  int first = 0;
  for (auto _ : state) {
    double seconds[3] = {};
    for (int i = 0; i < 3; ++i) {
      const int m = (first + i) % 3;
      seconds[m] = measures[m]();
    }
    first = (first + 1) % 3;
    for (int m = 0; m < 3; ++m) times[m].push_back(seconds[m]);
    toBare.push_back(seconds[0] / seconds[1]);
    toRoom.push_back(seconds[0] / seconds[2]);
  }
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  const char* const names[] = {"walk", "bare", "room"};
  for (int m = 0; m < 3; ++m) {
    const double us = bench_support::median(times[m]) * 1e6 / frames;
    state.counters[std::string(names[m]) + "_us"] = us;
    state.counters[std::string(names[m]) + "_fps"] = 1e6 / us;
  }
  state.counters["walk_to_bare"] = bench_support::median(toBare);
  state.counters["walk_to_room"] = bench_support::median(toRoom);
  state.counters["frames"] = frames;
}

}  // namespace

BENCHMARK(BM_WalkAgainstBareAndRoomFrames)->Iterations(12)->Unit(benchmark::kMillisecond);
