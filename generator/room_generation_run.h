#pragma once
// One generator run on a loaded room scene, as the tests, the digest build and the batch tool run
// it: the room's parameters and generation context for the difficulty and seed, the theme's
// valid-pair sets, the statistics row of the difficulty, the powerup set trees are made with,
// then generateRoomTree, and the tree checked before anyone may write it. See
// room_generation_run.cpp.
#include <filesystem>
#include <optional>
#include <string>

#include "generator/puzzle_counts.h"
#include "room/room_tree.h"

class Room;

enum class GenerationMode { Regular, Tutorial, RandomRoom };

struct GenerationRequest {
  int difficulty = 1;
  int seed = 1;  // never -1: that would draw a clock seed
  GenerationMode mode = GenerationMode::Regular;
  const PuzzleCounts* puzzleCounts = nullptr;     // with maxPuzzleCounts, or neither
  const PuzzleCounts* maxPuzzleCounts = nullptr;
  // The theme's valid-pair sets; the data root's file for the theme when empty.
  std::filesystem::path pairSetsFile;
};

struct GeneratedRoom {
  std::optional<RoomTree> tree;  // present only when every check passed
  std::string error;             // why there is no tree
};

// A run from the room's state as it is: a seed gives the same tree in a fresh scene as after
// other runs in the same one. The generated room stays built in the scene.
GeneratedRoom runRoomGeneration(Room& room, const GenerationRequest& request);

// What a generated tree must be before it is written: valid for the collection and the room size
// the difficulty chooses, its quest layers pointing inside the tree (room segments, flat node
// positions, a powerup index below 4 or 255), and its maximum points the quest's points plus the
// door's 4. The first problem, or nothing.
std::optional<std::string> checkGeneratedTree(const Room& room, const RoomTree& tree);
