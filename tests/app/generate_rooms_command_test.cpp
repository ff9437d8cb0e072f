// The generate-rooms batch: on the generator's fixture theme the trees it writes read back, a
// rerun writes the same bytes and replaces only its own files; on the first theme, runs that keep
// failing end the batch, and the game's generated trees are what their batches write, served by
// the match server's library.
#include "app/generate_rooms_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "backend/serialization/serialized.h"
#include "servers/match/room_library.h"
#include "tests/support/probe_puzzle.h"
#include "tests/support/room_harness.h"
#include "tests/support/temp_dir.h"
#include "tools/room_trees/generated_trees.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFixtureData = QUORVIA_FIXTURES "/room_generation";

std::vector<char> fileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The generated trees in a folder, by name.
std::vector<std::string> generatedTreesIn(const fs::path& folder) {
  std::vector<std::string> names;
  if (!fs::exists(folder)) return names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("gen-", 0) == 0) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

RoomBatchOptions fixtureBatch(const fs::path& out, int count) {
  RoomBatchOptions o;
  o.scene = "GeneratorRoom";
  o.difficulties = {2, 5};
  o.count = count;
  o.seed = 1;
  o.out = out;
  o.dataRoot = kFixtureData;
  o.pairSetsFile = kFixtureData / "generator" / "GeneratorRoom.json";
  return o;
}

// The fixture theme's puzzles are probes: reading their builder's address links their component in.
ProbePuzzle* (*const volatile kProbeBuilder)(const std::string&, int, engine::Transform*) = &buildProbePuzzle;

class GenerateRooms : public testing_support::RoomSceneTest {
 protected:
  GenerateRooms() { static_cast<void>(kProbeBuilder); }
};

}  // namespace

TEST_F(GenerateRooms, WritesEachDifficultysTreesAndTheSameBytesAgain) {
  testing_support::TempDir first("generate-rooms-first");
  testing_support::TempDir second("generate-rooms-second");
  std::ostringstream out, err;
  ASSERT_EQ(generateRoomBatch(fixtureBatch(first.path(), 2), out, err), 0) << err.str();
  ASSERT_EQ(generateRoomBatch(fixtureBatch(second.path(), 2), out, err), 0) << err.str();
  for (const char* difficulty : {"2", "5"}) {
    const fs::path folder = first.path() / "GeneratorRoom" / difficulty;
    const std::vector<std::string> written = generatedTreesIn(folder);
    ASSERT_EQ(written.size(), 2u) << out.str() << err.str();
    EXPECT_EQ(generatedTreesIn(second.path() / "GeneratorRoom" / difficulty), written);
    for (const std::string& name : written) {
      EXPECT_EQ(fileBytes(folder / name), fileBytes(second.path() / "GeneratorRoom" / difficulty / name)) << name;
      const std::optional<RoomTree> tree = Serialized<RoomTree>::readFile(folder / name);
      ASSERT_TRUE(tree) << name;
      // One line per tree, naming its file, seed and points.
      const std::string line = std::string("GeneratorRoom/") + difficulty + "/" + name + ": seed " +
                               name.substr(4, name.size() - 9) + ", room size 0, puzzles [";
      EXPECT_NE(out.str().find(line), std::string::npos) << line << "\n" << out.str();
      EXPECT_NE(out.str().find("maxPoints " + std::to_string(tree->maxPoints) + ", fitted on try "), std::string::npos);
    }
  }
}

// A tree already there under a written name is replaced; other files are left alone.
TEST_F(GenerateRooms, ReplacesItsOwnFilesOnly) {
  testing_support::TempDir out("generate-rooms-replace");
  RoomBatchOptions o = fixtureBatch(out.path(), 1);
  o.difficulties = {2};
  const fs::path folder = out.path() / "GeneratorRoom" / "2";
  fs::create_directories(folder);
  std::ofstream(folder / "office.tree") << "kept";
  std::ostringstream lines, err;
  ASSERT_EQ(generateRoomBatch(o, lines, err), 0) << err.str();
  const std::vector<std::string> written = generatedTreesIn(folder);
  ASSERT_EQ(written.size(), 1u);
  const std::vector<char> bytes = fileBytes(folder / written[0]);
  std::ofstream(folder / written[0]) << "stale";
  ASSERT_EQ(generateRoomBatch(o, lines, err), 0) << err.str();
  EXPECT_EQ(fileBytes(folder / written[0]), bytes);
  EXPECT_EQ(fileBytes(folder / "office.tree"), (std::vector<char>{'k', 'e', 'p', 't'}));
}

// Each written tree's quest follows its line, layer by layer.
TEST_F(GenerateRooms, PrintsEachTreesQuestAfterItsLine) {
  testing_support::TempDir out("generate-rooms-quest");
  RoomBatchOptions o = fixtureBatch(out.path(), 1);
  o.difficulties = {2};
  o.printQuest = true;
  std::ostringstream lines, err;
  ASSERT_EQ(generateRoomBatch(o, lines, err), 0) << err.str();
  const std::string text = lines.str();
  const std::size_t line = text.find("GeneratorRoom/2/gen-");
  ASSERT_NE(line, std::string::npos) << text;
  const std::size_t layer = text.find("\nLayer 0:\nNode (0,0) = roomSeg [", line);
  EXPECT_NE(layer, std::string::npos) << text;
  EXPECT_EQ(err.str().find("Room tree rejected"), std::string::npos) << err.str();
}

// The batch's counts reach the selection. With one puzzle at the difficulty, capped at 1 in a
// batch of five, every tree holds it: the first run takes it as never used, the next two by the
// uniform draw (a capped puzzle is no longer available); from the fourth tree on it is in cap + 2
// written trees, so the uniform draw of it is rejected and made again, 25 times, and the 26th
// draw is taken.
TEST_F(GenerateRooms, APuzzleInItsCapPlusTwoTreesIsDrawnAgain25TimesThenTaken) {
  testing_support::TempDir dir("generate-rooms-over-used");
  const fs::path data = dir.path() / "data";
  fs::create_directories(data / "scenes");
  nlohmann::json scene = nlohmann::json::parse(std::ifstream(kFixtureData / "scenes" / "GeneratorRoom.json"));
  // The fixture's statistics: entry 1 is difficulty 2's.
  nlohmann::json& stats = scene["roots"][0]["components"][0]["puzzleStats"];
  stats["probabilities"][1]["list"] = nlohmann::json::array({{{"difficulty", 1}, {"id", "Code"}, {"value", 10.0}}});
  stats["interactionProbabilities"][1]["list"] = nlohmann::json::array();
  std::ofstream(data / "scenes" / "GeneratorRoom.json") << scene.dump();
  RoomBatchOptions o = fixtureBatch(dir.path() / "out", 5);
  o.difficulties = {2};
  o.dataRoot = data;
  // Per seed: how many draws of one choice (range 0 to 1) open its run.
  std::map<int, int> opening;
  std::map<int, bool> opened;
  o.onDraw = [&](int seed, int min, int max, int) {
    if (opened[seed]) return;
    if (min == 0 && max == 1) {
      ++opening[seed];
    } else {
      opened[seed] = true;
    }
  };
  std::ostringstream lines, err;
  ASSERT_EQ(generateRoomBatch(o, lines, err), 0) << err.str();
  const std::vector<std::string> written = generatedTreesIn(dir.path() / "out" / "GeneratorRoom" / "2");
  ASSERT_EQ(written.size(), 5u) << lines.str() << err.str();
  std::vector<int> seeds;
  for (const std::string& name : written) seeds.push_back(std::stoi(name.substr(4, name.size() - 9)));
  std::sort(seeds.begin(), seeds.end());
  std::vector<int> draws;
  for (const int seed : seeds) draws.push_back(opening[seed]);
  // Each run opens with the one draw that takes the puzzle and the next stage's draws of one choice;
  // a rejected draw adds one more.
  ASSERT_FALSE(draws.empty());
  const int taken = draws.front();
  EXPECT_EQ(draws, (std::vector<int>{taken, taken, taken, taken + 25, taken + 25})) << lines.str();
  for (const std::string& name : written) {
    const std::optional<RoomTree> tree = Serialized<RoomTree>::readFile(dir.path() / "out" / "GeneratorRoom" / "2" / name);
    ASSERT_TRUE(tree && tree->puzzles && !tree->puzzles->empty()) << name;
    EXPECT_EQ(tree->puzzles->front()->id, "Code") << name;
  }
}

// Without usable valid pairs no quest tree forms: every seed fails, and the fiftieth in a row
// ends the batch, each named with its seed, nothing written.
TEST_F(GenerateRooms, FiftyFailedSeedsInARowEndTheBatch) {
  struct Case {
    const char* pairs;
    const char* reason;
  };
  const Case cases[] = {
      {R"({"validQuestPickupPairs": [], "validParentsWithTwoPickups": [], "validQuestNestedPairs": []})",
       "gave no tree: the generator gave no tree: its quest nodes stage gave up"},
      {R"({"validQuestPickupPairs": [["ArrowLock", "Key"]]})", "gave no tree: the valid-pair sets do not load from "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pairs);
    testing_support::TempDir out("generate-rooms-failing");
    const fs::path pairs = out.path() / "pairs.json";
    std::ofstream(pairs) << c.pairs;
    RoomBatchOptions o;
    o.scene = "DetectiveOffice";
    o.difficulties = {2};
    o.count = 1;
    o.seed = 7;
    o.out = out.path();
    o.pairSetsFile = pairs;
    std::ostringstream lines, err;
    EXPECT_EQ(generateRoomBatch(o, lines, err), 1);
    EXPECT_NE(err.str().find(std::string("difficulty 2, seed 7 ") + c.reason), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("difficulty 2, seed 56 gave no tree"), std::string::npos);
    EXPECT_EQ(err.str().find("seed 57"), std::string::npos);
    EXPECT_NE(err.str().find("50 seeds in a row gave no tree"), std::string::npos);
    EXPECT_TRUE(lines.str().empty());
    EXPECT_TRUE(generatedTreesIn(out.path() / "DetectiveOffice" / "2").empty());
  }
}

// The generated trees of data/rooms are the files their batches write, byte for byte, and the
// match server's library serves each of them at its difficulty.
TEST_F(GenerateRooms, TheGamesGeneratedTreesAreWhatTheirBatchesWriteAndAreServed) {
  const fs::path rooms = fs::path(QUORVIA_DATA_ROOT) / "rooms";
  std::string error;
  const std::optional<RoomLibrary> library = RoomLibrary::load(rooms, error);
  ASSERT_TRUE(library) << error;
  const GeneratedTreesBatch& batch = kGeneratedTrees;
  testing_support::TempDir out("generate-rooms-game");
  RoomBatchOptions o;
  o.scene = batch.scene;
  o.difficulties.assign(batch.difficulties.begin(), batch.difficulties.end());
  o.count = batch.count;
  o.seed = batch.seed;
  o.out = out.path();
  std::ostringstream lines, err;
  ASSERT_EQ(generateRoomBatch(o, lines, err), 0) << err.str();
  for (const int difficulty : batch.difficulties) {
    SCOPED_TRACE(difficulty);
    const fs::path relative = fs::path(batch.scene) / std::to_string(difficulty);
    const std::vector<std::string> written = generatedTreesIn(out.path() / relative);
    ASSERT_EQ(written.size(), static_cast<std::size_t>(batch.count));
    EXPECT_EQ(generatedTreesIn(rooms / relative), written);
    for (const std::string& name : written) {
      EXPECT_EQ(fileBytes(rooms / relative / name), fileBytes(out.path() / relative / name)) << name;
      const auto served = std::find_if(library->entries().begin(), library->entries().end(), [&](const RoomEntry& e) {
        return e.file.filename() == name && e.difficulty == difficulty;
      });
      ASSERT_NE(served, library->entries().end()) << name;
      const std::optional<RoomTree> tree = Serialized<RoomTree>::readFile(out.path() / relative / name);
      ASSERT_TRUE(tree);
      EXPECT_EQ(served->tree.maxPoints, tree->maxPoints) << name;
    }
  }
}
