#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "room/room_hash.h"
#include "room/room_tree.h"
#include "tests/support/field_round_trip.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TreeNode node(std::uint16_t segId, std::uint8_t parentSlotId,
              List<std::optional<TreeNode>> children = std::nullopt) {
  TreeNode n;
  n.segId = segId;
  n.parentSlotId = parentSlotId;
  n.children = std::move(children);
  return n;
}

TreeRootNode root(std::uint8_t roomSlotId, std::uint16_t segId,
                  List<std::optional<TreeNode>> children = std::nullopt) {
  TreeRootNode r;
  r.roomSlotId = roomSlotId;
  r.segId = segId;
  r.children = std::move(children);
  return r;
}

using Nodes = std::vector<std::optional<TreeNode>>;

// The door segment (template 1) in room slot 0, and template 0 in room slot 3 with a drawer
// (template 2) in its slot 1; two quest layers, the second null; one puzzle; one quest id.
RoomTree smallRoom() {
  RoomTree tree;
  TreeRootNode door = root(0, 1);
  door.viewPosition = CompactRoomSegPosition{1.0f, -2.0f};
  tree.roomSegs = std::vector<std::optional<TreeRootNode>>{
      door, root(3, 0, Nodes{node(2, 1, Nodes{})})};
  CompactQuestNode quest;
  quest.roomSegId = 1;
  quest.requiredQuests = std::vector<std::uint8_t>{};
  quest.points = 5;
  quest.time = 30;
  quest.powerup = 255;
  tree.questLayers = std::vector<List<std::optional<CompactQuestNode>>>{
      std::vector<std::optional<CompactQuestNode>>{quest}, std::nullopt};
  tree.maxPoints = 300;
  tree.puzzles = std::vector<std::optional<CompactPuzzleWithDiff>>{CompactPuzzleWithDiff{"lock", 2}};
  tree.questIds = std::vector<std::string>{"q1"};
  return tree;
}

const Bytes SMALL_ROOM_BYTES = {
    0x01, 0x00, 0x00, 0x00, 0x00,                    // RoomTree
    0x01, 0x02, 0x00, 0x00, 0x00,                    // roomSegs: two
    0x01, 0x00, 0x00, 0x00, 0x00,                    //   door
    0x00,                                            //     roomSlotId
    0x01, 0x00, 0x00, 0x00, 0x00,                    //     viewPosition
    0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0xC0,  //       x 1, z -2
    0x01, 0x00,                                      //     segId 1
    0x00,                                            //     parentSlotId
    0x00,                                            //     children: null
    0x01, 0x00, 0x00, 0x00, 0x00,                    //   second root
    0x03, 0x00,                                      //     roomSlotId 3, viewPosition null
    0x00, 0x00, 0x00,                                //     segId 0, parentSlotId 0
    0x01, 0x01, 0x00, 0x00, 0x00,                    //     children: one
    0x01, 0x00, 0x00, 0x00, 0x00,                    //       TreeNode
    0x02, 0x00, 0x01,                                //         segId 2, parentSlotId 1
    0x01, 0x00, 0x00, 0x00, 0x00,                    //         children: empty
    0x01, 0x02, 0x00, 0x00, 0x00,                    // questLayers: two
    0x01, 0x01, 0x00, 0x00, 0x00,                    //   layer 0: one node
    0x01, 0x00, 0x00, 0x00, 0x00,                    //     CompactQuestNode
    0x01, 0x00,                                      //       roomSegId 1, requiredForCount 0
    0x01, 0x00, 0x00, 0x00, 0x00,                    //       requiredQuests: empty
    0x05, 0x1E, 0xFF,                                //       points, time, powerup
    0x00,                                            //   layer 1: null
    0x2C, 0x01,                                      // maxPoints 300
    0x01, 0x01, 0x00, 0x00, 0x00,                    // puzzles: one
    0x01, 0x00, 0x00, 0x00, 0x00, 0x04, 'l', 'o', 'c', 'k', 0x02,
    0x01, 0x01, 0x00, 0x00, 0x00, 0x02, 'q', '1',    // questIds
};

// Computed over SMALL_ROOM_BYTES by a separate implementation of the hash.
constexpr std::int32_t SMALL_ROOM_HASH = -231548809;

TEST(RoomTree, SmallRoomBytes) {
  EXPECT_EQ(Serialized<RoomTree>::write(smallRoom()), SMALL_ROOM_BYTES);
  std::optional<RoomTree> back = Serialized<RoomTree>::read(SMALL_ROOM_BYTES);
  ASSERT_TRUE(back);
  EXPECT_EQ(Serialized<RoomTree>::write(*back), SMALL_ROOM_BYTES);
  const TreeRootNode& door = *(*back->roomSegs)[0];
  EXPECT_FALSE(door.children);
  EXPECT_EQ(door.viewPosition->z, -2.0f);
  const TreeNode& drawer = *(*(*back->roomSegs)[1]->children)[0];
  EXPECT_EQ(drawer.segId, 2);
  EXPECT_TRUE(drawer.children && drawer.children->empty());
  EXPECT_FALSE((*back->questLayers)[1]);  // the null layer keeps its index
  EXPECT_EQ(back->maxPoints, 300);
}

TEST(RoomTree, SceneDataAndBinaryShareOneDeclaration) {
  const nlohmann::json data = testing_support::toFieldData(smallRoom());
  EXPECT_EQ(data["maxPoints"], 300);
  EXPECT_TRUE(data["roomSegs"][0]["children"].is_null());
  EXPECT_EQ(data["roomSegs"][1]["children"][0]["children"], nlohmann::json::array());
  EXPECT_TRUE(data["questLayers"][1].is_null());
  EXPECT_EQ(Serialized<RoomTree>::write(testing_support::fromFieldData<RoomTree>(data)), SMALL_ROOM_BYTES);
}

TEST(RoomTree, RootChildrenNullOrEmpty) {
  TreeRootNode r = root(2, 7);
  Bytes nullChildren = Serialized<TreeRootNode>::write(r);
  EXPECT_EQ(nullChildren.back(), 0x00);
  r.children = Nodes{};
  Bytes emptyChildren = Serialized<TreeRootNode>::write(r);
  EXPECT_EQ(Bytes(emptyChildren.end() - 5, emptyChildren.end()), (Bytes{0x01, 0, 0, 0, 0}));
  // The root's own fields come first: roomSlotId, viewPosition, then segId.
  EXPECT_EQ(Bytes(emptyChildren.begin(), emptyChildren.begin() + 9),
            (Bytes{0x01, 0, 0, 0, 0, 0x02, 0x00, 0x07, 0x00}));
}

TEST(RoomTree, ThreeLevelsRoundTrip) {
  RoomTree tree;
  tree.roomSegs = std::vector<std::optional<TreeRootNode>>{
      root(0, 4, Nodes{node(5, 2, Nodes{node(6, 9)})})};
  std::optional<RoomTree> back = Serialized<RoomTree>::read(Serialized<RoomTree>::write(tree));
  ASSERT_TRUE(back);
  const TreeNode& grandchild = *(*(*(*back->roomSegs)[0]->children)[0]->children)[0];
  EXPECT_EQ(grandchild.segId, 6);
  EXPECT_EQ(grandchild.parentSlotId, 9);
  EXPECT_EQ(Serialized<RoomTree>::write(*back), Serialized<RoomTree>::write(tree));
}

TEST(RoomTree, MalformedTreesFailCleanly) {
  for (std::size_t size = 0; size < SMALL_ROOM_BYTES.size(); ++size) {
    Bytes cut(SMALL_ROOM_BYTES.begin(), SMALL_ROOM_BYTES.begin() + static_cast<long>(size));
    EXPECT_THROW(Serialized<RoomTree>::read(cut), SerializationError) << size;
  }
  Bytes hugeCount = SMALL_ROOM_BYTES;
  hugeCount[6] = hugeCount[7] = hugeCount[8] = 0xFF;  // roomSegs count 0x00FFFFFF
  EXPECT_THROW(Serialized<RoomTree>::read(hugeCount), SerializationError);
  Bytes negativeCount = SMALL_ROOM_BYTES;
  negativeCount[9] = 0x80;
  EXPECT_THROW(Serialized<RoomTree>::read(negativeCount), SerializationError);
}

TEST(RoomHash, Examples) {
  EXPECT_EQ(roomHashOfBytes(Bytes{0x61, 0x62, 0x63}), -317513893);
  // Logical right shifts would give 566266044 here.
  EXPECT_EQ(roomHashOfBytes(Bytes{0xFF, 0xFF, 0xFF, 0xFF}), -1763551556);
  // A missing tree encodes as the single byte 0.
  EXPECT_EQ(Serialized<RoomTree>::write(std::nullopt), Bytes{0x00});
  EXPECT_EQ(roomHashOfBytes(Bytes{0x00}), 0);
  EXPECT_EQ(calculateRoomHash(smallRoom()), roomHashOfBytes(SMALL_ROOM_BYTES));
  EXPECT_EQ(calculateRoomHash(smallRoom()), SMALL_ROOM_HASH);

  // Any change of order inside a list changes the hash.
  RoomTree swapped = smallRoom();
  std::swap((*swapped.roomSegs)[0], (*swapped.roomSegs)[1]);
  EXPECT_NE(calculateRoomHash(swapped), SMALL_ROOM_HASH);
}

// Templates: 0 and 1 room segments (0 with two "drawer" slots, 1 with a "shelf" slot), 2 a
// drawer holding the listed puzzle "lock" and a "box" slot, 3 a box, 4 a shelf.
class FakeCollection : public RoomTreeCollection {
 public:
  struct Template {
    bool roomSeg;
    std::string id;
    std::vector<std::string> slots;
    std::vector<std::string> puzzles;
  };
  std::vector<Template> templates = {
      {true, "", {"drawer", "drawer"}, {}},
      {true, "", {"shelf"}, {}},
      {false, "drawer", {"box"}, {"lock"}},
      {false, "box", {}, {}},
      {false, "shelf", {}, {}},
  };

  std::size_t segCount() const override { return templates.size(); }
  bool isRoomSeg(std::size_t seg) const override { return templates[seg].roomSeg; }
  std::string_view segId(std::size_t seg) const override { return templates[seg].id; }
  std::size_t slotCount(std::size_t seg) const override { return templates[seg].slots.size(); }
  std::string_view slotFitSegId(std::size_t seg, std::size_t slot) const override {
    return templates[seg].slots[slot];
  }
  std::vector<std::string> listedPuzzleIds(std::size_t seg) const override {
    return templates[seg].puzzles;
  }
};

TEST(RoomTree, Validation) {
  FakeCollection collection;
  const std::size_t flatSlots = 4;
  auto drawer = [](RoomTree& t) -> TreeNode& { return *(*(*t.roomSegs)[1]->children)[0]; };
  struct Case {
    const char* what;
    std::function<void(RoomTree&)> change;
    std::string problem;  // a part of the reported problem; empty when valid
  };
  const Case cases[] = {
      {"as generated", [](RoomTree&) {}, ""},
      {"a box inside the drawer", [&](RoomTree& t) { drawer(t).children = Nodes{node(3, 0)}; }, ""},
      {"template out of range", [](RoomTree& t) { (*t.roomSegs)[1]->segId = 5; }, "outside the 5 templates"},
      {"root not a room segment", [](RoomTree& t) { (*t.roomSegs)[1]->segId = 4; }, "not a room segment"},
      {"room slot out of range", [](RoomTree& t) { (*t.roomSegs)[1]->roomSlotId = 4; }, "outside the 4 room slots"},
      {"room slot twice", [](RoomTree& t) { (*t.roomSegs)[1]->roomSlotId = 0; }, "room slot 0 is used twice"},
      {"no door", [](RoomTree& t) { (*t.roomSegs)[0]->roomSlotId = 2; }, "0 door segments"},
      {"no room segments", [](RoomTree& t) { t.roomSegs.reset(); }, "0 door segments"},
      {"null root", [](RoomTree& t) { (*t.roomSegs)[1].reset(); }, "roomSegs[1] is null"},
      {"slot out of range", [&](RoomTree& t) { drawer(t).parentSlotId = 2; }, "outside the 2 slots"},
      {"slot twice", [](RoomTree& t) { (*t.roomSegs)[1]->children->push_back(node(2, 1)); }, "slot 1 is used twice"},
      {"child does not fit", [&](RoomTree& t) { drawer(t).segId = 3; }, "does not fit slot 1"},
      {"child template out of range", [&](RoomTree& t) { drawer(t).segId = 9; }, "children[0]: template 9 is outside"},
      {"grandchild in a missing slot", [&](RoomTree& t) { drawer(t).children = Nodes{node(3, 1)}; }, "children[0].children[0]: slot 1"},
      {"null child", [](RoomTree& t) { (*t.roomSegs)[1]->children->push_back(std::nullopt); }, "children[1] is null"},
      {"puzzle without difficulty", [](RoomTree& t) { t.puzzles.reset(); }, "puzzle lock has no difficulty"},
  };
  for (const Case& c : cases) {
    RoomTree tree = smallRoom();
    c.change(tree);
    std::optional<std::string> problem = validateRoomTree(tree, collection, flatSlots);
    if (c.problem.empty()) {
      EXPECT_FALSE(problem) << c.what << ": " << *problem;
    } else {
      ASSERT_TRUE(problem) << c.what;
      EXPECT_NE(problem->find(c.problem), std::string::npos) << c.what << ": " << *problem;
    }
  }
}

TEST(RoomTree, FlatRoomSlotList) {
  struct Slot {
    std::string name;
    std::vector<const Slot*> childSlots;
  };
  Slot a1a{"a1a", {}}, a1{"a1", {&a1a}}, a2{"a2", {}}, a{"a", {&a1, &a2}}, b{"b", {}};
  Slot doorChild{"door child", {}}, door{"door", {&doorChild}};
  std::vector<const Slot*> top = {&a, &b};
  std::vector<const Slot*> flat =
      flatRoomSlots(door, top, [](const Slot& slot) { return slot.childSlots; });
  std::vector<std::string> names;
  for (const Slot* slot : flat) names.push_back(slot->name);
  EXPECT_EQ(names, (std::vector<std::string>{"door", "a", "a1", "a1a", "a2", "b"}));
}

}  // namespace
