// Render records: material copies and per-renderer instances, renderer bounds, the temporary
// texture pool, what a render into a texture drew, particle systems, animator parameters and the
// UI shine.
#include <gtest/gtest.h>

#include "engine/host.h"
#include "engine/object/builder.h"
#include "engine/object/game_object.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitive.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "tests/support/log_capture.h"

namespace engine {
namespace {

std::shared_ptr<Material> wood() {
  auto material = std::make_shared<Material>(Shader::find("Standard"));
  material->setName("Wood");
  material->setColor(Color::red);
  material->setFloat("_Desaturation", 0.5f);
  material->setMainTexture(std::make_shared<Texture>(64, 32));
  material->setMainTextureOffset({0.25f, 0});
  material->enableKeyword("ELIPSE");
  return material;
}

TEST(RenderMaterial, PropertiesAndIndependentCopies) {
  auto original = wood();
  Material copy(*original);
  copy.setColor(Color::blue);
  copy.setMainTextureOffset({0.5f, 0.5f});
  copy.disableKeyword("ELIPSE");
  EXPECT_TRUE(original->color().equals(Color::red));
  EXPECT_EQ(original->mainTextureOffset(), Vector2(0.25f, 0));
  EXPECT_TRUE(original->isKeywordEnabled("ELIPSE"));
  EXPECT_FALSE(copy.isKeywordEnabled("ELIPSE"));
  EXPECT_EQ(copy.mainTexture(), original->mainTexture());  // textures are shared assets
  EXPECT_EQ(copy.getFloat("_Desaturation"), 0.5f);
  EXPECT_EQ(copy.shader(), Shader::find("Standard"));
  // Never-set properties read as zero, a scale as one.
  EXPECT_FALSE(copy.hasProperty("_Glow"));
  EXPECT_TRUE(copy.getColor("_Glow").equals(Color()));
  EXPECT_EQ(copy.getTextureScale("_Glow"), Vector2::one);
  EXPECT_EQ(copy.getTexture("_Glow"), nullptr);
}

TEST(RenderMaterial, RenderersCopyTheirMaterialsOnFirstUse) {
  auto shared = wood();
  auto mesh = std::make_shared<Mesh>();
  mesh->vertices = {{-1, 0, -1}, {1, 2, 1}};
  auto makeRenderer = [&](const char* name) {
    GameObject* object = GameObject::create(name);
    object->addComponent<MeshFilter>()->sharedMesh = mesh;
    MeshRenderer* renderer = object->addComponent<MeshRenderer>();
    renderer->setSharedMaterials({shared, shared});
    return renderer;
  };
  MeshRenderer* a = makeRenderer("a");
  MeshRenderer* b = makeRenderer("b");
  const MaterialList& own = a->materials();
  ASSERT_EQ(own.size(), 2u);
  EXPECT_NE(own[0], shared);
  EXPECT_NE(own[0], own[1]);
  EXPECT_EQ(own[0]->name(), "Wood (Instance)");
  own[0]->setColor(Color::green);
  EXPECT_EQ(a->material(), a->materials()[0]);  // the same copies on later calls
  EXPECT_TRUE(a->material()->color().equals(Color::green));
  EXPECT_TRUE(shared->color().equals(Color::red));
  EXPECT_EQ(b->sharedMaterial(), shared);
  shared->setColor(Color::white);  // a shared change reaches renderers without copies
  EXPECT_TRUE(b->sharedMaterials()[1]->color().equals(Color::white));

  // Bounds follow the object; a disabled renderer keeps them.
  a->transform()->setPosition({10, 0, 0});
  a->transform()->setLocalScale({2, 1, 1});
  a->setEnabled(false);
  EXPECT_EQ(a->bounds().center, Vector3(10, 1, 0));
  EXPECT_EQ(a->bounds().size(), Vector3(4, 2, 2));
}

TEST(RenderPrimitive, AQuadIsAUnitSquareWithItsOwnColourOnDemand) {
  GameObject* quad = createPrimitive(PrimitiveType::Quad);
  quad->transform()->setPosition({1, 2, 3});
  MeshRenderer* renderer = quad->getComponent<MeshRenderer>();
  EXPECT_EQ(renderer->bounds().size(), Vector3(1, 1, 0));
  renderer->material()->setColor(Color::black);
  EXPECT_FALSE(AssetLibrary<Material>::find("Default-Material")->color().equals(Color::black));
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast(Ray(Vector3(1.25f, 2.25f, 0), Vector3::forward), hit));
  EXPECT_EQ(hit.collider, quad->getComponent<MeshCollider>());
  EXPECT_EQ(hit.textureCoord, Vector2(0.75f, 0.75f));
  EXPECT_EQ(hit.normal, Vector3(0, 0, -1));
}

TEST(RenderTextures, TemporaryPoolReusesMatchingTextures) {
  auto first = RenderTexture::getTemporary(256, 256, 16, RenderTextureFormat::ARGB32);
  auto other = RenderTexture::getTemporary(256, 256, 24, RenderTextureFormat::ARGB32);
  EXPECT_NE(first, other);
  EXPECT_EQ(RenderTexture::temporariesInUse(), 2);
  RenderTexture::releaseTemporary(first);
  EXPECT_EQ(RenderTexture::temporariesInUse(), 1);
  EXPECT_EQ(RenderTexture::getTemporary(256, 256, 16, RenderTextureFormat::ARGB32), first);
  EXPECT_NE(RenderTexture::getTemporary(128, 256, 16, RenderTextureFormat::ARGB32), first);

  RenderTexture icon(1024, 1024, 24);
  EXPECT_FALSE(icon.isCreated());
  icon.clear(true, true, Color::clear);
  EXPECT_TRUE(icon.isCreated());
  EXPECT_EQ(icon.clearCount(), 1);
  icon.release();
  icon.release();
  EXPECT_FALSE(icon.isCreated());
  EXPECT_EQ(icon.releaseCount(), 1);
  RenderTexture::releaseTemporary(std::make_shared<RenderTexture>(8, 8, 0));  // not pooled
  EXPECT_EQ(RenderTexture::temporariesInUse(), 3);
}

// What a render into a texture drew: the enabled renderers on active objects of the camera's
// layers whose bounds reach into its view, with their materials as they were then.
TEST(RenderTextures, ARenderIntoATextureRecordsWhatItDrew) {
  GameObject* eye = GameObject::create("Eye");
  auto* camera = eye->addComponent<Camera>();
  camera->cullingMask = 1 << 14;
  const auto place = [](const std::string& name, Vector3 at, int layer) {
    GameObject* object = GameObject::create(name);
    object->transform()->setPosition(at);
    object->setLayer(layer);
    auto* renderer = object->addComponent<MeshRenderer>();
    renderer->setSharedMaterials({wood()});
    return renderer;
  };
  MeshRenderer* seen = place("Seen", {0, 0, 5}, 14);
  place("OtherLayer", {0, 0, 5}, 0);
  place("Behind", {0, 0, -5}, 14);
  place("Aside", {20, 0, 5}, 14);
  place("Hidden", {0, 0, 5}, 14)->gameObject()->setActive(false);
  place("Disabled", {0, 0, 5}, 14)->setEnabled(false);
  place("TooFar", {0, 0, 2000}, 14);

  camera->render();  // onto the screen: nothing kept
  auto texture = std::make_shared<RenderTexture>(64, 64, 16);
  camera->targetTexture = texture;
  camera->render();
  seen->materials()[0]->setMainTextureOffset({0, -0.5f});
  ASSERT_EQ(texture->lastDrawn().size(), 1u);
  EXPECT_EQ(texture->lastDrawn()[0].object, "Seen");
  EXPECT_EQ(texture->lastDrawn()[0].materials[0]->mainTextureOffset(), Vector2(0.25f, 0)) << "as drawn";
  camera->render();
  EXPECT_EQ(texture->lastDrawn()[0].materials[0]->mainTextureOffset(), Vector2(0, -0.5f));
}

class Particles : public ::testing::Test {
 protected:
  void SetUp() override { Host::setFixedStep(0.125f); }
};

TEST_F(Particles, AOneShotSystemEndsAfterItsDuration) {
  ParticleSystem* poof = nullptr;
  ParticleSystem* sparks = nullptr;
  GameObject* effect = buildTree("Poof", [&](GameObject& root) {
    poof = root.addComponent<ParticleSystem>();
    poof->loop = false;
    poof->duration = 0.5f;
    sparks = GameObject::create("Sparks", root.transform())->addComponent<ParticleSystem>();
    sparks->loop = false;
    sparks->duration = 1.0f;
  });
  ASSERT_NE(effect, nullptr);
  EXPECT_TRUE(poof->isPlaying());  // played on awake
  Host::step(2);
  EXPECT_EQ(poof->time(), 0.25f);
  Host::step(2);
  EXPECT_FALSE(poof->isPlaying());
  EXPECT_TRUE(poof->isPlaying(true));  // the sparks still play
  Host::step(4);
  EXPECT_FALSE(poof->isPlaying(true));
  poof->play();
  EXPECT_TRUE(sparks->isPlaying());
  poof->stop();
  EXPECT_FALSE(poof->isPlaying(true));
}

TEST_F(Particles, PauseHoldsTimeAndSpeedScalesIt) {
  ParticleSystem* system = GameObject::create("Glow")->addComponent<ParticleSystem>();
  system->duration = 1.0f;
  Host::step(2);
  system->pause();
  EXPECT_FALSE(system->isPlaying());
  EXPECT_TRUE(system->isPaused());
  Host::step(4);
  EXPECT_EQ(system->time(), 0.25f);
  system->play();
  system->setSimulationSpeed(4.0f);
  Host::step(1);
  EXPECT_EQ(system->time(), 0.75f);
  Host::step(1);
  EXPECT_EQ(system->time(), 0.25f);  // looping
}

TEST(RenderAnimator, ParametersLayersAndSpeed) {
  testing_support::LogCapture log;
  Animator* animator = nullptr;
  buildTree("Avatar", [&](GameObject& root) {
    animator = root.addComponent<Animator>();
    nlohmann::json fields = {
        {"parameters",
         {{{"name", "run"}, {"type", 4}}, {{"name", "blend"}, {"type", 1}, {"value", 0.5}},
          {{"name", "Appear"}, {"type", 9}}}},
        {"layers", {{{"name", "Base"}}, {{"name", "Male"}, {"weight", 0.0}}}}};
    struct NoReferences : FieldReadContext {
      void resolveLater(const nlohmann::json&, std::function<bool(Object*)>) override {}
    } context;
    componentType<Animator>().readFields(*animator, fields, context);
  });
  const int run = Animator::stringToHash("run");
  EXPECT_EQ(run, Animator::stringToHash("run"));
  EXPECT_NE(run, Animator::stringToHash("stunned"));
  animator->setBool(run, true);
  EXPECT_TRUE(animator->getBool("run"));
  EXPECT_EQ(animator->getFloat("blend"), 0.5f);
  animator->setTrigger("Appear");
  EXPECT_TRUE(animator->isTriggerSet("Appear"));
  animator->resetTrigger("Appear");
  EXPECT_FALSE(animator->isTriggerSet("Appear"));

  int male = animator->getLayerIndex("Male");
  EXPECT_EQ(male, 1);
  EXPECT_EQ(animator->getLayerWeight(male), 0.0f);
  animator->setLayerWeight(male, 1.0f);
  EXPECT_EQ(animator->getLayerWeight(male), 1.0f);
  EXPECT_EQ(animator->getLayerIndex("Female"), -1);
  animator->speed = 0.0f;

  EXPECT_FALSE(log.contains("has no", LogLevel::Warning));
  animator->setBool("stunned", true);  // not declared: nothing happens
  EXPECT_FALSE(animator->getBool("stunned"));
  animator->setBool("blend", true);  // a float, not a boolean
  EXPECT_EQ(animator->getFloat("blend"), 0.5f);
  EXPECT_TRUE(log.contains("has no bool parameter", LogLevel::Warning));
}

TEST(RenderShine, PlaysWithRepeatDelayAndStopsWhenSwitchedOff) {
  ShineEffect* shine = GameObject::create("Icon")->addComponent<ShineEffect>();
  EXPECT_FALSE(shine->isPlaying());
  shine->play(2.0f);
  EXPECT_TRUE(shine->isPlaying());
  EXPECT_EQ(shine->repeatDelay(), 2.0f);
  EXPECT_EQ(shine->playCount(), 1);
  shine->setEnabled(false);
  EXPECT_FALSE(shine->isPlaying());
  EXPECT_FALSE(shine->enabled());
}

}  // namespace
}  // namespace engine
