#pragma once
// The seeded random source of a room build. Both players build the same room from one seed, so
// every value here is fixed to the bit: a subtractive generator with wrapping 32-bit arithmetic
// and double products in a fixed order.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "engine/math/vector2int.h"

namespace CorvelUtils {

struct Srand {
  static constexpr std::int32_t MBIG = 2147483647;
  static constexpr std::int32_t MSEED = 161803398;

  std::array<std::int32_t, 56> seedArray{};  // element 0 is never used
  std::int32_t inext = 0;
  std::int32_t inextp = 0;

  static void init(Srand& srand, int seed);

  // The draws are defined here, where every caller's optimiser sees them: a room build and the
  // level generators make millions, and a call or a mispredicted branch per draw would cost more
  // than the draw itself.

  // A raw value in 0..2147483646.
  static int next(Srand& srand) { return internalSample(srand); }
  // 0..maxValue-1; 0 without drawing when maxValue < 0.
  static int next(Srand& srand, int maxValue) {
    if (maxValue < 0) return 0;
    return static_cast<int>(sample(srand) * maxValue);
  }
  // minValue..maxValue-1. Draws nothing when minValue >= maxValue (giving minValue when equal and
  // 0 when minValue > maxValue); draws twice when the range is wider than 2147483647.
  static int next(Srand& srand, int minValue, int maxValue) {
    if (minValue == maxValue) return minValue;
    if (minValue > maxValue) return 0;
    const std::int64_t range = static_cast<std::int64_t>(maxValue) - minValue;
    if (range <= MBIG) {
      return minValue +
             static_cast<int>(internalSample(srand) * (1.0 / MBIG) * static_cast<double>(range));
    }
    return nextLargeRange(srand, minValue, range);
  }
  // In [0, 1).
  static double nextDouble(Srand& srand) { return sample(srand); }
  static double sample(Srand& srand) { return internalSample(srand) * (1.0 / MBIG); }
  static int internalSample(Srand& srand) {
    const std::int32_t inext = srand.inext >= 55 ? 1 : srand.inext + 1;
    const std::int32_t inextp = srand.inextp >= 55 ? 1 : srand.inextp + 1;
    // 32-bit wrapping subtraction; MBIG itself becomes MBIG - 1 and a negative difference gains
    // MBIG, both written as arithmetic so that no branch depends on the drawn value.
    std::uint32_t r = static_cast<std::uint32_t>(srand.seedArray[inext]) -
                      static_cast<std::uint32_t>(srand.seedArray[inextp]);
    r -= static_cast<std::uint32_t>(r == static_cast<std::uint32_t>(MBIG));
    r += (0u - (r >> 31)) & static_cast<std::uint32_t>(MBIG);
    srand.seedArray[inext] = static_cast<std::int32_t>(r);
    srand.inext = inext;
    srand.inextp = inextp;
    return static_cast<std::int32_t>(r);
  }
  // In [0, 1), from two raw values.
  static double getSampleForLargeRange(Srand& srand);

 private:
  // next(minValue, maxValue) for a range wider than 2147483647: rare, so not inline.
  static int nextLargeRange(Srand& srand, int minValue, std::int64_t range);
};

}  // namespace CorvelUtils

// A random integer from min inclusive to max exclusive: the room's seeded source during a build,
// the engine's global random elsewhere.
using RandomRange = std::function<int(int min, int max)>;

struct GenUtils {
  // Exactly one draw per element in ascending order, the first (always 0) included.
  template <class List>
  static void shuffle(const RandomRange& randomRange, List& list) {
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count; ++i) {
      const int j = randomRange(0, i + 1);
      if (j != i) {
        using std::swap;
        swap(list[i], list[j]);
      }
    }
  }

  static int manhattanDist(engine::Vector2Int a, engine::Vector2Int b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
  }

  // The room's index pool: 0, 1, ..., count-1.
  static std::vector<int> createArrayIndices(int count);
  // Sampling without replacement: one draw picks an entry of the pool, which is removed and
  // returned. An empty pool is a caller's error: logged, nothing drawn, -1.
  static int nextRandomIndex(const RandomRange& randomRange, std::vector<int>& indices);
};
