// Navigation over areas laid out by components: nearest walkable points with radius and area
// mask, path corners round a carving obstacle, and the obstacle's enable flag.
#include <gtest/gtest.h>

#include "engine/nav/nav_mesh.h"
#include "engine/object/game_object.h"

namespace engine {
namespace {

void expectNavNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// A 6 x 4 floor at height 0.5 (a box area on an object moved to x = 3), a "Jump" strip beyond
// it (a polygon), and a crate in the middle of the floor.
class SmallRoom : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* floor = GameObject::create("Floor");
    floor->transform()->setPosition({3, 0.5f, 2});
    NavArea* area = floor->addComponent<NavArea>();
    area->size = {6, 0, 4};

    NavArea* strip = GameObject::create("Strip")->addComponent<NavArea>();
    strip->shape = NavArea::Shape::Polygon;
    strip->center = {0, 0.5f, 0};
    strip->points = {{6, 0}, {8, 0}, {8, 4}, {6, 4}};
    strip->area = NavMesh::getAreaFromName("Jump");

    GameObject* crate = GameObject::create("Crate");
    crate->transform()->setPosition({3, 0.5f, 2});
    obstacle = crate->addComponent<NavMeshObstacle>();
    obstacle->size = {2, 1, 2};
    obstacle->carving = true;
  }

  const int walkable = 1 << NavMesh::getAreaFromName("Walkable");
  NavMeshObstacle* obstacle = nullptr;
};

TEST_F(SmallRoom, NearestWalkablePointWithinRadiusAndMask) {
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::samplePosition({1, 3, 1}, hit, 10.0f, walkable));
  expectNavNear(hit.position, {1, 0.5f, 1});
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
  EXPECT_EQ(hit.mask, walkable);
  EXPECT_FALSE(NavMesh::samplePosition({1, 3, 1}, hit, 2.0f, walkable));
  EXPECT_FALSE(hit.hit);
  // Beyond the floor: its rim, unless the strip may be used.
  ASSERT_TRUE(NavMesh::samplePosition({7, 0.5f, 1}, hit, 5.0f, walkable));
  expectNavNear(hit.position, {6, 0.5f, 1});
  ASSERT_TRUE(NavMesh::samplePosition({7, 0.5f, 1}, hit, 5.0f, NavMesh::AllAreas));
  expectNavNear(hit.position, {7, 0.5f, 1});
  EXPECT_EQ(hit.mask, 1 << 2);
  // On the crate: the nearest point of its rim.
  ASSERT_TRUE(NavMesh::samplePosition({3.8f, 0.5f, 2}, hit, 5.0f, walkable));
  expectNavNear(hit.position, {4, 0.5f, 2});
}

TEST_F(SmallRoom, PathCornersGoRoundTheCrateUntilItIsDisabled) {
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::calculatePath({0.5f, 0.5f, 2.5f}, {5.5f, 0.5f, 2.5f}, walkable, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  ASSERT_EQ(path.corners.size(), 4u);
  expectNavNear(path.corners[0], {0.5f, 0.5f, 2.5f});
  expectNavNear(path.corners[1], {2, 0.5f, 3});
  expectNavNear(path.corners[2], {4, 0.5f, 3});
  expectNavNear(path.corners[3], {5.5f, 0.5f, 2.5f});

  obstacle->setEnabled(false);
  ASSERT_TRUE(NavMesh::calculatePath({0.5f, 0.5f, 2.5f}, {5.5f, 0.5f, 2.5f}, walkable, path));
  EXPECT_EQ(path.corners.size(), 2u);

  // Ends off the ground are moved onto it; a target on an area outside the mask is not reached.
  ASSERT_TRUE(NavMesh::calculatePath({0.5f, 2.0f, 0.5f}, {0.5f, 0.5f, -1}, walkable, path));
  expectNavNear(path.corners.front(), {0.5f, 0.5f, 0.5f});
  expectNavNear(path.corners.back(), {0.5f, 0.5f, 0});
  EXPECT_FALSE(NavMesh::calculatePath({0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 20}, walkable, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
  EXPECT_TRUE(path.corners.empty());
}

TEST_F(SmallRoom, InactiveAreasAreNotGround) {
  NavMeshHit hit;
  for (NavArea* area : NavArea::all()) area->gameObject()->setActive(false);
  EXPECT_FALSE(NavMesh::samplePosition({1, 0.5f, 1}, hit, 100.0f, NavMesh::AllAreas));
  EXPECT_EQ(NavMesh::getAreaFromName("Nowhere"), -1);
}

}  // namespace
}  // namespace engine
