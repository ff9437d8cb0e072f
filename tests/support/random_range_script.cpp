#include "tests/support/random_range_script.h"

#include <gtest/gtest.h>

namespace testing_support {

ScriptedRandomRange::~ScriptedRandomRange() {
  EXPECT_TRUE(script_.empty()) << script_.size() << " scripted draws were never made; the next was "
                               << script_.front();
}

ScriptedRandomRange& ScriptedRandomRange::expect(int min, int max, int result) {
  if (min < max) {
    EXPECT_TRUE(result >= min && result < max)
        << "scripted result " << result << " is outside [" << min << ", " << max << ")";
  }
  script_.push_back(Draw{min, max, result});
  return *this;
}

RandomRange ScriptedRandomRange::binding() {
  return [this](int min, int max) { return (*this)(min, max); };
}

int ScriptedRandomRange::operator()(int min, int max) {
  const std::size_t index = drawn_++;
  if (script_.empty()) {
    ADD_FAILURE() << "draw #" << index << " (" << min << ", " << max << ") is beyond the script";
    return min;
  }
  const Draw next = script_.front();
  script_.pop_front();
  EXPECT_TRUE(next.min == min && next.max == max)
      << "draw #" << index << " asked for (" << min << ", " << max << "), the script expected ("
      << next.min << ", " << next.max << ")";
  return next.result;
}

}  // namespace testing_support
