#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/host.h"
#include "engine/object/builder.h"
#include "engine/object/game_object.h"
#include "engine/object/instantiate.h"
#include "engine/time.h"
#include "tests/support/log_capture.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector3;

std::vector<std::string> objectTrace;

// Records every hook under its object's name.
class Tracer : public Component {
 public:
  std::string label() const { return gameObject()->name(); }

 protected:
  void awake() override { objectTrace.push_back(label() + ".awake"); }
  void onEnable() override { objectTrace.push_back(label() + ".onEnable"); }
  void start() override { objectTrace.push_back(label() + ".start"); }
  void update() override {
    objectTrace.push_back(label() + ".update");
    if (onUpdate) {
      auto once = std::move(onUpdate);
      onUpdate = nullptr;
      once();
    }
  }
  void onDisable() override { objectTrace.push_back(label() + ".onDisable"); }
  void onDestroy() override { objectTrace.push_back(label() + ".onDestroy"); }
  void onApplicationPause(bool paused) override {
    objectTrace.push_back(label() + ".pause " + (paused ? "true" : "false"));
  }
  void onApplicationFocus(bool focused) override {
    objectTrace.push_back(label() + ".focus " + (focused ? "true" : "false"));
  }
  void onApplicationQuit() override { objectTrace.push_back(label() + ".quit"); }

 public:
  std::function<void()> onUpdate;
};

struct Settings {
  int count = 0;
  Ref<GameObject> target;
  template <class V>
  void fields(V& v) {
    v("count", count);
    v("target", target);
  }
};

class Linker : public Component {
 public:
  float speed = 1.0f;
  std::string label;
  Ref<GameObject> other;
  Ref<Transform> otherTransform;
  Ref<Linker> peer;
  std::vector<Ref<GameObject>> list;
  Settings settings;
  int notSerialized = 0;
  int awakeSawSpeedTimesTen = 0;

  template <class V>
  void fields(V& v) {
    v("speed", speed);
    v("label", label);
    v("other", other);
    v("otherTransform", otherTransform);
    v("peer", peer);
    v("list", list);
    v("settings", settings);
  }

 protected:
  void awake() override { awakeSawSpeedTimesTen = static_cast<int>(speed * 10); }
};

TEST(ObjectHandles, DestroyedObjectsReadNull) {
  GameObject* root = GameObject::create("Root");
  GameObject* child = GameObject::create("Child", root->transform());
  Ref<GameObject> rootRef = root;
  Ref<GameObject> childRef = child;
  Ref<Tracer> tracer = child->addComponent<Tracer>();
  Ref<Transform> childTransform = child->transform();

  engine::destroyImmediate(root);
  EXPECT_FALSE(rootRef);
  EXPECT_TRUE(childRef == nullptr);
  EXPECT_EQ(tracer.get(), nullptr);
  EXPECT_EQ(childTransform.get(), nullptr);
  engine::destroyImmediate(rootRef.get());  // harmless on a null handle
}

TEST(ObjectHandles, DeferredAndDelayedDestroy) {
  GameObject* now = GameObject::create("Now");
  GameObject* later = GameObject::create("Later");
  Ref<GameObject> nowRef = now;
  Ref<GameObject> laterRef = later;
  Ref<Tracer> part = GameObject::create("Part")->addComponent<Tracer>();

  engine::destroy(now);
  engine::destroy(now);  // a second request changes nothing
  engine::destroy(later, 0.5f);
  engine::destroy(part.get());
  EXPECT_TRUE(nowRef);  // not before the end of the frame
  engine::Host::step();
  EXPECT_FALSE(nowRef);
  EXPECT_FALSE(part);
  EXPECT_TRUE(laterRef);

  // Delays are game time: at half speed the remaining 29/60 s take 58 frames of 1/60 s.
  engine::Time::setTimeScale(0.5f);
  engine::Host::step(56);
  EXPECT_TRUE(laterRef);
  engine::Host::step(3);
  EXPECT_FALSE(laterRef);
}

class ParentBreaker : public Component {
 protected:
  void onDestroy() override { engine::destroyImmediate(transform()->parent()->gameObject()); }
};

TEST(ObjectHandles, DestroyingAnAncestorFromOnDestroyWaitsForTheFrameEnd) {
  GameObject* parent = GameObject::create("Parent");
  GameObject* child = GameObject::create("Child", parent->transform());
  child->addComponent<ParentBreaker>();
  Ref<GameObject> parentRef = parent;
  engine::destroyImmediate(child);
  EXPECT_TRUE(parentRef);
  EXPECT_EQ(parent->transform()->childCount(), 0);
  engine::Host::step();
  EXPECT_FALSE(parentRef);
}

TEST(ObjectHandles, DestroyingTheTransformAloneIsRefused) {
  testing_support::LogCapture log;
  GameObject* object = GameObject::create("Kept");
  Ref<Transform> transform = object->transform();
  engine::destroyImmediate(transform.get());
  EXPECT_TRUE(transform);
  EXPECT_TRUE(log.contains("transform cannot be destroyed", engine::LogLevel::Error));
}

TEST(ObjectLifecycle, FrameOrderAsATrace) {
  objectTrace.clear();
  GameObject* a = GameObject::create("A");
  a->addComponent<Tracer>();
  GameObject* hidden = GameObject::create("Hidden");
  hidden->setActive(false);
  hidden->addComponent<Tracer>();
  EXPECT_EQ(objectTrace, (std::vector<std::string>{"A.awake", "A.onEnable"}));

  objectTrace.clear();
  engine::Host::step();
  EXPECT_EQ(objectTrace, (std::vector<std::string>{"A.start", "A.update"}));

  // Added during an update: wakes at once, starts next frame before its first update; a destroy
  // asked for during the update runs after all updates.
  objectTrace.clear();
  a->getComponent<Tracer>()->onUpdate = [a] {
    GameObject::create("B")->addComponent<Tracer>();
    engine::destroy(a);
  };
  engine::Host::step();
  EXPECT_EQ(objectTrace, (std::vector<std::string>{"A.update", "B.awake", "B.onEnable", "A.onDisable",
                                             "A.onDestroy"}));
  objectTrace.clear();
  engine::Host::step();
  EXPECT_EQ(objectTrace, (std::vector<std::string>{"B.start", "B.update"}));

  // An inactive object's component wakes when the object is first activated.
  objectTrace.clear();
  hidden->setActive(true);
  engine::Host::step();
  hidden->getComponent<Tracer>()->setEnabled(false);
  engine::Host::step();
  // Updates run in creation order: Hidden was made before B.
  EXPECT_EQ(objectTrace, (std::vector<std::string>{"Hidden.awake", "Hidden.onEnable", "Hidden.start",
                                             "Hidden.update", "B.update", "Hidden.onDisable",
                                             "B.update"}));
}

// No update of its own, and a type below it that has one.
class Quiet : public Component {};
class Loud : public Quiet {
 protected:
  void update() override { objectTrace.push_back(gameObject()->name() + ".update"); }
};

TEST(ObjectLifecycle, AnUpdateChangingOthersIsSeenAtTheirTurn) {
  objectTrace.clear();
  std::vector<Tracer*> tracers;
  for (const char* name : {"A", "B", "C", "D", "F"}) tracers.push_back(GameObject::create(name)->addComponent<Tracer>());
  GameObject::create("Q")->addComponent<Quiet>();
  GameObject::create("L")->addComponent<Loud>();
  Tracer* d = tracers[3];
  engine::Host::step();
  d->setEnabled(false);
  engine::Host::step();
  objectTrace.clear();

  // Within one update pass: each component is looked at in creation order at its turn, as it is
  // then; what is made during the pass waits for the next frame.
  tracers[0]->onUpdate = [&] {
    engine::destroyImmediate(tracers[1]->gameObject());
    tracers[2]->setEnabled(false);
    d->setEnabled(true);
    tracers[4]->gameObject()->setActive(false);
    GameObject::create("E")->addComponent<Tracer>();
  };
  engine::Host::step();
  EXPECT_EQ(objectTrace, (std::vector<std::string>{"A.update", "B.onDisable", "B.onDestroy", "C.onDisable",
                                                   "D.onEnable", "F.onDisable", "E.awake", "E.onEnable",
                                                   "D.update", "L.update"}));
  objectTrace.clear();
  engine::Host::step();
  EXPECT_EQ(objectTrace, (std::vector<std::string>{"E.start", "A.update", "D.update", "L.update", "E.update"}));

  // Enabled again and reactivated: updated again, in their old places.
  objectTrace.clear();
  tracers[2]->setEnabled(true);
  tracers[4]->gameObject()->setActive(true);
  engine::Host::step();
  EXPECT_EQ(objectTrace, (std::vector<std::string>{"C.onEnable", "F.onEnable", "A.update", "C.update", "D.update",
                                                   "F.update", "L.update", "E.update"}));
}

class StartHook : public Component {
 public:
  std::function<void()> onStart;

 protected:
  void start() override { onStart(); }
};

TEST(ObjectLifecycle, AStartThatMakesOrDisablesOthersIsSeenAtTheirTurn) {
  objectTrace.clear();
  GameObject::create("A")->addComponent<Tracer>();
  GameObject::create("B")->addComponent<Tracer>();
  // S's start disables C before C's turn: C neither starts nor updates until enabled.
  auto* starter = GameObject::create("S")->addComponent<StartHook>();
  Tracer* c = GameObject::create("C")->addComponent<Tracer>();
  starter->onStart = [&] {
    c->setEnabled(false);
    GameObject::create("N")->addComponent<Tracer>();
  };
  objectTrace.clear();
  engine::Host::step();
  EXPECT_EQ(objectTrace, (std::vector<std::string>{"A.start", "B.start", "C.onDisable", "N.awake", "N.onEnable",
                                                   "A.update", "B.update"}));
  objectTrace.clear();
  c->setEnabled(true);
  engine::Host::step();
  EXPECT_EQ(objectTrace, (std::vector<std::string>{"C.onEnable", "C.start", "N.start", "A.update", "B.update",
                                                   "C.update", "N.update"}));
}

TEST(ObjectLifecycle, ParentActivationCascadesAndReparentingCounts) {
  objectTrace.clear();
  GameObject* off = GameObject::create("Off");
  off->setActive(false);
  GameObject* on = GameObject::create("On");
  GameObject* child = GameObject::create("Child", on->transform());
  child->addComponent<Tracer>();
  EXPECT_TRUE(child->activeInHierarchy());

  child->transform()->setParent(off->transform());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  off->setActive(true);
  on->setActive(false);  // no longer its parent: nothing to say
  EXPECT_EQ(objectTrace, (std::vector<std::string>{"Child.awake", "Child.onEnable", "Child.onDisable",
                                             "Child.onEnable"}));
}

TEST(ObjectLifecycle, ApplicationEventsReachActiveComponents) {
  objectTrace.clear();
  GameObject::create("A")->addComponent<Tracer>();
  GameObject::create("Off")->addComponent<Tracer>()->gameObject()->setActive(false);
  GameObject::create("Disabled")->addComponent<Tracer>()->setEnabled(false);
  objectTrace.clear();
  engine::Host::pause(true);
  engine::Host::focus(false);
  engine::Host::quit();
  EXPECT_TRUE(engine::Host::quitRequested());
  EXPECT_EQ(objectTrace, (std::vector<std::string>{"A.pause true", "A.focus false", "A.quit"}));
}

TEST(ObjectTree, GetComponentSearches) {
  GameObject* root = GameObject::create("Root");
  GameObject* off = GameObject::create("Off", root->transform());
  GameObject* deep = GameObject::create("Deep", off->transform());
  GameObject* last = GameObject::create("Last", root->transform());
  Tracer* deepTracer = deep->addComponent<Tracer>();
  Tracer* lastTracer = last->addComponent<Tracer>();
  off->setActive(false);

  EXPECT_EQ(root->getComponentInChildren<Tracer>(), lastTracer);
  EXPECT_EQ(root->getComponentInChildren<Tracer>(true), deepTracer);
  EXPECT_EQ(root->getComponentsInChildren<Tracer>(true), (std::vector<Tracer*>{deepTracer, lastTracer}));
  EXPECT_EQ(root->getComponentsInChildren<Tracer>(), (std::vector<Tracer*>{lastTracer}));
  EXPECT_EQ(off->getComponentInChildren<Tracer>(), nullptr);

  Linker* top = root->addComponent<Linker>();
  Linker* hidden = off->addComponent<Linker>();
  EXPECT_EQ(last->getComponentInParent<Linker>(), top);
  EXPECT_EQ(deep->getComponentInParent<Linker>(), top);  // past the inactive parent
  EXPECT_EQ(deep->getComponentInParent<Linker>(true), hidden);
  EXPECT_EQ(engine::findObjectOfType<Tracer>(), lastTracer);
  EXPECT_EQ(engine::findObjectOfType<Tracer>(true), deepTracer);
}

// Found through a base the components do not derive from otherwise.
struct Marker {
  virtual ~Marker() = default;
};
class Marked : public Component, public Marker {};

TEST(ObjectTree, GetComponentsFindDerivedTypesInOrderAgainAndAgain) {
  GameObject* object = GameObject::create("Mixed");
  Loud* loud = object->addComponent<Loud>();
  Tracer* tracer = object->addComponent<Tracer>();
  Quiet* quiet = object->addComponent<Quiet>();
  Marked* marked = object->addComponent<Marked>();
  GameObject* plain = GameObject::create("Plain");
  Quiet* onlyQuiet = plain->addComponent<Quiet>();
  // Asked twice: the second answer comes from what the first learned.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(object->getComponents<Quiet>(), (std::vector<Quiet*>{loud, quiet})) << round;
    EXPECT_EQ(object->getComponent<Quiet>(), loud) << round;
    EXPECT_EQ(object->getComponent<Loud>(), loud) << round;
    EXPECT_EQ(plain->getComponent<Loud>(), nullptr) << round;
    EXPECT_EQ(plain->getComponent<Quiet>(), onlyQuiet) << round;
    EXPECT_EQ(object->getComponent<Tracer>(), tracer) << round;
    EXPECT_EQ(object->getComponent<Marker>(), static_cast<Marker*>(marked)) << round;
    EXPECT_EQ(plain->getComponent<Marker>(), nullptr) << round;
    EXPECT_EQ(object->getComponents<Component>().size(), 5u) << round;  // the transform too
  }
}

TEST(ObjectTree, FindChildrenAndSiblingOrder) {
  testing_support::LogCapture log;
  GameObject* root = GameObject::create("Root");
  Transform* a = GameObject::create("a", root->transform())->transform();
  Transform* b = GameObject::create("b", a)->transform();
  Transform* c = GameObject::create("c", root->transform())->transform();
  Transform* d = GameObject::create("d", root->transform())->transform();

  EXPECT_EQ(root->transform()->find("a/b"), b);
  EXPECT_EQ(root->transform()->find("a/x"), nullptr);
  EXPECT_EQ(root->transform()->getChild(2), d);
  EXPECT_EQ(root->transform()->getChild(3), nullptr);
  EXPECT_TRUE(log.contains("out of range", engine::LogLevel::Error));

  d->setSiblingIndex(0);
  EXPECT_EQ(d->getSiblingIndex(), 0);
  EXPECT_EQ(a->getSiblingIndex(), 1);
  a->setAsLastSibling();
  EXPECT_EQ(root->transform()->getChild(2), a);
  EXPECT_EQ(c->getSiblingIndex(), 1);

  b->setParent(nullptr);
  EXPECT_EQ(a->childCount(), 0);
  EXPECT_EQ(b->parent(), nullptr);
  root->transform()->setParent(a);  // a cycle: refused
  EXPECT_EQ(root->transform()->parent(), nullptr);
}

TEST(ObjectTransform, WorldPoseThroughParents) {
  GameObject* parent = GameObject::create("Parent");
  Transform* p = parent->transform();
  p->setPosition(Vector3(1, 2, 3));
  p->setRotation(engine::Quaternion::euler(0, 90, 0));
  p->setLocalScale(Vector3(2, 2, 2));
  Transform* child = GameObject::create("Child", p)->transform();
  child->setLocalPosition(Vector3(0, 0, 1));

  // Local forward of the parent is world +x after 90 degrees about y; scaled by 2.
  Vector3 world = child->position();
  EXPECT_NEAR(world.x, 3.0f, 1e-5f);
  EXPECT_NEAR(world.y, 2.0f, 1e-5f);
  EXPECT_NEAR(world.z, 3.0f, 1e-5f);
  EXPECT_NEAR(child->forward().x, 1.0f, 1e-5f);
  EXPECT_NEAR(child->lossyScale().y, 2.0f, 1e-6f);
  Vector3 back = p->inverseTransformPoint(p->transformPoint(Vector3(0.5f, -1, 4)));
  EXPECT_NEAR(back.x, 0.5f, 1e-5f);
  EXPECT_NEAR(back.y, -1.0f, 1e-5f);
  EXPECT_NEAR(back.z, 4.0f, 1e-5f);
  Vector3 direction = p->inverseTransformDirection(p->transformDirection(Vector3(0, 0, 1)));
  EXPECT_NEAR(direction.z, 1.0f, 1e-5f);

  // Keeping the world pose changes the local one and the other way round.
  child->setParent(nullptr, true);
  EXPECT_NEAR(child->localPosition().x, 3.0f, 1e-5f);
  EXPECT_NEAR(child->localScale().x, 2.0f, 1e-6f);
  child->setParent(p, false);
  EXPECT_NEAR(child->localPosition().x, 3.0f, 1e-5f);
  EXPECT_NEAR(child->position().z, 3.0f - 6.0f, 1e-4f);
}

TEST(ObjectInstantiate, CopyRemapsInternalAndKeepsExternalReferences) {
  GameObject* outside = GameObject::create("Outside");
  GameObject* original = engine::buildTree("Template", [&](GameObject& root) {
    GameObject* inner = GameObject::create("Inner", root.transform());
    GameObject* deep = GameObject::create("Deep", inner->transform());
    deep->setActive(false);
    Linker* top = root.addComponent<Linker>();
    Linker* lower = inner->addComponent<Linker>();
    top->speed = 2.5f;
    top->label = "top";
    top->other = inner;
    top->otherTransform = deep->transform();
    top->peer = lower;
    top->list = {outside, deep, nullptr};
    top->settings = {7, inner};
    top->notSerialized = 99;
    lower->other = outside;
    lower->peer = top;
    lower->setEnabled(false);
    root.setLayer(5);
    root.setTag("Holder");
  });
  GameObject* parent = GameObject::create("Parent");

  GameObject* copy = engine::instantiate(original, parent->transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Template(Clone)");
  EXPECT_EQ(copy->transform()->parent(), parent->transform());
  EXPECT_EQ(copy->layer(), 5);
  EXPECT_EQ(copy->tag(), "Holder");
  Transform* inner = copy->transform()->find("Inner");
  Transform* deep = copy->transform()->find("Inner/Deep");
  ASSERT_NE(deep, nullptr);
  EXPECT_FALSE(deep->gameObject()->activeSelf());

  auto* top = copy->getComponent<Linker>();
  auto* lower = inner->gameObject()->getComponent<Linker>();
  EXPECT_EQ(top->speed, 2.5f);
  EXPECT_EQ(top->label, "top");
  EXPECT_EQ(top->notSerialized, 0);
  EXPECT_EQ(top->awakeSawSpeedTimesTen, 25);  // fields were in place before it woke
  EXPECT_EQ(top->other.get(), inner->gameObject());
  EXPECT_EQ(top->otherTransform.get(), deep);
  EXPECT_EQ(top->peer.get(), lower);
  EXPECT_EQ(top->list[0].get(), outside);
  EXPECT_EQ(top->list[1].get(), deep->gameObject());
  EXPECT_EQ(top->list[2].get(), nullptr);
  EXPECT_EQ(top->settings.count, 7);
  EXPECT_EQ(top->settings.target.get(), inner->gameObject());
  EXPECT_EQ(lower->other.get(), outside);
  EXPECT_EQ(lower->peer.get(), top);
  EXPECT_FALSE(lower->enabled());

  // The original is untouched.
  auto* originalTop = original->getComponent<Linker>();
  EXPECT_EQ(originalTop->other.get(), original->transform()->find("Inner")->gameObject());
}

TEST(ObjectInstantiate, WakesAtOnceOnlyWhenActive) {
  objectTrace.clear();
  GameObject* original = engine::buildTree("T", [](GameObject& root) { root.addComponent<Tracer>(); },
                                           nullptr, false);
  EXPECT_TRUE(objectTrace.empty());
  GameObject* copy = engine::instantiate(original);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_TRUE(objectTrace.empty());
  copy->setActive(true);
  EXPECT_EQ(objectTrace, (std::vector<std::string>{"T(Clone).awake", "T(Clone).onEnable"}));

  objectTrace.clear();
  original->setActive(true);
  objectTrace.clear();
  Tracer* tracerCopy = engine::instantiate(original->getComponent<Tracer>(), nullptr);
  EXPECT_EQ(tracerCopy->gameObject()->name(), "T(Clone)");
  EXPECT_EQ(objectTrace, (std::vector<std::string>{"T(Clone).awake", "T(Clone).onEnable"}));
}

TEST(ObjectInstantiate, RemapTableFindsEveryEntryAsItGrows) {
  std::vector<GameObject*> objects;
  for (int i = 0; i < 200; ++i) objects.push_back(GameObject::create("O" + std::to_string(i)));
  GameObject* outside = GameObject::create("Outside");
  engine::ObjectRemap remap;
  EXPECT_EQ(remap.find(objects[0]), remap.end());
  for (std::size_t i = 0; i < objects.size(); ++i) remap[objects[i]] = objects[(i + 1) % objects.size()];
  remap[objects[0]] = outside;  // an entry set again stays one entry
  remap.reserve(1000);          // growing keeps every entry
  EXPECT_EQ(remap.size(), objects.size());
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const auto* entry = remap.find(objects[i]);
    ASSERT_NE(entry, remap.end());
    EXPECT_EQ(entry->second, i == 0 ? outside : objects[(i + 1) % objects.size()]);
  }
  EXPECT_EQ(remap.find(outside), remap.end());
  EXPECT_EQ(remap.find(nullptr), remap.end());
  EXPECT_EQ(remap.at(objects[1]), objects[2]);
  EXPECT_THROW(remap.at(outside), std::out_of_range);
}

TEST(ObjectRegistry, NamesAndFieldsInDeclarationOrder) {
  GameObject* object = GameObject::create("O");
  Linker* linker = object->addComponent<Linker>();
  const engine::ComponentType& type = linker->type();
  EXPECT_EQ(type.name(), "Linker");
  EXPECT_EQ(engine::ComponentRegistry::find("Linker"), &type);
  EXPECT_EQ(type.fieldNames(*linker),
            (std::vector<std::string>{"speed", "label", "other", "otherTransform", "peer", "list",
                                      "settings"}));
  EXPECT_EQ(object->transform()->type().name(), "Transform");
  EXPECT_EQ(object->addComponent(type)->type().name(), "Linker");
  EXPECT_EQ(object->getComponents<Linker>().size(), 2u);
}

}  // namespace
