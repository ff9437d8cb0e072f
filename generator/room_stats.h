#pragma once
// The result of the generator's first stage: the room's chosen puzzles and how many item pickups
// and empty slots fill the rest of its time. The quest nodes are built from it and the room
// tree lists its puzzles.
#include <vector>

#include "room/pid.h"

// One chosen puzzle; an interaction has difficulty 0.
struct PuzzleWithDiff {
  PID id;
  int difficulty{};
  bool operator==(const PuzzleWithDiff&) const = default;
};

struct RoomStats {
  std::vector<PuzzleWithDiff> puzzles;  // in the order they were chosen
  int itemCount{};
  int emptySlotCount{};
  float usedPuzzleTime{};  // seconds
  float usedTotalTime{};   // seconds of the whole room: puzzles, pickups and empty slots
};
