/*
 * Checks vectors in tests with one non-fatal expectation for each component, so a failure names
 * the axis that is off and the test goes on.
 */
#pragma once
// Vectors compared component by component within a tolerance.
#include <gtest/gtest.h>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace testing_support {

// The tolerance bounds each axis alone, not the distance between the vectors.
inline void expectNear(const engine::Vector2& actual, const engine::Vector2& expected,
                       float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

inline void expectNear(const engine::Vector3& actual, const engine::Vector3& expected,
                       float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace testing_support
