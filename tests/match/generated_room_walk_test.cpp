// Generated rooms of the first theme played to the door: per difficulty and seed, one generator
// run without count maps, its tree checked, then built as a single-player match of the
// difficulty (powerup set: the seed mod 3; match seed: another than the generation's) and
// walked by touches alone, out through the door with every point the room gives earned and
// nothing logged as an error. A seed that gives no tree is skipped with its reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "backend/serialization/serialized.h"
#include "engine/scene/scene.h"
#include "generator/room_generation_run.h"
#include "match/room.h"
#include "match/room_walker.h"
#include "tests/support/log_capture.h"
#include "tests/support/room_harness.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct GeneratedWalk {
  int difficulty;
  int seed;
};

void PrintTo(const GeneratedWalk& c, std::ostream* out) { *out << "difficulty " << c.difficulty << " seed " << c.seed; }

// Seeds 1 to 12 of each difficulty.
std::vector<GeneratedWalk> generatedWalks() {
  std::vector<GeneratedWalk> cases;
  for (const int difficulty : {2, 5, 8}) {
    for (int seed = 1; seed <= 12; ++seed) cases.push_back(GeneratedWalk{difficulty, seed});
  }
  return cases;
}

std::string walkName(const testing::TestParamInfo<GeneratedWalk>& info) {
  return "difficulty" + std::to_string(info.param.difficulty) + "_seed" + std::to_string(info.param.seed);
}

Room* roomOfActiveScene() {
  for (engine::GameObject* root : engine::SceneManager::activeScene()->rootObjects()) {
    if (Room* room = root->getComponent<Room>()) return room;
  }
  return nullptr;
}

class GeneratedRoomWalk : public testing_support::RoomSceneTest, public testing::WithParamInterface<GeneratedWalk> {};

}  // namespace

TEST_P(GeneratedRoomWalk, LeavesThroughTheDoorWithEveryPointAndPuzzle) {
  const auto [difficulty, seed] = GetParam();
  ASSERT_TRUE(engine::SceneManager::loadScene("DetectiveOffice"));
  Room* generating = roomOfActiveScene();
  ASSERT_NE(generating, nullptr);
  GenerationRequest request;
  request.difficulty = difficulty;
  request.seed = seed;
  const GeneratedRoom generated = runRoomGeneration(*generating, request);
  if (!generated.tree) GTEST_SKIP() << "the seed gives no tree: " << generated.error;

  testing_support::TempDir dir("generated-room-walk");
  const fs::path file = dir.path() / "gen.tree";
  Serialized<RoomTree>::writeFile(*generated.tree, file);
  WalkRoomCase c;
  c.scene = "DetectiveOffice";
  c.tree = file;
  c.seed = seed + 1;
  c.difficulty = difficulty;
  c.tutorial = false;
  testing_support::LogCapture log;
  std::string error;
  Room* room = loadWalkRoom(c, error);
  ASSERT_NE(room, nullptr) << error;
  // The build reads the set when the room starts, on the next frame.
  Room::roomParams.selectedColor = seed % 3;
  RoomWalker walker(*room);
  ASSERT_TRUE(walker.run(c.frameLimit)) << walker.error();
  const WalkProof& proof = walker.proof();
  EXPECT_EQ(proof.maxPoints, generated.tree->maxPoints);
  EXPECT_EQ(proof.pointsBeforeExit, proof.maxPoints - Room::EXIT_PROGRESS_POINTS);
  EXPECT_EQ(proof.puzzlesFinished, proof.puzzles);
  for (const auto& entry : log.entries()) {
    EXPECT_LT(entry.level, engine::LogLevel::Error) << entry.message;
  }
}

INSTANTIATE_TEST_SUITE_P(FirstTheme, GeneratedRoomWalk, testing::ValuesIn(generatedWalks()), walkName);
