// The room's scene components (the room and its door locks), built once.
#include "match/door_lock.h"
#include "match/room.h"

ENGINE_DEFINE_COMPONENT(DoorLock)
ENGINE_DEFINE_COMPONENT(Room)
