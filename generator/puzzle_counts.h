#pragma once
// The puzzle counts of a batch of generated rooms: how often each puzzle (or interaction, at
// difficulty 0) was used so far and the cap of each. The statistics stage walks the caps in the
// order their keys were added, so the maps keep insertion order.
#include <optional>
#include <string>

#include "engine/ordered_map.h"
#include "room/pid.h"
#include "room/room_shared.h"

struct PuzzleKey {
  PID id;
  int difficulty{};  // 0 for an interaction
  bool operator==(const PuzzleKey&) const = default;
};

using PuzzleCounts = engine::OrderedMap<PuzzleKey, int>;

// "<id> with difficulty <d>", as the generator's messages name a key.
inline std::string puzzleKeyText(const PuzzleKey& key) {
  return key.id.value() + " with difficulty " + std::to_string(key.difficulty);
}

// The caps for a batch of totalCount rooms of the difficulty: each puzzle weight of the
// difficulty's entry as ceil(weight / 100 x totalCount), then each interaction share as
// totalCount x share rounded half to even, all in single precision. A key met twice, a missing
// entry for the difficulty or a cap beyond int is logged and gives nothing.
std::optional<PuzzleCounts> getMaxPuzzlesCount(const PuzzleStats& puzzleStats, int difficulty, int totalCount);
