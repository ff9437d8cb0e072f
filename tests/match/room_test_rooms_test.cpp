// The debug test rooms: a room around one puzzle or one segment template, the chain of templates
// that holds it, the walk down that chain, and the printer of a tree's quest graph. Templates are
// found by name, so the tests hold however the collections are ordered.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "match/room.h"
#include "tests/support/fixture_room.h"
#include "tests/support/generator_room.h"
#include "tests/support/log_capture.h"

using testing_support::GeneratorRoom;
using testing_support::LogCapture;
using testing_support::treeRoot;

namespace {

// The index of the template with the pname in the room's collection.
std::uint16_t templateIndex(const Room& room, const std::string& pname) {
  const auto& segs = room.roomCollection.segs;
  for (std::size_t i = 0; i < segs.size(); ++i) {
    if (segs[i] && segs[i]->pname.value == pname) return static_cast<std::uint16_t>(i);
  }
  ADD_FAILURE() << "no template " << pname;
  return 0;
}

CompactQuestNode questNode(std::uint8_t roomSegId, std::vector<std::uint8_t> required, std::uint8_t points,
                           std::uint8_t time, std::uint8_t powerup) {
  CompactQuestNode node;
  node.roomSegId = roomSegId;
  if (!required.empty()) node.requiredQuests = std::move(required);
  node.points = points;
  node.time = time;
  node.powerup = powerup;
  return node;
}

std::string loggedLines(const LogCapture& log, engine::LogLevel level) {
  std::string text;
  for (const LogCapture::Entry& entry : log.entries()) {
    if (entry.level == level) text += entry.message + "\n";
  }
  return text;
}

}  // namespace

// Two layers: the door's node requires both nodes of the first layer, one of which carries a
// powerup. A node naming a room segment the tree lacks rejects the tree and prints nothing.
TEST(RoomTestRooms, TheQuestGraphIsPrintedLayerByLayer) {
  GeneratorRoom g;
  Room& room = *g.room;
  RoomTree tree;
  tree.roomSegs.emplace();
  tree.roomSegs->push_back(treeRoot(0, templateIndex(room, "Door")));
  tree.roomSegs->push_back(treeRoot(1, templateIndex(room, "Desk")));
  tree.roomSegs->push_back(treeRoot(2, templateIndex(room, "Shelf")));
  tree.questLayers.emplace();
  tree.questLayers->push_back(std::vector<std::optional<CompactQuestNode>>{
      questNode(1, {}, 4, 10, 255), questNode(2, {}, 2, 5, 1)});
  tree.questLayers->push_back(std::vector<std::optional<CompactQuestNode>>{questNode(0, {0, 1}, 8, 30, 255)});
  {
    LogCapture log;
    room.debugPrintRoomTreeQuest(tree);
    EXPECT_EQ(loggedLines(log, engine::LogLevel::Info),
              "Layer 0:\n"
              "Node (0,0) = roomSeg [Desk], points [4], time [10], powerup [255], required []\n"
              "Node (0,1) = roomSeg [Shelf], points [2], time [5], powerup [1], required []\n"
              "Layer 1:\n"
              "Node (1,0) = roomSeg [Door], points [8], time [30], powerup [255], required [(0, 0), (0, 1)]\n");
  }
  (*(*tree.questLayers)[1])[0]->roomSegId = 3;
  LogCapture log;
  room.debugPrintRoomTreeQuest(tree);
  EXPECT_EQ(loggedLines(log, engine::LogLevel::Info), "");
  EXPECT_TRUE(log.contains("Room tree rejected: questLayers[1][0]: room segment 3 is outside the 3 room segments",
                           engine::LogLevel::Error));
}
