// The gradient noise of the screen shake (one-dimensional) and of the earthquake (two).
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

// The two-dimensional form, the reference three-dimensional noise at z = 0: from the same model;
// 255.5 and 256.5 cross the end of the table on either axis, negative values wrap into it.
TEST(Noise, TwoDimensionalValuesMatchTheModel) {
  struct Case {
    float x, y, noise;
  };
  const Case cases[] = {
      {0.5f, 0.5f, -0.25f},
      {0.25f, 0.75f, -0.07763671875f},
      {1.3f, 2.7f, 0.15553656220436096f},
      {3.11f, 0.0f, -0.10876674950122833f},
      {-0.5f, 4.9f, 0.29743197560310364f},
      {-2.6f, -7.25f, -0.5534478425979614f},
      {255.5f, 1.5f, 0.0f},
      {256.5f, 255.75f, 0.02587890625f},
      {12.345f, 3.2f, 0.01502335723489523f},
      {100.7f, 99.1f, -0.11536455899477005f},
  };
  for (const Case& c : cases) EXPECT_EQ(Noise::improved2D(c.x, c.y), c.noise) << c.x << ", " << c.y;
}

TEST(Noise, TwoDimensionalZeroOnTheLatticeAndWithinOne) {
  for (int i = -40; i <= 300; i += 7) {
    for (int j = -40; j <= 300; j += 11) {
      EXPECT_EQ(Noise::improved2D(static_cast<float>(i), static_cast<float>(j)), 0.0f) << i << ", " << j;
    }
  }
  for (float x = -10.0f; x < 30.0f; x += 0.173f) {
    for (float y = -10.0f; y < 30.0f; y += 0.311f) {
      const float n = Noise::improved2D(x, y);
      EXPECT_GE(n, -1.0f) << x << ", " << y;
      EXPECT_LE(n, 1.0f) << x << ", " << y;
    }
  }
}
