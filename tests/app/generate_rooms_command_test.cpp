// The generate-rooms batch: on the generator's fixture theme the trees it writes read back, a
// rerun writes the same bytes and replaces only its own files; on the first theme, runs that keep
// failing end the batch.
#include "app/generate_rooms_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "backend/serialization/serialized.h"
#include "tests/support/probe_puzzle.h"
#include "tests/support/room_harness.h"
#include "tests/support/temp_dir.h"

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

// With no valid pairs no quest tree forms: every seed fails, and the fiftieth in a row ends the
// batch, each named with its seed, nothing written.
TEST_F(GenerateRooms, FiftyFailedSeedsInARowEndTheBatch) {
  testing_support::TempDir out("generate-rooms-failing");
  const fs::path pairs = out.path() / "pairs.json";
  std::ofstream(pairs) << R"({"validQuestPickupPairs": [], "validParentsWithTwoPickups": [], "validQuestNestedPairs": []})";
  RoomBatchOptions o;
  o.scene = "DetectiveOffice";
  o.difficulties = {2};
  o.count = 1;
  o.seed = 7;
  o.out = out.path();
  o.pairSetsFile = pairs;
  std::ostringstream lines, err;
  EXPECT_EQ(generateRoomBatch(o, lines, err), 1);
  EXPECT_NE(err.str().find("difficulty 2, seed 7 gave no tree"), std::string::npos);
  EXPECT_NE(err.str().find("difficulty 2, seed 56 gave no tree"), std::string::npos);
  EXPECT_EQ(err.str().find("seed 57"), std::string::npos);
  EXPECT_NE(err.str().find("50 seeds in a row gave no tree"), std::string::npos);
  EXPECT_TRUE(lines.str().empty());
  EXPECT_TRUE(generatedTreesIn(out.path() / "DetectiveOffice" / "2").empty());
}
