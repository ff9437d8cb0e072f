#pragma once
// The one record format of every persisted and transmitted record.
//
// A record is a presence byte (1 = a record follows; any other value = null, nothing follows),
// the int32 version of its class, then its fields in declaration order with a derived class's own
// fields before its base's. A serialized class describes its fields once, in that order, with
// their names, in the one declaration that scene data uses too (engine/object/field.h):
//
//   struct NetRoomProgress {
//     std::int32_t points = 0;
//     std::int32_t maxPoints = 0;
//     template <class V> void fields(V& v) { v("points", points); v("maxPoints", maxPoints); }
//   };
//
// and `Serialized<T>` writes and reads it; the names take no room in the bytes. Field types and their encoding:
//   bool, std::uint8_t, std::uint16_t, std::int32_t, std::uint32_t, std::int64_t, float
//                        fixed width, little-endian
//   std::string          base-128 byte length, then the UTF-8 bytes
//   std::optional<R>     R's record, for a serialized class R (null = the byte 0)
//   List<E>              presence byte, int32 count, the elements (a list of lists is an array
//                        of arrays: each inner list carries its own presence byte)
// A class whose version is not 0 says so with `static constexpr std::int32_t VERSION`; a field
// added in a later version is visited as `v("name", field, CorvelVersion{})`: always written, read
// only from records whose version is above 0.
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "backend/serialization/binary_reader.h"
#include "backend/serialization/binary_writer.h"

// A list field; empty when null, which the format tells apart from a list without elements.
template <class T>
using List = std::optional<std::vector<T>>;

// Marks a field added in a later version of its class.
struct CorvelVersion {};

namespace serialization::detail {

struct AnyField {
  template <class F>
  void operator()(const char*, F&) {}
  template <class F>
  void operator()(const char*, F&, CorvelVersion) {}
};

}  // namespace serialization::detail

// A serialized class: one that lists its fields for a visitor.
template <class T>
concept CorvelSerialization =
    std::is_default_constructible_v<T> && requires(T& value, serialization::detail::AnyField& v) {
      value.fields(v);
    };

namespace serialization::detail {

template <class T>
struct IsList : std::false_type {};
template <class E>
struct IsList<std::optional<std::vector<E>>> : std::true_type {};

template <class T>
struct IsRecord : std::false_type {};
template <CorvelSerialization R>
struct IsRecord<std::optional<R>> : std::true_type {};

template <class T>
inline constexpr bool isPlain =
    std::is_same_v<T, bool> || std::is_same_v<T, std::uint8_t> ||
    std::is_same_v<T, std::uint16_t> || std::is_same_v<T, std::int32_t> ||
    std::is_same_v<T, std::uint32_t> || std::is_same_v<T, std::int64_t> ||
    std::is_same_v<T, float>;

template <class T>
inline constexpr bool isField = isPlain<T> || std::is_same_v<T, std::string> || IsList<T>::value ||
                                IsRecord<T>::value;

template <CorvelSerialization R>
constexpr std::int32_t versionOf() {
  if constexpr (requires { R::VERSION; }) {
    return R::VERSION;
  } else {
    return 0;
  }
}

// The fewest bytes a value of the type takes, to check a count before reading its elements.
template <class T>
constexpr std::size_t minBytes() {
  if constexpr (isPlain<T>) {
    return sizeof(T);
  } else {
    return 1;  // a string's empty length, a null record, a null list
  }
}

template <class F>
void writeValue(BinaryWriter& w, const F& value);

template <CorvelSerialization R>
void writeRecord(BinaryWriter& w, const R& record) {
  w.writeByte(1);
  w.writeInt32(versionOf<R>());
  auto write = [&w](const char*, const auto& field, auto... /*corvelVersion*/) { writeValue(w, field); };
  // The visitor only reads the fields, so the record is never changed.
  const_cast<R&>(record).fields(write);
}

template <class F>
void writeValue(BinaryWriter& w, const F& value) {
  static_assert(isField<F>, "not a type of the record format");
  if constexpr (std::is_same_v<F, bool>) {
    w.writeBool(value);
  } else if constexpr (std::is_same_v<F, std::uint8_t>) {
    w.writeByte(value);
  } else if constexpr (std::is_same_v<F, std::uint16_t>) {
    w.writeUInt16(value);
  } else if constexpr (std::is_same_v<F, std::int32_t>) {
    w.writeInt32(value);
  } else if constexpr (std::is_same_v<F, std::uint32_t>) {
    w.writeUInt32(value);
  } else if constexpr (std::is_same_v<F, std::int64_t>) {
    w.writeInt64(value);
  } else if constexpr (std::is_same_v<F, float>) {
    w.writeFloat(value);
  } else if constexpr (std::is_same_v<F, std::string>) {
    w.writeString(value);
  } else if constexpr (IsList<F>::value) {
    if (!value) {
      w.writeByte(0);
      return;
    }
    w.writeByte(1);
    w.writeCount(value->size());
    for (const auto& element : *value) writeValue(w, element);
  } else {
    if (!value) {
      w.writeByte(0);
      return;
    }
    writeRecord(w, *value);
  }
}

template <class F>
void readValue(BinaryReader& r, F& value);

template <CorvelSerialization R>
class FieldReader {
 public:
  FieldReader(BinaryReader& reader, std::int32_t version) : reader_(reader), version_(version) {}
  template <class F>
  void operator()(const char*, F& field) {
    readValue(reader_, field);
  }
  template <class F>
  void operator()(const char*, F& field, CorvelVersion) {
    if (version_ > 0) readValue(reader_, field);
  }

 private:
  BinaryReader& reader_;
  std::int32_t version_;
};

template <class F>
void readValue(BinaryReader& r, F& value) {
  static_assert(isField<F>, "not a type of the record format");
  if constexpr (std::is_same_v<F, bool>) {
    value = r.readBool();
  } else if constexpr (std::is_same_v<F, std::uint8_t>) {
    value = r.readByte();
  } else if constexpr (std::is_same_v<F, std::uint16_t>) {
    value = r.readUInt16();
  } else if constexpr (std::is_same_v<F, std::int32_t>) {
    value = r.readInt32();
  } else if constexpr (std::is_same_v<F, std::uint32_t>) {
    value = r.readUInt32();
  } else if constexpr (std::is_same_v<F, std::int64_t>) {
    value = r.readInt64();
  } else if constexpr (std::is_same_v<F, float>) {
    value = r.readFloat();
  } else if constexpr (std::is_same_v<F, std::string>) {
    r.readString(value);
  } else if constexpr (IsList<F>::value) {
    // A list that is not present leaves the field as its class's constructor set it.
    if (r.readByte() != 1) return;
    using Element = typename F::value_type::value_type;
    BinaryReader::Nesting nesting(r);
    std::size_t count = r.readCount(minBytes<Element>());
    // Elements are read in place. Should a read fail, the half-read record that holds the list
    // is dropped with the error.
    typename F::value_type& elements = value.emplace();
    if constexpr (isPlain<Element>) {
      // Plain elements take at least their own size in the data, so the count bounds the memory.
      elements.reserve(count);
      for (std::size_t i = 0; i < count; ++i) {
        Element element{};
        readValue(r, element);
        elements.push_back(element);
      }
    } else {
      // Other elements may take a single byte each, so the count alone could claim far more
      // memory than the data can fill: a few are reserved up front (most lists are short), the
      // rest grow the list as they are read.
      elements.reserve(std::min<std::size_t>(count, 8));
      for (std::size_t i = 0; i < count; ++i) readValue(r, elements.emplace_back());
    }
  } else {
    // A record that is not present replaces whatever the field held with null.
    using Record = typename F::value_type;
    if (r.readByte() != 1) {
      value.reset();
      return;
    }
    BinaryReader::Nesting nesting(r);
    std::int32_t version = r.readInt32();
    FieldReader<Record> reader(r, version);
    value.emplace().fields(reader);
  }
}

}  // namespace serialization::detail

namespace serialization {

// Whole-file access for the path forms, through the engine's storage.
void writeRecordFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
// Empty when no file exists at the path.
std::optional<std::vector<std::uint8_t>> readRecordFile(const std::filesystem::path& path);

}  // namespace serialization

// The six operations on one record of a serialized class. Every failure (data ending inside a
// record, an invalid length or count, an input/output error) throws SerializationError.
template <CorvelSerialization T>
struct Serialized {
  static void write(const T& data, BinaryWriter& writer) {
    serialization::detail::writeRecord(writer, data);
  }
  static void write(const std::optional<T>& data, BinaryWriter& writer) {
    serialization::detail::writeValue(writer, data);
  }
  static std::vector<std::uint8_t> write(const T& data) {
    BinaryWriter writer;
    write(data, writer);
    return writer.take();
  }
  static std::vector<std::uint8_t> write(const std::optional<T>& data) {
    BinaryWriter writer;
    write(data, writer);
    return writer.take();
  }
  // Replaces the file with one holding exactly the record. The bytes go to a temporary file
  // beside it first, so a failed or interrupted write never leaves a torn file behind.
  static void writeFile(const T& data, const std::filesystem::path& path) {
    serialization::writeRecordFile(path, write(data));
  }

  // Null when the presence byte is not 1.
  static std::optional<T> read(BinaryReader& reader) {
    std::optional<T> record;
    serialization::detail::readValue(reader, record);
    return record;
  }
  // Reads one record from the start of the bytes; the bytes after it are ignored.
  static std::optional<T> read(std::span<const std::uint8_t> bytes) {
    BinaryReader reader(bytes);
    return read(reader);
  }
  // Null also when no file exists at the path.
  static std::optional<T> readFile(const std::filesystem::path& path) {
    std::optional<std::vector<std::uint8_t>> bytes = serialization::readRecordFile(path);
    if (!bytes) return std::nullopt;
    return read(std::span<const std::uint8_t>(*bytes));
  }
};
