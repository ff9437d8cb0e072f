#pragma once
// Gradient noise after the published improved-noise construction: a fixed permutation of
// 0..255 picks a gradient per lattice point, blended by the quintic fade. Single precision.
#include <array>
#include <cstdint>

namespace Noise {

// The reference permutation; index 256 reads entry 0.
const std::array<std::uint8_t, 256>& permutation();

// fade(f) = f^3 (f (6f - 15) + 10).
float fade(float f);

// The one-dimensional form: lerp(fade(f), grad(p[X], f), grad(p[X + 1], f - 1)) * 2 with
// X = floor(x) & 255, f = x - floor(x), grad(h, d) = d for even h and -d for odd h. 0 at the
// integers, within -1..1.
float improved1D(float x);

// The two-dimensional form: the three-dimensional improved noise at z = 0 with the same
// permutation (doubled to 512 entries by index & 255) and its twelve edge gradients picked by the
// low four bits of the hash. 0 at the lattice points, within -1..1.
float improved2D(float x, float y);

}  // namespace Noise
