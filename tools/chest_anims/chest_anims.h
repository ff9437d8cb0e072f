#pragma once
// The chest reveal's animation file, sampled from the keyframes authored in
// data/cosmetics/chest_anims.json: every part of every chest kind gets one keyframe per frame (its
// timestamp the frame's number, its duration the number of frames), so that the jump clip starts
// at progress 140 / frames. Keys between two authored ones are interpolated: position and scale
// straight, rotation (Euler degrees, authored) along the sphere.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/animation/animation_file.h"

struct ChestAnimsError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

namespace chest_anims {

// The resource the menu's chest reads, below the data folder.
inline constexpr const char* OUTPUT_FILE = "resources/Menu/Chest.anims";
inline constexpr const char* SOURCE_FILE = "cosmetics/chest_anims.json";

// The file's timelines from the authored text; a fault (no frames, keys out of order or out of
// range, a missing field) is a ChestAnimsError naming it.
AnimationFile build(const std::string& authoredJson);
std::vector<std::uint8_t> buildBytes(const std::filesystem::path& authoredFile);

}  // namespace chest_anims
