#pragma once
// The generator's fixture room: a small theme built in code for the generator's tests, written
// out as tests/fixtures/room_generation/scenes/GeneratorRoom.json (a test checks the file is
// what this code builds) with its valid-pair sets beside it in generator/GeneratorRoom.json
// (producers that may yield the key, the parts of the heaps, the puzzles' items and hints, two
// parts or a powerup with a part at once, and nestings of every kind, for the quest stages).
// Every generator stage's tests use it and extend it.
//
// It holds one room size with a door slot and twenty room slots; the room segments first (the
// door, whose put item is the key's part, the desk, the shelf, and 18
// cupboards with a top, whose lid or drawer hatch opens their two inner places, where trays and boxes
// stand), each of a category of its own with two
// poofs of the quest "Owl"; put heaps named
// by their put places' items (the key, the lantern base, the "Book") with pickups of them, the
// lantern glass lying unused; probe puzzles of each kind (Lock and Dial need nothing and share a
// category, Safe needs the two gems of its puzzle heap, Code has a static hint) and the
// interaction Lever with a hint to pick up, each puzzle sharing its name with its hint board;
// pickups of the powerups trees are made with (Dream, Earthquake, Shield, Quest); decorations for
// every slot content leaves empty (a wreath on the door, a vase, an empty drawer, and a table
// drawer, the tutorial's way to the book), a tray, and six boxes and a crate whose latch opens their
// inside (where a nested node's puzzle or put place goes); every template in a segment group of its own and
// named by its pname; a category for every puzzle and interaction id; and statistics with
// entries for room difficulties 1 to 8, of which 2, 5 and 8 are filled (weights, allocations with
// a difficulty allotted 0, times with a negative entry, budgets).
// Free of GoogleTest, so a benchmark can build it too.
#include <cstdint>
#include <memory>

#include "match/room.h"
#include "tests/support/probe_puzzle.h"

namespace testing_support {

// Template indices of the generator room's collection.
inline constexpr int kGenCupboards = 18;
inline constexpr int kGenBoxes = 6;
enum GeneratorTemplate : std::uint16_t {
  kGenDoor, kGenDesk, kGenShelf, kGenCupboard, kGenDrawer = kGenCupboard + kGenCupboards, kGenKeyBox,
  kGenLanternStand, kGenLanternBaseBox,
  kGenLanternGlassBox, kGenBookShelf, kGenBookBox, kGenSafe, kGenGemABox, kGenGemBBox, kGenDial,
  kGenCodeSafe, kGenNoteSeg, kGenLeverBox, kGenPlanSeg, kGenDreamBox, kGenEarthquakeBox, kGenShieldBox,
  kGenQuestBox, kGenWreath, kGenVase, kGenEmptyDrawer, kGenTableDrawer, kGenTray, kGenBox,
  kGenCrate = kGenBox + kGenBoxes
};

// The room size's room slots: Left, Middle, Right, Far, then Slot4 and on.
inline constexpr int kGeneratorRoomSlots = 20;

// The room difficulties the statistics fill.
inline constexpr int kGeneratorDifficulties[] = {2, 5, 8};

struct GeneratorRoom {
  GeneratorRoom();

  RoomShared* shared = nullptr;
  Room* room = nullptr;
  std::shared_ptr<PuzzleStats> stats;  // also the scene's, in `shared`
};

}  // namespace testing_support
