// The golden digests of the fixture rooms and of the first theme, which the libc++ build of the
// room-digest command is checked against too (scripts/test.sh).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "backend/serialization/serialized.h"
#include "engine/resources.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "match/room_digest_run.h"
#include "tests/support/fixture_room.h"
#include "tests/support/probe_puzzle.h"
#include "tests/support/text_file.h"

namespace {

using testing_support::firstDifferingLine;
using testing_support::readText;

const std::filesystem::path kCases = QUORVIA_FIXTURES "/room_digests/cases.txt";

// A failed read is reported here without ending the test, as a function that returns a value
// cannot use ASSERT. The callers' check for an empty list then ends it.
std::vector<RoomDigestCase> cases() {
  std::string error;
  std::optional<std::vector<RoomDigestCase>> read = readRoomDigestCases(kCases, error);
  EXPECT_TRUE(read) << error;
  return read ? *read : std::vector<RoomDigestCase>{};
}

}  // namespace

// A digest that differs is reported by its first differing line and the loop goes on to the next
// case. A case that cannot be built ends the test.
TEST(RoomDigestGolden, EveryCaseBuildsItsGoldenDigest) {
  const std::vector<RoomDigestCase> all = cases();
  ASSERT_FALSE(all.empty());
  for (const RoomDigestCase& c : all) {
    std::string error;
    std::optional<RoomDigestResult> built = runRoomDigestCase(c, error);
    ASSERT_TRUE(built) << c.name << ": " << error;
    const std::string golden = readText(roomDigestGolden(kCases, c.name));
    EXPECT_EQ(firstDifferingLine(golden, built->text, "golden"), "")
        << c.name << " (rewrite on purpose: quorvia room-digest --cases tests/fixtures/room_digests/cases.txt --write-goldens)";
  }
}

// State left over from the first build would show as a difference in the second. The hash tells
// that there is one, the text where.
TEST(RoomDigestGolden, ASceneBuiltTwiceGivesOneDigest) {
  const std::vector<RoomDigestCase> all = cases();
  ASSERT_FALSE(all.empty());
  std::string error;
  std::optional<RoomDigestResult> first = runRoomDigestCase(all.front(), error);
  ASSERT_TRUE(first) << error;
  std::optional<RoomDigestResult> second = runRoomDigestCase(all.front(), error);  // the scene is read again
  ASSERT_TRUE(second) << error;
  EXPECT_EQ(first->hash, second->hash);
  EXPECT_EQ(firstDifferingLine(first->text, second->text, "first"), "");
}

TEST(RoomDigestGolden, CaseFileErrorsNameTheLine) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "room_digest_cases_test.txt";
  const std::pair<const char*, const char*> broken[] = {
      {"a . Scene t.tree 1 1 1 0\n", ":1:"},                 // a field missing
      {"# comment\na . Scene t.tree x 1 1 0 -\n", ":2:"},    // a seed that is no number
      {"a . Scene t.tree 1 1 1 2 -\n", ":1:"},              // tutorial neither 0 nor 1
      {"a . Scene t.tree 1 1 1 0 Dream\n", ":1:"},          // a level missing
  };
  for (const auto& [text, where] : broken) {
    // The unnamed stream closes at the end of this statement, so the text is written out before it
    // is read, and each write replaces the last.
    std::ofstream(file) << text;
    std::string error;
    EXPECT_FALSE(readRoomDigestCases(file, error)) << text;
    EXPECT_NE(error.find(where), std::string::npos) << error;
  }
  std::ofstream(file) << "a data Scene t.tree -3 2 0 1 Dream:1,Shield:0  # trailing comment\n";
  std::string error;
  std::optional<std::vector<RoomDigestCase>> read = readRoomDigestCases(file, error);
  ASSERT_TRUE(read) << error;
  ASSERT_EQ(read->size(), 1u);
  const RoomDigestCase& c = read->front();
  // A relative data root is taken from the case file's folder, not from the working directory.
  EXPECT_EQ(c.dataRoot, (file.parent_path() / "data").lexically_normal());
  EXPECT_EQ(c.seed, -3);
  EXPECT_EQ(c.difficulty, 2);
  EXPECT_EQ(c.selectedColor, 0);
  EXPECT_TRUE(c.tutorial);
  EXPECT_EQ(c.owned, (std::vector<std::pair<std::string, int>>{{"Dream", 1}, {"Shield", 0}}));
  std::filesystem::remove(file);
}

// The fixture room's files are the fixture room of the tests, written out: its scene (every root
// object) and its tree. With QUORVIA_WRITE_FIXTURES set the test writes the files instead.
TEST(RoomDigestGolden, TheFixtureFilesAreTheTestsFixtureRoom) {
  const std::filesystem::path data = engine::dataRoot();
  // The scene file holds every root object of the active scene, so a known scene is loaded first,
  // or objects left by earlier tests would be written too. The data root is switched just for this
  // load and put back before the room is built.
  engine::setDataRoot(QUORVIA_FIXTURES "/ui");
  engine::SceneManager::loadScene("Empty");
  engine::setDataRoot(data);
  testing_support::FixtureRoom fixture;
  const nlohmann::json scene = engine::writeObjectTree(engine::SceneManager::activeScene()->rootObjects());
  const std::vector<std::uint8_t> tree = Serialized<RoomTree>::write(fixture.tree);
  const std::filesystem::path folder = QUORVIA_FIXTURES "/room_digests";
  const std::filesystem::path sceneFile = folder / "scenes" / "FixtureRoom.json";
  const std::filesystem::path treeFile = folder / "trees" / "fixture.tree";
  // Any value turns writing on, and nothing is compared then.
  if (std::getenv("QUORVIA_WRITE_FIXTURES")) {
    std::ofstream(sceneFile) << scene.dump(1) << "\n";
    Serialized<RoomTree>::writeFile(fixture.tree, treeFile);
    return;
  }
  // Parsing the file and dumping it again removes differences of layout, so just the content
  // counts; the tree below must match byte for byte.
  EXPECT_EQ(firstDifferingLine(nlohmann::json::parse(readText(sceneFile)).dump(1), scene.dump(1), "file"), "")
      << "rewrite with QUORVIA_WRITE_FIXTURES=1";
  const std::string written = readText(treeFile);
  EXPECT_EQ(std::vector<std::uint8_t>(written.begin(), written.end()), tree) << "rewrite with QUORVIA_WRITE_FIXTURES=1";
}
