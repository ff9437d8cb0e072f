// Enablement of room pieces: a piece can be used while its counters allow it and it is not
// finished (a switchable animation stays usable when finished), and every piece it is reached
// through (its own camera area within the segment, else the slot its segment stands in) allows it
// too. Under the Quest condition the poofs it asks for only need their counters.
#include <algorithm>

#include "match/room.h"

namespace {

bool holdsPoof(const std::vector<engine::Ref<SegPoof>>& poofs, const SegPoof* poof) {
  return std::any_of(poofs.begin(), poofs.end(), [&](const engine::Ref<SegPoof>& p) { return p.get() == poof; });
}

}  // namespace

bool Room::checkCounters(const SegPiece& pieceToCheck) {
  const SegPieceCounters& c = pieceToCheck.counters;
  return c.enable == 0 && c.disable != 0 && c.show == 0 && c.hide != 0;
}

SegPiece* Room::getParentEnablementPiece(const SegPiece& piece) {
  SegCamArea* area = piece.inCamArea.get();
  if (area && area->seg.get() == piece.seg.get()) return area;
  Segment* seg = piece.seg.get();
  return seg ? seg->mySlot.get() : nullptr;
}

bool Room::isPieceSwitchableSegAnim(const SegPiece* piece) {
  const auto* anim = dynamic_cast<const SegAnimation*>(piece);
  return anim && anim->switchable;
}

bool Room::isSegPieceEnabled(const SegPiece* piece) const {
  if (!piece) return false;
  // The poofs a Quest asks for count as enabled even once finished.
  if (const auto* poof = dynamic_cast<const SegPoof*>(piece)) {
    for (const std::shared_ptr<Condition>& condition : player.conditions) {
      if (condition && condition->id == ConditionIds::Quest && holdsPoof(condition->questPoofs, poof)) {
        return wasSegPieceEnabled(piece);
      }
    }
  }
  if (!checkCounters(*piece) || (piece->finished && !isPieceSwitchableSegAnim(piece))) return false;
  for (const SegPiece* parent = getParentEnablementPiece(*piece); parent; parent = getParentEnablementPiece(*parent)) {
    if (!checkCounters(*parent) || parent->finished) return false;
  }
  return true;
}

bool Room::wasSegPieceEnabled(const SegPiece* piece) const {
  for (const SegPiece* p = piece; p; p = getParentEnablementPiece(*p)) {
    if (!checkCounters(*p)) return false;
  }
  return true;
}
