/*
 * Casts rays at boxes that belong to touch targets and checks which targets come back and in what
 * order. A query collects collider hits, follows each collider to its target, drops those without
 * one and sorts the rest by distance. The result is a reference to a list inside the query object,
 * so the next query overwrites it. The fixture destroys each test's objects, because a leftover
 * collider would be hit by the next test's rays.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "framework/touch/touch_target.h"
#include "framework/touch/touch_target_hits.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Objects a test made, destroyed after it so the next test's rays meet only its own.
std::vector<GameObject*> made;

// Objects must be created through this helper, or TearDown does not know of them.
GameObject* make(const std::string& name) {
  made.push_back(GameObject::create(name));
  return made.back();
}

class TouchTargetHitQuery : public testing::Test {
 protected:
  void TearDown() override {
    for (GameObject* object : made) engine::destroyImmediate(object);
    made.clear();
  }
};

// A touch target with a unit box at `position`.
TouchTarget* target(const std::string& name, const Vector3& position, TTAction action = TTAction::Interaction) {
  GameObject* object = make(name);
  object->transform()->setPosition(position);
  return TouchTarget::add(object, action, nullptr, nullptr);
}

std::vector<std::string> namesOf(const std::vector<TouchTargetHit>& hits) {
  std::vector<std::string> names;
  for (const TouchTargetHit& hit : hits) names.push_back(hit.tt->gameObject()->name());
  return names;
}

const engine::Ray alongZ{{0, 0, -10}, {0, 0, 1}};

}  // namespace

TEST_F(TouchTargetHitQuery, HitsLeadToTheirTargetsNearestFirstAndUnlinkedCollidersAreDropped) {
  target("Far", {0, 0, 4});
  target("Near", {0, 0, 0}, TTAction::Block);
  GameObject* plain = make("NoTarget");
  plain->transform()->setPosition({0, 0, 2});
  plain->addComponent<engine::BoxCollider>();
  target("Aside", {3, 0, 0});
  TouchTargetHits query;
  const std::vector<TouchTargetHit>& hits = query.query(alongZ, false, 0.0f);
  EXPECT_EQ(namesOf(hits), (std::vector<std::string>{"Near", "Far"}));
  // The unit box around z = 0 begins at -0.5, which is 9.5 from the ray's origin at -10.
  EXPECT_FLOAT_EQ(hits[0].distance, 9.5f);
  EXPECT_EQ(hits[0].hit.collider, hits[0].tt->ttCollider->col.get());
  // A sphere reaches the target beside the ray; the list is reused.
  EXPECT_EQ(&query.query(alongZ, true, 2.6f), &hits);
  // Aside begins at x = 2.5, within the radius of 2.6. The sphere meets Near after 6.9, Aside's
  // edge after about 8.8 and Far after 10.9.
  EXPECT_EQ(namesOf(hits), (std::vector<std::string>{"Near", "Aside", "Far"}));
}

TEST_F(TouchTargetHitQuery, TwoTargetsOnOneObjectEachComeFromTheirOwnCollider) {
  GameObject* object = make("Knob");
  TouchTarget* first = TouchTarget::add(object, TTAction::Zoom, nullptr, nullptr);
  TouchTarget* second = TouchTarget::add(object, TTAction::Interaction, nullptr, nullptr);
  TouchTargetHits query;
  const std::vector<TouchTargetHit>& hits = query.query(alongZ, false, 0.0f);
  ASSERT_EQ(hits.size(), 2u);
  // Equal distances keep the physics query's order.
  EXPECT_EQ(hits[0].tt, first);
  EXPECT_EQ(hits[1].tt, second);
  // Removing a target switches its collider off, so the query finds only the second one, though
  // both are on the same object.
  TouchTarget::remove(first);
  EXPECT_EQ(query.query(alongZ, false, 0.0f).size(), 1u);
}

TEST_F(TouchTargetHitQuery, TheRayStartsHalfAUnitBehindTheCamera) {
  engine::Device::setScreenSize(1000, 1000);
  GameObject* object = make("Camera");
  object->transform()->setPosition({0, 0, -10});
  auto* camera = object->addComponent<engine::Camera>();
  // Pixel (500, 500) is the middle of the screen, so the ray runs straight along z and the step
  // back shows in z alone.
  const engine::Ray ray = TouchTargetHits::rayThrough(*camera, {500, 500});
  const engine::Ray plain = camera->screenPointToRay({500, 500, 0});
  EXPECT_NEAR(ray.origin.z, plain.origin.z - 0.5f, 1e-5f);
  EXPECT_NEAR(ray.direction.z, 1.0f, 1e-6f);
}
