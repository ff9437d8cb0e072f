/*
 * Checks that object trees survive writing and reading, that scenes load by name at once,
 * asynchronously or beside another, and that templates stay asleep until copied. Probe components
 * append their awake and start calls to a shared trace, which shows when objects wake in relation
 * to loading and to Host::step. The load tests point the data root at fixture files and work on
 * the global SceneManager, so they load the scene they need first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/host.h"
#include "engine/object/builder.h"
#include "engine/object/game_object.h"
#include "engine/object/instantiate.h"
#include "engine/resources.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/templates.h"
#include "tests/support/log_capture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::SceneManager;

// Shared by the tests in this file and filled by any Probe that wakes, so a test that reads it has
// to clear it first.
std::vector<std::string> sceneTrace;

class Lens : public engine::Component {
 public:
  // The files and tests set other values, 50 and 33, so a field that was not read would show as
  // 60.
  float fieldOfView = 60.0f;
  template <class V>
  void fields(V& v) {
    v("fieldOfView", fieldOfView);
  }
};
ENGINE_REGISTER_COMPONENT(Lens)

class Probe : public engine::Component {
 public:
  float speed = 1.0f;
  Ref<Lens> camera;
  Ref<GameObject> marker;
  template <class V>
  void fields(V& v) {
    v("speed", speed);
    v("camera", camera);
    v("marker", marker);
  }

 protected:
  // Recording the speed shows whether fields were filled before the call. std::to_string prints
  // six decimals, so 2.5 appears as "2.500000".
  void awake() override { sceneTrace.push_back(gameObject()->name() + ".awake " + std::to_string(speed)); }
  void start() override { sceneTrace.push_back(gameObject()->name() + ".start"); }
};
ENGINE_REGISTER_COMPONENT(Probe)

enum class Mood { Calm, Angry = 5 };

// Not a component and not registered: having a fields method is enough to be read and written
// inside another object.
struct Nested {
  int count = 0;
  std::vector<std::string> names;
  Ref<engine::Transform> where;
  template <class V>
  void fields(V& v) {
    v("count", count);
    v("names", names);
    v("where", where);
  }
};

// Gathers many kinds of field value in one component, so a single round trip covers them. A new
// kind needs a member, a line in fields and a value in the round-trip test.
class Everything : public engine::Component {
 public:
  int number = 0;
  bool flag = false;
  float ratio = 0.0f;
  std::string text;
  Mood mood = Mood::Calm;
  engine::Vector2 flat;
  engine::Vector3 point;
  engine::Quaternion turn;
  engine::Color tint;
  engine::Vector2Int cell;
  engine::Rect area;
  engine::AnimationCurve curve;
  std::vector<int> numbers;
  std::vector<Ref<GameObject>> objects;
  Nested nested;
  Ref<Everything> self;
  Ref<GameObject> outside;
  template <class V>
  void fields(V& v) {
    v("number", number);
    v("flag", flag);
    v("ratio", ratio);
    v("text", text);
    v("mood", mood);
    v("flat", flat);
    v("point", point);
    v("turn", turn);
    v("tint", tint);
    v("cell", cell);
    v("area", area);
    v("curve", curve);
    v("numbers", numbers);
    v("objects", objects);
    v("nested", nested);
    v("self", self);
    v("outside", outside);
  }
};
ENGINE_REGISTER_COMPONENT(Everything)

void useFixtureData() { engine::setDataRoot(std::string(QUORVIA_FIXTURES) + "/scene_data"); }

TEST(SceneFile, RoundTripKeepsFieldsAndReferences) {
  // Stands outside the tree that is written, to give one field a target the file cannot express.
  GameObject* elsewhere = GameObject::create("Elsewhere");
  // The lambda's parameter hides the variable being initialized, so "root" inside the body is the
  // finished object the builder passes in.
  GameObject* root = engine::buildTree("Root", [&](GameObject& root) {
    GameObject* child = GameObject::create("Child", root.transform());
    GameObject* leaf = GameObject::create("Leaf", child->transform());
    leaf->setActive(false);
    leaf->setLayer(4);
    child->transform()->setLocalPosition({1.25f, -2.0f, 0.1f});
    child->transform()->setLocalRotation(engine::Quaternion::euler(10, 20, 30));
    child->transform()->setLocalScale({2, 2, 0.5f});
    auto* all = child->addComponent<Everything>();
    all->number = -7;
    all->flag = true;
    // Not exact in binary, so the exact comparison after reading shows that enough digits were
    // written.
    all->ratio = 0.1f;
    all->text = "caf\u00e9 \"quoted\"";
    all->mood = Mood::Angry;
    all->flat = {1, 2};
    all->point = {3, 4, 5};
    all->turn = engine::Quaternion::euler(0, 45, 0);
    all->tint = {0.5f, 0.25f, 1, 0.75f};
    all->cell = {3, -1};
    all->area = {1, 2, 3, 4};
    all->curve = engine::AnimationCurve({{0, 0, 0, 1}, {1, 2, 1, 0}});
    all->numbers = {1, 2, 3};
    // The null in the middle has to keep its slot; dropping it would move the root from index 2 to
    // 1.
    all->objects = {leaf, nullptr, &root};
    all->nested = {9, {"a", "b"}, leaf->transform()};
    // A reference to the component that holds it, which can be resolved only after that component
    // has been created.
    all->self = all;
    all->outside = elsewhere;  // outside the written tree: written as null
    all->setEnabled(false);
    leaf->addComponent<Lens>()->fieldOfView = 33;
  });

  nlohmann::json first = engine::writeObjectTree({root});
  EXPECT_TRUE(first["roots"][0]["children"][0]["components"][0]["outside"].is_null());
  EXPECT_EQ(first["roots"][0]["children"][0]["components"][0]["self"],
            (nlohmann::json{{"ref", "Root/Child"}, {"component", "Everything"}}));

  // The original tree still exists with the same names, so the references must be resolved inside
  // the new tree and not across the world.
  engine::ObjectTree tree = engine::readObjectTree(first, nullptr);
  ASSERT_EQ(tree.roots.size(), 1u);
  engine::activateObjectTree(tree);
  GameObject* copy = tree.roots[0];
  // Equal JSON alone would miss a value lost in writing, as it would be absent from both results.
  // The checks below therefore compare with the values set above.
  EXPECT_EQ(engine::writeObjectTree({copy}), first);

  GameObject* child = copy->transform()->find("Child")->gameObject();
  GameObject* leaf = copy->transform()->find("Child/Leaf")->gameObject();
  auto* all = child->getComponent<Everything>();
  ASSERT_NE(all, nullptr);
  EXPECT_FALSE(all->enabled());
  EXPECT_EQ(all->mood, Mood::Angry);
  EXPECT_EQ(all->ratio, 0.1f);
  EXPECT_TRUE(all->turn.equals(engine::Quaternion::euler(0, 45, 0)));
  EXPECT_EQ(all->curve.keys.size(), 2u);
  // The expected objects are those of the copy: its leaf, the kept null and its root.
  EXPECT_EQ(all->objects, (std::vector<Ref<GameObject>>{leaf, nullptr, copy}));
  EXPECT_EQ(all->nested.where.get(), leaf->transform());
  EXPECT_EQ(all->self.get(), all);
  EXPECT_EQ(all->outside.get(), nullptr);
  EXPECT_FALSE(leaf->activeSelf());
  EXPECT_EQ(leaf->layer(), 4);
  EXPECT_EQ(leaf->getComponent<Lens>()->fieldOfView, 33);
  EXPECT_TRUE(child->transform()->localRotation().equals(engine::Quaternion::euler(10, 20, 30)));
}

TEST(SceneLoad, LoadsByNameWithReferencesByPath) {
  useFixtureData();
  testing_support::LogCapture log;
  sceneTrace.clear();
  // Called outside a frame, the load is complete on return, as the checks below need no step.
  ASSERT_TRUE(SceneManager::loadScene("Alpha"));
  ASSERT_EQ(SceneManager::sceneCount(), 1);
  engine::Scene* scene = SceneManager::activeScene();
  EXPECT_EQ(scene->name(), "Alpha");
  std::vector<GameObject*> roots = scene->rootObjects();
  ASSERT_EQ(roots.size(), 2u);
  auto* probe = roots[0]->getComponent<Probe>();
  EXPECT_EQ(probe->camera.get(), roots[0]->transform()->find("Rig/Main Camera")->gameObject()->getComponent<Lens>());
  EXPECT_EQ(probe->camera->fieldOfView, 50.0f);
  EXPECT_EQ(probe->marker.get(), roots[1]);
  EXPECT_FALSE(roots[1]->activeSelf());
  EXPECT_EQ(roots[1]->tag(), "Finish");
  EXPECT_FALSE(roots[1]->getComponent<Probe>()->enabled());
  engine::Transform* rig = roots[0]->transform()->find("Rig");
  EXPECT_NEAR(rig->forward().x, 1.0f, 1e-5f);
  EXPECT_NEAR(rig->position().y, 1.5f, 1e-6f);
  // A component of an unknown type is logged and left out, and the rest of the scene still loads.
  EXPECT_TRUE(log.contains("Unknown component type NoSuchComponent", engine::LogLevel::Error));

  // Fields are in place when the components wake; the inactive root's component sleeps.
  EXPECT_EQ(sceneTrace, (std::vector<std::string>{"Room.awake 2.500000"}));
  engine::Host::step();
  // Awake ran during the load, while start waits for the first frame; awake does not run again.
  EXPECT_EQ(sceneTrace, (std::vector<std::string>{"Room.awake 2.500000", "Room.start"}));
}

TEST(SceneLoad, UnreadableScenesFailAndLeaveTheOldOne) {
  useFixtureData();
  testing_support::LogCapture log;
  ASSERT_TRUE(SceneManager::loadScene("Beta"));
  EXPECT_FALSE(SceneManager::loadScene("Missing"));
  // Refused as a name, although plain "Beta" has just been loaded.
  EXPECT_FALSE(SceneManager::loadScene("../scenes/Beta"));
  EXPECT_FALSE(SceneManager::loadScene("Broken"));
  // A missing scene gives null straight away, so callers have to check the result before using the
  // operation.
  EXPECT_EQ(SceneManager::loadSceneAsync("Missing"), nullptr);
  EXPECT_TRUE(log.contains("Scene \"Missing\" not found", engine::LogLevel::Error));
  EXPECT_TRUE(log.contains("Scene \"Broken\" could not be loaded", engine::LogLevel::Error));
  ASSERT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(SceneManager::activeScene()->name(), "Beta");
  EXPECT_EQ(SceneManager::activeScene()->rootCount(), 1);
}

TEST(SceneLoad, AsyncLoadHoldsAtNineTenthsUntilActivation) {
  useFixtureData();
  ASSERT_TRUE(SceneManager::loadScene("Beta"));
  engine::Scene* beta = SceneManager::activeScene();
  // Refs turn false once their object is destroyed, so they can still be tested after the switch,
  // when a raw pointer would dangle.
  Ref<GameObject> old = beta->rootObjects().front();
  Ref<GameObject> kept = GameObject::create("Kept");
  Ref<GameObject> keptChild = GameObject::create("KeptChild", kept->transform());
  SceneManager::dontDestroyOnLoad(keptChild.get());  // its root goes
  Ref<GameObject> loose = GameObject::create("Loose", beta->rootObjects().front()->transform());
  // Now a root that the scene's file does not list. It still belongs to Beta and has to go with
  // it.
  loose->transform()->setParent(nullptr);

  std::shared_ptr<engine::AsyncOperation> load = SceneManager::loadSceneAsync("Alpha");
  ASSERT_NE(load, nullptr);
  // Set before the first step; otherwise the load could activate before the hold is in place.
  load->setAllowSceneActivation(false);
  EXPECT_EQ(load->progress(), 0.0f);
  engine::Host::step();
  EXPECT_EQ(load->progress(), 0.9f);
  // Five more frames change nothing: progress stays at 0.9 and Beta remains the active scene.
  engine::Host::step(5);
  EXPECT_EQ(load->progress(), 0.9f);
  EXPECT_FALSE(load->isDone());
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(SceneManager::activeScene(), beta);
  EXPECT_TRUE(old);

  // Lifts the hold; the step after it swaps the scenes and takes progress from 0.9 to 1.
  load->setAllowSceneActivation(true);
  engine::Host::step();
  EXPECT_TRUE(load->isDone());
  EXPECT_EQ(load->progress(), 1.0f);
  ASSERT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(SceneManager::activeScene()->name(), "Alpha");
  EXPECT_FALSE(beta->isLoaded());
  EXPECT_FALSE(old);
  EXPECT_FALSE(loose);
  EXPECT_TRUE(kept);
  EXPECT_TRUE(keptChild);
  EXPECT_EQ(kept->scene()->name(), "DontDestroyOnLoad");
  // The kept objects report this scene, but it is neither counted nor found by name.
  EXPECT_EQ(SceneManager::getSceneByName("DontDestroyOnLoad"), nullptr);
}

TEST(SceneLoad, LoadsAskedForInAFrameCompleteAtTheNextFrame) {
  useFixtureData();
  ASSERT_TRUE(SceneManager::loadScene("Beta"));
  // Needs no registration, because it is added in code and not named in a file.
  struct Loader : engine::Component {
    void update() override {
      // The flag limits this to one request; without it the second step would ask for Alpha again.
      if (!asked) SceneManager::loadScene("Alpha", engine::LoadSceneMode::Additive);
      asked = true;
    }
    bool asked = false;
  };
  SceneManager::activeScene()->rootObjects().front()->addComponent<Loader>();
  // This step runs the update that asks for the load, so the count is still 1 after it; the next
  // step brings it to 2.
  engine::Host::step();
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  engine::Host::step();
  ASSERT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(SceneManager::sceneAt(0)->name(), "Beta");
  EXPECT_EQ(SceneManager::sceneAt(1)->name(), "Alpha");
  EXPECT_EQ(SceneManager::activeScene()->name(), "Beta");  // additive loads leave it
  GameObject* made = GameObject::create("Made");
  EXPECT_EQ(made->scene()->name(), "Beta");
}

TEST(SceneTemplates, TemplatesSleepAndCopiesWake) {
  useFixtureData();
  sceneTrace.clear();
  GameObject* poof = engine::Templates::load("Poof");
  ASSERT_NE(poof, nullptr);
  EXPECT_EQ(engine::Templates::load("Poof"), poof);
  EXPECT_FALSE(poof->activeInHierarchy());
  EXPECT_EQ(poof->scene(), nullptr);
  // Templates are hidden from searches as well. The check also relies on no Probe from elsewhere
  // being in the world.
  EXPECT_EQ(engine::findObjectOfType<Probe>(true), nullptr);
  engine::Host::step();
  EXPECT_TRUE(sceneTrace.empty());

  GameObject* copy = engine::instantiate(poof);
  // Awake runs inside instantiate, before a step, and already sees the new name and the copied
  // speed.
  EXPECT_EQ(sceneTrace, (std::vector<std::string>{"Poof(Clone).awake 3.000000"}));
  // The reference inside the template is redirected to the copy's own Spark, so changing the copy
  // leaves the template alone.
  EXPECT_EQ(copy->getComponent<Probe>()->marker.get(), copy->transform()->find("Spark")->gameObject());
}

}  // namespace
