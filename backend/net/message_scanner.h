#pragma once
// Finds where a message ends while its bytes are still arriving, without decoding it. The match
// protocol has no length prefix, so the only way to know that a message is whole is to walk its
// records; the scanner walks them once, keeping its place between arrivals, so a message that
// comes in many small pieces costs time in proportion to its size rather than to the square of
// it. It applies the same bounds the reader does (counts, string lengths, nesting, the message
// limit), so what it finds malformed the reader finds malformed too.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "backend/serialization/serialized.h"

// The shape of a record class, as the scanner walks it: one node per field type.
struct ScanNode {
  enum class Kind { Fixed, String, List, Record };
  Kind kind = Kind::Fixed;
  std::size_t size = 0;  // a fixed field's bytes
  int element = -1;      // a list's element node
  struct Field {
    int node = -1;
    bool versioned = false;  // read only from records whose version is above 0
  };
  std::vector<Field> fields;  // a record's fields in wire order
};

// Builds the nodes of record classes into one table. Not thread-safe: build a schema once.
class ScanSchema {
 public:
  // The node of a record class R (as the field type std::optional<R>).
  template <class R>
  int record() {
    return of<std::optional<R>>();
  }
  const std::vector<ScanNode>& nodes() const { return nodes_; }

 private:
  // Visits a record's fields, adding each field type's node.
  struct Collector {
    ScanSchema& schema;
    std::vector<ScanNode::Field>& fields;
    template <class G>
    void operator()(const char*, G&) {
      fields.push_back({schema.of<G>(), false});
    }
    template <class G>
    void operator()(const char*, G&, CorvelVersion) {
      fields.push_back({schema.of<G>(), true});
    }
  };

  template <class F>
  int of();

  std::vector<ScanNode> nodes_;
};

class MessageScanner {
 public:
  enum class Result { NeedMore, Complete, Malformed };

  // Starts a message whose code byte has been read: `root` is its payload's record node, or -1
  // for a message without payload. `limit` bounds the message's bytes after the code.
  void start(const std::vector<ScanNode>& nodes, int root, std::size_t limit);
  // Walks on through the bytes; `used` says how many it took (all of them unless Complete).
  Result feed(std::span<const std::uint8_t> bytes, std::size_t& used);
  const std::string& error() const { return error_; }

 private:
  enum class Want { Nothing, Byte, Int32, LengthByte };
  struct Frame {
    int node = -1;
    int step = 0;
    std::int64_t remaining = 0;  // a list's elements still to come
    std::int32_t version = 0;    // a record's version
  };

  void enter(int node);
  // Takes the value the top frame wanted; false when it makes the message malformed.
  bool deliver(std::uint32_t value);
  // Moves the top frame on; false when it makes the message malformed.
  bool advance();
  bool claim(std::size_t bytes, const char* what);
  bool fail(const std::string& why);

  const std::vector<ScanNode>* nodes_ = nullptr;
  std::vector<Frame> stack_;
  int depth_ = 0;  // lists and records entered, as the reader counts nesting
  std::size_t limit_ = 0;
  std::size_t position_ = 0;  // bytes walked after the code
  std::size_t skip_ = 0;      // bytes to pass over before the next value
  Want want_ = Want::Nothing;
  std::uint32_t value_ = 0;
  int valueBytes_ = 0;
  std::string error_;
};

template <class F>
int ScanSchema::of() {
  using namespace serialization::detail;
  // Set before a record's fields are walked, so that a class that holds itself ends the walk.
  static int index = -1;
  static const ScanSchema* owner = nullptr;
  if (owner == this && index >= 0) return index;
  owner = this;
  index = static_cast<int>(nodes_.size());
  nodes_.emplace_back();
  int self = index;
  if constexpr (isPlain<F>) {
    nodes_[self].kind = ScanNode::Kind::Fixed;
    nodes_[self].size = sizeof(F);
  } else if constexpr (std::is_same_v<F, std::string>) {
    nodes_[self].kind = ScanNode::Kind::String;
  } else if constexpr (IsList<F>::value) {
    int element = of<typename F::value_type::value_type>();
    nodes_[self].kind = ScanNode::Kind::List;
    nodes_[self].element = element;
  } else {
    static_assert(IsRecord<F>::value, "not a type of the record format");
    std::vector<ScanNode::Field> fields;
    Collector collector{*this, fields};
    typename F::value_type record{};
    record.fields(collector);
    nodes_[self].kind = ScanNode::Kind::Record;
    nodes_[self].fields = std::move(fields);
  }
  return self;
}
