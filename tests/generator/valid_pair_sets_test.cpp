// The valid-pair sets of a theme, read from its file into the generation context; a broken file
// names itself and the entry, and changes nothing.
#include <gtest/gtest.h>

#include "generator/valid_pair_sets.h"
#include "tests/generator/generator_scene.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(ValidPairSets, TheThemeFileFillsTheThreeSetsInFileOrder) {
  // The root is needed only while validPairSetsFile builds the path. It is put back to empty
  // before the load, which works from the finished path, so later tests do not inherit this one's
  // root.
  engine::setDataRoot(kGeneratorData);
  const std::filesystem::path file = validPairSetsFile("GeneratorRoom");
  engine::setDataRoot({});
  EXPECT_EQ(file, kGeneratorData / "generator" / "GeneratorRoom.json");
  Generation gen;
  ASSERT_TRUE(loadValidPairSets(file, gen));
  // Asserted rather than expected, since the next lines index into the set.
  ASSERT_EQ(gen.validQuestPickupPairs.size(), 54u);
  // A pair's third id is its second pickup: PID::None where one pickup is enough, as for Lock with
  // Key, and set where two are needed, as for Lock with GemA and GemB.
  EXPECT_EQ(gen.validQuestPickupPairs[0], (QuestPair{PID("Lock"), PID("Key"), PID::None}));
  EXPECT_EQ(gen.validQuestPickupPairs[1], (QuestPair{PID("Lock"), PID("GemA"), PID("GemB")}));
  EXPECT_EQ(gen.validParentsWithTwoPickups, (std::vector<PID>{PID("Lock"), PID("Safe")}));
  ASSERT_EQ(gen.validQuestNestedPairs.size(), 4u);
  EXPECT_EQ(gen.validQuestNestedPairs[1], (QuestPair{PID("Lock"), PID("Book"), PID::None}));
}

TEST(ValidPairSets, EmptySetsAreAllowed) {
  testing_support::TempDir dir("pairs");
  dir.write("Empty.json", R"({"validQuestPickupPairs": [], "validParentsWithTwoPickups": [], "validQuestNestedPairs": []})");
  Generation gen;
  // A leftover entry shows that a load replaces what the context held; one that only appended
  // would leave Old behind.
  gen.validParentsWithTwoPickups = {PID("Old")};
  EXPECT_TRUE(loadValidPairSets(dir / "Empty.json", gen));
  EXPECT_TRUE(gen.validParentsWithTwoPickups.empty());
}

TEST(ValidPairSets, ABrokenFileNamesItselfAndTheEntryAndLeavesTheContext) {
  struct Case {
    const char* name;
    const char* text;  // null: no file
    // Only a part of the message; the file's path in front of it is checked separately.
    const char* error;
  };
  // Indexes in the messages count from 0, and a duplicate means all three ids match: A, C at index
  // 1 passes beside A, B at index 0, and the second A, B at index 2 is the one named. An empty
  // third id prints as nothing, hence "(A, B, )".
  const Case cases[] = {
      {"missing file", nullptr, "cannot be read"},
      {"duplicate pair",
       R"({"validQuestPickupPairs": [["A", "B", ""], ["A", "C", ""], ["A", "B", ""]],
           "validParentsWithTwoPickups": [], "validQuestNestedPairs": []})",
       "validQuestPickupPairs[2] (A, B, ) is listed twice"},
      {"duplicate producer",
       R"({"validQuestPickupPairs": [], "validParentsWithTwoPickups": ["A", "A"], "validQuestNestedPairs": []})",
       "validParentsWithTwoPickups[1] (A) is listed twice"},
      {"unknown field",
       R"({"validQuestPickupPairs": [], "validParentsWithTwoPickups": [], "validQuestNestedPairs": [],
           "validQuestNestedPair": []})",
       "unknown field validQuestNestedPair"},
      {"missing set", R"({"validQuestPickupPairs": [], "validParentsWithTwoPickups": []})",
       "no field validQuestNestedPairs"},
      {"pair of two ids",
       R"({"validQuestPickupPairs": [["A", "B"]], "validParentsWithTwoPickups": [], "validQuestNestedPairs": []})",
       "validQuestPickupPairs[0] is not a pair of three ids"},
      {"nested pair with a second pickup",
       R"({"validQuestPickupPairs": [], "validParentsWithTwoPickups": [], "validQuestNestedPairs": [["A", "B", "C"]]})",
       "validQuestNestedPairs[0] names a second pickup"},
      {"not JSON", "{", "is not JSON"},
  };
  for (const Case& c : cases) {
    // A new directory, context and log for each case, so the missing file cannot be found, nor an
    // error matched, from an earlier one.
    testing_support::TempDir dir("pairs");
    if (c.text) dir.write("Theme.json", c.text);
    Generation gen;
    gen.validQuestPickupPairs = {QuestPair{PID("Old"), PID("Old"), PID::None}};
    testing_support::LogCapture log;
    EXPECT_FALSE(loadValidPairSets(dir / "Theme.json", gen)) << c.name;
    EXPECT_TRUE(log.contains((dir / "Theme.json").string() + ": ", engine::LogLevel::Error)) << c.name;
    EXPECT_TRUE(log.contains(c.error, engine::LogLevel::Error)) << c.name;
    // The seeded pair must be all there is. In the duplicate case two good pairs come before the
    // bad one, so a loader that filled the set while reading would leave a different count.
    EXPECT_EQ(gen.validQuestPickupPairs.size(), 1u) << c.name;
  }
}

}  // namespace
