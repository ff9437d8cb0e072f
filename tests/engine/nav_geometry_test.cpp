// Walkable ground: nearest points and shortest paths on a small L-shaped floor, with a carved
// footprint and a second area type.
#include <gtest/gtest.h>

#include "engine/nav/nav_geometry.h"
#include "tests/support/expect_near.h"

namespace engine::navgeo {
namespace {

constexpr int kWalkable = 1 << 0;
constexpr int kJump = 1 << 2;

using testing_support::expectNear;

// An L of floor at height 0: the square (0..4, 0..4) without its corner (2..4, 2..4).
Ground lFloor() {
  Ground ground;
  ground.polygons.push_back(
      {{{0, 0, 0}, {4, 0, 0}, {4, 0, 2}, {2, 0, 2}, {2, 0, 4}, {0, 0, 4}}, 0});
  return ground;
}

TEST(NavGeometry, NearestPointProjectsOntoTheFloorOrItsRim) {
  Ground ground = lFloor();
  // Above the floor: straight down.
  auto above = nearestPoint(ground, {1, 0.5f, 1}, 1.0f, kWalkable);
  ASSERT_TRUE(above);
  expectNear(above->position, {1, 0, 1});
  EXPECT_EQ(above->area, 0);
  // Over the missing corner: the nearest rim point.
  auto corner = nearestPoint(ground, {3, 0, 2.5f}, 1.0f, kWalkable);
  ASSERT_TRUE(corner);
  expectNear(corner->position, {3, 0, 2});
  // Out of reach, and with a mask that excludes the floor's area.
  EXPECT_FALSE(nearestPoint(ground, {3.5f, 0, 3.5f}, 1.0f, kWalkable));
  EXPECT_FALSE(nearestPoint(ground, {1, 0, 1}, 10.0f, kJump));
}

TEST(NavGeometry, PathBendsAroundTheInnerCorner) {
  Ground ground = lFloor();
  auto straight = shortestPath(ground, {0.5f, 0, 0.5f}, {3.5f, 0, 1}, kWalkable);
  ASSERT_EQ(straight.size(), 2u);
  auto bent = shortestPath(ground, {3.5f, 0, 1.5f}, {1.5f, 0, 3.5f}, kWalkable);
  ASSERT_EQ(bent.size(), 3u);
  expectNear(bent[0], {3.5f, 0, 1.5f});
  expectNear(bent[1], {2, 0, 2});
  expectNear(bent[2], {1.5f, 0, 3.5f});
}

TEST(NavGeometry, CarvedFootprintIsWalkedAroundAndNotStoodOn) {
  Ground ground;
  ground.polygons.push_back({{{0, 1, 0}, {6, 1, 0}, {6, 1, 4}, {0, 1, 4}}, 0});
  ground.holes.push_back({{2, 1}, {4, 1}, {4, 3}, {2, 3}});
  auto path = shortestPath(ground, {1, 1, 2}, {5, 1, 2.5f}, kWalkable);
  ASSERT_EQ(path.size(), 4u);
  expectNear(path[1], {2, 1, 3});
  expectNear(path[2], {4, 1, 3});
  // Standing inside the footprint moves to its rim.
  auto rim = nearestPoint(ground, {2.5f, 1, 2}, 2.0f, kWalkable);
  ASSERT_TRUE(rim);
  expectNear(rim->position, {2, 1, 2});
  EXPECT_FALSE(legIsWalkable(ground, {1, 2}, {5, 2}, kWalkable));
  EXPECT_TRUE(legIsWalkable(ground, {1, 1}, {5, 1}, kWalkable));  // along the rim
}

TEST(NavGeometry, AreasJoinAcrossASharedEdgeOnlyWhenBothAreMasked) {
  Ground ground;
  ground.polygons.push_back({{{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}}, 0});
  ground.polygons.push_back({{{2, 0, 0}, {4, 0, 0}, {4, 0, 2}, {2, 0, 2}}, 2});
  EXPECT_EQ(shortestPath(ground, {1, 0, 1}, {3, 0, 1}, kWalkable | kJump).size(), 2u);
  EXPECT_TRUE(shortestPath(ground, {1, 0, 1}, {3, 0, 1}, kWalkable).empty());
}

TEST(NavGeometry, SlopedGroundGivesHeightsOnThePlane) {
  Ground ground;
  ground.polygons.push_back({{{0, 0, 0}, {4, 2, 0}, {4, 2, 4}, {0, 0, 4}}, 0});
  auto point = nearestPoint(ground, {2, 1.5f, 2}, 10.0f, kWalkable);
  ASSERT_TRUE(point);
  expectNear(point->position, {2, 1, 2});
}

}  // namespace
}  // namespace engine::navgeo
