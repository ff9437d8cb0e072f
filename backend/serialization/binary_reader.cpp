#include "backend/serialization/binary_reader.h"

#include <algorithm>
#include <bit>

TruncatedError::TruncatedError(std::size_t needed)
    : SerializationError("data ends inside a record (" + std::to_string(needed) +
                         " bytes needed)"),
      needed_(needed) {}

BinaryReader::BinaryReader(std::span<const std::uint8_t> data, std::size_t limit)
    : data_(data.first(std::min(data.size(), limit))), limit_(limit) {}

BinaryReader::Nesting::Nesting(BinaryReader& reader) : reader_(reader) {
  if (reader_.depth_ >= MAX_DEPTH) {
    throw SerializationError("records nested deeper than " + std::to_string(MAX_DEPTH));
  }
  ++reader_.depth_;
}

void BinaryReader::claim(std::size_t bytes, const char* what) {
  if (bytes <= data_.size() - position_) return;
  if (bytes <= limit_ - position_) throw TruncatedError(position_ + bytes);
  throw SerializationError(std::string(what) + " needs " + std::to_string(bytes) +
                           " bytes at offset " + std::to_string(position_) + ", only " +
                           std::to_string(limit_ - position_) + " can follow");
}

template <class T>
T BinaryReader::readLittleEndian(const char* what) {
  claim(sizeof(T), what);
  std::make_unsigned_t<T> bits = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    bits = static_cast<std::make_unsigned_t<T>>(
        bits | static_cast<std::make_unsigned_t<T>>(data_[position_ + i]) << (8 * i));
  }
  position_ += sizeof(T);
  return static_cast<T>(bits);
}

std::uint8_t BinaryReader::readByte() {
  claim(1, "a byte");
  return data_[position_++];
}

bool BinaryReader::readBool() { return readByte() != 0; }

std::uint16_t BinaryReader::readUInt16() { return readLittleEndian<std::uint16_t>("a uint16"); }

std::int32_t BinaryReader::readInt32() { return readLittleEndian<std::int32_t>("an int32"); }

std::uint32_t BinaryReader::readUInt32() { return readLittleEndian<std::uint32_t>("a uint32"); }

std::int64_t BinaryReader::readInt64() { return readLittleEndian<std::int64_t>("an int64"); }

float BinaryReader::readFloat() {
  return std::bit_cast<float>(readLittleEndian<std::uint32_t>("a float"));
}

std::string BinaryReader::readString() {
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
  claim(length, "a string");
  std::string text(reinterpret_cast<const char*>(data_.data() + position_), length);
  position_ += length;
  return text;
}

std::size_t BinaryReader::readCount(std::size_t minElementBytes) {
  std::int32_t count = readInt32();
  if (count < 0) throw SerializationError("negative element count " + std::to_string(count));
  claim(static_cast<std::size_t>(count) * minElementBytes, "a list");
  return static_cast<std::size_t>(count);
}
