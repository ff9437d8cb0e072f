#include "backend/serialization/binary_writer.h"

#include <bit>
#include <limits>
#include <string>

#include "backend/serialization/binary_reader.h"

template <class T>
void BinaryWriter::writeLittleEndian(T value) {
  auto bits = static_cast<std::make_unsigned_t<T>>(value);
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    bytes_.push_back(static_cast<std::uint8_t>(bits & 0xFF));
    bits = static_cast<std::make_unsigned_t<T>>(bits >> 8);
  }
}

void BinaryWriter::writeByte(std::uint8_t value) { bytes_.push_back(value); }

void BinaryWriter::writeBool(bool value) { bytes_.push_back(value ? 1 : 0); }

void BinaryWriter::writeUInt16(std::uint16_t value) { writeLittleEndian(value); }

void BinaryWriter::writeInt32(std::int32_t value) { writeLittleEndian(value); }

void BinaryWriter::writeUInt32(std::uint32_t value) { writeLittleEndian(value); }

void BinaryWriter::writeInt64(std::int64_t value) { writeLittleEndian(value); }

void BinaryWriter::writeFloat(float value) { writeLittleEndian(std::bit_cast<std::uint32_t>(value)); }

void BinaryWriter::writeString(std::string_view value) {
  if (value.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw SerializationError("string of " + std::to_string(value.size()) + " bytes is too long");
  }
  write7BitLength(static_cast<std::uint32_t>(value.size()));
  bytes_.insert(bytes_.end(), value.begin(), value.end());
}

void BinaryWriter::writeCount(std::size_t count) {
  if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw SerializationError("list of " + std::to_string(count) + " elements is too long");
  }
  writeInt32(static_cast<std::int32_t>(count));
}

void BinaryWriter::write7BitLength(std::uint32_t value) {
  while (value >= 0x80) {
    bytes_.push_back(static_cast<std::uint8_t>(value | 0x80));
    value >>= 7;
  }
  bytes_.push_back(static_cast<std::uint8_t>(value));
}
