#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/random.h"

using engine::Random;

TEST(Random, SameSeedSameDraws) {
  const auto draw = [] {
    std::vector<float> values;
    for (int i = 0; i < 20; ++i) {
      values.push_back(static_cast<float>(Random::range(-5, 5)));
      values.push_back(Random::range(-1.0f, 1.0f));
      values.push_back(Random::value());
    }
    return values;
  };
  Random::initState(1234);
  const auto first = draw();
  Random::initState(1234);
  EXPECT_EQ(draw(), first);
  Random::initState(1235);
  EXPECT_NE(draw(), first);
}

TEST(Random, RangesKeepTheirBounds) {
  Random::initState(7);
  bool sawMin = false;
  for (int i = 0; i < 2000; ++i) {
    const int n = Random::range(3, 6);
    ASSERT_GE(n, 3);
    ASSERT_LT(n, 6);
    sawMin = sawMin || n == 3;
    const float f = Random::range(2.0f, 2.5f);
    ASSERT_GE(f, 2.0f);
    ASSERT_LE(f, 2.5f);
    const float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
  }
  EXPECT_TRUE(sawMin);
  // Empty integer ranges give their minimum; a one-value float range gives that value.
  EXPECT_EQ(Random::range(4, 4), 4);
  EXPECT_EQ(Random::range(4, 1), 4);
  EXPECT_EQ(Random::range(1.5f, 1.5f), 1.5f);
  // The full int range neither overflows nor leaves it.
  for (int i = 0; i < 100; ++i) EXPECT_LT(Random::range(INT32_MIN, INT32_MAX), INT32_MAX);
}

namespace {
class Fixed final : public Random::Generator {
 public:
  int range(int min, int) override { return min + 1; }
  float range(float, float max) override { return max; }
  float value() override { return 0.25f; }
};
}  // namespace

TEST(Random, ReplacementTakesEveryDrawUntilRemoved) {
  Random::setGenerator(std::make_unique<Fixed>());
  EXPECT_EQ(Random::range(10, 20), 11);
  EXPECT_EQ(Random::range(0.0f, 3.0f), 3.0f);
  EXPECT_EQ(Random::value(), 0.25f);
  Random::setGenerator(nullptr);
  Random::initState(99);
  const int a = Random::range(0, 1000000);
  Random::initState(99);
  EXPECT_EQ(Random::range(0, 1000000), a);
}
