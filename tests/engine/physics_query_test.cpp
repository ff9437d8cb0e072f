// Ray and sphere casts against a row of colliders: masks, disabled and inactive colliders,
// nearest-first order, hit records, fitted boxes and layers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/builder.h"
#include "engine/object/game_object.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "tests/support/expect_near.h"

namespace engine {
namespace {

constexpr float kTolerance = 1e-4f;

using testing_support::expectNear;

std::vector<std::string> names(const std::vector<RaycastHit>& hits) {
  std::vector<std::string> found;
  for (const RaycastHit& hit : hits) found.push_back(hit.collider->gameObject()->name());
  return found;
}

template <class T>
T* placed(const std::string& name, const Vector3& position, int layer = 0) {
  GameObject* object = GameObject::create(name);
  object->transform()->setPosition(position);
  object->setLayer(layer);
  return object->addComponent<T>();
}

std::shared_ptr<Mesh> unitQuad() {
  auto mesh = std::make_shared<Mesh>();
  mesh->vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
  mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  mesh->subMeshes = {{0, 2, 1, 0, 3, 2}};
  return mesh;
}

// Along +z from the origin: a box (Default), a sphere ("Item"), a disabled box, a box on an
// inactive object, a box on "Ignore Raycast", and a quad mesh (Default).
class CastRow : public ::testing::Test {
 protected:
  void SetUp() override {
    const int item = LayerMask::nameToLayer("Item");
    placed<BoxCollider>("box", {0, 0, 5});
    placed<SphereCollider>("sphere", {0, 0, 8}, item);
    placed<BoxCollider>("disabled", {0, 0, 11})->setEnabled(false);
    placed<BoxCollider>("inactive", {0, 0, 12})->gameObject()->setActive(false);
    placed<BoxCollider>("ignored", {0, 0, 13}, LayerMask::nameToLayer("Ignore Raycast"));
    MeshCollider* quad = placed<MeshCollider>("quad", {0, 0, 17});
    quad->sharedMesh = unitQuad();
  }
  const Ray forward{Vector3(0.3f, 0.2f, 0), Vector3::forward};
};

TEST_F(CastRow, MasksAndStatesDecideWhatARayHits) {
  struct Case {
    int mask;
    float maxDistance;
    std::vector<std::string> expected;
  };
  const int item = LayerMask::getMask({"Item"});
  const Case cases[] = {
      {Physics::DefaultRaycastLayers, Mathf::Infinity, {"box", "sphere", "quad"}},
      {Physics::AllLayers, Mathf::Infinity, {"box", "sphere", "ignored", "quad"}},
      {LayerMask::getMask({"Default"}), Mathf::Infinity, {"box", "quad"}},
      {item, Mathf::Infinity, {"sphere"}},
      {Physics::AllLayers, 10.0f, {"box", "sphere"}},
      {Physics::AllLayers, 4.0f, {}},
      {0, Mathf::Infinity, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(names(Physics::raycastAll(forward, c.maxDistance, c.mask)), c.expected)
        << "mask " << c.mask << " reach " << c.maxDistance;
  }
}

TEST_F(CastRow, HitRecordsCarryPointNormalDistanceAndTextureCoordinate) {
  std::vector<RaycastHit> hits = Physics::raycastAll(forward);
  ASSERT_EQ(hits.size(), 3u);
  expectNear(hits[0].point, {0.3f, 0.2f, 4.5f});
  expectNear(hits[0].normal, {0, 0, -1});
  EXPECT_NEAR(hits[0].distance, 4.5f, kTolerance);
  EXPECT_EQ(hits[0].textureCoord, Vector2(0.8f, 0.7f));
  EXPECT_EQ(hits[0].transform(), hits[0].collider->transform());
  EXPECT_NEAR(hits[1].distance, 8.0f - std::sqrt(0.25f - 0.13f), kTolerance);
  EXPECT_EQ(hits[2].triangleIndex, 0);
  EXPECT_EQ(hits[2].textureCoord, Vector2(0.8f, 0.7f));

  RaycastHit nearest;
  ASSERT_TRUE(Physics::raycast(forward, nearest));
  EXPECT_EQ(nearest.collider->gameObject()->name(), "box");
  RaycastHit buffer[2];
  EXPECT_EQ(Physics::raycastNonAlloc(forward, buffer), 2);
  EXPECT_EQ(buffer[1].collider->gameObject()->name(), "sphere");
}

TEST_F(CastRow, SphereCastReachesWhatTheRayPassesBy) {
  // 0.7 to the side the ray passes by everything; a sphere of 0.25 grazes an edge of the box
  // and of the quad and the side of the sphere collider.
  Ray beside(Vector3(0.7f, 0, 0), Vector3::forward);
  EXPECT_TRUE(Physics::raycastAll(beside, Mathf::Infinity, Physics::AllLayers).empty());
  std::vector<RaycastHit> hits = Physics::sphereCastAll(beside, 0.25f);
  ASSERT_EQ(names(hits), (std::vector<std::string>{"box", "sphere", "quad"}));
  EXPECT_NEAR(hits[0].distance, 4.5f - 0.15f, kTolerance);
  expectNear(hits[0].point, {0.5f, 0, 4.5f});
  EXPECT_NEAR(hits[1].distance, 8.0f - std::sqrt(0.75f * 0.75f - 0.49f), kTolerance);
  expectNear(hits[1].point, Vector3(0, 0, 8) + hits[1].normal * 0.5f);
  EXPECT_NEAR(hits[2].distance, 17.0f - 0.15f, kTolerance);
  expectNear(hits[2].point, {0.5f, 0, 17});
  EXPECT_EQ(names(Physics::sphereCastAll(beside, 0.25f, 6.0f, LayerMask::getMask({"Default"}))),
            std::vector<std::string>{"box"});
  RaycastHit nearest;
  ASSERT_TRUE(Physics::sphereCast(beside, 0.25f, nearest, Mathf::Infinity,
                                  LayerMask::getMask({"Item"})));
  EXPECT_EQ(nearest.collider->gameObject()->name(), "sphere");
}

TEST(PhysicsColliders, TurnedAndScaledBoxes) {
  BoxCollider* box = placed<BoxCollider>("turned", {0, 0, 10});
  box->transform()->setRotation(Quaternion::euler(0, 45, 0));
  box->transform()->setLocalScale({2, 1, 2});
  // Corner first: the box's half diagonal is sqrt(2) along z after the turn.
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast(Ray(Vector3::zero, Vector3::forward), hit));
  EXPECT_NEAR(hit.distance, 10.0f - std::sqrt(2.0f), 1e-3f);
  expectNear(box->bounds().extents, {std::sqrt(2.0f), 0.5f, std::sqrt(2.0f)});
  expectNear(Physics::closestPoint({0, 0, 10}, *box), {0, 0, 10});
  expectNear(Physics::closestPoint({0, 3, 10}, *box), {0, 0.5f, 10});
}

TEST(PhysicsColliders, BoxAddedWithoutSizeFitsTheRenderer) {
  auto mesh = std::make_shared<Mesh>();
  mesh->vertices = {{-1, 0, -1}, {1, 1, 1}};
  GameObject* object = GameObject::create("table");
  object->addComponent<MeshFilter>()->sharedMesh = mesh;
  object->addComponent<MeshRenderer>();
  BoxCollider* fitted = object->addComponent<BoxCollider>();
  expectNear(fitted->center, {0, 0.5f, 0});
  expectNear(fitted->size(), {2, 1, 2});

  // A size given before the box wakes (as a scene gives it) stays.
  GameObject* built = buildTree("chair", [&](GameObject& root) {
    root.addComponent<MeshFilter>()->sharedMesh = mesh;
    root.addComponent<MeshRenderer>();
    root.addComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
  });
  expectNear(built->getComponent<BoxCollider>()->size(), {0.5f, 0.5f, 0.5f});
  expectNear(GameObject::create("bare")->addComponent<BoxCollider>()->size(), {1, 1, 1});
}

TEST(PhysicsLayers, NamesMasksAndRecursiveSet) {
  EXPECT_EQ(LayerMask::nameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::nameToLayer("Floor"), 12);
  EXPECT_EQ(LayerMask::nameToLayer("Nope"), -1);
  EXPECT_EQ(LayerMask::layerToName(8), "Item");
  EXPECT_EQ(LayerMask::layerToName(40), "");
  EXPECT_EQ(LayerMask::getMask({"Default", "Item", "Nope"}), 1 | 1 << 8);

  GameObject* root = GameObject::create("root");
  GameObject* child = GameObject::create("child", root->transform());
  GameObject* grandchild = GameObject::create("grandchild", child->transform());
  child->setActive(false);
  setLayerRecursively(*root, LayerMask::nameToLayer("ModalCam"));
  EXPECT_EQ(root->layer(), 10);
  EXPECT_EQ(child->layer(), 10);
  EXPECT_EQ(grandchild->layer(), 10);
}

}  // namespace
}  // namespace engine
