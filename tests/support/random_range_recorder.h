#pragma once
// A RandomRange that draws from a real seeded Srand and records every draw, so a test can compare
// the draw order of two builds, or check which draws a step made, without restating the code.
#include <cstdint>
#include <ostream>
#include <vector>

#include "room/srand.h"

namespace testing_support {

struct Draw {
  int min;
  int max;
  int result;
  bool operator==(const Draw&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Draw& draw);

// FNV-1a over each draw's minimum, maximum and result as 32-bit little-endian ints: one number
// for a whole draw sequence, as the reference models beside the tests print it.
std::uint64_t digest(const std::vector<Draw>& draws);

class RecordingRandomRange {
 public:
  explicit RecordingRandomRange(int seed);
  RecordingRandomRange(const RecordingRandomRange&) = delete;
  RecordingRandomRange& operator=(const RecordingRandomRange&) = delete;

  // The binding to hand to the code under test; it refers to this object.
  RandomRange binding();
  int operator()(int min, int max);

  const std::vector<Draw>& draws() const { return draws_; }
  CorvelUtils::Srand& srand() { return srand_; }

 private:
  CorvelUtils::Srand srand_;
  std::vector<Draw> draws_;
};

}  // namespace testing_support
