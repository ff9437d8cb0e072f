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

ENGINE_DECLARE_COMPONENT(Segment)
ENGINE_DECLARE_COMPONENT(SegSlot)
ENGINE_DECLARE_COMPONENT(SegItem)
ENGINE_DECLARE_COMPONENT(SegPoof)
ENGINE_DECLARE_COMPONENT(SegCamArea)
ENGINE_DECLARE_COMPONENT(SegAnimation)
ENGINE_DECLARE_COMPONENT(RoomSlot)
ENGINE_DECLARE_COMPONENT(SnapshotItem)
ENGINE_DECLARE_COMPONENT(SnapshotZoomItem)
ENGINE_DECLARE_COMPONENT(RoomAudioLib)
ENGINE_DECLARE_COMPONENT(RoomShared)
