/*
 * Follows touch targets from creation through switching off and on, saving, reading and copying,
 * to the sorting of their hits. Adding a target also makes a link component and a collider; the
 * target leads to the link, and the link leads to the collider and back to the target. The three
 * are enabled and disabled together. Targets may also refer to a segment and a piece, and those
 * references must still point to the right objects after a read or a copy.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/instantiate.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_file.h"
#include "framework/touch/touch_records.h"
#include "framework/touch/touch_target.h"
#include "room/room_content.h"

using engine::BoxCollider;
using engine::GameObject;
using engine::MeshCollider;

namespace {

// An object drawing a box of `size` around (0, 1, 0) of its own space.
GameObject* drawn(const std::string& name, engine::Transform* parent, const engine::Vector3& size) {
  GameObject* object = GameObject::create(name, parent);
  auto mesh = std::make_shared<engine::Mesh>();
  // The centre is off the origin, so a collider box that was not fitted to the renderer would fail
  // the check on its centre.
  mesh->setBounds(engine::Bounds({0, 1, 0}, size));
  object->addComponent<engine::MeshFilter>()->sharedMesh = mesh;
  object->addComponent<engine::MeshRenderer>();
  return object;
}

}  // namespace

TEST(TouchTarget, AddPutsTheColliderOnTheObjectOrItsLastColliderChild) {
  struct Case {
    std::vector<std::string> children;
    bool meshCollider;
    std::string name;
    std::string host;
    bool mesh;
  };
  // A child counts when "#collider" appears anywhere in its name, so "B#collider-hang" matches,
  // and the last match becomes the host. A mesh collider is made either by "#meshcoll" in the
  // object's name or by the flag; otherwise it is a box.
  const std::vector<Case> cases = {
      {{}, false, "Drawer", "Drawer", false},
      {{"Lid", "A#collider", "B#collider-hang"}, false, "Drawer", "B#collider-hang", false},
      {{}, false, "Lid#meshcoll", "Lid#meshcoll", true},
      {{}, true, "Lid", "Lid", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " / " + c.host);
    GameObject* go = drawn(c.name, nullptr, {2, 2, 2});
    std::vector<GameObject*> children;
    for (const std::string& child : c.children) children.push_back(drawn(child, go->transform(), {1, 1, 1}));

    TouchTarget* tt = TouchTarget::add(go, TTAction::Interaction, nullptr, nullptr, c.meshCollider);
    EXPECT_EQ(tt->gameObject(), go);
    EXPECT_EQ(tt->action, TTAction::Interaction);
    ASSERT_TRUE(tt->ttCollider);
    GameObject* host = tt->ttCollider->gameObject();
    EXPECT_EQ(host->name(), c.host);
    EXPECT_EQ(tt->ttCollider->tt, tt);
    EXPECT_EQ(tt->ttCollider->col->gameObject(), host);
    EXPECT_EQ(dynamic_cast<MeshCollider*>(tt->ttCollider->col.get()) != nullptr, c.mesh);
    if (auto* box = dynamic_cast<BoxCollider*>(tt->ttCollider->col.get())) {
      // Fitted to the host's renderer.
      EXPECT_TRUE(box->center.equals({0, 1, 0}));
      // The object is 2 units wide and its children 1, so the size shows whose renderer the box
      // was fitted to.
      EXPECT_TRUE(box->size().equals(host == go ? engine::Vector3(2, 2, 2) : engine::Vector3(1, 1, 1)));
    }
    for (GameObject* child : children) {
      // Every tagged child stops being drawn, including "A#collider", which was not chosen as
      // host. "Lid" has no tag and stays visible.
      const bool tagged = child->name().find("#collider") != std::string::npos;
      EXPECT_EQ(child->getComponent<engine::Renderer>()->enabled(), !tagged) << child->name();
    }
    EXPECT_TRUE(go->getComponent<engine::Renderer>()->enabled());
  }
}

TEST(TouchTarget, TwoAddsMakeTwoTargetsLinksAndColliders) {
  GameObject* go = drawn("Knob", nullptr, {1, 1, 1});
  TouchTarget* first = TouchTarget::add(go, TTAction::Zoom, nullptr, nullptr);
  TouchTarget* second = TouchTarget::add(go, TTAction::Interaction, nullptr, nullptr);
  EXPECT_EQ(go->getComponents<TouchTarget>(), (std::vector<TouchTarget*>{first, second}));
  EXPECT_EQ(go->getComponents<TTCollider>().size(), 2u);
  EXPECT_EQ(go->getComponents<BoxCollider>().size(), 2u);
  EXPECT_NE(first->ttCollider, second->ttCollider);
  EXPECT_NE(first->ttCollider->col, second->ttCollider->col);
}

TEST(TouchTarget, RemoveAndReactivateSwitchColliderLinkAndTarget) {
  GameObject* go = drawn("Knob", nullptr, {1, 1, 1});
  TouchTarget* tt = TouchTarget::add(go, TTAction::Zoom, nullptr, nullptr);
  TouchTarget::remove(tt);
  // Nothing is destroyed: the target, its link and its collider are only disabled, so the pointer
  // stays valid and reactivate can bring all three back.
  EXPECT_FALSE(tt->enabled() || tt->ttCollider->enabled() || tt->ttCollider->col->enabled());
  TouchTarget::reactivate(tt);
  EXPECT_TRUE(tt->enabled() && tt->ttCollider->enabled() && tt->ttCollider->col->enabled());
}

TEST(TouchTarget, FindAndRemoveStopsAtTheFirstMatchEvenWhenItIsRemovedAlready) {
  GameObject* go = drawn("Knob", nullptr, {1, 1, 1});
  TouchTarget* zoom = TouchTarget::add(go, TTAction::Zoom, nullptr, nullptr);
  TouchTarget* removed = TouchTarget::add(go, TTAction::Interaction, nullptr, nullptr);
  TouchTarget* later = TouchTarget::add(go, TTAction::Interaction, nullptr, nullptr);
  TouchTarget::remove(removed);
  // The search goes by action alone and does not look at whether a target is enabled. It stops at
  // the one removed already, so the later target with the same action keeps working.
  TouchTarget::findAndRemove(go, TTAction::Interaction);
  EXPECT_TRUE(zoom->enabled());
  EXPECT_FALSE(removed->enabled());
  EXPECT_TRUE(later->enabled() && later->ttCollider->col->enabled());
  TouchTarget::findAndRemoveIfExists(go, TTAction::Block);  // no match: nothing happens
  EXPECT_TRUE(zoom->enabled() && later->enabled());
  TouchTarget::findAndRemoveIfExists(go, TTAction::Zoom);
  EXPECT_FALSE(zoom->enabled());
}

TEST(TouchTarget, SceneDataKeepsItsSegmentAndPieceThroughWritesAndCopies) {
  GameObject* desk = GameObject::create("Desk#roomseg");
  auto* seg = desk->addComponent<Segment>();
  GameObject* areaObject = GameObject::create("DeskArea", desk->transform());
  auto* area = areaObject->addComponent<SegCamArea>();
  area->seg = seg;
  // The area and its target refer to each other, and both refer to the segment. Reading and
  // copying must restore this loop among the new objects.
  area->tt = TouchTarget::add(areaObject, TTAction::Zoom, seg, area);
  seg->camAreas.push_back(area);

  // Written and read again: the target leads to the read segment and area, which leads back.
  const nlohmann::json written = engine::writeObjectTree({desk});
  engine::ObjectTree again = engine::readObjectTree(written, nullptr, "Object tree \"again\"");
  ASSERT_EQ(again.roots.size(), 1u);
  // The tree is activated before its links are looked at.
  engine::activateObjectTree(again);
  auto* readSeg = again.roots[0]->getComponent<Segment>();
  ASSERT_TRUE(readSeg && readSeg->camAreas.size() == 1u);
  SegCamArea* readArea = readSeg->camAreas[0].get();
  ASSERT_TRUE(readArea->tt);
  EXPECT_EQ(readArea->tt->action, TTAction::Zoom);
  EXPECT_EQ(readArea->tt->seg.get(), readSeg);
  EXPECT_EQ(readArea->tt->piece.get(), readArea);
  EXPECT_EQ(readArea->tt->ttCollider->tt, readArea->tt);
  // Writing the tree that was read gives equal data, so nothing was lost or changed on the way.
  EXPECT_TRUE(engine::writeObjectTree(again.roots) == written);

  // A copy of the segment points its target into itself; a target outside keeps its segment.
  GameObject* door = GameObject::create("Door");
  // This target refers to the segment but stands outside its object tree, so copying the segment
  // must leave it alone. Its null piece stays null as well.
  TouchTarget* outside = TouchTarget::add(door, TTAction::Exit, seg, nullptr);
  auto* copy = engine::instantiate(seg);
  EXPECT_EQ(copy->camAreas.at(0)->tt->seg.get(), copy);
  EXPECT_EQ(copy->camAreas.at(0)->tt->piece.get(), copy->camAreas.at(0).get());
  EXPECT_EQ(outside->seg.get(), seg);
  EXPECT_EQ(outside->piece.get(), nullptr);
}

TEST(TTHitComparer, SortsNearestFirstAndKeepsTheQueryOrderOfEqualDistances) {
  // triangleIndex serves only as a label here: it holds each hit's place in the unsorted list, so
  // the order of equal distances can be seen afterwards.
  auto hit = [](float distance, int triangle) {
    TouchTargetHit result;
    result.distance = distance;
    result.hit.triangleIndex = triangle;
    return result;
  };
  std::vector<TouchTargetHit> hits = {hit(2.0f, 0), hit(0.5f, 1), hit(1.0f, 2), hit(0.5f, 3), hit(1.0f, 4),
                                      hit(0.5f, 5)};
  TTHitComparer comparer;
  EXPECT_LT(comparer.compare(hits[1], hits[0]), 0);
  EXPECT_EQ(comparer.compare(hits[1], hits[3]), 0);
  EXPECT_GT(comparer.compare(hits[0], hits[2]), 0);
  comparer.sort(hits);
  std::vector<int> order;
  for (const TouchTargetHit& h : hits) order.push_back(h.hit.triangleIndex);
  // Hits 1, 3 and 5 share 0.5, hits 2 and 4 share 1.0, and hit 0 is at 2.0. Within each group the
  // original order must remain, which a sort that is not stable would not ensure.
  EXPECT_EQ(order, (std::vector<int>{1, 3, 5, 2, 4, 0}));
}
