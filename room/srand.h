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

  // A raw value in 0..2147483646.
  static int next(Srand& srand);
  // 0..maxValue-1; 0 without drawing when maxValue < 0.
  static int next(Srand& srand, int maxValue);
  // minValue..maxValue-1. Draws nothing when minValue >= maxValue (giving minValue when equal and
  // 0 when minValue > maxValue); draws twice when the range is wider than 2147483647.
  static int next(Srand& srand, int minValue, int maxValue);
  // In [0, 1).
  static double nextDouble(Srand& srand);
  static double sample(Srand& srand);
  static int internalSample(Srand& srand);
  // In [0, 1), from two raw values.
  static double getSampleForLargeRange(Srand& srand);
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
