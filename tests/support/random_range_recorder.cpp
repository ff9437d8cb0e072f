#include "tests/support/random_range_recorder.h"

namespace testing_support {

std::ostream& operator<<(std::ostream& out, const Draw& draw) {
  return out << "(" << draw.min << ", " << draw.max << ") -> " << draw.result;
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
