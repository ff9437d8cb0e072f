// The generator's fixture room as a file: tests/fixtures/room_generation/scenes/GeneratorRoom.json
// is what the fixture code builds (QUORVIA_WRITE_FIXTURES=1 rewrites it), and it reads back into
// a room with the statistics the generator needs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/resources.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "tests/generator/generator_scene.h"
#include "tests/support/generator_room.h"
#include "tests/support/text_file.h"

namespace {

using testing_support::firstDifferingLine;
using testing_support::readText;

// The text compared is a dump of the active scene's root objects, so an empty scene has to be
// loaded before the fixture is built; objects left from an earlier scene would end up in the dump.
TEST(GeneratorRoom, TheSceneFileIsTheFixtureBuiltInCode) {
  const std::filesystem::path data = engine::dataRoot();
  engine::setDataRoot(QUORVIA_FIXTURES "/ui");
  engine::SceneManager::loadScene("Empty");
  // The data root is global, so the earlier value goes back once the scene is loaded.
  engine::setDataRoot(data);
  testing_support::GeneratorRoom fixture;
  const std::string scene = engine::writeObjectTree(engine::SceneManager::activeScene()->rootObjects()).dump(1) + "\n";
  const std::filesystem::path file = kGeneratorData / "scenes" / "GeneratorRoom.json";
  // Only the variable's presence counts: even "0" or an empty value overwrites the file and
  // returns before the comparison.
  if (std::getenv("QUORVIA_WRITE_FIXTURES")) {
    std::ofstream(file) << scene;
    return;
  }
  EXPECT_EQ(firstDifferingLine(readText(file), scene, "file"), "") << "rewrite with QUORVIA_WRITE_FIXTURES=1";
}

TEST(GeneratorRoom, TheSceneFileReadsBackWithTheStatisticsAndCategories) {
  Room* room = loadGeneratorScene();
  ASSERT_NE(room, nullptr);
  ASSERT_TRUE(room->shared && room->shared->puzzleStats);
  const PuzzleStats& stats = *room->shared->puzzleStats;
  // Built after the load and with no scene load following, so `room` and `stats` stay usable
  // beside the expected values.
  const testing_support::GeneratorRoom built;
  const PuzzleStats& expected = *built.stats;
  // The size checks on indexed lists are ASSERTs because a shorter list would make the indexing
  // below, up to 7, run out of bounds.
  ASSERT_EQ(stats.probabilities.size(), 8u);
  EXPECT_EQ(stats.probabilities[7].list.back().id, expected.probabilities[7].list.back().id);
  ASSERT_EQ(stats.interactionProbabilities.size(), 8u);
  EXPECT_EQ(stats.interactionProbabilities[4].list.at(0).value, 0.5f);
  ASSERT_EQ(stats.allocations.size(), 8u);
  EXPECT_EQ(stats.allocations[4].list.at(2).value, 0);
  EXPECT_EQ(stats.times.size(), expected.times.size());
  ASSERT_EQ(stats.genParams.size(), 8u);
  EXPECT_EQ(stats.genParams[7].puzzleTime, 400.0f);
  EXPECT_EQ(stats.emptySlotTime, expected.emptySlotTime);
  EXPECT_EQ(stats.itemPickupTime, expected.itemPickupTime);
  EXPECT_EQ(stats.powerupPickupTime, expected.powerupPickupTime);
  EXPECT_EQ(room->roomCollection.puzzleCategoryMap.categories.size(), 5u);
  // kGenCrate serves as the last zero-based segment index, hence one more segment than its value.
  EXPECT_EQ(room->roomCollection.segs.size(), static_cast<std::size_t>(testing_support::kGenCrate) + 1);
}

}  // namespace
