#pragma once
// The generator's fixture room: a small theme built in code for the generator's tests, written
// out as tests/fixtures/room_generation/scenes/GeneratorRoom.json (a test checks the file is
// what this code builds) with its valid-pair sets beside it in generator/GeneratorRoom.json
// (producers that may yield the key, the parts of the heaps, the puzzles' items and hints, two
// parts or a powerup with a part at once, and nestings of every kind, for the quest stages).
// Every generator stage's tests use it and extend it.
//
// It holds one room size with a door slot and four room slots; a door whose put item is the
// key's part; put heaps (the key, the two-part lantern, the shelf that takes the "Book") with put
// places and pickups of their parts; probe puzzles of each kind (Lock and Dial need nothing and
// share a category, Safe needs the two gems of its puzzle heap, Code has a static hint) and the
// interaction Lever with a hint to pick up; pickups of the powerups trees are made with (Dream,
// Earthquake, Shield, Quest); a category for every puzzle and interaction id; and statistics with
// entries for room difficulties 1 to 8, of which 2, 5 and 8 are filled (weights, allocations with
// a difficulty allotted 0, times with a negative and a missing entry, budgets).
// Free of GoogleTest, so a benchmark can build it too.
#include <cstdint>
#include <memory>

#include "match/room.h"
#include "tests/support/probe_puzzle.h"

namespace testing_support {

// Template indices of the generator room's collection.
enum GeneratorTemplate : std::uint16_t {
  kGenDoor, kGenDesk, kGenShelf, kGenDrawer, kGenKeyBox, kGenLanternStand, kGenLanternBaseBox,
  kGenLanternGlassBox, kGenBookShelf, kGenBookBox, kGenSafe, kGenGemABox, kGenGemBBox, kGenDial,
  kGenCodeSafe, kGenNoteSeg, kGenLeverBox, kGenPlanSeg, kGenDreamBox, kGenEarthquakeBox, kGenShieldBox,
  kGenQuestBox
};

// The room difficulties the statistics fill.
inline constexpr int kGeneratorDifficulties[] = {2, 5, 8};

struct GeneratorRoom {
  GeneratorRoom();

  RoomShared* shared = nullptr;
  Room* room = nullptr;
  std::shared_ptr<PuzzleStats> stats;  // also the scene's, in `shared`
};

}  // namespace testing_support
