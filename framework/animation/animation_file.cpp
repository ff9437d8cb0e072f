// Reading and writing animation files.
#include "framework/animation/animation_file.h"

#include <optional>
#include <stdexcept>

#include "backend/serialization/binary_reader.h"
#include "backend/serialization/binary_writer.h"
#include "room/utf16_text.h"

namespace {

constexpr char FILE_TAG[] = "QAF";
constexpr std::uint8_t FILE_BYTE = 1;
// A timeline takes its duration and count at least; a keyframe 11 floats.
constexpr std::size_t MIN_TIMELINE_BYTES = 8;
constexpr std::size_t KEYFRAME_BYTES = 44;

// The reads must stay in this order, which writeFrame repeats. Each sign change undoes itself, so
// reading a keyframe and writing it again restores the stored signs.
Frame readFrame(BinaryReader& reader) {
  Frame frame;
  frame.position.x = -reader.readFloat();
  frame.position.y = reader.readFloat();
  frame.position.z = reader.readFloat();
  frame.rotation.x = reader.readFloat();
  frame.rotation.y = -reader.readFloat();
  frame.rotation.z = -reader.readFloat();
  frame.rotation.w = reader.readFloat();
  frame.scale.x = reader.readFloat();
  frame.scale.y = reader.readFloat();
  frame.scale.z = reader.readFloat();
  frame.timestamp = reader.readFloat();
  return frame;
}

void writeFrame(BinaryWriter& writer, const Frame& frame) {
  writer.writeFloat(-frame.position.x);
  writer.writeFloat(frame.position.y);
  writer.writeFloat(frame.position.z);
  writer.writeFloat(frame.rotation.x);
  writer.writeFloat(-frame.rotation.y);
  writer.writeFloat(-frame.rotation.z);
  writer.writeFloat(frame.rotation.w);
  writer.writeFloat(frame.scale.x);
  writer.writeFloat(frame.scale.y);
  writer.writeFloat(frame.scale.z);
  writer.writeFloat(frame.timestamp);
}

// `characters` UTF-16 units of UTF-8 at the reader's position.
std::string readCharacters(BinaryReader& reader, std::span<const std::uint8_t> bytes, std::size_t characters) {
  // The text is decoded from `bytes`, not through the reader, so `bytes` must be the same span the
  // reader was made from for this offset to fit.
  const std::size_t offset = reader.position();
  const std::optional<Utf16Text::Name> name = Utf16Text::readName(bytes.subspan(offset), characters);
  if (!name) {
    throw SerializationError("a text of " + std::to_string(characters) + " characters at offset " +
                             std::to_string(offset) +
                             " ends early, is not valid UTF-8 or ends inside a character");
  }
  // The reader has not moved yet, so it is stepped over the bytes the text took. That may be more
  // than `characters`: an "é" is one unit but two bytes.
  for (std::size_t i = 0; i < name->byteCount; ++i) reader.readByte();
  return name->text;
}

}  // namespace

AnimationFile AnimationFile::loadAnimationsFromBytes(std::span<const std::uint8_t> bytes) {
  // Declared outside the try block so that the handler can still ask it how far reading got.
  BinaryReader reader(bytes);
  try {
    return read(reader, bytes);
  } catch (const SerializationError& error) {
    throw SerializationError("animation file: " + std::string(error.what()) + " (read up to offset " +
                             std::to_string(reader.position()) + ")");
  }
}

AnimationFile AnimationFile::read(BinaryReader& reader, std::span<const std::uint8_t> bytes) {
  // The tag's value is not compared with anything, but three characters of valid UTF-8 must be
  // there or loading fails.
  readCharacters(reader, bytes, 3);
  reader.readByte();
  // Each name takes at least 64 bytes and each timeline 8.
  const std::size_t count = reader.readCount(NAME_CHARACTERS + MIN_TIMELINE_BYTES);
  AnimationFile file;
  file.names.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::string name = readCharacters(reader, bytes, NAME_CHARACTERS);
    // Cuts the NUL padding off the end. For a name of nothing but NULs the search returns npos,
    // and npos + 1 wraps to 0, so the whole text is erased and the name is empty.
    name.erase(name.find_last_not_of('\0') + 1);
    file.names.push_back(std::move(name));
  }
  file.timelines.reserve(count);
  // All names come before the first timeline, hence a second loop; the shared index is what pairs
  // them.
  for (std::size_t i = 0; i < count; ++i) {
    auto timeline = std::make_shared<Timeline>();
    timeline->duration = reader.readFloat();
    const std::size_t keyframes = reader.readCount(KEYFRAME_BYTES);
    timeline->frames.reserve(keyframes);
    for (std::size_t k = 0; k < keyframes; ++k) timeline->frames.push_back(readFrame(reader));
    file.timelines.push_back(std::move(timeline));
  }
  return file;
}

std::vector<std::uint8_t> AnimationFile::writeAnimationsToBytes(const AnimationFile& file) {
  // Only one count is written for both lists, so lists of different lengths could not be read
  // back.
  if (file.names.size() != file.timelines.size()) {
    throw std::invalid_argument("an animation file needs one timeline per name");
  }
  BinaryWriter writer;
  // The string_view ends at the terminating NUL, so exactly the three tag characters are written.
  for (char c : std::string_view(FILE_TAG)) writer.writeByte(static_cast<std::uint8_t>(c));
  writer.writeByte(FILE_BYTE);
  writer.writeCount(file.names.size());
  for (const std::string& name : file.names) {
    const std::optional<std::u16string> units = Utf16Text::units(name);
    if (!units) throw std::invalid_argument("animation name is not valid UTF-8: " + name);
    // The limit is in UTF-16 units, as in readCharacters, not in bytes.
    if (units->size() > NAME_CHARACTERS) {
      throw std::invalid_argument("animation name longer than 64 characters: " + name);
    }
    for (char c : name) writer.writeByte(static_cast<std::uint8_t>(c));
    // Padding fills up units, not bytes: "é" is one unit, so 63 NULs follow its two bytes and the
    // field takes 65 bytes. Padding by bytes would make the reader run on into the next field.
    for (std::size_t i = units->size(); i < NAME_CHARACTERS; ++i) writer.writeByte(0);
  }
  for (const TimelineRef& timeline : file.timelines) {
    // A missing timeline is refused, while one without keyframes is written with a count of 0.
    // Throwing here returns no partial file, as the bytes so far are held by the local writer.
    if (!timeline) throw std::invalid_argument("an animation file cannot hold an empty timeline");
    writer.writeFloat(timeline->duration);
    writer.writeCount(timeline->frames.size());
    for (const Frame& frame : timeline->frames) writeFrame(writer, frame);
  }
  return writer.take();
}
