/*
 * Fills the 55-entry table behind the seeded draws, covers ranges too wide for an int, and offers
 * index pools that work with any draw function. `init` must run before the first draw. Each raw
 * value changes the table for the next, so adding, dropping or reordering a draw shifts all later
 * results.
 */
#include "room/srand.h"

#include <numeric>

#include "engine/log.h"

namespace CorvelUtils {
namespace {

// Signed 32-bit subtraction that wraps as the algorithm's arithmetic does (signed overflow is
// undefined in C++; the unsigned difference converts back modulo 2^32).
std::int32_t wrappingSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

std::int32_t wrappingAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

void Srand::init(Srand& srand, int seed) {
  srand.seedArray.fill(0);
  // INT32_MIN has no positive counterpart, so it takes MBIG. Seeds 5 and -5 give the same
  // sequence.
  const std::int32_t subtraction = seed == INT32_MIN ? MBIG : std::abs(seed);
  std::int32_t mj = MSEED - subtraction;
  srand.seedArray[55] = mj;
  std::int32_t mk = 1;
  for (int i = 1; i < 55; ++i) {
    // 21 and 55 share no factor, so i = 1..54 reaches each of the elements 1..54 once: 21, 42, 8
    // and so on.
    const int ii = (21 * i) % 55;
    srand.seedArray[ii] = mk;
    mk = wrappingSub(mj, mk);
    if (mk < 0) mk = wrappingAdd(mk, MBIG);
    mj = srand.seedArray[ii];
  }
  for (int k = 1; k < 5; ++k) {
    for (int i = 1; i < 56; ++i) {
      std::int32_t value = wrappingSub(srand.seedArray[i], srand.seedArray[1 + (i + 30) % 55]);
      if (value < 0) value = wrappingAdd(value, MBIG);
      srand.seedArray[i] = value;
    }
  }
  // A draw advances both positions first, so the first one subtracts element 22 from element 1.
  srand.inext = 0;
  srand.inextp = 21;
}

double Srand::getSampleForLargeRange(Srand& srand) {
  const int a = internalSample(srand);
  const int b = internalSample(srand);
  // The second value only decides the sign, so v lies in -2147483646..2147483646 and the quotient
  // stays below 1.
  const int v = b % 2 == 1 ? a : -a;
  return (v + 2147483646.0) / 4294967293.0;
}

int Srand::nextLargeRange(Srand& srand, int minValue, std::int64_t range) {
  return static_cast<int>(minValue +
                          static_cast<std::int64_t>(getSampleForLargeRange(srand) *
                                                    static_cast<double>(range)));
}

}  // namespace CorvelUtils

std::vector<int> GenUtils::createArrayIndices(int count) {
  std::vector<int> indices(static_cast<std::size_t>(count > 0 ? count : 0));
  std::iota(indices.begin(), indices.end(), 0);
  return indices;
}

int GenUtils::nextRandomIndex(const RandomRange& randomRange, std::vector<int>& indices) {
  if (indices.empty()) {
    // A caller's error: there is nothing to pick, in any build.
    engine::logError("nextRandomIndex: the pool is empty");
    return -1;
  }
  const int i = randomRange(0, static_cast<int>(indices.size()));
  const int index = indices[static_cast<std::size_t>(i)];
  // Erasing keeps the others in order, which later draws rely on: drawing 1 twice from 0, 1, 2, 3
  // gives 1, then 2.
  indices.erase(indices.begin() + i);
  return index;
}
