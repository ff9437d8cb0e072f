/*
 * Walks a message with its own stack of frames instead of recursion, so it can stop after any byte
 * and go on in the next feed(). feed() first passes over skipped bytes, then collects a wanted
 * value, and with neither pending lets advance() ask the top frame what comes next. A collected
 * value goes to deliver(), which moves the frame on or pops it.
 */
#include "backend/net/message_scanner.h"

#include <algorithm>

void MessageScanner::start(const std::vector<ScanNode>& nodes, int root, std::size_t limit) {
  // Only the address is kept, so the table must outlive the walk.
  nodes_ = &nodes;
  stack_.clear();
  depth_ = 0;
  limit_ = limit;
  position_ = 0;
  skip_ = 0;
  want_ = Want::Nothing;
  error_.clear();
  // Without a payload the stack stays empty, and the first feed() returns Complete having taken no
  // bytes.
  if (root >= 0) enter(root);
}

bool MessageScanner::fail(const std::string& why) {
  error_ = why;
  return false;
}

bool MessageScanner::claim(std::size_t bytes, const char* what) {
  if (bytes <= limit_ - position_) return true;
  return fail(std::string(what) + " goes past the message limit");
}

void MessageScanner::enter(int node) { stack_.push_back(Frame{node, 0, 0, 0}); }

// Each call must get the bytes that follow those already taken; MessageDecoder::next() keeps that
// place in scanned_.
MessageScanner::Result MessageScanner::feed(std::span<const std::uint8_t> bytes, std::size_t& used) {
  used = 0;
  while (true) {
    if (skip_ > 0) {
      std::size_t take = std::min(skip_, bytes.size() - used);
      skip_ -= take;
      used += take;
      position_ += take;
      if (skip_ > 0) return Result::NeedMore;
      continue;
    }
    if (want_ != Want::Nothing) {
      if (used == bytes.size()) return Result::NeedMore;
      std::uint8_t byte = bytes[used++];
      ++position_;
      if (want_ == Want::Byte) {
        want_ = Want::Nothing;
        if (!deliver(byte)) return Result::Malformed;
      } else if (want_ == Want::Int32) {
        // Lowest byte first: 02 01 00 00 gives 258.
        value_ |= static_cast<std::uint32_t>(byte) << (8 * valueBytes_);
        if (++valueBytes_ == 4) {
          want_ = Want::Nothing;
          if (!deliver(value_)) return Result::Malformed;
        }
      } else {
        // A string length: base-128, least significant group first, at most five bytes.
        int shift = 7 * valueBytes_++;
        // The fifth byte has shift 28, which leaves four of the 32 bits. A value above 0x0F would
        // not fit, and this also refuses a continuation bit there.
        if (shift == 28) {
          if (byte > 0x0F) {
            fail("string length has more than 32 bits");
            return Result::Malformed;
          }
          value_ |= static_cast<std::uint32_t>(byte) << shift;
        } else {
          // The bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300.
          value_ |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
        }
        if (shift == 28 || (byte & 0x80) == 0) {
          want_ = Want::Nothing;
          if (!deliver(value_)) return Result::Malformed;
        }
      }
      continue;
    }
    // Tested only after pending skips and values, since a fixed field or string pops its frame
    // before its bytes have passed.
    if (stack_.empty()) return Result::Complete;
    if (!advance()) return Result::Malformed;
  }
}

bool MessageScanner::advance() {
  Frame& frame = stack_.back();
  const ScanNode& shape = (*nodes_)[static_cast<std::size_t>(frame.node)];
  auto wantByte = [this] {
    if (!claim(1, "a byte")) return false;
    want_ = Want::Byte;
    return true;
  };
  auto wantInt32 = [this](const char* what) {
    if (!claim(4, what)) return false;
    want_ = Want::Int32;
    value_ = 0;
    valueBytes_ = 0;
    return true;
  };
  switch (shape.kind) {
    case ScanNode::Kind::Fixed:
      if (!claim(shape.size, "a fixed field")) return false;
      skip_ = shape.size;
      stack_.pop_back();
      return true;
    case ScanNode::Kind::String:
      if (!claim(1, "a string length")) return false;
      want_ = Want::LengthByte;
      value_ = 0;
      valueBytes_ = 0;
      return true;
    case ScanNode::Kind::List:
      // Steps of a list or record: 0 wants the presence byte, 1 the count or version, and from 2
      // on come the elements or fields. deliver() makes the first two moves.
      if (frame.step == 0) return wantByte();
      if (frame.step == 1) return wantInt32("a count");
      if (frame.remaining == 0) {
        --depth_;
        stack_.pop_back();
        return true;
      }
      // Counted down before enter(), whose push_back may move the stack and leave frame dangling.
      --frame.remaining;
      enter(shape.element);
      return true;
    case ScanNode::Kind::Record:
      if (frame.step == 0) return wantByte();
      if (frame.step == 1) return wantInt32("a version");
      while (static_cast<std::size_t>(frame.step - 2) < shape.fields.size()) {
        const ScanNode::Field& field = shape.fields[static_cast<std::size_t>(frame.step - 2)];
        // Step 2 is field 0. The step moves on before enter() for the same reason as above, and a
        // versioned field left out of an old record takes no bytes.
        ++frame.step;
        if (field.versioned && frame.version <= 0) continue;
        enter(field.node);
        return true;
      }
      --depth_;
      stack_.pop_back();
      return true;
  }
  return true;
}

bool MessageScanner::deliver(std::uint32_t value) {
  Frame& frame = stack_.back();
  const ScanNode& shape = (*nodes_)[static_cast<std::size_t>(frame.node)];
  if (shape.kind == ScanNode::Kind::String) {
    if (value > 0x7FFFFFFFu) return fail("negative string length");
    if (!claim(value, "a string")) return false;
    skip_ = value;
    stack_.pop_back();
    return true;
  }
  if (frame.step == 0) {
    // The presence byte: anything but 1 is a null list or record, with nothing after it.
    if (value != 1) {
      stack_.pop_back();
      return true;
    }
    // Null values have returned already, so depth_ counts only lists and records that are really
    // entered, and each place that ends one must lower it again.
    if (depth_ >= BinaryReader::MAX_DEPTH) return fail("records nested too deep");
    ++depth_;
    frame.step = 1;
    return true;
  }
  if (shape.kind == ScanNode::Kind::Record) {
    frame.version = static_cast<std::int32_t>(value);
    frame.step = 2;
    return true;
  }
  auto count = static_cast<std::int32_t>(value);
  if (count < 0) return fail("negative element count");
  const ScanNode& element = (*nodes_)[static_cast<std::size_t>(shape.element)];
  // Strings, lists and records take at least one byte each, a length or a presence byte. A count
  // of 1000 with 10 bytes left under the limit is therefore refused before any element is walked.
  std::size_t minBytes = element.kind == ScanNode::Kind::Fixed ? element.size : 1;
  if (!claim(static_cast<std::size_t>(count) * minBytes, "a list")) return false;
  if (element.kind == ScanNode::Kind::Fixed) {
    // Plain elements are passed over at once.
    skip_ = static_cast<std::size_t>(count) * element.size;
    // This list ends without going back to advance(), so the depth is lowered here. Three elements
    // of 4 bytes leave 12 to skip; a count of 0 leaves none.
    --depth_;
    stack_.pop_back();
    return true;
  }
  frame.remaining = count;
  frame.step = 2;
  return true;
}
