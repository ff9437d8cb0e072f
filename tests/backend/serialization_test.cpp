/*
 * Pins the binary record format down to single bytes and checks that reading undoes writing. One
 * sample record and its hand-written byte table are shared by several tests, which cut the table,
 * patch it or read it over older data, so the offsets used further down depend on its exact
 * layout. Other tests feed short hand-made byte lists to the network records and check the decoded
 * fields, the reader's position or the error. The last group covers streams of messages, nesting
 * depth and the file forms.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "backend/net/messages.h"
#include "backend/serialization/serialized.h"
#include "tests/support/temp_dir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A record of every field kind, with a field added in version 1, as the save data has one.
struct AllKinds {
  // This number is what write puts into the four bytes after the presence byte, low byte first,
  // which is why the table below starts 01 01 00 00 00. The network records in this file are
  // written with 0 there.
  static constexpr std::int32_t VERSION = 1;
  bool flag = false;
  std::uint8_t byte = 0;
  std::uint16_t u16 = 0;
  std::int32_t i32 = 0;
  std::uint32_t u32 = 0;
  std::int64_t i64 = 0;
  float f = 0;
  std::string text;
  // A List can be null as well as empty, and the two differ in the bytes: null is a single 00,
  // while empty is 01 followed by a count of four zero bytes.
  List<std::int32_t> numbers;
  List<std::string> texts;
  List<List<std::optional<NetRoomProgress>>> grid;
  std::optional<NetRoomProgress> progress;
  bool addedLater = false;

  // One visitor method serves both directions: the writer and the reader each pass their own V.
  // The order of the calls is the order of the bytes, so moving a line changes the format. The
  // names do not appear in the written bytes.
  template <class V>
  void fields(V& v) {
    v("flag", flag);
    v("byte", byte);
    v("u16", u16);
    v("i32", i32);
    v("u32", u32);
    v("i64", i64);
    v("f", f);
    v("text", text);
    v("numbers", numbers);
    v("texts", texts);
    v("grid", grid);
    v("progress", progress);
    // The extra argument marks a field that version 0 records lack. For such a record the reader
    // takes no byte here and leaves the field false. It stands last, so dropping the final byte of
    // the table gives a valid version 0 record.
    v("addedLater", addedLater, CorvelVersion{});
  }
};

// Picks values that show mistakes in the bytes: 0x1234 reveals a swapped byte order, -2 a lost
// sign, and the text has two characters but three bytes. The texts are empty rather than null, and
// the grid holds both a null cell and a null row.
AllKinds sampleAllKinds() {
  AllKinds value;
  value.flag = true;
  value.byte = 0xAB;
  value.u16 = 0x1234;
  value.i32 = -2;
  value.u32 = 0xDEADBEEF;
  value.i64 = -621355968000000000;
  value.f = 1.5f;
  value.text = "h\xC3\xA9";
  value.numbers = std::vector<std::int32_t>{1, -1};
  value.texts = std::vector<std::string>{};
  value.grid = std::vector<List<std::optional<NetRoomProgress>>>{
      std::vector<std::optional<NetRoomProgress>>{NetRoomProgress{1, 2}, std::nullopt},
      std::nullopt};
  value.progress = NetRoomProgress{3, 4};
  value.addedLater = true;
  return value;
}

// The table is 90 bytes long. Counting from 0, the header takes 0 to 4, numbers 33 to 45, texts 46
// to 50, grid 51 to 75, progress 76 to 88, and addedLater is byte 89. Integers are little-endian,
// so 0x1234 stands as 34 12. Changing a field or a sample value means adjusting the offsets in
// ReadingInPlaceEndsAsAFreshRead as well.
const Bytes ALL_KINDS_BYTES = {
    0x01, 0x01, 0x00, 0x00, 0x00,                          // present, version 1
    0x01,                                                  // flag
    0xAB,                                                  // byte
    0x34, 0x12,                                            // u16
    0xFE, 0xFF, 0xFF, 0xFF,                                // i32 -2
    0xEF, 0xBE, 0xAD, 0xDE,                                // u32
    0x00, 0x80, 0x4A, 0x08, 0x0A, 0x80, 0x60, 0xF7,        // i64
    0x00, 0x00, 0xC0, 0x3F,                                // 1.5f
    0x03, 0x68, 0xC3, 0xA9,                                // "hé": 3 UTF-8 bytes
    0x01, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,  // numbers
    0x01, 0x00, 0x00, 0x00, 0x00,                          // texts: empty, not null
    0x01, 0x02, 0x00, 0x00, 0x00,                          // grid: two rows
    0x01, 0x02, 0x00, 0x00, 0x00,                          //   row 0: two cells
    0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,
    0x00,                                                  //   null cell
    0x00,                                                  //   row 1: null
    0x01, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00,  // progress
    0x01,                                                  // addedLater
};

TEST(Serialization, WritesEveryFieldKindToTheByte) {
  EXPECT_EQ(Serialized<AllKinds>::write(sampleAllKinds()), ALL_KINDS_BYTES);

  std::optional<AllKinds> back = Serialized<AllKinds>::read(ALL_KINDS_BYTES);
  ASSERT_TRUE(back);
  // AllKinds has no equality operator, so writing the decoded record again and comparing bytes
  // stands in for comparing every field. The checks after it look at single values, in case a
  // mistake in reading and one in writing cancel out.
  EXPECT_EQ(Serialized<AllKinds>::write(*back), ALL_KINDS_BYTES);
  EXPECT_EQ(back->text, "h\xC3\xA9");
  EXPECT_EQ(back->i64, -621355968000000000);
  EXPECT_TRUE(back->texts && back->texts->empty());
  ASSERT_TRUE(back->grid && back->grid->size() == 2);
  EXPECT_FALSE((*back->grid)[1]);            // a null row keeps its place
  EXPECT_FALSE((*(*back->grid)[0])[1]);      // and so does a null cell
  EXPECT_EQ((*(*back->grid)[0])[0]->maxPoints, 2);
}

TEST(Serialization, ExampleRecords) {
  NetReconnectSignal yes;
  yes.wantsToReconnect = true;
  EXPECT_EQ(Serialized<NetReconnectSignal>::write(yes), (Bytes{1, 0, 0, 0, 0, 1, 0}));

  NetFriendlyCode code;
  code.code = "abc";
  EXPECT_EQ(Serialized<NetFriendlyCode>::write(code), (Bytes{1, 0, 0, 0, 0, 3, 0x61, 0x62, 0x63}));

  EXPECT_EQ(Serialized<NetRoomProgress>::write(NetRoomProgress{12, 100}),
            (Bytes{1, 0, 0, 0, 0, 0x0C, 0, 0, 0, 0x64, 0, 0, 0}));

  // A null record has no version and no fields, just the presence byte 0.
  EXPECT_EQ(Serialized<NetRoomProgress>::write(std::nullopt), Bytes{0});
}

TEST(Serialization, StringLengthIsBase128) {
  struct Case {
    std::size_t length;
    Bytes prefix;
  };
  // Each byte carries seven bits of the length, lowest first, and its high bit says that another
  // byte follows. For 200 the low seven bits are 72, or 0x48, which becomes 0xC8 with the high bit
  // set; the remaining 1 is the second byte. 127 is the last length that fits one byte, and 16384
  // the first that needs three.
  const Case cases[] = {{0, {0x00}},         {127, {0x7F}},          {128, {0x80, 0x01}},
                        {200, {0xC8, 0x01}}, {16384, {0x80, 0x80, 0x01}}};
  for (const Case& c : cases) {
    NetFriendlyCode code;
    code.code = std::string(c.length, 'x');
    Bytes bytes = Serialized<NetFriendlyCode>::write(code);
    // The prefix starts at offset 5, after the presence byte and the four version bytes.
    EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), bytes.begin() + 5)) << c.length;
    EXPECT_EQ(bytes.size(), 5 + c.prefix.size() + c.length);
    EXPECT_EQ(Serialized<NetFriendlyCode>::read(bytes)->code.size(), c.length);
  }
}

TEST(Serialization, NullAndPresence) {
  // A null record is one byte; reading it consumes only that byte.
  Bytes nullThenRecord = {0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x07, 0, 0, 0, 0x08, 0, 0, 0};
  // Both reads share this reader, so the second begins where the first stopped. Had the null
  // record consumed version bytes too, the second read would start inside the next record and
  // points would not be 7.
  BinaryReader reader(nullThenRecord);
  EXPECT_FALSE(Serialized<NetRoomProgress>::read(reader));
  EXPECT_EQ(reader.position(), 1u);
  EXPECT_EQ(Serialized<NetRoomProgress>::read(reader)->points, 7);

  // Any presence byte but 1 is null, and what follows it is read as the next field: here the
  // NetVector3 of a NetPlayer is marked 02, so the next byte is taken for the items list.
  Bytes player = {0x01, 0, 0, 0, 0, 0x02, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00};
  std::optional<NetPlayer> read = Serialized<NetPlayer>::read(player);
  ASSERT_TRUE(read);
  EXPECT_FALSE(read->position);
  EXPECT_FALSE(read->items);  // a null list stays null
  EXPECT_FALSE(read->powerups);
  EXPECT_TRUE(read->inZoomCamera);

  // Any non-zero byte is true.
  EXPECT_TRUE(Serialized<NetReconnectSignal>::read(Bytes{1, 0, 0, 0, 0, 0x7F, 0})->wantsToReconnect);
  // A version the class does not know is read and ignored, and so are trailing bytes.
  EXPECT_TRUE(Serialized<NetReconnectSignal>::read(Bytes{1, 9, 0, 0, 0, 1, 0, 0xEE}));
}

TEST(Serialization, FieldOfALaterVersionIsReadOnlyFromNewerRecords) {
  // Lowering byte 1 turns the version from 1 to 0, and removing the last byte takes away
  // addedLater. Both steps are needed: with the version still 1, the reader would look for the
  // missing byte and fail.
  Bytes version0 = ALL_KINDS_BYTES;
  version0[1] = 0;
  version0.pop_back();
  std::optional<AllKinds> old = Serialized<AllKinds>::read(version0);
  ASSERT_TRUE(old);
  EXPECT_FALSE(old->addedLater);

  Bytes version1 = ALL_KINDS_BYTES;
  EXPECT_TRUE(Serialized<AllKinds>::read(version1)->addedLater);
}

TEST(Serialization, FloatsKeepTheirBits) {
  NetVector3 v;
  v.x = -0.0f;
  v.y = std::numeric_limits<float>::infinity();
  v.z = std::numeric_limits<float>::quiet_NaN();
  // The values go through a full round trip and are then compared by what equality cannot see:
  // -0.0 equals 0.0, so the sign bit is tested, and NaN is unequal to itself, so its four bytes
  // are compared.
  std::optional<NetVector3> back = Serialized<NetVector3>::read(Serialized<NetVector3>::write(v));
  ASSERT_TRUE(back);
  EXPECT_TRUE(std::signbit(back->x));
  EXPECT_EQ(back->y, v.y);
  EXPECT_EQ(std::memcmp(&back->z, &v.z, sizeof(float)), 0);
}

TEST(Serialization, MalformedInputFailsCleanly) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  // The length cases sit on the edges of the encoding. Four bytes give 28 bits, so 0x10 in the
  // fifth would set bit 32. 0x0F there gives 0xFFFFFFFF, above the int32 maximum. 0x07 gives
  // exactly 0x7FFFFFFF, a legal length that the data cannot fill.
  const Case cases[] = {
      {"no bytes", {}},
      {"version cut", {0x01, 0x00, 0x00}},
      {"string longer than the data", {0x01, 0, 0, 0, 0, 0x05, 0x61}},
      {"string length of six bytes", {0x01, 0, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}},
      {"string length fifth byte too big", {0x01, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x10}},
      {"string length above int32", {0x01, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
      {"huge string length", {0x01, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x07}},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(Serialized<NetFriendlyCode>::read(c.bytes), SerializationError) << c.what;
  }

  // After the header, 01 marks the list as present and the next four bytes are its signed count:
  // -1, then 2147483647, then 3 with just four bytes behind it.
  const Case listCases[] = {
      {"negative count", {0x01, 0, 0, 0, 0, 0x01, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"count of int32 max", {0x01, 0, 0, 0, 0, 0x01, 0xFF, 0xFF, 0xFF, 0x7F}},
      {"count beyond the data", {0x01, 0, 0, 0, 0, 0x01, 0x03, 0, 0, 0, 0x01, 0, 0, 0}},
  };
  for (const Case& c : listCases) {
    EXPECT_THROW(Serialized<NetCharacterCustomization>::read(c.bytes), SerializationError) << c.what;
  }
}

// The failure texts name what was read, where, and how much could follow; a cut that more bytes
// may still complete says how many the read needs.
TEST(Serialization, FailuresSayWhatAndWhere) {
  // The length 5 stands at offset 5, so the text starts at offset 6, where one byte is left. The
  // text would end at 6 + 5 = 11, the number that the next two readers compare with their limits.
  const Bytes cutString = {0x01, 0, 0, 0, 0, 0x05, 0x61};
  try {
    Serialized<NetFriendlyCode>::read(cutString);
    ADD_FAILURE() << "no error";
  } catch (const TruncatedError&) {
    ADD_FAILURE() << "all the data is at hand: malformed, not truncated";
  } catch (const SerializationError& error) {
    EXPECT_STREQ(error.what(), "a string needs 5 bytes at offset 6, only 1 can follow");
  }
  // The second argument says how far the data may still grow. As 11 lies within 64, more bytes
  // could complete the record, so the error is a TruncatedError that carries the 11. Without a
  // limit the same bytes count as malformed.
  BinaryReader partial(cutString, 64);
  try {
    Serialized<NetFriendlyCode>::read(partial);
    ADD_FAILURE() << "no error";
  } catch (const TruncatedError& error) {
    EXPECT_EQ(error.needed(), 11u);
    EXPECT_STREQ(error.what(), "data ends inside a record (11 bytes needed)");
  }
  // With a limit of 8 the 11 bytes can never arrive, so waiting for more would be pointless and
  // the plain error is expected.
  BinaryReader overLimit(cutString, 8);
  EXPECT_THROW(
      {
        try {
          Serialized<NetFriendlyCode>::read(overLimit);
        } catch (const TruncatedError&) {
          ADD_FAILURE() << "the claim is beyond the limit: malformed";
        }
      },
      SerializationError);
}

// A stream of PLAYER_DATA messages of every shape (null and empty lists, strings of one- and
// multi-byte lengths, floats of special values) decodes, one message after another from one
// reader, to exactly the records that were sent, and re-encodes to the same bytes.
TEST(Serialization, PlayerDataStreamDecodesToTheSentRecords) {
  std::vector<NetPlayer> sent;
  // The remainders by 2, 3, 4 and 5 vary the fields independently of each other. For i = 5 there
  // is a position, three item cells with the middle one null, a 200-character id whose length
  // takes two bytes, no powerups, inZoomCamera true and a progress of 5 out of 100.
  for (int i = 0; i < 12; ++i) {
    NetPlayer player;
    if (i % 4 != 3) player.position = NetVector3{0.1f * static_cast<float>(i), -0.0f, 1e30f};
    if (i % 3 == 1) {
      player.items = std::vector<std::optional<NetItem>>{};
    } else if (i % 3 == 2) {
      player.items = std::vector<std::optional<NetItem>>{
          NetItem{std::string(static_cast<std::size_t>(40 * i), 'k'),
                  std::vector<std::string>{"", "part" + std::to_string(i), std::string(130, 'p')}},
          std::nullopt, NetItem{"solo", std::nullopt}};
    }
    if (i % 2 == 0) player.powerups = std::vector<std::optional<NetItem>>{NetItem{"fire", {}}};
    player.inZoomCamera = i % 5 == 0;
    player.conditions = std::vector<std::optional<NetCondition>>{
        NetCondition{"Fire", i, 2 * i, 1.5f, std::numeric_limits<float>::infinity()}};
    if (i % 2 == 1) player.progress = NetRoomProgress{i, 100};
    player.hasLastKey = i == 11;
    sent.push_back(player);
  }
  BinaryWriter writer;
  for (const NetPlayer& player : sent) {
    encodeMessage(NetPacket{NetMessage::PLAYER_DATA, std::make_shared<NetPlayer>(player)}, writer);
  }
  const Bytes stream = writer.take();

  BinaryReader reader(stream);
  BinaryWriter again;
  for (const NetPlayer& expected : sent) {
    NetPacket packet = readMessage(reader, NetSide::Client);
    ASSERT_EQ(packet.message, NetMessage::PLAYER_DATA);
    auto* player = dynamic_cast<NetPlayer*>(packet.data.get());
    ASSERT_TRUE(player);
    ASSERT_EQ(player->position.has_value(), expected.position.has_value());
    if (expected.position) {
      // Compares bits rather than values, since -0.0f would also equal a decoded 0.0f.
      EXPECT_EQ(std::memcmp(&*player->position, &*expected.position, sizeof(NetVector3)), 0);
    }
    // Null and empty lists count as different here, and so do null cells and items. The null check
    // must come before the sizes and ids, because those are read through the optional.
    auto sameItems = [](const List<std::optional<NetItem>>& a, const List<std::optional<NetItem>>& b) {
      if (a.has_value() != b.has_value()) return false;
      if (!a) return true;
      if (a->size() != b->size()) return false;
      for (std::size_t k = 0; k < a->size(); ++k) {
        const auto& x = (*a)[k];
        const auto& y = (*b)[k];
        if (x.has_value() != y.has_value()) return false;
        if (x && (x->id != y->id || x->partsIds != y->partsIds)) return false;
      }
      return true;
    };
    EXPECT_TRUE(sameItems(player->items, expected.items));
    EXPECT_TRUE(sameItems(player->powerups, expected.powerups));
    EXPECT_EQ(player->inZoomCamera, expected.inZoomCamera);
    ASSERT_TRUE(player->conditions && player->conditions->size() == 1);
    const NetCondition& condition = *(*player->conditions)[0];
    const NetCondition& sentCondition = *(*expected.conditions)[0];
    EXPECT_EQ(condition.id, sentCondition.id);
    EXPECT_EQ(condition.currentCount, sentCondition.currentCount);
    EXPECT_EQ(condition.reqCount, sentCondition.reqCount);
    EXPECT_EQ(condition.fireTimer, sentCondition.fireTimer);
    EXPECT_EQ(condition.fireTime, sentCondition.fireTime);
    ASSERT_EQ(player->progress.has_value(), expected.progress.has_value());
    if (expected.progress) {
      EXPECT_EQ(player->progress->points, expected.progress->points);
    }
    EXPECT_EQ(player->hasLastKey, expected.hasLastKey);
    encodeMessage(packet, again);
  }
  // Reaching the end exactly shows that no message took bytes from its neighbour or left any
  // behind.
  EXPECT_EQ(reader.position(), stream.size());
  EXPECT_EQ(again.bytes(), stream);
}

// A record read in place over one that held other data ends as a fresh read: a field of a later
// version read from an older record, and a list the bytes leave out, take their class's values.
TEST(Serialization, ReadingInPlaceEndsAsAFreshRead) {
  Bytes version0 = ALL_KINDS_BYTES;
  version0[1] = 0;
  version0.pop_back();
  // The same record with its numbers and grid not present.
  Bytes shorter = ALL_KINDS_BYTES;
  // Bytes 33 to 45 are the 13 bytes of numbers, replaced by a single 00. The grid then starts
  // after that byte and the 5 bytes of texts, at 39. Its 25 bytes give way to 02, which also reads
  // as null because any presence byte but 1 does.
  shorter.erase(shorter.begin() + 33, shorter.begin() + 46);
  shorter.insert(shorter.begin() + 33, 0x00);
  const std::size_t gridAt = 33 + 1 + 5;
  shorter.erase(shorter.begin() + static_cast<long>(gridAt), shorter.begin() + static_cast<long>(gridAt) + 25);
  shorter.insert(shorter.begin() + static_cast<long>(gridAt), 0x02);
  for (const Bytes& next : {version0, shorter}) {
    std::optional<AllKinds> reused = sampleAllKinds();
    BinaryReader reader(next);
    serialization::detail::readValue(reader, reused);
    EXPECT_EQ(reader.position(), next.size());
    // Write emits addedLater and every list whatever was read, so an old value left over from the
    // sample would show up in these bytes.
    EXPECT_EQ(Serialized<AllKinds>::write(reused), Serialized<AllKinds>::write(Serialized<AllKinds>::read(next)));
  }
  std::optional<AllKinds> read = Serialized<AllKinds>::read(shorter);
  EXPECT_FALSE(read->numbers);
  EXPECT_FALSE(read->grid);
  EXPECT_TRUE(read->progress);
}

// A list the bytes leave out takes its class's value also where that value is not null.
struct PresetList {
  List<std::int32_t> preset = std::vector<std::int32_t>{7};
  List<std::int32_t> plain;

  template <class V>
  void fields(V& v) {
    v("preset", preset);
    v("plain", plain);
  }
};

TEST(Serialization, AnAbsentListTakesItsDefaultAlsoInPlace) {
  const Bytes bothAbsent = {0x01, 0, 0, 0, 0, 0x00, 0x00};
  // Both lists start with contents that differ from their defaults, so a read that skipped an
  // absent list would leave 1, 2 or 3 behind.
  std::optional<PresetList> reused = PresetList{std::vector<std::int32_t>{1, 2}, std::vector<std::int32_t>{3}};
  BinaryReader reader(bothAbsent);
  serialization::detail::readValue(reader, reused);
  EXPECT_EQ(reused->preset, std::vector<std::int32_t>{7});
  EXPECT_FALSE(reused->plain);
  EXPECT_EQ(Serialized<PresetList>::read(bothAbsent)->preset, std::vector<std::int32_t>{7});
}

TEST(Serialization, TruncatedAtEveryByteFails) {
  // Runs through all prefixes from 0 to 89 bytes. The last one lacks just addedLater, which the
  // version 1 in the header still demands.
  for (std::size_t size = 0; size < ALL_KINDS_BYTES.size(); ++size) {
    Bytes cut(ALL_KINDS_BYTES.begin(), ALL_KINDS_BYTES.begin() + static_cast<long>(size));
    EXPECT_THROW(Serialized<AllKinds>::read(cut), SerializationError) << size;
  }
}

TEST(Serialization, DeepNestingIsRefused) {
  // A chain of nodes, each the only child of the one before, nested past the limit.
  Bytes bytes;
  for (int level = 0; level < BinaryReader::MAX_DEPTH; ++level) {
    // Each level adds 13 bytes: five of header, three zero bytes, then a present list with a count
    // of 1 whose element is the next level. The 00 after the loop makes the innermost element
    // null, which closes the chain instead of cutting it off.
    bytes.insert(bytes.end(), {0x01, 0, 0, 0, 0, 0x00, 0x00, 0x00, 0x01, 0x01, 0, 0, 0});
  }
  bytes.push_back(0x00);
  EXPECT_THROW(Serialized<TreeNode>::read(bytes), SerializationError);
}

TEST(Serialization, FileFormsReplaceTheWholeFile) {
  testing_support::TempDir dir("serialization_test");
  std::filesystem::path file = dir / "record.bin";

  EXPECT_FALSE(Serialized<NetFriendlyCode>::readFile(file));  // no file: null

  {
    // The old content is longer than the new record, so bytes left over from it would show in the
    // size. The inner scope closes the stream, which flushes it before the file is used again.
    std::ofstream longer(file, std::ios::binary);
    longer << std::string(100, 'z');
  }
  NetFriendlyCode code;
  code.code = "abc";
  Serialized<NetFriendlyCode>::writeFile(code, file);
  // Five header bytes, one length byte and three letters make 9.
  EXPECT_EQ(std::filesystem::file_size(file), 9u);
  EXPECT_EQ(Serialized<NetFriendlyCode>::readFile(file)->code, "abc");
  EXPECT_FALSE(std::filesystem::exists(dir / "record.bin.tmp"));

  {
    std::ofstream cut(file, std::ios::binary | std::ios::trunc);
    // The two bytes are sent as single characters, because a string literal would end at its zero
    // byte. They form a record cut inside its version, which throws, whereas a file that does not
    // exist reads as null.
    cut << '\x01' << '\x00';
  }
  EXPECT_THROW(Serialized<NetFriendlyCode>::readFile(file), SerializationError);
  EXPECT_THROW(Serialized<NetFriendlyCode>::writeFile(code, dir / "missing" / "record.bin"),
               SerializationError);
}

}  // namespace
