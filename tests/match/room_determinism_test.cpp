// Both players build one room from one tree and seed: the room's seeded stream serves the build and
// nothing else, and a room started twice from the same hand-over runs the same frames and holds
// the same room, whatever the engine's own random source does.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/random.h"
#include "match/room_digest.h"
#include "tests/support/random_range_recorder.h"
#include "tests/support/room_harness.h"

namespace {

using testing_support::RecordingRandomRange;
using testing_support::RoomSceneTest;
constexpr int kSeed = 4242;
constexpr int kFrames = 40;  // the fade-in and the countdown's first label

class RoomDeterminism : public RoomSceneTest {
 protected:
  // The opponent's Squid gives the start-up draws of its own (the ink), from the engine's source.
  static void handOver(bool opponentSquid = false) {
    Room::roomParams = RoomParams();
    Room::roomParams.seed = kSeed;
    Room::roomParams.difficulty = 2;
    if (opponentSquid) {
      Room::roomParams.opponentOwnedPowerups = std::make_shared<PowerupLevels>();
      (*Room::roomParams.opponentOwnedPowerups)[PowerupIds::Squid] = 1;
    }
    handOverTree("DetectiveOffice/2/office.tree");
  }
};

// One run of the room: its seeded draws, the steps of every frame and the room's digest at the end.
struct RoomRun {
  std::vector<RoomDraw> draws;
  std::vector<std::pair<int, bool>> trace;
  std::string digest;
};

}  // namespace

TEST_F(RoomDeterminism, TheSeededStreamServesTheBuildAlone) {
  // The build by itself, as the room-digest command makes it.
  handOver();
  ASSERT_TRUE(engine::SceneManager::loadScene("DetectiveOffice"));
  Room* bare = engine::findObjectOfType<Room>();
  ASSERT_NE(bare, nullptr);
  std::vector<RoomDraw> build;
  bare->drawObserver = [&build](int min, int max, int result) { build.push_back(RoomDraw{min, max, result}); };
  ASSERT_TRUE(bare->genRoom());
  ASSERT_FALSE(build.empty());

  // The started room, through its start-up and frames.
  handOver(true);
  ASSERT_TRUE(engine::SceneManager::loadScene("DetectiveOffice"));
  room = engine::findObjectOfType<Room>();
  ASSERT_NE(room, nullptr);
  std::vector<RoomDraw> seen;
  room->drawObserver = [&seen](int min, int max, int result) { seen.push_back(RoomDraw{min, max, result}); };
  engine::Host::step(1);
  ASSERT_TRUE(room->doorSeg);
  const std::size_t afterStartUp = seen.size();
  for (int i = 0; i < kFrames; ++i) frame();
  EXPECT_EQ(seen.size(), afterStartUp) << "no frame draws from the seeded stream";
  EXPECT_EQ(seen, build) << "the start-up draws the build's draws and no other";

  // A fresh generator at the seed, asked for the same ranges, gives the same results: nothing
  // drew from the stream unseen.
  RecordingRandomRange fresh(kSeed);
  for (std::size_t i = 0; i < seen.size(); ++i) {
    ASSERT_EQ(fresh(seen[i].min, seen[i].max), seen[i].result) << "draw " << i;
  }
}

TEST_F(RoomDeterminism, EqualHandOversRunEqualFramesWhateverTheGlobalRandom) {
  auto run = [this](std::uint32_t globalSeed) {
    RoomRun out;
    engine::Random::initState(globalSeed);
    handOver();
    if (!engine::SceneManager::loadScene("DetectiveOffice")) return out;
    room = engine::findObjectOfType<Room>();
    if (!room) return out;
    room->drawObserver = [&out](int min, int max, int result) { out.draws.push_back(RoomDraw{min, max, result}); };
    room->stepObserver = [&out](int step, bool ran) { out.trace.emplace_back(step, ran); };
    for (int i = 0; i <= kFrames; ++i) engine::Host::step(1);
    out.digest = RoomDigest::text(*room, out.draws);
    return out;
  };
  const RoomRun first = run(1);
  ASSERT_FALSE(first.digest.empty());
  ASSERT_EQ(first.trace.size(), 40u * (kFrames + 1)) << "every step of every frame, run or skipped";
  const RoomRun again = run(1);
  EXPECT_EQ(again.trace, first.trace);
  EXPECT_EQ(again.digest, first.digest);
  const RoomRun other = run(0xDEADBEEFu);
  EXPECT_EQ(other.trace, first.trace);
  EXPECT_EQ(other.digest, first.digest) << "the engine's random source never reaches the room";
}
