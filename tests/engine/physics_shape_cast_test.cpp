// The contact geometry under the physics queries: faces, edges and corners of a swept sphere
// against a box, start overlaps, and the texture coordinate of box faces.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/physics/shape_cast.h"
#include "tests/support/expect_near.h"

namespace engine::shapecast {
namespace {

constexpr float kTolerance = 1e-4f;

using testing_support::expectNear;

TEST(ShapeCast, RayAgainstBoxFacesFromEverySide) {
  const Vector3 half(1.0f, 2.0f, 3.0f);
  struct Case {
    Vector3 origin;
    Vector3 direction;
    float distance;
    Vector3 normal;
    int axis;
  };
  const Case cases[] = {
      {{-5, 0, 0}, {1, 0, 0}, 4.0f, {-1, 0, 0}, 0},
      {{5, 0.5f, 0}, {-1, 0, 0}, 4.0f, {1, 0, 0}, 0},
      {{0, 10, 0}, {0, -1, 0}, 8.0f, {0, 1, 0}, 1},
      {{0, 0, -10}, {0, 0, 1}, 7.0f, {0, 0, -1}, 2},
  };
  for (const Case& c : cases) {
    auto hit = rayBox(c.origin, c.direction, half, Mathf::Infinity);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, c.distance, kTolerance);
    expectNear(hit->normal, c.normal);
    expectNear(hit->point, c.origin + c.direction * c.distance);
    EXPECT_EQ(hit->faceAxis, c.axis);
  }
}

TEST(ShapeCast, RayMissesBehindInsideParallelAndBeyondReach) {
  const Vector3 half(1.0f, 1.0f, 1.0f);
  EXPECT_FALSE(rayBox({-5, 0, 0}, {-1, 0, 0}, half, Mathf::Infinity));  // pointing away
  EXPECT_FALSE(rayBox({0, 0, 0}, {1, 0, 0}, half, Mathf::Infinity));    // starts inside
  EXPECT_FALSE(rayBox({-5, 2, 0}, {1, 0, 0}, half, Mathf::Infinity));   // passes above
  EXPECT_FALSE(rayBox({-5, 0, 0}, {1, 0, 0}, half, 3.9f));              // too short
  EXPECT_TRUE(rayBox({-5, 0, 0}, {1, 0, 0}, half, 4.0f));
  EXPECT_FALSE(raySphere({0, 0, 0}, {0, 0, 1}, {0, 0, 0}, 1.0f, Mathf::Infinity));
}

TEST(ShapeCast, SphereSweepTouchesFaceEdgeAndCorner) {
  const Vector3 half(1.0f, 1.0f, 1.0f);
  const float r = 0.5f;
  // Straight at a face.
  auto face = sphereCastBox({0, 0, -5}, {0, 0, 1}, r, half, Mathf::Infinity);
  ASSERT_TRUE(face);
  EXPECT_NEAR(face->distance, 3.5f, kTolerance);
  expectNear(face->point, {0, 0, -1});
  expectNear(face->normal, {0, 0, -1});
  // Past a face, grazing the edge at x = 1, z = -1: the centre passes at x = 1.3.
  auto edge = sphereCastBox({1.3f, 0, -5}, {0, 0, 1}, r, half, Mathf::Infinity);
  ASSERT_TRUE(edge);
  EXPECT_NEAR(edge->distance, 4.0f - std::sqrt(0.25f - 0.09f), kTolerance);
  expectNear(edge->point, {1, 0, -1});
  EXPECT_GT(edge->normal.x, 0.0f);
  EXPECT_LT(edge->normal.z, 0.0f);
  // Diagonal towards the corner (1, 1, -1), passing just outside the rounded edges.
  auto corner = sphereCastBox({1.3f, 1.3f, -5}, {0, 0, 1}, r, half, Mathf::Infinity);
  ASSERT_TRUE(corner);
  float side = std::sqrt(0.25f - 0.09f - 0.09f);
  EXPECT_NEAR(corner->distance, 4.0f - side, kTolerance);
  expectNear(corner->point, {1, 1, -1});
  // Further out the sphere passes by.
  EXPECT_FALSE(sphereCastBox({1.3f, 1.3f, -5}, {0, 0, 1}, 0.4f, half, Mathf::Infinity));
}

// Against a reference that needs no case analysis: the distance from a point moving along the ray
// to the box is convex in t, so its minimum (a hit when it is within the radius) and the first t at
// which it falls to the radius are found by bisection. Sweeps from every side, at every angle,
// most of them passing by, as in a query over a whole room.
TEST(ShapeCast, SphereSweepsAgreeWithTheDistanceAlongTheRay) {
  std::uint32_t state = 12345u;
  auto uniform = [&](float lo, float hi) {
    state = state * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  int hits = 0;
  int misses = 0;
  for (int i = 0; i < 2000; ++i) {
    const Vector3 half(uniform(0.05f, 1.0f), uniform(0.05f, 1.0f), uniform(0.05f, 1.0f));
    const float r = uniform(0.01f, 0.6f);
    const Vector3 origin(uniform(-4, 4), uniform(-4, 4), uniform(-4, 4));
    const Vector3 aim(uniform(-1.5f, 1.5f), uniform(-1.5f, 1.5f), uniform(-1.5f, 1.5f));
    const Vector3 direction = (aim - origin).normalized();
    const float reach = uniform(0.0f, 1.0f) < 0.2f ? uniform(0.5f, 6.0f) : Mathf::Infinity;
    const float span = std::fmin(reach, 20.0f);
    auto gap = [&](float t) {
      const Vector3 p = origin + direction * t;
      return (closestPointOnBox(p, half) - p).magnitude();
    };
    if (gap(0.0f) <= r) continue;  // starts in contact: a case of its own
    float lo = 0.0f;
    float hi = span;
    for (int k = 0; k < 100; ++k) {
      const float a = lo + (hi - lo) / 3.0f;
      const float b = hi - (hi - lo) / 3.0f;
      if (gap(a) < gap(b)) {
        hi = b;
      } else {
        lo = a;
      }
    }
    const float closest = gap(lo);
    if (std::fabs(closest - r) < 1e-3f) continue;  // grazing: either answer is right
    const auto contact = sphereCastBox(origin, direction, r, half, reach);
    ASSERT_EQ(contact.has_value(), closest < r) << "sweep " << i;
    if (!contact) {
      ++misses;
      continue;
    }
    ++hits;
    float before = 0.0f;
    float after = lo;
    for (int k = 0; k < 60; ++k) {
      const float m = 0.5f * (before + after);
      if (gap(m) > r) {
        before = m;
      } else {
        after = m;
      }
    }
    EXPECT_NEAR(contact->distance, after, 1e-3f) << "sweep " << i;
  }
  EXPECT_GT(hits, 100);
  EXPECT_GT(misses, 100);
}

TEST(ShapeCast, SphereStartingInContactTouchesAtDistanceZero) {
  auto box = sphereCastBox({0, 0, -1.2f}, {0, 0, 1}, 0.5f, {1, 1, 1}, Mathf::Infinity);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->distance, 0.0f);
  expectNear(box->point, {0, 0, -1});
  auto sphere = sphereCastSphere({0, 0, -1.2f}, {0, 0, 1}, 0.5f, {0, 0, 0}, 1.0f, 1.0f);
  ASSERT_TRUE(sphere);
  EXPECT_EQ(sphere->distance, 0.0f);
}

TEST(ShapeCast, SphereSweepAgainstTriangleFaceAndRim) {
  const Vector3 a(-1, 0, 0), b(1, 0, 0), c(0, 2, 0);
  auto face = sphereCastTriangle({0, 0.5f, -3}, {0, 0, 1}, 0.25f, a, b, c, Mathf::Infinity);
  ASSERT_TRUE(face);
  EXPECT_NEAR(face->distance, 2.75f, kTolerance);
  expectNear(face->point, {0, 0.5f, 0});
  expectNear(face->normal, {0, 0, -1});
  // Below the bottom edge the sphere only grazes that edge.
  auto rim = sphereCastTriangle({0, -0.2f, -3}, {0, 0, 1}, 0.25f, a, b, c, Mathf::Infinity);
  ASSERT_TRUE(rim);
  EXPECT_NEAR(rim->distance, 3.0f - 0.15f, kTolerance);
  expectNear(rim->point, {0, 0, 0});
  auto ray = rayTriangle({0.5f, 0.5f, 4}, {0, 0, -1}, a, b, c, Mathf::Infinity);
  ASSERT_TRUE(ray);
  EXPECT_NEAR(ray->distance, 4.0f, kTolerance);
  expectNear(ray->normal, {0, 0, 1});  // the side facing the ray
  EXPECT_NEAR(ray->u, 0.625f, kTolerance);
  EXPECT_NEAR(ray->v, 0.25f, kTolerance);
}

TEST(ShapeCast, BoxFaceCoordinatesSpanEachFace) {
  const Vector3 half(2, 1, 4);
  EXPECT_EQ(boxFaceCoordinate({-2, -1, -4}, half, 0), Vector2(0, 0));
  EXPECT_EQ(boxFaceCoordinate({2, 1, 4}, half, 0), Vector2(1, 1));
  EXPECT_EQ(boxFaceCoordinate({1, 1, 0}, half, 1), Vector2(0.75f, 0.5f));
  EXPECT_EQ(boxFaceCoordinate({0, 0.5f, -4}, half, 2), Vector2(0.5f, 0.75f));
}

}  // namespace
}  // namespace engine::shapecast
