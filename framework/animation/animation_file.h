#pragma once
// Animation files: bundles of named keyframed timelines, exported by the authoring tools and
// read by the scenes that animate chests. Little-endian: a 3-character tag and a byte (both
// ignored), the count N, N names of 64 characters padded with NULs, then N timelines (duration,
// keyframe count K, K keyframes of 11 floats). Keyframes are mirrored across the x axis into the
// game's handedness on reading: position x and rotation y and z change sign.
//
// The bytes are untrusted: every failure is a SerializationError naming the offset, and nothing is
// allocated from a count the remaining bytes cannot hold. Free of engine objects, so it builds
// alone into the fuzz target.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "framework/animation/timeline.h"

class BinaryReader;

struct AnimationFile {
  static constexpr int NAME_CHARACTERS = 64;

  // names[i] names timelines[i].
  std::vector<std::string> names;
  std::vector<TimelineRef> timelines;

  static AnimationFile loadAnimationsFromBytes(std::span<const std::uint8_t> bytes);
  // The same layout, with a tag and byte of our own; names of more than 64 characters (UTF-16
  // units) or with invalid UTF-8 are std::invalid_argument.
  static std::vector<std::uint8_t> writeAnimationsToBytes(const AnimationFile& file);

 private:
  static AnimationFile read(BinaryReader& reader, std::span<const std::uint8_t> bytes);
};
