#include "tests/support/random_range_recorder.h"

namespace testing_support {

std::ostream& operator<<(std::ostream& out, const Draw& draw) {
  return out << "(" << draw.min << ", " << draw.max << ") -> " << draw.result;
}

std::uint64_t digest(const std::vector<Draw>& draws) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (const Draw& draw : draws) {
    for (int value : {draw.min, draw.max, draw.result}) {
      const auto bits = static_cast<std::uint32_t>(value);
      for (int byte = 0; byte < 4; ++byte) {
        hash ^= (bits >> (8 * byte)) & 0xFFu;
        hash *= 0x100000001B3ull;
      }
    }
  }
  return hash;
}

RecordingRandomRange::RecordingRandomRange(int seed) { CorvelUtils::Srand::init(srand_, seed); }

RandomRange RecordingRandomRange::binding() {
  return [this](int min, int max) { return (*this)(min, max); };
}

int RecordingRandomRange::operator()(int min, int max) {
  const int result = CorvelUtils::Srand::next(srand_, min, max);
  draws_.push_back(Draw{min, max, result});
  return result;
}

}  // namespace testing_support
