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
#include <cstddef>
#include <cstdint>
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

class BinaryReader {
 public:
  // Records nest at most this deep (a record or list inside another counts one level), so that
  // no input can exhaust the stack.
  static constexpr int MAX_DEPTH = 64;

  explicit BinaryReader(std::span<const std::uint8_t> data) : BinaryReader(data, data.size()) {}
  BinaryReader(std::span<const std::uint8_t> data, std::size_t limit);

  std::uint8_t readByte();
  bool readBool();
  std::uint16_t readUInt16();
  std::int32_t readInt32();
  std::uint32_t readUInt32();
  std::int64_t readInt64();
  float readFloat();
  std::string readString();
  // A list's int32 element count, checked against the bytes that can follow when each element
  // takes at least `minElementBytes`.
  std::size_t readCount(std::size_t minElementBytes);

  std::size_t position() const { return position_; }

  // Marks one level of nesting for as long as it lives.
  class Nesting {
   public:
    explicit Nesting(BinaryReader& reader);
    ~Nesting() { --reader_.depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

   private:
    BinaryReader& reader_;
  };

 private:
  // Fails unless `bytes` more bytes can be read now.
  void claim(std::size_t bytes, const char* what);
  template <class T>
  T readLittleEndian(const char* what);

  std::span<const std::uint8_t> data_;
  std::size_t limit_;
  std::size_t position_ = 0;
  int depth_ = 0;
};
