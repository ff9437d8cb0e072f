// Enablement of room pieces: a piece can be used while its counters allow it and it is not
// finished (a switchable animation stays usable when finished), and every piece it is reached
// through (its own camera area within the segment, else the slot its segment stands in) allows it
// too. The Quest condition's exception for quest poofs comes with the player conditions.
#include "match/room.h"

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
