// The compartments of one quest on the group fixture, drawn from the room's own seeded generator
// after its path search, as a run draws them, for three seeds: each compartment's nodes, size
// limit and group count after the enabler filter, and the stage's draws to the last one. Whatever
// the seed, neighbours are valid and no compartment holds more than its limit.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "match/room.h"
#include "tests/generator/group_bench.h"
#include "tests/support/random_range_recorder.h"

namespace {

struct CompartmentGolden {
  int seed;
  const char* compartments;
  int draws;  // randomRange calls and randomPercent draws of the stage
  std::uint64_t digest;  // of its randomRange draws
};

void PrintTo(const CompartmentGolden& g, std::ostream* out) { *out << "seed " << g.seed; }

class CompartmentsGolden : public testing::TestWithParam<CompartmentGolden> {};

TEST_P(CompartmentsGolden, TheQuestsCompartments) {
  const CompartmentGolden& golden = GetParam();
  GroupBench b;
  b.segs.at("Chest")->requiresQuest = true;
  b.init(golden.seed);
  ASSERT_TRUE(b.room->precomputePaths(std::nullopt, false));
  // 1 the cipher with 9 the rivet nested (yielding the gem), 2 the vase's place, 3 the seal
  // yielding the gem, 4 Mural, 5 the coin, 6 and 7 two powerups, 8 the padlock.
  auto cipher = b.item("Cipher", 2);
  const QuestNodeList nodes{b.put("Vase"), cipher, b.item("Seal", 2, {"Gem"}), b.item("Mural", 0), b.pick({"Coin"}),
                            b.pick({"Battery"}, true), b.pick({"Spark"}, true), b.item("Padlock", 2)};
  cipher->nestedNode = b.item("Rivet", 2, {"Gem"});
  ASSERT_EQ(cipher->nestedNode->serial, 9);

  std::vector<testing_support::Draw> draws;
  int percents = 0;
  b.room->drawObserver = [&](int min, int max, int result) { draws.push_back({min, max, result}); };
  b.room->percentObserver = [&](double) { ++percents; };
  std::optional<CompartmentList> list = b.room->createCompartmentsFromQuestNodes(nodes, false);
  ASSERT_TRUE(list);
  b.room->genCompartments = *list;
  b.room->filterRoomSegsWithUnusedEnablers();

  EXPECT_EQ(compartmentsText(b.room->genCompartments), golden.compartments);
  EXPECT_EQ(static_cast<int>(draws.size()) + percents, golden.draws);
  EXPECT_EQ(testing_support::digest(draws), golden.digest);
  EXPECT_TRUE(areAllCompartmentsValidNeighbors(b.c, b.room->genCompartments));
  for (const std::shared_ptr<Compartment>& c : b.room->genCompartments) {
    EXPECT_LE(static_cast<int>(c->questNodes.size()), std::max(c->maxNodes, 0));
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, CompartmentsGolden,
                         testing::Values(
    CompartmentGolden{1, "{1} 1 g1 | {4} 1 g1 | {2,8} 2 g6 | {6} 1 g4 | {3} 1 g1 | {7,5} n g6", 52, 16925172877596934274ull},
    CompartmentGolden{2, "{3} 1 g1 | {5,7} n g6 | {2,8} 2 g6 | {1} 1 g1 | {6} n g4 | {4} n g1", 49, 3982142277157866000ull},
    CompartmentGolden{3, "{2,8} 2 g6 | {3} 1 g1 | {6,5} n g6 | {1} 1 g1 | {4} 2 g1 | {7} n g4", 51, 672734293806200416ull}),
                         [](const testing::TestParamInfo<CompartmentGolden>& info) {
                           return std::to_string(info.param.seed);
                         });

}  // namespace
