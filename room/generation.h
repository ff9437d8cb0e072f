#pragma once
// The generation context of one room build: the seeded generator, the chosen room size's slots
// and lookup tables over the theme's segment templates. The room controller keeps it in `gen`
// while it builds a room from a tree (and the generator while it makes one). The tables are keyed
// by id string and enumerate their keys in the order the pool first used them, each list in pool
// order: the generator walks them on seeded paths, so no hashed container may stand in.
#include <memory>
#include <string>
#include <vector>

#include "engine/ordered_map.h"
#include "room/room_collection.h"
#include "room/srand.h"

// A generator input: the producer `parent` may yield `pickup` (with `pickup2`, when not None).
struct QuestPair {
  PID parent;
  PID pickup;
  PID pickup2;
  bool operator==(const QuestPair&) const = default;
};

struct SegmentPath;  // the generator's

template <class T>
using IdTable = engine::OrderedMap<std::string, std::vector<engine::Ref<T>>>;

struct Generation {
  int roomSegCount{};
  std::vector<engine::Ref<Segment>>* segPool = nullptr;  // the collection's own list
  IdTable<Segment> segsWithId;  // room segments under ""
  IdTable<SegItem> pickupItemsWithId;
  IdTable<SegSlot> slotsWithId;  // by fitSegId
  IdTable<Segment> segsWithScriptableId;
  IdTable<Segment> segsWithPutItemId;
  IdTable<Segment> segsWithPickupItemId;
  std::vector<engine::SharedRecord<SegGroup>> pickupSegGroups;
  std::vector<engine::SharedRecord<SegGroup>> putSegGroups;
  std::vector<engine::SharedRecord<SegGroup>> puzzleSegGroups;
  std::vector<engine::SharedRecord<SegGroup>> enablerSegGroups;
  // The collection's id tables, the same objects.
  PuzzlesIds* puzzlesIds = nullptr;
  InteractionsIds* interactionIds = nullptr;
  ItemsIds* itemsIds = nullptr;
  engine::Ref<RoomSlot> doorSlot;
  std::vector<engine::Ref<RoomSlot>>* allRoomSlots = nullptr;  // the chosen size's own list
  std::vector<engine::Ref<RoomSlot>> freeRoomSlots;
  CorvelUtils::Srand srand;
  // The generator's path tables and inputs; a build from a tree leaves them empty.
  using PathTable = engine::OrderedMap<PID, std::vector<std::shared_ptr<SegmentPath>>>;
  PathTable putToRoomSegmentPaths;
  PathTable puzzleToRoomSegmentPaths;
  PathTable pickupToRoomSegmentPaths;
  PathTable directPutToRoomSegmentPaths;
  PathTable directPuzzleToRoomSegmentPaths;
  PathTable directPickupToRoomSegmentPaths;
  std::vector<QuestPair> validQuestPickupPairs;
  std::vector<PID> validParentsWithTwoPickups;
  std::vector<QuestPair> validQuestNestedPairs;
  int questNodeSerials{};  // the quest nodes made so far: a node's number in the run's logs
  // The generator's stage that gave no result ("compartments", ...); empty while none has.
  std::string failedStage;
};
