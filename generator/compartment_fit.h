#pragma once
// Compartments fitted to the room and instantiated: each compartment with nodes picks one of its
// path groups (and with it the room segment the group ends in) and a room slot for that room
// segment, walking the room slots in order so that neighbouring compartments land in the same or
// neighbouring room slots; the chosen groups are then placed, their quest nodes set up and the
// rest of the room filled with dummies. A failed instantiation try leaves the room as it found
// it. See room_compartment_fit.cpp.
//
// The functions take the room and explicit draws: the room controller's operations hand them its
// own seeded draws, tests scripted ones. The puzzles' inits draw through the room's own binding.
// Broken data (an item heap counted twice, a group whose tree names a slot or segment its
// templates lack) throws GeneratorError.
#include <vector>

#include "generator/compartment.h"
#include "generator/segment_fill.h"

// The fitting stage's result: the room slot of each compartment with nodes, in list order, and
// the categories of the room segments taken (the dummies' join them later).
struct CompartmentFit {
  std::vector<engine::Ref<RoomSlot>> selectedRoomSlots;
  UsedNames usedRoomSegs;
};

// Chooses a group and a room slot for every compartment with nodes of `compartments` (which the
// failed tries reverse and rotate), up to 1000 tries; false, with the reason logged, when a
// compartment has no group at all or no try fits. Every room slot is free again afterwards.
bool fitCompartments(Room& room, const RandomRange& randomRange, CompartmentList& compartments, bool isTutorial,
                     CompartmentFit& fit);

// Fits the room's `genCompartments`, then places them, sets up `questNodes` and fills the rest of
// the room with dummies, up to 10 tries; on success the placed content's points join the room's
// maximum. `ignoreDummies` takes the first try whatever its dummy fill reports.
bool instantiateCompartments(Room& room, const RandomRange& randomRange, const QuestNodeList& questNodes,
                             const std::vector<PID>& powerups, const std::vector<PID>& ownedPowerups, bool isTutorial,
                             bool ignoreDummies);

// The points of placed content: 4 per pickup of the plain pickup type, 2 per put place, 8 per
// puzzle.
int calcMaxPoints(const std::vector<engine::Ref<SegItem>>& pickupItems, const std::vector<engine::Ref<SegItem>>& putItems,
                  const std::vector<engine::Ref<SegScriptable>>& scriptables);
