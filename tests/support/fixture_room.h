#pragma once
// A small theme built in code for the room build's tests and benchmark: three room sizes, each
// with an autoplaying clock; a door with the key's put item, a desk whose first slot enables its
// second and whose third waits for a show, five poofs with a stack of three, a referenced one and a
// quest poof, probe puzzles for each way a puzzle is initialised (nothing, items, a static hint, a
// pickup hint with its zoom display), two picture puzzles on a pool of one picture, powerup
// pickups of the precompute set (Quest included) and of the others, a cabinet whose slots meet
// each case of a slot's camera area and which holds an autoplaying fan, and the two penalty puzzle
// templates; with a tree over it and the hand-over of a match (seed 1234, difficulty 2, set 1,
// Dream and Shield owned). Its scene and tree are also files for the room-digest command.
// Free of GoogleTest, so a benchmark can build it too.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "match/room.h"
#include "tests/support/probe_puzzle.h"

namespace testing_support {

// Template indices of the fixture's collection.
enum FixtureTemplate : std::uint16_t {
  kDoor, kDesk, kDrawer, kKeyBoxA, kKeyBoxB, kSafe, kGem1, kGem2, kDreamBox, kSquidBox, kEarthquakeBox,
  kShieldBox, kFreezeBox, kCodeSafe, kNoteSeg, kMapLock, kMapSeg, kTileSwap, kShelf, kCabinet, kQuestBox,
  kPickpocketBox, kBugsBox, kPictureA, kPictureB, kChest, kTileRot
};

// Counters of a piece that is enabled and shown from the start.
constexpr SegPieceCounters kEnabled{0, 1, 0, 1, 0};

// A piece of type T on `go`, enabled and listed in its segment's pieces.
template <class T>
T* fixturePiece(engine::GameObject* go, Segment* seg) {
  auto* p = go->addComponent<T>();
  p->seg = seg;
  p->counters = kEnabled;
  seg->pieces.emplace_back(p);
  return p;
}

// Small builders of room content, each piece enabled and listed in its segment's pieces.
Segment* fixtureSegment(const std::string& name, engine::GameObject* parent, const PID& id = PID::None);
SegSlot* fixtureSlot(Segment* seg, const std::string& name, const PID& fit);
SegItem* fixtureItem(Segment* seg, const PID& id, ItemType type);
// A camera area on `go` with its Zoom target and `cameras` camera objects below it, listed in no
// segment's camera areas.
SegCamArea* fixtureCamArea(engine::GameObject* go, Segment* seg, int cameras);
// A poof with its Poof touch target.
SegPoof* fixturePoof(Segment* seg, const std::string& name, int group, int index, bool referenced = false);
TreeNode treeNode(std::uint16_t segId, std::uint8_t slot, std::vector<std::optional<TreeNode>> children = {});
TreeRootNode treeRoot(std::uint8_t roomSlotId, std::uint16_t segId, std::vector<std::optional<TreeNode>> children = {});

struct FixtureRoom {
  FixtureRoom();
  // The placed copy made from the template with this name, or null.
  Segment* placed(const std::string& name) const;

  RoomShared* shared = nullptr;
  Room* room = nullptr;
  RoomTree tree;
};

}  // namespace testing_support
