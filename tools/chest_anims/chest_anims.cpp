// Sampling the authored chest keyframes into the animation file.
#include "tools/chest_anims/chest_anims.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace chest_anims {

namespace {

// One authored keyframe, checked by keysOf before sample reads it.
struct Key {
  int frame = 0;
  engine::Vector3 position;
  engine::Vector3 rotation;  // Euler degrees
  engine::Vector3 scale;
};

// The shape of the value is checked before any number is read, so a missing field, a list of two
// or a string among the three ends in one message naming the part. An entry that is not an object
// contains no field and is refused the same way.
engine::Vector3 vectorOf(const nlohmann::json& key, const char* field, const std::string& part) {
  const nlohmann::json* value = key.contains(field) ? &key.at(field) : nullptr;
  if (!value || !value->is_array() || value->size() != 3 || !(*value)[0].is_number() || !(*value)[1].is_number() ||
      !(*value)[2].is_number()) {
    throw ChestAnimsError(part + ": a key needs \"" + field + "\" as three numbers");
  }
  return engine::Vector3((*value)[0].get<float>(), (*value)[1].get<float>(), (*value)[2].get<float>());
}

// Returns the part's keys with frames strictly rising and inside 0 to frames - 1. The sampling
// relies on that order: it scans forward for the first key at or after a frame and divides by the
// gap between two neighbours, which a repeated frame would make zero.
std::vector<Key> keysOf(const nlohmann::json& part, const std::string& name, int frames) {
  if (!part.contains("keys") || !part["keys"].is_array() || part["keys"].empty()) {
    throw ChestAnimsError(name + ": no keys");
  }
  std::vector<Key> keys;
  for (const nlohmann::json& entry : part["keys"]) {
    if (!entry.contains("frame") || !entry["frame"].is_number_integer()) throw ChestAnimsError(name + ": a key without its frame");
    Key key{entry["frame"].get<int>(), vectorOf(entry, "position", name), vectorOf(entry, "rotation", name),
            vectorOf(entry, "scale", name)};
    if (key.frame < 0 || key.frame >= frames) throw ChestAnimsError(name + ": frame " + std::to_string(key.frame) + " out of range");
    if (!keys.empty() && key.frame <= keys.back().frame) throw ChestAnimsError(name + ": keys out of order");
    keys.push_back(key);
  }
  return keys;
}

// The pose at `frame`: the authored key's, or between the two around it (held before the first
// and after the last).
Frame sample(const std::vector<Key>& keys, int frame, float size) {
  // After the scan, next is the first key at or after the frame, or keys.size() when the frame
  // lies past the last key. With keys at 0, 10 and 30, frame 15 gives next = 2, so a is the key at
  // 10, b the key at 30 and t = 5 / 20 = 0.25.
  std::size_t next = 0;
  while (next < keys.size() && keys[next].frame < frame) ++next;
  const Key& b = keys[std::min(next, keys.size() - 1)];
  // Before the first key and past the last one, a and b are the same key, which holds the pose.
  // The test below then sets t to 1 instead of dividing zero by zero. A frame that has a key of
  // its own becomes b with t = 1.
  const Key& a = next == 0 ? b : keys[next - 1];
  const float t = b.frame == a.frame ? 1.0f : static_cast<float>(frame - a.frame) / static_cast<float>(b.frame - a.frame);
  Frame out;
  out.position = engine::Vector3::lerp(a.position, b.position, t);
  out.rotation = engine::Quaternion::slerp(engine::Quaternion::euler(a.rotation), engine::Quaternion::euler(b.rotation), t);
  out.scale = engine::Vector3::lerp(a.scale, b.scale, t) * size;
  out.timestamp = static_cast<float>(frame);
  return out;
}

}  // namespace

// Each kind repeats the full list of parts, so two kinds and three parts give six timelines, named
// kind then part. An empty list of either gives a file without timelines.
AnimationFile build(const std::string& authoredJson) {
  const nlohmann::json authored = nlohmann::json::parse(authoredJson, nullptr, false);
  if (authored.is_discarded() || !authored.is_object()) throw ChestAnimsError("the keyframes are not a JSON object");
  // The bound is strict because frames count from 0: 141 is the smallest length that still
  // contains frame 140.
  if (!authored.contains("frames") || !authored["frames"].is_number_integer() || authored["frames"].get<int>() <= 140) {
    throw ChestAnimsError("\"frames\" must be a whole number above 140 (the jump starts at frame 140)");
  }
  const int frames = authored["frames"].get<int>();
  if (!authored.contains("kinds") || !authored["kinds"].is_array() || !authored.contains("parts") ||
      !authored["parts"].is_array()) {
    throw ChestAnimsError("the keyframes need \"kinds\" and \"parts\" lists");
  }
  AnimationFile file;
  for (const nlohmann::json& kind : authored["kinds"]) {
    if (!kind.contains("name") || !kind["name"].is_string()) throw ChestAnimsError("a chest kind without its name");
    const float size = kind.contains("size") && kind["size"].is_number() ? kind["size"].get<float>() : 1.0f;
    const nlohmann::json& parts = authored["parts"];
    for (std::size_t p = 0; p < parts.size(); ++p) {
      const nlohmann::json& part = parts[p];
      if (!part.contains("name") || !part["name"].is_string()) throw ChestAnimsError("a part without its name");
      // The first part holds the others, so the kind's size scales it alone.
      const bool root = p == 0;
      const std::string name = kind["name"].get<std::string>() + part["name"].get<std::string>();
      const std::vector<Key> keys = keysOf(part, name, frames);
      auto timeline = std::make_shared<Timeline>();
      timeline->duration = static_cast<float>(frames);
      // Timestamps run from 0 to frames - 1 while the duration is frames, so with 200 frames the
      // last key is at 199 and frame 140 sits at progress 0.7.
      for (int f = 0; f < frames; ++f) timeline->frames.push_back(sample(keys, f, root ? size : 1.0f));
      // Names and timelines are matched by index, so both lists must grow together.
      file.names.push_back(name);
      file.timelines.push_back(std::move(timeline));
    }
  }
  return file;
}

std::vector<std::uint8_t> buildBytes(const std::filesystem::path& authoredFile) {
  std::ifstream in(authoredFile);
  if (!in) throw ChestAnimsError(authoredFile.string() + " cannot be read");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return AnimationFile::writeAnimationsToBytes(build(text));
}

}  // namespace chest_anims
