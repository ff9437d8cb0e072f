// The room tree writer: the quest-id selection as a table, a quest node's metadata and time byte,
// and trees written from rooms placed by hand in the generator room (built in code): the door
// with its wreath in the door slot, the desk, the shelf and two cupboards in Left, Middle, Right
// and Far, each room segment with two "Owl" quest poofs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/generator_error.h"
#include "generator/room_tree_writer.h"
#include "match/room.h"
#include "tests/support/fixture_room.h"
#include "tests/support/generator_room.h"
#include "tests/support/log_capture.h"

namespace {

using namespace testing_support;

struct QuestIdCase {
  const char* name;
  std::vector<QuestIdCount> counts;
  std::vector<std::string> ids;
};

const QuestIdCase kQuestIdCases[] = {
    {"TheFirstGroupsUpToThree", {{"a", 5, 4}, {"b", 5, 4}, {"c", 6, 4}}, {"a", "b", "c"}},
    {"TheFirstGroupWhateverItsCountAndNoLaterOneAboveEight", {{"a", 9, 4}, {"b", 10, 5}}, {"a"}},
    {"CountsBelowFiveAreSkipped", {{"x", 3, 4}, {"a", 7, 4}, {"b", 7, 4}, {"c", 7, 6}}, {"a", "b", "c"}},
    {"AnIdInThreeRoomSegmentsIsNeverTaken", {{"a", 12, 3}}, {}},
    {"AGroupKeepsTheOrderItsCountsWereMade", {{"b", 6, 4}, {"a", 6, 4}}, {"b", "a"}},
};

void PrintTo(const QuestIdCase& c, std::ostream* out) { *out << c.name; }

class QuestIdCaseTest : public testing::TestWithParam<QuestIdCase> {};

TEST_P(QuestIdCaseTest, Selects) { EXPECT_EQ(selectQuestIds(GetParam().counts), GetParam().ids); }

INSTANTIATE_TEST_SUITE_P(Writer, QuestIdCaseTest, testing::ValuesIn(kQuestIdCases),
                         [](const testing::TestParamInfo<QuestIdCase>& info) { return std::string(info.param.name); });

TEST(RoomTreeWriter, TheTimeByteRoundsHalfToEvenAndKeepsTheLowBits) {
  const std::pair<float, int> cases[] = {{2.5f, 2}, {3.5f, 4}, {7.0f, 7}, {258.0f, 2}, {-1.0f, 255}};
  for (const auto& [seconds, byte] : cases) EXPECT_EQ(questTimeByte(seconds), byte) << seconds;
}

struct WriterBench {
  GeneratorRoom base;
  Room* room = base.room;
  RoomCollection& c = room->roomCollection;

  WriterBench() {
    Room::roomParams.seed = 1;
    if (!room->initGen()) throw std::runtime_error("no generation context");
    room->resetRoom();
    Segment* door = room->putRoomSeg(seg(kGenDoor), room->gen->doorSlot.get());
    room->putSeg(seg(kGenWreath), door->slots[0].get());
    const int order[] = {kGenDesk, kGenShelf, kGenCupboard, kGenCupboard + 1};
    for (std::size_t i = 0; i < 4; ++i) room->putRoomSeg(seg(order[i]), c.rooms.front().roomSlots[i].get());
    room->player.progress.maxPoints = 4;
  }

  Segment* seg(int t) const { return c.segs[static_cast<std::size_t>(t)].get(); }
  Segment* placed(std::size_t roomSeg) const { return room->roomSegList[roomSeg].seg.get(); }
  SegSlot* slotOf(std::size_t roomSeg, const std::string& name) const {
    for (const engine::Ref<SegSlot>& s : placed(roomSeg)->slots) {
      if (s->gameObject()->name() == name) return s.get();
    }
    throw std::runtime_error("no slot " + name);
  }
  std::optional<RoomTree> write(const QuestNodeList& nodes, bool ignoreQuest = false) const {
    return createRoomTree(*room, nodes, *base.stats, Room::precomputePowerupSet(), ignoreQuest);
  }
};

// The tree of placed segments: roots by placement with their flat room slot and template, the
// children by slot.
TEST(RoomTreeWriter, WritesThePlacedSegmentsAndTheRoomsQuestId) {
  WriterBench b;
  b.room->putSeg(b.seg(kGenVase), b.slotOf(1, "Side"));
  const std::optional<RoomTree> tree = b.write({});
  ASSERT_TRUE(tree);
  ASSERT_EQ(tree->roomSegs->size(), 5u);
  const TreeRootNode& door = *(*tree->roomSegs)[0];
  EXPECT_EQ(door.roomSlotId, 0);
  EXPECT_EQ(door.segId, kGenDoor);
  ASSERT_TRUE(door.children);
  EXPECT_EQ((*door.children)[0]->segId, kGenWreath);
  const TreeRootNode& desk = *(*tree->roomSegs)[1];
  EXPECT_EQ(desk.roomSlotId, 1);
  EXPECT_EQ(desk.segId, kGenDesk);
  ASSERT_TRUE(desk.children && desk.children->size() == 1u);
  EXPECT_EQ((*desk.children)[0]->segId, kGenVase);
  EXPECT_EQ((*desk.children)[0]->parentSlotId, 2);
  EXPECT_FALSE((*desk.children)[0]->children);
  EXPECT_FALSE((*tree->roomSegs)[3]->children);  // the first cupboard: no child, no list
  EXPECT_EQ((*tree->roomSegs)[4]->roomSlotId, 4);
  EXPECT_TRUE(door.viewPosition);
  EXPECT_EQ(*tree->questIds, (std::vector<std::string>{"Owl"}));
  EXPECT_EQ(tree->maxPoints, 4);
  EXPECT_TRUE(tree->puzzles && tree->puzzles->empty());
}

// Vases with two "Bat" poofs in four room segments outnumber the owls' ten at eight; behind the
// desk's enabler slot one vase no longer counts, and the bats lie in three room segments only.
TEST(RoomTreeWriter, PoofsBehindAnEnablerDoNotCount) {
  for (const bool behind : {false, true}) {
    WriterBench b;
    Segment* vase = b.seg(kGenVase);
    for (int i = 0; i < 2; ++i) {
      SegPoof* bat = fixturePoof(vase, "Bat" + std::to_string(i), 0, -1);
      bat->questID = PID("Bat");
      vase->questItems.emplace_back(bat);
    }
    b.room->putSeg(vase, b.slotOf(1, "Top"));
    b.room->putSeg(vase, b.slotOf(2, "Place0"));
    b.room->putSeg(vase, b.slotOf(3, "Lid"));
    b.room->putSeg(vase, b.slotOf(4, "Lid"));
    if (behind) b.slotOf(1, "Side")->enableSlots.emplace_back(b.slotOf(1, "Top"));
    const std::optional<RoomTree> tree = b.write({});
    ASSERT_TRUE(tree);
    EXPECT_EQ(*tree->questIds, (std::vector<std::string>{behind ? "Owl" : "Bat"})) << behind;
  }
}

// A put place that yields an item part and a powerup: 2 + 4 points, 1 + 3 + 3 seconds, the
// powerup's index in the room's list.
TEST(RoomTreeWriter, APutNodesLayerHasItsPointsTimeAndPowerup) {
  WriterBench b;
  b.room->putSeg(b.seg(kGenBookShelf), b.slotOf(2, "Place1"));
  int serials = 0;
  auto put = newQuestNode<PutItemsNode>(serials);
  put->itemHeap = ItemHeap{PID("Book"), {PID("Book")}};
  put->pickups = {itemPartOf(PID("Key")), itemPartOf(PowerupIds::Shield)};
  b.room->player.progress.maxPoints = 4 + 6;
  const std::optional<RoomTree> tree = b.write({put});
  ASSERT_TRUE(tree);
  ASSERT_EQ(tree->questLayers->size(), 1u);
  const CompactQuestNode& node = *(*tree->questLayers)[0]->at(0);
  EXPECT_EQ(node.roomSegId, 2);  // the shelf
  EXPECT_EQ(node.points, 6);
  EXPECT_EQ(node.time, 7);
  EXPECT_EQ(node.powerup, 2);  // Shield
  EXPECT_EQ(node.requiredForCount, 0);
  EXPECT_FALSE(node.requiredQuests);
  EXPECT_EQ(tree->maxPoints, 10);
}

// Refusals: points that do not add up, too few quest poofs, a count too large for its byte; a
// node without a room segment is broken data.
TEST(RoomTreeWriter, RefusesATreeThatWouldBeWrong) {
  {
    WriterBench b;
    b.room->player.progress.maxPoints = 5;
    LogCapture log;
    EXPECT_FALSE(b.write({}));
    EXPECT_TRUE(log.contains("max points: 5"));
    EXPECT_TRUE(log.contains("quest points: 0, true max points: 5", engine::LogLevel::Error));
  }
  {
    WriterBench b;  // the owls of the door and the desk alone
    b.room->roomSegList.resize(2);
    LogCapture log;
    EXPECT_FALSE(b.write({}));
    EXPECT_TRUE(log.contains("Unable to find quest poof with enough instances", engine::LogLevel::Error));
    const std::optional<RoomTree> tutorial = b.write({}, true);
    ASSERT_TRUE(tutorial);
    EXPECT_TRUE(tutorial->questIds && tutorial->questIds->empty());
  }
  {
    WriterBench b;
    b.room->roomStats.puzzles = {PuzzleWithDiff{PID("Lock"), 300}};
    LogCapture log;
    EXPECT_FALSE(b.write({}));
    EXPECT_TRUE(log.contains("the difficulty 300 does not fit the tree", engine::LogLevel::Error));
  }
  {
    WriterBench b;
    int serials = 0;
    auto put = newQuestNode<PutItemsNode>(serials);
    put->itemHeap = ItemHeap{PID("LanternBase"), {PID("LanternBase")}};
    EXPECT_THROW(b.write({put}), GeneratorError);
  }
}

// Times come from the statistics' first entry for the puzzle and difficulty, with nothing else
// to fall back on; a nested node adds its time, points and powerup.
TEST(RoomTreeWriter, APuzzleNodesTimeIsItsFirstEntry) {
  GeneratorRoom base;
  int serials = 0;
  auto safe = newQuestNode<ItemPuzzleNode>(serials);
  safe->puzzleId = PID("Safe");
  safe->difficulty = 7;
  const QuestNodeMetadata negative = questNodeMetadata(*safe, *base.stats, Room::precomputePowerupSet());
  EXPECT_EQ(negative.time, -1.0f);
  EXPECT_EQ(negative.points, 8);
  auto outer = newQuestNode<PutItemsNode>(serials);
  outer->pickups = {itemPartOf(PowerupIds::Dream)};
  safe->difficulty = 8;
  safe->pickups = {itemPartOf(PowerupIds::Quest)};
  outer->nestedNode = safe;
  const QuestNodeMetadata nested = questNodeMetadata(*outer, *base.stats, Room::precomputePowerupSet());
  EXPECT_EQ(nested.time, 1.0f + 3.0f + 150.0f + 3.0f);
  EXPECT_EQ(nested.points, 2 + 8);
  EXPECT_EQ(nested.powerup, PowerupIds::Quest);
  safe->difficulty = 6;
  EXPECT_THROW(questNodeMetadata(*safe, *base.stats, {}), GeneratorError);
}

}  // namespace
