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

// Reading is in place: a value read into one that already holds data reuses its storage (string
// buffers, list elements, nested records), and ends exactly as a read into a fresh value would.
template <class F>
void readValue(BinaryReader& r, F& value);

// Reads a list whose presence byte says it is there; false, leaving `value` as it is, when not.
template <class F>
bool readPresentList(BinaryReader& r, F& value);

// A record's version and fields, after its presence byte.
template <CorvelSerialization R>
void readRecordBody(BinaryReader& r, R& record);

// The value a default-constructed R holds in its field number `index`, given to `field`.
template <CorvelSerialization R, class F>
void resetToDefault(F& field, int index) {
  // Never written: only its fields' values are copied out.
  static R defaults{};
  int at = 0;
  auto copy = [&](const char*, auto& fresh, auto... /*corvelVersion*/) {
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(fresh)>, F>) {
      if (at == index) field = fresh;
    }
    ++at;
  };
  defaults.fields(copy);
}

// Per field of R, in declaration order: whether a default-constructed R holds it as a null list.
// Most absent lists are such, and resetting them needs no walk over the defaults.
template <CorvelSerialization R>
const std::vector<bool>& nullListDefaults() {
  static const std::vector<bool> table = [] {
    std::vector<bool> nulls;
    R defaults{};
    auto note = [&](const char*, auto& fresh, auto... /*corvelVersion*/) {
      if constexpr (IsList<std::remove_cvref_t<decltype(fresh)>>::value) {
        nulls.push_back(!fresh);
      } else {
        nulls.push_back(false);
      }
    };
    defaults.fields(note);
    return nulls;
  }();
  return table;
}

template <CorvelSerialization R>
class FieldReader {
 public:
  FieldReader(BinaryReader& reader, std::int32_t version) : reader_(reader), version_(version) {}
  template <class F>
  void operator()(const char*, F& field) {
    read(field);
    ++index_;
  }
  template <class F>
  void operator()(const char*, F& field, CorvelVersion) {
    if (version_ > 0) {
      read(field);
    } else {
      resetToDefault<R>(field, index_);
    }
    ++index_;
  }

 private:
  // A field the bytes leave unwritten (a list that is not present, a field of a later version)
  // holds what the class's constructor gives it, also when the record is read in place.
  template <class F>
  void read(F& field) {
    if constexpr (IsList<F>::value) {
      if (!readPresentList(reader_, field)) {
        if (nullListDefaults<R>()[index_]) {
          field.reset();
        } else {
          resetToDefault<R>(field, index_);
        }
      }
    } else {
      readValue(reader_, field);
    }
  }

  BinaryReader& reader_;
  std::int32_t version_;
  int index_ = 0;  // the field being read, in declaration order
};

// A list's element: a list of lists holds a null row where the row is not present.
template <class E>
void readElement(BinaryReader& r, E& element) {
  if constexpr (IsList<E>::value) {
    if (!readPresentList(r, element)) element.reset();
  } else {
    readValue(r, element);
  }
}

template <class F>
bool readPresentList(BinaryReader& r, F& value) {
  if (r.readByte() != 1) return false;
  using Element = typename F::value_type::value_type;
  BinaryReader::Nesting nesting(r);
  std::size_t count = r.readCount(minBytes<Element>());
  // Should a read fail, the half-read record that holds the list is dropped with the error.
  if (!value) {
    // Nothing to read over (a fresh record): the elements are made as they are read.
    typename F::value_type& elements = value.emplace();
    if constexpr (isPlain<Element>) {
      elements.reserve(count);
      for (std::size_t i = 0; i < count; ++i) {
        Element element{};
        readValue(r, element);
        elements.push_back(element);
      }
    } else {
      elements.reserve(std::min<std::size_t>(count, 8));
      for (std::size_t i = 0; i < count; ++i) readElement(r, elements.emplace_back());
    }
    return true;
  }
  typename F::value_type& elements = *value;
  if constexpr (isPlain<Element>) {
    // Plain elements take at least their own size in the data, so the count bounds the memory.
    elements.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      Element element{};  // one at a time: a list of bools packs its elements
      readValue(r, element);
      elements[i] = element;
    }
  } else {
    // Other elements may take a single byte each, so the count alone could claim far more memory
    // than the data can fill: the elements held already are read over, a few more are reserved
    // (most lists are short), and the rest grow the list as they are read.
    if (elements.size() > count) elements.resize(count);
    for (Element& element : elements) readElement(r, element);
    if (elements.size() < count) elements.reserve(std::min<std::size_t>(count, 8));
    while (elements.size() < count) readElement(r, elements.emplace_back());
  }
  return true;
}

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
    // A list that is not present leaves the field as it is; the record's reader gives it its
    // class's value.
    readPresentList(r, value);
  } else {
    // A record that is not present replaces whatever the field held with null.
    if (r.readByte() != 1) {
      value.reset();
      return;
    }
    readRecordBody(r, value ? *value : value.emplace());
  }
}

template <CorvelSerialization R>
void readRecordBody(BinaryReader& r, R& record) {
  BinaryReader::Nesting nesting(r);
  std::int32_t version = r.readInt32();
  FieldReader<R> reader(r, version);
  record.fields(reader);
}

// Walks over a value of type F as readValue would read it, with the same checks, keeping nothing.
template <class F>
void skipValue(BinaryReader& r) {
  static_assert(isField<F>, "not a type of the record format");
  if constexpr (isPlain<F>) {
    F ignored{};
    readValue(r, ignored);
  } else if constexpr (std::is_same_v<F, std::string>) {
    r.skipString();
  } else if constexpr (IsList<F>::value) {
    if (r.readByte() != 1) return;
    using Element = typename F::value_type::value_type;
    BinaryReader::Nesting nesting(r);
    std::size_t count = r.readCount(minBytes<Element>());
    for (std::size_t i = 0; i < count; ++i) skipValue<Element>(r);
  } else {
    using Record = typename F::value_type;
    if (r.readByte() != 1) return;
    BinaryReader::Nesting nesting(r);
    std::int32_t version = r.readInt32();
    // The field types come from a default record; nothing is written to it.
    static Record shape{};
    auto skip = [&](const char*, auto& field, auto... corvelVersion) {
      if (sizeof...(corvelVersion) > 0 && version <= 0) return;
      skipValue<std::remove_cvref_t<decltype(field)>>(r);
    };
    shape.fields(skip);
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
