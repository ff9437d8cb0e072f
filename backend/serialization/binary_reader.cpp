#include "backend/serialization/binary_reader.h"

#include <algorithm>

TruncatedError::TruncatedError(std::size_t needed)
    : SerializationError("data ends inside a record (" + std::to_string(needed) +
                         " bytes needed)"),
      needed_(needed) {}

BinaryReader::BinaryReader(std::span<const std::uint8_t> data, std::size_t limit)
    : data_(data.first(std::min(data.size(), limit))), limit_(limit) {}

void BinaryReader::Nesting::tooDeep() {
  throw SerializationError("records nested deeper than " + std::to_string(MAX_DEPTH));
}

void BinaryReader::claimFailed(std::size_t bytes, const char* what) const {
  if (bytes <= limit_ - position_) throw TruncatedError(position_ + bytes);
  throw SerializationError(std::string(what) + " needs " + std::to_string(bytes) +
                           " bytes at offset " + std::to_string(position_) + ", only " +
                           std::to_string(limit_ - position_) + " can follow");
}

std::size_t BinaryReader::readStringLength() {
  // Base-128, least significant group first, at most five bytes; the fifth carries the top four
  // bits of a 32-bit value, and a length above the int32 range is refused as well.
  std::uint32_t length = 0;
  for (int shift = 0;; shift += 7) {
    std::uint8_t part = readByte();
    if (shift == 28) {
      if (part > 0x0F) throw SerializationError("string length has more than 32 bits");
      length |= static_cast<std::uint32_t>(part) << shift;
      break;
    }
    length |= static_cast<std::uint32_t>(part & 0x7F) << shift;
    if ((part & 0x80) == 0) break;
  }
  if (length > 0x7FFFFFFFu) throw SerializationError("negative string length");
  return length;
}

void BinaryReader::negativeCount(std::int32_t count) {
  throw SerializationError("negative element count " + std::to_string(count));
}
