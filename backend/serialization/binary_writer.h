#pragma once
// Appends the record format's values to a byte buffer: little-endian numbers, IEEE single floats,
// and strings as a base-128 length followed by their UTF-8 bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class BinaryWriter {
 public:
  void writeByte(std::uint8_t value);
  void writeBool(bool value);
  void writeUInt16(std::uint16_t value);
  void writeInt32(std::int32_t value);
  void writeUInt32(std::uint32_t value);
  void writeInt64(std::int64_t value);
  void writeFloat(float value);
  // Fails (nothing written) when the text is longer than an int32 length can say.
  void writeString(std::string_view value);
  // Bytes already in the format, as they are.
  void writeBytes(std::span<const std::uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  }
  // The int32 element count of a list; fails (nothing written) above the int32 range.
  void writeCount(std::size_t count);

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::vector<std::uint8_t> take() { return std::move(bytes_); }
  std::size_t size() const { return bytes_.size(); }

 private:
  void write7BitLength(std::uint32_t value);
  template <class T>
  void writeLittleEndian(T value);

  std::vector<std::uint8_t> bytes_;
};
