// The room's scene components (the room and its door locks), built once. Every puzzle kind is
// registered here too: wherever a room is linked, a theme scene naming any puzzle loads.
#include "match/door_lock.h"
#include "match/powerup_records.h"
#include "match/room.h"
#include "puzzles/puzzle_kinds.h"

ENGINE_DEFINE_COMPONENT(Butterfly)
ENGINE_DEFINE_COMPONENT(DoorLock)
ENGINE_DEFINE_COMPONENT(Room)
