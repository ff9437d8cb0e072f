#pragma once
// The collection's rules that the path search and the merge share: a group's representative
// (its first segment), powerbox segments, and slots that guard another slot of their segment.
#include <algorithm>
#include <vector>

#include "generator/generator_error.h"
#include "room/room_collection.h"

namespace segment_paths {

// The group's first segment, on whose slots paths are built.
inline Segment& representativeOf(const engine::SharedRecord<SegGroup>& group) {
  if (!group || group->segs.empty() || !group->segs.front()) {
    throw GeneratorError("Segment paths: the segment group " + group.name() + " has no first segment");
  }
  return *group->segs.front();
}

inline bool isPowerbox(const RoomCollection& collection, const Segment& seg) {
  return std::find(collection.powerboxSegs.begin(), collection.powerboxSegs.end(), &seg) != collection.powerboxSegs.end();
}

inline bool fitsAnimEnabler(const RoomCollection& collection, const SegSlot& slot) {
  return std::find(collection.animEnablers.begin(), collection.animEnablers.end(), slot.fitSegId) !=
         collection.animEnablers.end();
}

// Filling `slot` opens `child`.
inline bool opens(const SegSlot& slot, const SegSlot* child) {
  return child && std::find(slot.enableSlots.begin(), slot.enableSlots.end(), child) != slot.enableSlots.end();
}

}  // namespace segment_paths
