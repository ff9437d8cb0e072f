#pragma once
// The statistics stage over explicit inputs and draws: the room controller's `createRoomStats`
// hands it the collection's category map and its own seeded draws, and tests hand it scripted
// ones. See room_stats.cpp for the stage's steps.
#include <functional>
#include <optional>

#include "generator/puzzle_counts.h"
#include "generator/room_stats.h"
#include "room/room_collection.h"
#include "room/room_shared.h"
#include "room/srand.h"

struct RoomStatsDraws {
  RandomRange randomRange;
  std::function<double()> randomPercent;  // in [0, 1)
};

// Chooses the room's puzzles within the puzzle budget of `genParams`, one per category, and
// sizes its item pickups and empty slots. The count maps are used only when both are given.
// Broken input (see room_stats.cpp) is logged and gives nothing.
std::optional<RoomStats> createRoomStats(const RoomGenParams& genParams, const PuzzleStats& puzzleStats,
                                         const PuzzleCounts* puzzleCounts, const PuzzleCounts* maxPuzzleCounts,
                                         const PuzzleCategoryMap& puzzleCategoryMap, const RoomStatsDraws& draws);
