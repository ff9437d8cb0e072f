// Feeds arbitrary bytes to the message decoder of both sides, all at once and in small pieces.
// Besides never crashing, the two feeds must give the same messages and the same failure, and
// every decoded message must encode to bytes that decode back to the same bytes. A decoder that
// relays PLAYER_DATA as its bytes must agree with them too: the same failure, and bytes that
// decode to the same messages.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "backend/net/messages.h"

namespace {

struct Outcome {
  std::vector<std::vector<std::uint8_t>> messages;  // each re-encoded
  MessageDecoder::Status end = MessageDecoder::Status::NeedMore;
};

void drain(MessageDecoder& decoder, NetSide side, Outcome& outcome) {
  for (;;) {
    MessageDecoder::Result result = decoder.next();
    if (result.status != MessageDecoder::Status::Message) {
      outcome.end = result.status;
      return;
    }
    std::vector<std::uint8_t> encoded = encodeMessage(result.packet);
    if (result.packet.payload<NetPlayerRelay>()) {
      // The relayed bytes, decoded in full.
      BinaryReader reader(encoded);
      NetPacket decoded = readMessage(reader, side);
      if (reader.position() != encoded.size()) std::abort();
      encoded = encodeMessage(decoded);
    }
    outcome.messages.push_back(std::move(encoded));
  }
}

void checkRoundTrip(const std::vector<std::uint8_t>& encoded, NetSide side) {
  BinaryReader reader(encoded);
  NetPacket again = readMessage(reader, side);
  if (reader.position() != encoded.size() || encodeMessage(again) != encoded) std::abort();
}

Outcome decode(std::span<const std::uint8_t> data, NetSide side, std::size_t piece,
               MessageDecoder::PlayerData playerData = MessageDecoder::PlayerData::Decoded) {
  MessageDecoder decoder(side, playerData);
  Outcome outcome;
  for (std::size_t at = 0; at < data.size(); at += piece) {
    decoder.push(data.subspan(at, std::min(piece, data.size() - at)));
    drain(decoder, side, outcome);
  }
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the piece size of the second feed.
  std::size_t piece = 1 + bytes[0] % 16;
  std::span<const std::uint8_t> data(bytes + 1, size - 1);
  for (NetSide side : {NetSide::Client, NetSide::Server}) {
    Outcome whole = decode(data, side, data.size() == 0 ? 1 : data.size());
    Outcome pieces = decode(data, side, piece);
    if (whole.messages != pieces.messages || whole.end != pieces.end) std::abort();
    Outcome relayed = decode(data, side, piece, MessageDecoder::PlayerData::Relayed);
    if (relayed.messages != whole.messages || relayed.end != whole.end) std::abort();
    for (const auto& encoded : whole.messages) checkRoundTrip(encoded, side);
  }
  return 0;
}
