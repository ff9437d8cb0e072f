#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "backend/serialization/binary_reader.h"
#include "framework/animation/animation_file.h"

namespace {

// Builds files byte by byte, independently of the writer under test.
struct Bytes {
  std::vector<std::uint8_t> data;

  Bytes& raw(std::string_view text) {
    data.insert(data.end(), text.begin(), text.end());
    return *this;
  }
  Bytes& int32(std::int32_t value) {
    for (int i = 0; i < 4; ++i) data.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
    return *this;
  }
  Bytes& float32(float value) { return int32(std::bit_cast<std::int32_t>(value)); }
  // A name padded with NULs to 64 UTF-16 units (`units` is its own length in them).
  Bytes& name(std::string_view utf8, int units) {
    raw(utf8);
    data.insert(data.end(), static_cast<std::size_t>(64 - units), 0);
    return *this;
  }
  Bytes& header(std::int32_t count) {
    raw("ANM");
    data.push_back(7);
    return int32(count);
  }
  // A keyframe as stored: position, rotation, scale, time.
  Bytes& keyframe(std::vector<float> values) {
    for (float v : values) float32(v);
    return *this;
  }
};

// Four animations: ASCII with 55 NULs, a two-byte character, a four-byte character and an inner
// NUL; keyframes on the first, none on the others.
Bytes fixture() {
  Bytes b;
  b.header(4);
  b.name("Lid#click", 9);
  b.name("T\xC3\xBCr", 3);            // "Tür"
  b.name("Key\xF0\x9F\x94\x91", 5);   // "Key" and a character outside the basic plane
  b.name(std::string_view("A\0B", 3), 3);
  b.float32(2.0f).int32(2);
  b.keyframe({1, 2, 3, 0.1f, 0.2f, 0.3f, 0.9f, 1, 1, 1, 0});
  b.keyframe({-4, 5, 6, -0.1f, -0.2f, -0.3f, 0.5f, 2, 3, 4, 2});
  for (int i = 0; i < 3; ++i) b.float32(1.0f).int32(0);
  return b;
}

std::vector<std::uint32_t> bitsOf(const Timeline& timeline) {
  std::vector<std::uint32_t> bits{std::bit_cast<std::uint32_t>(timeline.duration)};
  for (const Frame& f : timeline.frames) {
    for (float v : {f.position.x, f.position.y, f.position.z, f.rotation.x, f.rotation.y, f.rotation.z,
                    f.rotation.w, f.scale.x, f.scale.y, f.scale.z, f.timestamp}) {
      bits.push_back(std::bit_cast<std::uint32_t>(v));
    }
  }
  return bits;
}

std::string loadError(const std::vector<std::uint8_t>& bytes) {
  try {
    AnimationFile::loadAnimationsFromBytes(bytes);
  } catch (const SerializationError& error) {
    return error.what();
  }
  return "";
}

}  // namespace

TEST(AnimationFile, LoadsNamesAsCharactersAndMirrorsTheKeyframes) {
  Bytes bytes = fixture();
  bytes.raw("trailing bytes are ignored");
  const AnimationFile file = AnimationFile::loadAnimationsFromBytes(bytes.data);
  EXPECT_EQ(file.names, (std::vector<std::string>{"Lid#click", "T\xC3\xBCr", "Key\xF0\x9F\x94\x91",
                                                  std::string("A\0B", 3)}));
  ASSERT_EQ(file.timelines.size(), 4u);
  const Timeline& lid = *file.timelines[0];
  EXPECT_EQ(lid.duration, 2.0f);
  EXPECT_EQ(lid.lastLookupCache, 0);
  ASSERT_EQ(lid.frames.size(), 2u);
  const Frame& a = lid.frames[0];
  EXPECT_TRUE(a.position.equals({-1, 2, 3}));
  EXPECT_TRUE(a.rotation.equals({0.1f, -0.2f, -0.3f, 0.9f}));
  EXPECT_TRUE(a.scale.equals({1, 1, 1}));
  const Frame& b = lid.frames[1];
  EXPECT_TRUE(b.position.equals({4, 5, 6}));
  EXPECT_TRUE(b.rotation.equals({-0.1f, 0.2f, 0.3f, 0.5f}));
  EXPECT_TRUE(b.scale.equals({2, 3, 4}));
  EXPECT_EQ(b.timestamp, 2.0f);
  for (std::size_t i = 1; i < 4; ++i) EXPECT_TRUE(file.timelines[i]->frames.empty());
}

TEST(AnimationFile, EveryTruncationIsAnErrorNamingTheOffset) {
  const std::vector<std::uint8_t> whole = fixture().data;
  for (std::size_t size = 0; size < whole.size(); ++size) {
    const std::string error = loadError(std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<long>(size)));
    EXPECT_NE(error.find("offset"), std::string::npos) << size << ": " << error;
  }
}

TEST(AnimationFile, BadCountsAndTextAreErrors) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  Bytes oneName;
  oneName.header(1).name("Lid", 3);
  Bytes longName;  // 63 units, then a character of two units that would cross the end
  longName.header(1).raw(std::string(63, 'a')).raw("\xF0\x9F\x94\x91").float32(1).int32(0);
  Bytes invalid;
  invalid.header(1).raw("\xFF").name("", 1).float32(1).int32(0);
  Bytes strayContinuation;
  strayContinuation.header(1).raw("\x80").name("", 1).float32(1).int32(0);
  std::vector<Case> cases = {
      {"negative N", Bytes().header(-1)},
      {"N beyond the bytes", Bytes().header(1000).name("Lid", 3)},
      {"huge N", Bytes().header(0x7FFFFFFF)},
      {"negative K", Bytes(oneName).float32(1).int32(-5)},
      {"K beyond the bytes", Bytes(oneName).float32(1).int32(3).keyframe({0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0})},
      {"huge K", Bytes(oneName).float32(1).int32(0x7FFFFFFF)},
      {"name ending inside a character", longName},
      {"invalid UTF-8", invalid},
      {"stray continuation byte", strayContinuation},
      {"invalid UTF-8 in the tag", Bytes().raw("A\xC3").int32(0).int32(0)},
  };
  for (const Case& c : cases) {
    const std::string error = loadError(c.bytes.data);
    EXPECT_NE(error.find("offset"), std::string::npos) << c.what << ": " << error;
  }
  // An empty file of no animations is fine.
  EXPECT_TRUE(AnimationFile::loadAnimationsFromBytes(Bytes().header(0).data).names.empty());
}

TEST(AnimationFile, TheWriterRoundTrips) {
  const AnimationFile loaded = AnimationFile::loadAnimationsFromBytes(fixture().data);
  const std::vector<std::uint8_t> written = AnimationFile::writeAnimationsToBytes(loaded);
  EXPECT_EQ(written.size(), fixture().data.size());
  const AnimationFile again = AnimationFile::loadAnimationsFromBytes(written);
  EXPECT_EQ(again.names, loaded.names);
  ASSERT_EQ(again.timelines.size(), loaded.timelines.size());
  for (std::size_t i = 0; i < loaded.timelines.size(); ++i) {
    EXPECT_EQ(bitsOf(*again.timelines[i]), bitsOf(*loaded.timelines[i])) << i;
  }
  // The frame data is written as stored: only the tag and its byte are the writer's own.
  const std::vector<std::uint8_t> original = fixture().data;
  EXPECT_TRUE(std::equal(written.begin() + 4, written.end(), original.begin() + 4));

  AnimationFile tooLong;
  tooLong.names = {std::string(65, 'x')};
  tooLong.timelines = {std::make_shared<Timeline>()};
  EXPECT_THROW(AnimationFile::writeAnimationsToBytes(tooLong), std::invalid_argument);
}
