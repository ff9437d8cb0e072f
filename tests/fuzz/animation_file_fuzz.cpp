// Feeds arbitrary bytes to the animation-file loader. Besides never crashing, every file it
// accepts must be written back to bytes that load to the same names and the same float bits.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "backend/serialization/binary_reader.h"
#include "framework/animation/animation_file.h"

namespace {

std::vector<std::uint32_t> bitsOf(const AnimationFile& file) {
  std::vector<std::uint32_t> bits;
  for (const TimelineRef& timeline : file.timelines) {
    bits.push_back(std::bit_cast<std::uint32_t>(timeline->duration));
    bits.push_back(static_cast<std::uint32_t>(timeline->frames.size()));
    for (const Frame& f : timeline->frames) {
      for (float v : {f.position.x, f.position.y, f.position.z, f.rotation.x, f.rotation.y, f.rotation.z,
                      f.rotation.w, f.scale.x, f.scale.y, f.scale.z, f.timestamp}) {
        bits.push_back(std::bit_cast<std::uint32_t>(v));
      }
    }
  }
  return bits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  AnimationFile file;
  try {
    file = AnimationFile::loadAnimationsFromBytes(std::span<const std::uint8_t>(data, size));
  } catch (const SerializationError&) {
    return 0;
  }
  const AnimationFile again = AnimationFile::loadAnimationsFromBytes(AnimationFile::writeAnimationsToBytes(file));
  if (again.names != file.names || bitsOf(again) != bitsOf(file)) std::abort();
  return 0;
}
