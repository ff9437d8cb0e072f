#include "room/room_hash.h"

namespace {

// Additions and left shifts wrap modulo 2^32; the right shift keeps the sign.
std::int32_t add(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t shiftLeft(std::int32_t a, int bits) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) << bits);
}

}  // namespace

std::int32_t roomHashOfBytes(std::span<const std::uint8_t> bytes) {
  std::int32_t h = 0;
  for (std::uint8_t b : bytes) {
    h = add(h, b);
    h = add(h, shiftLeft(h, 10));
    h ^= h >> 6;
  }
  h = add(h, shiftLeft(h, 3));
  h ^= h >> 11;
  h = add(h, shiftLeft(h, 15));
  return h;
}

std::int32_t calculateRoomHash(const RoomTree& tree) {
  return roomHashOfBytes(Serialized<RoomTree>::write(tree));
}
