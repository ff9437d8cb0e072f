#include <gtest/gtest.h>

#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/plane.h"
#include "engine/math/rect.h"

using engine::Bounds;
using engine::Color;
using engine::Matrix4x4;
using engine::Plane;
using engine::Quaternion;
using engine::Ray;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {

void expectGeometryNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST(MathGeometry, BoundsGrowAndClamp) {
  Bounds b(Vector3(1, 2, 3), Vector3(2, 4, 6));
  EXPECT_TRUE(b.extents.equals(Vector3(1, 2, 3)));
  EXPECT_TRUE(b.min().equals(Vector3(0, 0, 0)));
  EXPECT_TRUE(b.max().equals(Vector3(2, 4, 6)));
  EXPECT_TRUE(b.size().equals(Vector3(2, 4, 6)));

  b.encapsulate(Vector3(-2, 1, 10));
  EXPECT_TRUE(b.min().equals(Vector3(-2, 0, 0)));
  EXPECT_TRUE(b.max().equals(Vector3(2, 4, 10)));
  b.encapsulate(Bounds(Vector3(5, 5, 5), Vector3(2, 2, 2)));
  EXPECT_TRUE(b.min().equals(Vector3(-2, 0, 0)));
  EXPECT_TRUE(b.max().equals(Vector3(6, 6, 10)));

  EXPECT_TRUE(b.contains(Vector3(6, 6, 10)));
  EXPECT_FALSE(b.contains(Vector3(6.01f, 6, 10)));
  EXPECT_TRUE(b.closestPoint(Vector3(1, 1, 1)).equals(Vector3(1, 1, 1)));
  EXPECT_TRUE(b.closestPoint(Vector3(9, -3, 5)).equals(Vector3(6, 0, 5)));
}

TEST(MathGeometry, BoundsRayAndTransform) {
  Bounds box(Vector3(0, 0, 5), Vector3(2, 2, 2));
  float distance = -1.0f;
  EXPECT_TRUE(box.intersectRay(Ray(Vector3::zero, Vector3::forward), distance));
  EXPECT_FLOAT_EQ(distance, 4.0f);
  EXPECT_TRUE(box.intersectRay(Ray(Vector3(0, 0, 5), Vector3::up), distance));
  EXPECT_EQ(distance, 0.0f);  // starts inside
  EXPECT_FALSE(box.intersectRay(Ray(Vector3::zero, Vector3::back)));
  EXPECT_FALSE(box.intersectRay(Ray(Vector3(0, 2, 0), Vector3::forward)));
  EXPECT_TRUE(box.intersectRay(Ray(Vector3(3, 3, 2), Vector3(-1, -1, 1)), distance));
  EXPECT_NEAR(distance, std::sqrt(12.0f), 1e-5f);

  // A 2 x 1 x 1 box turned 90 degrees about up becomes 1 x 1 x 2, then moved and doubled.
  Bounds local(Vector3(1, 0, 0), Vector3(2, 1, 1));
  Bounds world = local.transformed(
      Matrix4x4::trs(Vector3(10, 0, 0), Quaternion::euler(0, 90, 0), Vector3(2, 2, 2)));
  expectGeometryNear(world.center, Vector3(10, 0, -2));
  expectGeometryNear(world.size(), Vector3(2, 2, 4));
  Bounds tilted = local.transformed(
      Matrix4x4::trs(Vector3::zero, Quaternion::euler(0, 45, 0), Vector3::one));
  expectGeometryNear(tilted.extents, Vector3(1.5f * std::sqrt(0.5f), 0.5f, 1.5f * std::sqrt(0.5f)));
}

TEST(MathGeometry, PlaneRaycast) {
  // The plane y = 3; its normal is normalised.
  Plane floor(Vector3(0, 2, 0), Vector3(5, 3, -1));
  EXPECT_TRUE(floor.normal.equals(Vector3::up));
  float enter = 0.0f;
  Ray slanted(Vector3(2, 5, 0), Vector3(0, -1, 1));
  EXPECT_TRUE(floor.raycast(slanted, enter));
  EXPECT_NEAR(enter, 2.0f * std::sqrt(2.0f), 1e-5f);
  expectGeometryNear(slanted.getPoint(enter), Vector3(2, 3, 2));
  EXPECT_FLOAT_EQ(floor.getDistanceToPoint(Vector3(7, 5, 7)), 2.0f);
  // Pointing away: false, the meeting point lies behind.
  EXPECT_FALSE(floor.raycast(Ray(Vector3(0, 5, 0), Vector3::up), enter));
  EXPECT_FLOAT_EQ(enter, -2.0f);
  // Parallel: false and 0.
  EXPECT_FALSE(floor.raycast(Ray(Vector3(0, 5, 0), Vector3::right), enter));
  EXPECT_EQ(enter, 0.0f);
  // The side the normal faces does not matter for a hit.
  EXPECT_TRUE(floor.raycast(Ray(Vector3(0, -5, 0), Vector3::up), enter));
  EXPECT_FLOAT_EQ(enter, 8.0f);
}

TEST(MathGeometry, RectEdges) {
  Rect r(10, 20, 100, 50);
  EXPECT_TRUE(r.center().equals(Vector2(60, 45)));
  EXPECT_EQ(r.xMax(), 110.0f);
  EXPECT_EQ(r.yMax(), 70.0f);
  EXPECT_TRUE(r.contains(Vector2(10, 20)));
  EXPECT_FALSE(r.contains(Vector2(110, 20)));
  EXPECT_FALSE(r.contains(Vector2(50, 70)));
  EXPECT_EQ(Rect::minMaxRect(10, 20, 110, 70), r);
  EXPECT_NE(Rect(10, 20, 100, 50.5f), r);
}

TEST(MathGeometry, ColorStepsAsAVector) {
  Color from(0.2f, 0.4f, 0.6f, 1.0f);
  const Color to(1.0f, 0.4f, 0.6f, 1.0f);
  for (int i = 0; i < 3; ++i) from = Vector4::moveTowards(from, to, 0.3f);
  EXPECT_TRUE(from.equals(to));
  EXPECT_TRUE(Color::lerp(Color::black, Color::white, 0.5f) == Color(0.5f, 0.5f, 0.5f, 1.0f));
  EXPECT_TRUE(Color::lerpUnclamped(Color::black, Color::white, 2.0f).equals(Color(2, 2, 2, 1)));
  // Equal within 1e-5 per unit of distance.
  EXPECT_TRUE(Color(0.5f, 0.5f, 0.5f, 1) == Color(0.500005f, 0.5f, 0.5f, 1));
  EXPECT_FALSE(Color(0.5f, 0.5f, 0.5f, 1) == Color(0.50002f, 0.5f, 0.5f, 1));
}
