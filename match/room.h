#pragma once
// The room controller: the component of every room scene that runs one match from the scene's
// start to the match-end scene. One class spread over files by concern; this slice holds what
// the room build needs first: the theme's collection and shared references (scene data), the
// hand-over record, the generation context with the seed and room size, and the draws of a build.
//
//   room_generation.cpp   the generation context: initGen, its lookup tables and lookups
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/component_type.h"
#include "room/collection_check.h"
#include "room/generation.h"
#include "room/room_content.h"
#include "room/room_params.h"

class Room : public engine::Component {
 public:
  std::unique_ptr<Generation> gen;  // while a room is built, else null
  static inline RoomParams roomParams;
  RoomCollection roomCollection;  // scene data
  engine::Ref<RoomShared> shared;  // scene data
  int seed{};           // the seed in use
  int roomDataIndex{};  // the chosen room size

  template <class V>
  void fields(V& v) {
    v("roomCollection", roomCollection);
    v("shared", shared);
  }

  // Draws of the build, from the generation context's generator. Without a context (a caller
  // that kept the binding past the build) a draw is a logged error that gives the low end and
  // touches nothing.
  int randomRange(int min, int max);
  double randomPercent();
  static std::vector<int> createArrayIndices(int count);
  int nextRandomIndex(std::vector<int>& indices);
  // `randomRange` as the binding handed to puzzles and the generator.
  RandomRange randomRangeBinding();

  // Makes the generation context of a build: tables, seed, room size (logged as "Room size: n")
  // and the size's root objects switched. A match (procedure Room) refuses the seed -1, which
  // would give each player a clock seed of their own: no context then, an error, and false, so
  // that the start-up ends the match.
  bool initGen();
  // The first problem of the hand-over that a build from a tree cannot start with (no tree, a
  // tree that does not fit the collection, the seed -1), or nothing.
  std::optional<std::string> checkRoomParams() const;

  // Copies of the tables' lists; empty for unknown ids or without a context.
  std::vector<engine::Ref<Segment>> getSegsWithId(const PID& id) const;
  std::vector<engine::Ref<Segment>> getSegsWithScriptable(const PID& id) const;
  std::vector<engine::Ref<Segment>> getSegsWithPutItem(const PID& id) const;
  std::vector<engine::Ref<Segment>> getSegsWithPickupItem(const PID& id) const;
  // The slots whose fitSegId is the segment's id (for a room segment, those fitting "").
  std::vector<engine::Ref<SegSlot>> getSlotsFor(const Segment& seg) const;
  // The first pool segment with the name, or null.
  Segment* getSegWithPName(const PName& pname) const;
  Segment* DEBUG_getSegWithName(const std::string& name) const;
  static Segment* DEBUG_getSegWithName(const std::vector<engine::Ref<Segment>>& segSearch,
                                       const std::string& name);
  // The ids whose level is above 0, in the map's order.
  static std::vector<PID> ownedPowerupsFromLevel(const engine::OrderedMap<PID, int>& levels);
  static int calculateRoomHash(const RoomTree& roomTree);

 private:
  void createLookupTables();
  void sortSegGroups();
};
ENGINE_REGISTER_COMPONENT(Room)
