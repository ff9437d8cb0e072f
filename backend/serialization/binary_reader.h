#pragma once
// Reads the record format's values from bytes that are not trusted: every count and length is
// checked against the bytes that can still follow before anything is made from it, and every
// failure is a SerializationError, whatever the bytes.
//
// A reader may see only the first part of its data, the bytes that have arrived so far: `limit`
// is then the most bytes the data may span. A read that runs past the bytes at hand but stays
// within the limit throws TruncatedError, which says how many bytes it needs; one that claims
// more than the limit allows is malformed. When all the data is at hand the limit is its size,
// so every over-long claim is malformed.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>

class SerializationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The data ends inside a record; it may still be completed by bytes yet to arrive.
class TruncatedError : public SerializationError {
 public:
  explicit TruncatedError(std::size_t needed);
  // The number of bytes from the reader's start that the read needs at least.
  std::size_t needed() const { return needed_; }

 private:
  std::size_t needed_;
};

// The hot reads are forced inline: left to itself the optimiser calls them out of line from
// the larger record readers, which costs a fifth of a message's decoding.
#define QUORVIA_READ_INLINE [[gnu::always_inline]]

class BinaryReader {
 public:
  // Records nest at most this deep (a record or list inside another counts one level), so that
  // no input can exhaust the stack.
  static constexpr int MAX_DEPTH = 64;

  explicit BinaryReader(std::span<const std::uint8_t> data) : BinaryReader(data, data.size()) {}
  BinaryReader(std::span<const std::uint8_t> data, std::size_t limit);

  // The reads are defined here: the decoder makes one per field, and most of each is the check.
  QUORVIA_READ_INLINE std::uint8_t readByte() {
    claim(1, "a byte");
    return data_[position_++];
  }
  bool readBool() { return readByte() != 0; }
  std::uint16_t readUInt16() { return readLittleEndian<std::uint16_t>("a uint16"); }
  std::int32_t readInt32() { return readLittleEndian<std::int32_t>("an int32"); }
  std::uint32_t readUInt32() { return readLittleEndian<std::uint32_t>("a uint32"); }
  std::int64_t readInt64() { return readLittleEndian<std::int64_t>("an int64"); }
  float readFloat() { return std::bit_cast<float>(readLittleEndian<std::uint32_t>("a float")); }
  // Replaces `text` with the string that follows (its storage is reused where it is enough).
  QUORVIA_READ_INLINE void readString(std::string& text) {
    const std::size_t length = claimString();
    // Read over a string of the same length (the usual case when a record is read in place)
    // this is a plain copy; assign's general path costs several times more.
    if (text.size() != length) text.resize(length);
    if (length > 0) std::memcpy(text.data(), data_.data() + position_, length);
    position_ += length;
  }
  // Passes over a string with the same checks.
  void skipString() { position_ += claimString(); }
  // A list's int32 element count, checked against the bytes that can follow when each element
  // takes at least `minElementBytes`.
  QUORVIA_READ_INLINE std::size_t readCount(std::size_t minElementBytes) {
    const std::int32_t count = readInt32();
    if (count < 0) [[unlikely]] negativeCount(count);
    claim(static_cast<std::size_t>(count) * minElementBytes, "a list");
    return static_cast<std::size_t>(count);
  }

  std::size_t position() const { return position_; }
  // The bytes read since `from`, an earlier position.
  std::span<const std::uint8_t> readSince(std::size_t from) const {
    return data_.subspan(from, position_ - from);
  }

  // Marks one level of nesting for as long as it lives.
  class Nesting {
   public:
    explicit Nesting(BinaryReader& reader) : reader_(reader) {
      if (reader_.depth_ >= MAX_DEPTH) [[unlikely]] tooDeep();
      ++reader_.depth_;
    }
    ~Nesting() { --reader_.depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

   private:
    [[noreturn]] static void tooDeep();
    BinaryReader& reader_;
  };

 private:
  // Fails unless `bytes` more bytes can be read now.
  void claim(std::size_t bytes, const char* what) {
    if (bytes > data_.size() - position_) [[unlikely]] claimFailed(bytes, what);
  }
  [[noreturn]] void claimFailed(std::size_t bytes, const char* what) const;
  [[noreturn]] static void negativeCount(std::int32_t count);
  // The base-128 length before a string's bytes.
  std::size_t readStringLength();
  // Reads a string's length and checks that its bytes follow.
  QUORVIA_READ_INLINE std::size_t claimString() {
    // Most strings are short: a length below 128 is its single byte.
    std::size_t length = 0;
    if (position_ < data_.size() && data_[position_] < 0x80) {
      length = data_[position_++];
    } else {
      length = readStringLength();
    }
    claim(length, "a string");
    return length;
  }

  template <class T>
  T readLittleEndian(const char* what) {
    claim(sizeof(T), what);
    using Bits = std::make_unsigned_t<T>;
    Bits bits = 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&bits, data_.data() + position_, sizeof(T));
    } else {
      for (std::size_t i = 0; i < sizeof(T); ++i) {
        bits = static_cast<Bits>(bits | static_cast<Bits>(data_[position_ + i]) << (8 * i));
      }
    }
    position_ += sizeof(T);
    return static_cast<T>(bits);
  }

  std::span<const std::uint8_t> data_;
  std::size_t limit_;
  std::size_t position_ = 0;
  int depth_ = 0;
};
