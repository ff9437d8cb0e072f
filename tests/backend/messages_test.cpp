/*
 * Holds the match protocol to an exact byte layout by encoding sample packets, comparing them with
 * sequences written out by hand, and reading those bytes back. Small helpers build the expected
 * bytes from fragments; the samples and their sequences are constants and functions that several
 * tests use. Reading is tried on a whole buffer through readMessage and on a stream through
 * MessageDecoder, which takes bytes by push and gives results by next until it answers NeedMore.
 * Most round trips end by encoding the decoded packet again, so a field without a check of its own
 * still has to survive. Refused input, the relayed form of PLAYER_DATA and the reuse of a payload
 * are checked with the same streams.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/net/messages.h"
#include "tests/support/field_round_trip.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Joins the fragments in the order given, so an expected message can be laid out field by field.
// An empty fragment adds nothing.
Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A string on the wire is its length, then its characters: "key" gives 03 6B 65 79. The cast keeps
// the low eight bits of the length, so this helper suits just the short strings of the samples.
Bytes text(const std::string& value) {
  Bytes bytes{static_cast<std::uint8_t>(value.size())};
  bytes.insert(bytes.end(), value.begin(), value.end());
  return bytes;
}

// Lowest byte first: 0x12345678 gives 78 56 34 12. The value goes through an unsigned type so that
// the shifts bring in zeros, and -1 gives four FF bytes.
Bytes int32(std::int32_t value) {
  auto bits = static_cast<std::uint32_t>(value);
  return {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
          static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
}

// One presence byte, then the version as four bytes. A null record is the single byte 00 with no
// version after it. This has to stand above the byte constants below, because constants of one
// source file are initialised from top to bottom and those copy it.
const Bytes RECORD = {0x01, 0x00, 0x00, 0x00, 0x00};  // presence and version 0

// Takes the payload by value and moves it into shared ownership, so a sample can be given up with
// std::move or copied in when the caller still needs it.
template <class T>
NetPacket packet(NetMessage message, T data) {
  return NetPacket{message, std::make_shared<T>(std::move(data))};
}

// Every field set here shows up in PLAYER_DATA_BYTES, so a change to one must be made in the
// other. The last key is left unset, which is the closing 00 there.
NetPacket samplePlayerData() {
  NetPlayer player;
  player.position = NetVector3{1.0f, 2.0f, 3.0f};
  // The list, each element and the list of part ids can each be null on their own, hence the
  // nested optionals and a presence byte at each of those levels.
  player.items = std::vector<std::optional<NetItem>>{NetItem{"key", std::vector<std::string>{"k1"}}};
  player.powerups =
      std::vector<std::optional<NetItem>>{NetItem{"fire", std::vector<std::string>{"fire"}}};
  player.inZoomCamera = true;
  player.conditions =
      std::vector<std::optional<NetCondition>>{NetCondition{"Fire", 0, 0, 1.5f, 10.0f}};
  player.progress = NetRoomProgress{12, 100};
  return packet(NetMessage::PLAYER_DATA, std::move(player));
}

// The code 08 comes first, then the fields in their order on the wire. A list starts with 01 and a
// four-byte count, so 01 01 00 00 00 is a list of one, while RECORD in the same five bytes is
// presence and version 0. Floats are four bytes, lowest first: 1.0 is 00 00 80 3F and 1.5 is 00 00
// C0 3F. The progress of 12 and 100 becomes 0C and 64.
const Bytes PLAYER_DATA_BYTES = concat({
    {0x08},
    RECORD,
    RECORD, {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x40, 0x40},  // position
    {0x01, 0x01, 0x00, 0x00, 0x00}, RECORD, text("key"), {0x01, 0x01, 0x00, 0x00, 0x00}, text("k1"),
    {0x01, 0x01, 0x00, 0x00, 0x00}, RECORD, text("fire"), {0x01, 0x01, 0x00, 0x00, 0x00},
    text("fire"),
    {0x01},  // inZoomCamera
    {0x01, 0x01, 0x00, 0x00, 0x00}, RECORD, text("Fire"),
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x20, 0x41},
    RECORD, {0x0C, 0x00, 0x00, 0x00, 0x64, 0x00, 0x00, 0x00},  // progress
    {0x00},                                                     // hasLastKey
});

// Uses small, distinct numbers so that swapped fields show up in the bytes. The room tree stays
// unset to cover a null record in the middle of a message.
NetPacket sampleMatchFound() {
  NetOwnedPowerups powerups;
  powerups.squidPowerup = 1;
  powerups.redShield = 3;
  NetCharacterCustomization cc;
  cc.itemsEquiped = std::vector<std::int32_t>{5};
  // An empty list, which is not the same as an unset one: it is written as 01 and a count of zero,
  // where an unset list would be a single 00.
  cc.colorIds = std::vector<std::int32_t>{};
  cc.characterIsFemale = true;
  cc.keys = 42;
  cc.powerups = powerups;
  NetMatchFoundData found;
  found.connections =
      std::vector<std::optional<NetConnection>>{NetConnection{true, "m1", "Ana", cc}};
  found.difficulty = 5;
  found.playThemeIndex = 2;
  found.powerupIndex = 1;
  found.seed = 0x12345678;
  return packet(NetMessage::SERVER_MATCH_FOUND, std::move(found));
}

// The powerups are twelve four-byte numbers without names on the wire, so position alone tells
// them apart: squidPowerup is the first and redShield the ninth. The three numbers after them are
// difficulty 5, playThemeIndex 2 and powerupIndex 1.
const Bytes MATCH_FOUND_BYTES = concat({
    {0x09},
    RECORD,
    {0x01, 0x01, 0x00, 0x00, 0x00},  // connections: one
    RECORD, {0x01}, text("m1"), text("Ana"),
    RECORD, {0x01, 0x01, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00},  // itemsEquiped
    {0x01, 0x00, 0x00, 0x00, 0x00},                                  // colorIds: empty
    {0x01}, {0x2A, 0x00, 0x00, 0x00}, {0x00},                        // female, keys, premium
    RECORD,
    int32(1), int32(0), int32(0), int32(0), int32(0), int32(0), int32(0), int32(0),  // squid 1
    int32(3), int32(0), int32(0), int32(0),                                           // redShield 3
    {0x05, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00},
    {0x00},                          // roomTree: null
    {0x78, 0x56, 0x34, 0x12},        // seed
    {0x00},                          // tutorial
});

// Reads one message and checks that it used up the buffer, so a reader that stops early or leaves
// bytes behind is caught even when the decoded fields look right. The check does not abort, and
// the caller still gets the packet.
NetPacket decodeOne(const Bytes& bytes, NetSide side) {
  BinaryReader reader(bytes);
  NetPacket decoded = readMessage(reader, side);
  EXPECT_EQ(reader.position(), bytes.size());
  return decoded;
}

// PLAYER_DATA travels in both directions, so both sides must read the same bytes into the same
// payload.
TEST(Messages, PlayerDataBytes) {
  EXPECT_EQ(encodeMessage(samplePlayerData()), PLAYER_DATA_BYTES);
  for (NetSide side : {NetSide::Client, NetSide::Server}) {
    NetPacket decoded = decodeOne(PLAYER_DATA_BYTES, side);
    ASSERT_EQ(decoded.message, NetMessage::PLAYER_DATA);
    NetPlayer* player = decoded.payload<NetPlayer>();
    // The lines below follow the pointer, so a payload of another class has to end the test here.
    ASSERT_TRUE(player);
    EXPECT_EQ(player->position->z, 3.0f);
    EXPECT_EQ((*(*player->items)[0]->partsIds)[0], "k1");
    EXPECT_EQ((*player->conditions)[0]->fireTime, 10.0f);
    EXPECT_EQ(player->progress->points, 12);
    // Covers the fields not looked at one by one above, such as the powerups and inZoomCamera.
    EXPECT_EQ(encodeMessage(decoded), PLAYER_DATA_BYTES);
  }
}

// Read as the client alone, since the server side does not know code 9.
TEST(Messages, MatchFoundBytes) {
  EXPECT_EQ(encodeMessage(sampleMatchFound()), MATCH_FOUND_BYTES);
  NetPacket decoded = decodeOne(MATCH_FOUND_BYTES, NetSide::Client);
  NetMatchFoundData* found = decoded.payload<NetMatchFoundData>();
  ASSERT_TRUE(found);
  ASSERT_TRUE(found->connections);
  // The size is checked before the first element is taken. Both this and the two checks above must
  // abort, or the next line would follow a null or reach past the list.
  ASSERT_EQ(found->connections->size(), 1u);
  const NetConnection& connection = *(*found->connections)[0];
  EXPECT_TRUE(connection.isLocal);
  EXPECT_EQ(connection.authenticatedName, "Ana");
  EXPECT_EQ(connection.cc->powerups->redShield, 3);
  EXPECT_FALSE(found->roomTree);
  EXPECT_EQ(found->seed, 0x12345678);
  EXPECT_EQ(encodeMessage(decoded), MATCH_FOUND_BYTES);
}

// The payloads' one declaration serves scene data too: through it and back, the same bytes.
TEST(Messages, PayloadsThroughSceneDataKeepTheirBytes) {
  // The packet is kept in a local because the payload pointer used next refers to data that the
  // packet owns.
  NetPacket player = samplePlayerData();
  const auto back = testing_support::fromFieldData<NetPlayer>(testing_support::toFieldData(*player.payload<NetPlayer>()));
  // Comparing bytes instead of fields means that a member lost on the way through scene data fails
  // here without needing a line of its own.
  EXPECT_EQ(encodeMessage(packet(NetMessage::PLAYER_DATA, back)), PLAYER_DATA_BYTES);
  NetPacket found = sampleMatchFound();
  const auto foundBack =
      testing_support::fromFieldData<NetMatchFoundData>(testing_support::toFieldData(*found.payload<NetMatchFoundData>()));
  EXPECT_EQ(encodeMessage(packet(NetMessage::SERVER_MATCH_FOUND, foundBack)), MATCH_FOUND_BYTES);
}

TEST(Messages, ShortMessages) {
  // A code without payload is the whole message: one byte, with no null marker after it.
  EXPECT_EQ(encodeMessage(NetPacket{NetMessage::Ping, nullptr}), Bytes{0x01});
  EXPECT_EQ(encodeMessage(NetPacket{NetMessage::SERVER_GAME_START, nullptr}), Bytes{0x0B});

  // The lobby id is left at its default and takes the single 00 after the record header. The two
  // one-letter strings follow, each as 01 and its character.
  NetRequestMatchData request;
  request.backendUserId = "u";
  request.token = "t";
  EXPECT_EQ(encodeMessage(packet(NetMessage::CLIENT_REQUEST_MATCH, request)),
            (Bytes{0x02, 0x01, 0, 0, 0, 0, 0x00, 0x01, 'u', 0x01, 't'}));

  // After the record header come one zero byte, fieldId as 05 00 00 00, and four more zero bytes
  // from members left at their defaults.
  NetBattleshipMove move;
  move.fieldId = 5;
  EXPECT_EQ(encodeMessage(packet(NetMessage::CLIENT_BATTLESHIP_MOVE, move)),
            (Bytes{0x07, 0x01, 0, 0, 0, 0, 0x00, 0x05, 0, 0, 0, 0, 0, 0, 0}));

  // A payload code without data sends a null record, read back as a packet without data.
  EXPECT_EQ(encodeMessage(NetPacket{NetMessage::FRIENDLY_CODE, nullptr}), (Bytes{0x0E, 0x00}));
  // Goes through decodeOne, so it also shows that the null marker is consumed along with the code.
  EXPECT_FALSE(decodeOne(Bytes{0x0E, 0x00}, NetSide::Client).data);
  // Data given to a code without payload is not sent.
  EXPECT_EQ(encodeMessage(packet(NetMessage::CLIENT_GAME_LOADED, NetFriendlyCode{})), Bytes{0x04});
}

// A refusal has to come before the first byte is written. The writer belongs to the caller, and a
// lone code byte left in it would be read as the start of a message.
TEST(Messages, RefusedSendsWriteNothing) {
  // Code 0, a code one above the highest in use, and a known code whose payload class does not
  // match.
  const NetPacket refused[] = {
      NetPacket{NetMessage::None, nullptr},
      NetPacket{static_cast<NetMessage>(17), nullptr},
      packet(NetMessage::PLAYER_DATA, NetPowerup{}),  // payload of another class
  };
  for (const NetPacket& p : refused) {
    BinaryWriter writer;
    EXPECT_THROW(encodeMessage(p, writer), SerializationError);
    EXPECT_EQ(writer.size(), 0u);
  }
}

// What each side reads: the payload class of each code it knows, or unknown.
TEST(Messages, EachSideKnowsTheCodesItIsSent) {
  // Codes 1 to 8 are read by both sides; 9 to 12, 14 and 16 by the client alone; 13 and 15 by the
  // server alone. A new message code has to be added to the list of each side that reads it, and
  // to hasPayload below if it carries data.
  const std::vector<int> clientKnows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16};
  const std::vector<int> serverKnows = {1, 2, 3, 4, 5, 6, 7, 8, 13, 15};
  for (NetSide side : {NetSide::Client, NetSide::Server}) {
    const std::vector<int>& knows = side == NetSide::Client ? clientKnows : serverKnows;
    // The code is one byte, so this loop covers every value it can take.
    for (int code = 0; code < 256; ++code) {
      bool known = std::find(knows.begin(), knows.end(), code) != knows.end();
      // A known code followed by a null payload (or, without payload, a stray byte).
      Bytes bytes = {static_cast<std::uint8_t>(code), 0x00};
      BinaryReader reader(bytes);
      if (!known) {
        // Caught by hand instead of with EXPECT_THROW because the code and text inside the error
        // are checked too. An exception of another type leaves this block and fails the test.
        try {
          readMessage(reader, side);
          ADD_FAILURE() << "code " << code << " read";
        } catch (const UnknownMessageError& error) {
          EXPECT_EQ(error.code(), code);
          EXPECT_EQ(std::string(error.what()), "Unknown message type " + std::to_string(code));
        }
        continue;
      }
      NetPacket decoded = readMessage(reader, side);
      EXPECT_EQ(static_cast<int>(decoded.message), code);
      // A code with payload reads two bytes, itself and the null marker. Codes 1, 4, 5, 10 and 11
      // read one and must leave the second byte alone, since in a stream it would be the next
      // message's code.
      bool hasPayload = code == 2 || code == 3 || (code >= 6 && code <= 9) || code >= 12;
      EXPECT_EQ(reader.position(), hasPayload ? 2u : 1u) << code;
    }
  }
}

// Two long messages are mixed with two of a single byte, so a message boundary is crossed both in
// the middle of the stream and at its last byte.
TEST(Messages, DecoderYieldsMessagesAsTheirBytesArrive) {
  Bytes stream = concat({PLAYER_DATA_BYTES, {0x0B}, MATCH_FOUND_BYTES, {0x01}});
  MessageDecoder decoder(NetSide::Client);
  std::vector<NetMessage> received;
  for (std::uint8_t byte : stream) {
    decoder.push(std::span(&byte, 1));
    // Draining until NeedMore is the pattern for using the decoder, because one push may complete
    // several messages.
    for (MessageDecoder::Result result = decoder.next();
         result.status != MessageDecoder::Status::NeedMore; result = decoder.next()) {
      // Has to abort: a failed decoder keeps its status and would not return to NeedMore, so the
      // loop would not end.
      ASSERT_EQ(result.status, MessageDecoder::Status::Message);
      received.push_back(result.packet.message);
    }
  }
  EXPECT_EQ(received, (std::vector<NetMessage>{NetMessage::PLAYER_DATA, NetMessage::SERVER_GAME_START,
                                               NetMessage::SERVER_MATCH_FOUND, NetMessage::Ping}));

  // All at once.
  MessageDecoder whole(NetSide::Client);
  whole.push(stream);
  // One push and four results, then NeedMore: messages left in the buffer come out without further
  // input.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(whole.next().status, MessageDecoder::Status::Message);
  EXPECT_EQ(whole.next().status, MessageDecoder::Status::NeedMore);
}

// Splits the message at each position, including before its first byte. An incomplete message must
// be neither an error nor partly used up, because the rest completes it in the same decoder.
TEST(Messages, TruncatedMessageWaitsAtEveryByte) {
  for (std::size_t size = 0; size < MATCH_FOUND_BYTES.size(); ++size) {
    MessageDecoder decoder(NetSide::Client);
    decoder.push(std::span(MATCH_FOUND_BYTES).first(size));
    EXPECT_EQ(decoder.next().status, MessageDecoder::Status::NeedMore) << size;
    decoder.push(std::span(MATCH_FOUND_BYTES).subspan(size));
    MessageDecoder::Result result = decoder.next();
    ASSERT_EQ(result.status, MessageDecoder::Status::Message) << size;
    EXPECT_EQ(encodeMessage(result.packet), MATCH_FOUND_BYTES);
  }
}

TEST(Messages, DecoderFailures) {
  // The label is printed with a failed check, since the loop below gives no other sign of which
  // entry it is on.
  struct Case {
    const char* what;
    Bytes bytes;
    MessageDecoder::Status status;
  };
  using S = MessageDecoder::Status;
  // The counts follow a null position (00) and a present list (01): FF FF FF FF is -1, and FF FF
  // FF 7F is 2147483647. Sizes like these must be refused at once, because waiting for so many
  // bytes would leave the connection hanging on NeedMore.
  const Case cases[] = {
      {"unknown code", {0x0D, 0x01}, S::UnknownCode},
      {"unknown code after a message", {0x0B, 0x0F}, S::UnknownCode},
      // A payload marked 02 is null, so its version's first byte is taken for the next code.
      {"bad presence byte", {0x08, 0x02, 0x00, 0x00, 0x00, 0x00}, S::UnknownCode},
      {"negative count", concat({{0x08}, RECORD, {0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF}}), S::Malformed},
      {"count beyond any message", concat({{0x08}, RECORD, {0x00, 0x01, 0xFF, 0xFF, 0xFF, 0x7F}}),
       S::Malformed},
      {"string beyond any message", concat({{0x0E}, RECORD, {0xFF, 0xFF, 0xFF, 0x7F}}), S::Malformed},
      {"over-long string length", concat({{0x0E}, RECORD, {0x80, 0x80, 0x80, 0x80, 0x80}}),
       S::Malformed},
  };
  for (const Case& c : cases) {
    MessageDecoder decoder(NetSide::Client);
    decoder.push(c.bytes);
    MessageDecoder::Result result = decoder.next();
    // At most one good message stands before the fault in these entries, so a single extra call is
    // enough.
    if (result.status == S::Message) result = decoder.next();  // the message before the fault
    EXPECT_EQ(result.status, c.status) << c.what;
    EXPECT_FALSE(result.error.empty()) << c.what;
    // The stream cannot be understood after a failure: the decoder stays failed.
    decoder.push(Bytes{0x0B});
    // 0B alone is a valid message for the client, so reading it here would mean that the decoder
    // had started again in the middle of a broken stream.
    EXPECT_EQ(decoder.next().status, c.status) << c.what;
  }
}

// A match found whose room tree hangs `depth` segments into each other, and a player with many
// items: records in lists in records, as the scanner must walk them.
Bytes nestedMessages(int depth) {
  auto found = std::make_shared<NetMatchFoundData>();
  RoomTree tree;
  // The chain grows from the inside out: each pass wraps the previous node as the single child of
  // a new one. With a depth of 3, node 2 holds node 1, which holds node 0. The depth must be at
  // least 1, since the chain is dereferenced after the loop.
  std::optional<TreeNode> chain;
  for (int i = 0; i < depth; ++i) {
    TreeNode node;
    node.segId = static_cast<std::uint16_t>(i);
    if (chain) node.children = std::vector<std::optional<TreeNode>>{*chain};
    chain = node;
  }
  TreeRootNode root;
  // Copies the node members of the chain into the root and leaves the root's own members at their
  // defaults.
  static_cast<TreeNode&>(root) = *chain;
  tree.roomSegs = std::vector<std::optional<TreeRootNode>>{root};
  // A length of 300 does not fit in one byte, so this string exercises the longer form of the
  // length prefix.
  tree.questIds = std::vector<std::string>{"key", std::string(300, 'q')};
  found->roomTree = tree;
  auto player = std::make_shared<NetPlayer>();
  player->items.emplace();
  // The remainder gives items with no, one and two parts in turn, so neighbouring records differ
  // in size.
  for (int i = 0; i < 2000; ++i)
    player->items->push_back(NetItem{"item" + std::to_string(i), std::vector<std::string>(i % 3, "part")});
  player->progress = NetRoomProgress{7, 20};
  return concat({encodeMessage(NetPacket{NetMessage::SERVER_MATCH_FOUND, found}),
                 encodeMessage(NetPacket{NetMessage::PLAYER_DATA, player})});
}

// A piece of 7 bytes does not line up with the four-byte fields, so the cuts fall at changing
// places inside them.
TEST(Messages, LargeNestedMessagesInAnyPiecesDecodeAsAWhole) {
  Bytes stream = nestedMessages(25);
  for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, stream.size()}) {
    SCOPED_TRACE(piece);
    MessageDecoder decoder(NetSide::Client);
    Bytes again;
    for (std::size_t at = 0; at < stream.size(); at += piece) {
      // The last piece is shortened, because subspan must not be asked for more than is left.
      decoder.push(std::span(stream).subspan(at, std::min(piece, stream.size() - at)));
      for (MessageDecoder::Result result = decoder.next();
           result.status != MessageDecoder::Status::NeedMore; result = decoder.next()) {
        ASSERT_EQ(result.status, MessageDecoder::Status::Message) << result.error;
        Bytes encoded = encodeMessage(result.packet);
        again.insert(again.end(), encoded.begin(), encoded.end());
      }
    }
    EXPECT_EQ(again, stream);
  }
  // Nested deeper than any record may be: refused as the reader refuses it, in pieces too.
  Bytes deep = nestedMessages(70);
  MessageDecoder decoder(NetSide::Client);
  MessageDecoder::Result result;
  // Relies on a fresh Result starting as NeedMore. The loop ends at the first other status, which
  // may come well before the last byte.
  for (std::size_t at = 0; at < deep.size() && result.status == MessageDecoder::Status::NeedMore; ++at) {
    decoder.push(std::span(deep).subspan(at, 1));
    result = decoder.next();
  }
  EXPECT_EQ(result.status, MessageDecoder::Status::Malformed);
  // Malformed has several causes, so the text is checked to show that the depth was the reason.
  EXPECT_NE(result.error.find("nested deeper"), std::string::npos) << result.error;
}

}  // namespace

namespace {

// The relaying decoder yields PLAYER_DATA as its own bytes and progress, in any pieces; its
// failures are the full decoder's, with the same texts; the other codes decode as before.
TEST(Messages, RelayingDecoderKeepsPlayerDataAsItsBytes) {
  // Four messages: the sample player, a match found and a player from nestedMessages, and a null
  // player marked 02.
  Bytes stream = concat({PLAYER_DATA_BYTES, nestedMessages(3), Bytes{0x08, 0x02}});
  for (std::size_t piece : {std::size_t{1}, std::size_t{5}, stream.size()}) {
    SCOPED_TRACE(piece);
    MessageDecoder decoder(NetSide::Client, MessageDecoder::PlayerData::Relayed);
    std::vector<NetPacket> packets;
    for (std::size_t at = 0; at < stream.size(); at += piece) {
      decoder.push(std::span(stream).subspan(at, std::min(piece, stream.size() - at)));
      for (MessageDecoder::Result result = decoder.next();
           result.status != MessageDecoder::Status::NeedMore; result = decoder.next()) {
        ASSERT_EQ(result.status, MessageDecoder::Status::Message) << result.error;
        packets.push_back(result.packet);
      }
    }
    // Aborts on a wrong count, since the packets are indexed below.
    ASSERT_EQ(packets.size(), 4u);
    Bytes again;
    for (const NetPacket& packet : packets) {
      Bytes encoded = encodeMessage(packet);
      again.insert(again.end(), encoded.begin(), encoded.end());
    }
    // The final 02 is the telling byte: a decoded null is written as 00, so equality holds only if
    // the relayed bytes are passed on unchanged.
    EXPECT_EQ(again, stream);
    EXPECT_EQ(packets[0].payload<NetPlayerRelay>()->progress->points, 12);
    EXPECT_TRUE(packets[1].payload<NetMatchFoundData>());
    EXPECT_EQ(packets[2].payload<NetPlayerRelay>()->progress->points, 7);
    // A payload marked 02 is null: it is relayed as that byte.
    EXPECT_FALSE(packets[3].payload<NetPlayerRelay>()->progress);
    EXPECT_EQ(packets[3].payload<NetPlayerRelay>()->bytes, Bytes{0x02});
  }
  const Bytes bad[] = {
      concat({{0x08}, RECORD, {0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF}}),
      concat({{0x08}, RECORD, {0x00, 0x01, 0x01, 0x00, 0x00, 0x00}, RECORD, {0x85, 0x80, 0x80, 0x80, 0x80}}),
      concat({{0x08}, RECORD, {0x00, 0x01, 0xFF, 0xFF, 0xFF, 0x7F}}),
  };
  for (const Bytes& bytes : bad) {
    MessageDecoder full(NetSide::Server);
    MessageDecoder relaying(NetSide::Server, MessageDecoder::PlayerData::Relayed);
    full.push(bytes);
    relaying.push(bytes);
    MessageDecoder::Result expected = full.next();
    MessageDecoder::Result result = relaying.next();
    // Fixes the full decoder's result first; otherwise two decoders that both accepted the input
    // would agree and pass.
    EXPECT_EQ(expected.status, MessageDecoder::Status::Malformed);
    EXPECT_EQ(result.status, expected.status);
    EXPECT_EQ(result.error, expected.error);
  }
  // A relayed payload is refused for any other code with a payload, and dropped for one without.
  auto relay = std::make_shared<NetPlayerRelay>();
  relay->bytes = {0x00};
  // This code has a payload class of its own, so ready-made player bytes must not go out under it.
  EXPECT_THROW(encodeMessage(NetPacket{NetMessage::CLIENT_CAST_POWERUP, relay}), SerializationError);
  EXPECT_EQ(encodeMessage(NetPacket{NetMessage::Ping, relay}), Bytes{0x01});
}

// A message read into the last one's payload, held nowhere else, reuses it and reads exactly
// what a fresh read gives: lists that shrink, grow, become empty or null, records that vanish.
// A payload someone still holds is never written.
TEST(Messages, ReadingIntoTheLastPayloadEndsAsAFreshRead) {
  // Two messages, to which the four players below are appended, so the read loop runs six times: a
  // match found, then five players.
  Bytes stream = nestedMessages(2);
  // Chosen as changes from one read to the next: a list of two with a null element grows to three,
  // becomes empty, then null, while progress and position appear and vanish again.
  std::vector<NetPlayer> players(4);
  players[0].items = std::vector<std::optional<NetItem>>{NetItem{"a", std::vector<std::string>{"x", "y"}}, std::nullopt};
  players[0].progress = NetRoomProgress{1, 2};
  players[1].items = std::vector<std::optional<NetItem>>{NetItem{"b", std::nullopt}, NetItem{"c", {}}, NetItem{"d", {}}};
  players[1].position = NetVector3{1, 2, 3};
  players[2].items = std::vector<std::optional<NetItem>>{};
  players[3].conditions = std::vector<std::optional<NetCondition>>{NetCondition{"Fire", 1, 2, 3, 4}};
  for (const NetPlayer& player : players) {
    Bytes one = encodeMessage(packet(NetMessage::PLAYER_DATA, player));
    stream.insert(stream.end(), one.begin(), one.end());
  }
  // Both readers walk the same bytes in step. One fills a new packet for each message, the other
  // keeps writing into the same one.
  BinaryReader fresh(stream);
  BinaryReader inPlace(stream);
  NetPacket reused;
  NetPacket kept;
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    NetPacket expected = readMessage(fresh, NetSide::Client);
    // A raw pointer on purpose: a shared_ptr kept here would count as another holder and prevent
    // the reuse being checked.
    const NetPacketData* before = reused.data.get();
    if (i == 4) kept = reused;  // held elsewhere from here on
    // Taken before the read, so that a write into the held payload would show as a difference
    // afterwards.
    Bytes keptBytes = i >= 4 ? encodeMessage(kept) : Bytes{};
    readMessage(inPlace, NetSide::Client, reused);
    EXPECT_EQ(encodeMessage(reused), encodeMessage(expected));
    // Messages 2 and 3 are both players and nothing else holds the payload, so the object itself
    // must stay the same.
    if (i == 3) {
      EXPECT_EQ(reused.data.get(), before);  // a PLAYER_DATA after a PLAYER_DATA
    }
    if (i >= 4) {
      EXPECT_NE(reused.data.get(), kept.data.get());
      EXPECT_EQ(encodeMessage(kept), keptBytes);
    }
  }
  EXPECT_EQ(inPlace.position(), stream.size());
  // A failed read leaves the packet empty.
  BinaryReader cut(std::span<const std::uint8_t>(PLAYER_DATA_BYTES).first(20));
  // Twenty bytes end inside the position: 11 bytes of code and record headers, two floats of four,
  // and one byte of the third.
  EXPECT_THROW(readMessage(cut, NetSide::Client, reused), SerializationError);
  // The packet held a complete player before this read, so neither that nor a half-filled one may
  // remain.
  EXPECT_FALSE(reused.data);
}

}  // namespace
