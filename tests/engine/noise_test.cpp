// The one-dimensional gradient noise of the screen shake.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "engine/math/noise.h"

TEST(Noise, ThePermutationIsTheReferenceOne) {
  const auto& p = Noise::permutation();
  EXPECT_EQ(p[0], 151);
  EXPECT_EQ(p[1], 160);
  EXPECT_EQ(p[2], 137);
  EXPECT_EQ(p[255], 180);
  std::vector<int> sorted(p.begin(), p.end());
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> all(256);
  std::iota(all.begin(), all.end(), 0);
  EXPECT_EQ(sorted, all);
}

TEST(Noise, ZeroAtTheIntegersAndWithinOne) {
  for (int i = -300; i <= 600; ++i) EXPECT_EQ(Noise::improved1D(static_cast<float>(i)), 0.0f) << i;
  for (float x = -20.0f; x < 300.0f; x += 0.037f) {
    const float n = Noise::improved1D(x);
    EXPECT_GE(n, -1.0f) << x;
    EXPECT_LE(n, 1.0f) << x;
  }
}

// From tests/engine/noise_model.py, which models every operation in single precision; 255.5
// and 256.5 cross the end of the table, negative values wrap into it.
TEST(Noise, ValuesMatchTheModel) {
  struct Case {
    float x;
    float noise;
  };
  const Case cases[] = {
      {0.5f, -1.0f},
      {0.25f, -0.603515625f},
      {1.75f, 0.603515625f},
      {3.11f, -0.23748809099197388f},
      {7.3f, -0.2738398611545563f},
      {19.99f, 0.020020127296447754f},
      {-0.5f, 1.0f},
      {-2.6f, -0.9269761443138123f},
      {255.5f, 1.0f},
      {256.5f, -1.0f},
      {1000.125f, -0.274078369140625f},
  };
  for (const Case& c : cases) EXPECT_EQ(Noise::improved1D(c.x), c.noise) << c.x;
}
