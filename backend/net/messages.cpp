#include "backend/net/messages.h"

#include <atomic>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace {

// Calls `f` with the payload class of a message code; false for a code without payload.
template <class F>
bool withPayloadClass(NetMessage message, F&& f) {
  switch (message) {
    case NetMessage::CLIENT_REQUEST_MATCH: f(std::type_identity<NetRequestMatchData>{}); return true;
    case NetMessage::CLIENT_STOP_REQUEST_MATCH: f(std::type_identity<NetStopRequestMatchData>{}); return true;
    case NetMessage::CLIENT_CAST_POWERUP: f(std::type_identity<NetPowerup>{}); return true;
    case NetMessage::CLIENT_BATTLESHIP_MOVE: f(std::type_identity<NetBattleshipMove>{}); return true;
    case NetMessage::PLAYER_DATA: f(std::type_identity<NetPlayer>{}); return true;
    case NetMessage::SERVER_MATCH_FOUND: f(std::type_identity<NetMatchFoundData>{}); return true;
    case NetMessage::SERVER_GAME_FINISHED: f(std::type_identity<NetGameFinished>{}); return true;
    case NetMessage::DEBUG_BOT: f(std::type_identity<NetDebugBotAction>{}); return true;
    case NetMessage::FRIENDLY_CODE: f(std::type_identity<NetFriendlyCode>{}); return true;
    case NetMessage::RECONNECT_SIGNAL: f(std::type_identity<NetReconnectSignal>{}); return true;
    case NetMessage::RECONNECT_STATUS: f(std::type_identity<NetReconnectStatus>{}); return true;
    default: return false;
  }
}

constexpr std::uint8_t LAST_CODE = static_cast<std::uint8_t>(NetMessage::RECONNECT_STATUS);

// The scanner's shapes of every payload class, and the root node of each code's payload (-1 for
// a code without one).
struct PayloadSchema {
  std::vector<ScanNode> nodes;
  std::vector<int> roots;
};

const PayloadSchema& schema() {
  static const PayloadSchema built = [] {
    ScanSchema shapes;
    std::vector<int> roots(256, -1);
    for (int code = 1; code <= LAST_CODE; ++code) {
      withPayloadClass(static_cast<NetMessage>(code), [&]<class T>(std::type_identity<T>) {
        roots[static_cast<std::size_t>(code)] = shapes.record<T>();
      });
    }
    return PayloadSchema{shapes.nodes(), std::move(roots)};
  }();
  return built;
}

// The codes each side is sent. The game never receives its own requests, DEBUG_BOT or
// RECONNECT_SIGNAL; the match server receives only what the game sends.
bool receives(NetSide side, std::uint8_t code) {
  if (side == NetSide::Client) {
    return code >= 1 && code <= LAST_CODE && code != 13 && code != 15;
  }
  return (code >= 1 && code <= 8) || code == 13 || code == 15;
}

}  // namespace

UnknownMessageError::UnknownMessageError(std::uint8_t code)
    : SerializationError("Unknown message type " + std::to_string(code)), code_(code) {}

void encodeMessage(const NetPacket& packet, BinaryWriter& writer) {
  auto code = static_cast<std::uint8_t>(packet.message);
  if (code == 0 || code > LAST_CODE) {
    throw SerializationError("cannot send message type " + std::to_string(code));
  }
  // Checked before the code byte goes out, so a refused message leaves nothing behind.
  const NetPacketData* data = packet.data.get();
  const auto* relayed = dynamic_cast<const NetPlayerRelay*>(data);
  withPayloadClass(packet.message, [&]<class T>(std::type_identity<T>) {
    if (relayed && std::is_same_v<T, NetPlayer>) return;  // PLAYER_DATA's bytes, relayed
    if (data && !dynamic_cast<const T*>(data)) {
      throw SerializationError("payload of message type " + std::to_string(code) +
                               " is of another class");
    }
  });
  writer.writeByte(code);
  if (relayed && packet.message == NetMessage::PLAYER_DATA) {
    writer.writeBytes(relayed->bytes);
    return;
  }
  withPayloadClass(packet.message, [&]<class T>(std::type_identity<T>) {
    if (data) {
      Serialized<T>::write(*static_cast<const T*>(data), writer);
    } else {
      Serialized<T>::write(std::optional<T>{}, writer);
    }
  });
}

std::vector<std::uint8_t> encodeMessage(const NetPacket& packet) {
  BinaryWriter writer;
  encodeMessage(packet, writer);
  return writer.take();
}

namespace {

// The payload in `data` to read in place: of class T and held nowhere else.
template <class T>
T* reusable(const std::shared_ptr<NetPacketData>& data) {
  if (!data || data.use_count() != 1) return nullptr;
  const NetPacketData& held = *data;
  if (typeid(held) != typeid(T)) return nullptr;
  // The last other holder may have let go on another thread: its use happens before ours.
  std::atomic_thread_fence(std::memory_order_acquire);
  return static_cast<T*>(data.get());
}

template <class T>
T& payloadToFill(NetPacket& packet) {
  if (T* payload = reusable<T>(packet.data)) return *payload;
  auto fresh = std::make_shared<T>();
  T& payload = *fresh;
  packet.data = std::move(fresh);
  return payload;
}

// The progress of a PLAYER_DATA payload; every other field is walked over with the reader's
// checks and kept nowhere.
std::optional<NetRoomProgress> readProgressOnly(BinaryReader& reader) {
  using namespace serialization::detail;
  std::optional<NetRoomProgress> progress;
  if (reader.readByte() != 1) return progress;
  BinaryReader::Nesting nesting(reader);
  const std::int32_t version = reader.readInt32();
  // Visited for its fields' types only.
  static NetPlayer shape;
  auto visit = [&](const char* name, auto& field, auto... corvelVersion) {
    if (sizeof...(corvelVersion) > 0 && version <= 0) return;
    using F = std::remove_cvref_t<decltype(field)>;
    if constexpr (std::is_same_v<F, std::optional<NetRoomProgress>>) {
      if (std::string_view(name) == "progress") {
        readValue(reader, progress);
        return;
      }
    }
    skipValue<F>(reader);
  };
  shape.fields(visit);
  return progress;
}

void readMessageInto(BinaryReader& reader, NetSide receiver, bool relayPlayerData, NetPacket& packet) {
  const std::size_t begin = reader.position();
  std::uint8_t code = reader.readByte();
  if (!receives(receiver, code)) throw UnknownMessageError(code);
  packet.message = static_cast<NetMessage>(code);
  try {
    if (relayPlayerData && packet.message == NetMessage::PLAYER_DATA) {
      NetPlayerRelay& relayed = payloadToFill<NetPlayerRelay>(packet);
      relayed.progress = readProgressOnly(reader);
      std::span<const std::uint8_t> bytes = reader.readSince(begin + 1);
      relayed.bytes.assign(bytes.begin(), bytes.end());
      return;
    }
    bool hasPayload = withPayloadClass(packet.message, [&]<class T>(std::type_identity<T>) {
      if (reader.readByte() != 1) {
        packet.data.reset();
        return;
      }
      serialization::detail::readRecordBody(reader, payloadToFill<T>(packet));
    });
    if (!hasPayload) packet.data.reset();
  } catch (...) {
    packet = NetPacket{};
    throw;
  }
}

}  // namespace

NetPacket readMessage(BinaryReader& reader, NetSide receiver) {
  NetPacket packet;
  readMessageInto(reader, receiver, false, packet);
  return packet;
}

void readMessage(BinaryReader& reader, NetSide receiver, NetPacket& packet) {
  readMessageInto(reader, receiver, false, packet);
}

void MessageDecoder::push(std::span<const std::uint8_t> bytes) {
  if (failure_) return;
  if (start_ > 0 && start_ == buffer_.size()) {
    buffer_.clear();
    start_ = 0;
  }
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

MessageDecoder::Result MessageDecoder::next() {
  if (failure_) return *failure_;
  if (!scanning_) {
    if (start_ == buffer_.size()) return {};
    std::uint8_t code = buffer_[start_];
    if (!receives(receiver_, code)) return *decode(start_ + 1);
    // Most messages are whole when they are first looked at: read at once. Only one that is not
    // is walked by the scanner from then on, as its bytes come.
    if (std::optional<Result> whole = decode(buffer_.size(), true)) return *whole;
    scanner_.start(schema().nodes, schema().roots[code], MAX_MESSAGE_BYTES - 1);
    scanning_ = true;
    scanned_ = 1;
  }
  std::size_t used = 0;
  MessageScanner::Result scan = scanner_.feed(
      std::span<const std::uint8_t>(buffer_).subspan(start_ + scanned_), used);
  scanned_ += used;
  if (scan == MessageScanner::Result::NeedMore) return {};
  if (scan == MessageScanner::Result::Malformed) return *decode(buffer_.size());
  scanning_ = false;
  return *decode(start_ + scanned_);
}

std::optional<MessageDecoder::Result> MessageDecoder::decode(std::size_t end, bool waitIfCut) {
  auto bytes = std::span<const std::uint8_t>(buffer_).subspan(start_, end - start_);
  BinaryReader reader(bytes, MAX_MESSAGE_BYTES);
  try {
    readMessageInto(reader, receiver_, relayPlayerData_, recycled_);
    Result result{Status::Message, recycled_, {}};
    start_ += reader.position();
    // Drop the bytes already decoded once they are the larger part of the buffer.
    if (start_ > buffer_.size() / 2) {
      buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
      start_ = 0;
    }
    return result;
  } catch (const UnknownMessageError& error) {
    failure_ = Result{Status::UnknownCode, {}, error.what()};
  } catch (const TruncatedError&) {
    if (waitIfCut) return std::nullopt;
    // Only the scanner's own bounds stop a message the reader would still wait for.
    failure_ = Result{Status::Malformed, {}, scanner_.error()};
  } catch (const SerializationError& error) {
    failure_ = Result{Status::Malformed, {}, error.what()};
  }
  buffer_.clear();
  buffer_.shrink_to_fit();
  start_ = 0;
  recycled_ = NetPacket{};
  return *failure_;
}

// The code's name in NetMessage, or its number when it has none.
std::string netMessageName(NetMessage message) {
  static const char* const NAMES[] = {
      "None", "Ping", "CLIENT_REQUEST_MATCH", "CLIENT_STOP_REQUEST_MATCH", "CLIENT_GAME_LOADED",
      "CLIENT_LEFT_GAME", "CLIENT_CAST_POWERUP", "CLIENT_BATTLESHIP_MOVE", "PLAYER_DATA",
      "SERVER_MATCH_FOUND", "SERVER_MATCH_CANCELED", "SERVER_GAME_START", "SERVER_GAME_FINISHED",
      "DEBUG_BOT", "FRIENDLY_CODE", "RECONNECT_SIGNAL", "RECONNECT_STATUS"};
  auto code = static_cast<std::size_t>(message);
  return code < std::size(NAMES) ? NAMES[code] : std::to_string(code);
}
