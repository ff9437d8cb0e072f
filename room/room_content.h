#pragma once
// The room content model as a whole (segments and pieces, puzzles, room slots and sizes, the
// collection, the shared references), and the registration of its scene components, done here
// where every type they name is complete.
#include "engine/object/component_type.h"
#include "framework/animation/animated_transform.h"
#include "framework/touch/touch_target.h"
#include "room/room_collection.h"
#include "room/room_shared.h"
#include "room/seg_scriptable.h"
#include "room/segment.h"

ENGINE_REGISTER_COMPONENT(Segment)
ENGINE_REGISTER_COMPONENT(SegSlot)
ENGINE_REGISTER_COMPONENT(SegItem)
ENGINE_REGISTER_COMPONENT(SegPoof)
ENGINE_REGISTER_COMPONENT(SegCamArea)
ENGINE_REGISTER_COMPONENT(SegAnimation)
ENGINE_REGISTER_COMPONENT(RoomSlot)
ENGINE_REGISTER_COMPONENT(SnapshotItem)
ENGINE_REGISTER_COMPONENT(SnapshotZoomItem)
ENGINE_REGISTER_COMPONENT(RoomAudioLib)
ENGINE_REGISTER_COMPONENT(RoomShared)
