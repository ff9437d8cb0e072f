#pragma once
// The room hash identifies a built room's layout in analytics: Jenkins' one-at-a-time hash over
// the tree's encoded bytes, in signed 32-bit arithmetic with sign-propagating right shifts.
#include <cstdint>
#include <span>

#include "room/room_tree.h"

std::int32_t roomHashOfBytes(std::span<const std::uint8_t> bytes);
// Over the bytes of Serialized<RoomTree>::write(tree).
std::int32_t calculateRoomHash(const RoomTree& tree);
