#pragma once
// The room tree: which room segment stands in which room slot, which segment hangs in which slot
// of another, the puzzles' difficulties, the quest ids and the quest graph. It holds indices into
// a theme's room collection, so it means something only together with that collection, in the
// same order on every client. The match server sends it inside the match-found message; both
// players build the identical room from it and the match's seed.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/serialization/serialized.h"

// A point on the floor plane.
struct CompactRoomSegPosition {
  float x = 0;
  float z = 0;

  template <class V>
  void fields(V& v) {
    v(x);
    v(z);
  }
};

// A segment placed in a slot of another segment.
struct TreeNode {
  std::uint16_t segId = 0;        // index into the collection's segment templates
  std::uint8_t parentSlotId = 0;  // index into the parent template's slots
  List<std::optional<TreeNode>> children;  // null means no children, like an empty list

  template <class V>
  void fields(V& v) {
    v(segId);
    v(parentSlotId);
    v(children);
  }
};

// A room segment standing in a room slot. Its own `parentSlotId` has no meaning and stays 0;
// its children are plain TreeNode records.
struct TreeRootNode : TreeNode {
  std::uint8_t roomSlotId = 0;  // index into the flat room-slot list; 0 is the door slot
  std::optional<CompactRoomSegPosition> viewPosition;  // written by the generator, never read

  template <class V>
  void fields(V& v) {
    v(roomSlotId);
    v(viewPosition);
    TreeNode::fields(v);
  }
};

// One node of the quest graph.
struct CompactQuestNode {
  std::uint8_t roomSegId = 0;         // index into the tree's roomSegs
  std::uint8_t requiredForCount = 0;  // how many nodes require this one
  List<std::uint8_t> requiredQuests;  // flat node indices: layer 0's nodes first, then layer 1's...
  std::uint8_t points = 0;
  std::uint8_t time = 0;     // expected seconds
  std::uint8_t powerup = 0;  // index into the generator's powerup list, 255 for none

  template <class V>
  void fields(V& v) {
    v(roomSegId);
    v(requiredForCount);
    v(requiredQuests);
    v(points);
    v(time);
    v(powerup);
  }
};

struct CompactPuzzleWithDiff {
  std::string id;  // the puzzle's scriptable id
  std::uint8_t difficulty = 0;

  template <class V>
  void fields(V& v) {
    v(id);
    v(difficulty);
  }
};

struct RoomTree {
  List<std::optional<TreeRootNode>> roomSegs;  // in build order
  List<List<std::optional<CompactQuestNode>>> questLayers;
  std::uint16_t maxPoints = 0;
  List<std::optional<CompactPuzzleWithDiff>> puzzles;
  List<std::string> questIds;

  template <class V>
  void fields(V& v) {
    v(roomSegs);
    v(questLayers);
    v(maxPoints);
    v(puzzles);
    v(questIds);
  }
};

// A set of generated rooms; the game itself neither makes nor reads one.
struct RoomDescription {
  List<List<std::optional<RoomTree>>> generatedRooms;
  std::optional<RoomTree> tutorialRoom;

  template <class V>
  void fields(V& v) {
    v(generatedRooms);
    v(tutorialRoom);
  }
};
