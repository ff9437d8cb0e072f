// The touch target's field visitor, compiled once for every visitor the engine applies, here
// where the room's Segment and SegPiece are complete.
#include "framework/touch/touch_target.h"
#include "room/segment.h"

template <class V>
void TouchTarget::fields(V& v) {
  v("action", action);
  v("seg", seg);
  v("piece", piece);
  v("ttCollider", ttCollider);
}

template void TouchTarget::fields(engine::FieldWriter&);
template void TouchTarget::fields(engine::FieldReader&);
template void TouchTarget::fields(engine::FieldRemapper&);
template void TouchTarget::fields(engine::FieldNameCollector&);
template void TouchTarget::fields(engine::FieldAddressCollector&);
template void TouchTarget::fields(engine::FieldAssigner&);
