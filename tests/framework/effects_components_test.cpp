// The small effect components: the UI mesh graphic's geometry, the light direction feeder, the
// particle freeze and the texture-offset changer with its global random draws.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/device.h"
#include "engine/host.h"
#include "engine/object/builder.h"
#include "engine/random.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "framework/effects/light_direction.h"
#include "framework/effects/lightning_particle.h"
#include "framework/effects/mesh_image.h"
#include "framework/effects/pe_destory_timed.h"
#include "framework/effects/random_material_offset.h"
#include "tests/support/expect_near.h"
#include "tests/support/log_capture.h"
#include "tests/support/ui_builder.h"

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using testing_support::expectNear;

namespace {

// A box mesh from (1, 2, 3) of size (2, 1, 0.5): its corners at both ends of the diagonal and one
// in the middle, with one triangle in each of two sub-meshes.
std::shared_ptr<engine::Mesh> boxMesh() {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->vertices = {{1, 2, 3}, {3, 3, 3.5f}, {2, 2.5f, 3.25f}};
  mesh->normals = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
  mesh->tangents = {{1, 0, 0, -1}, {0, 0, 1, 1}, {0, 1, 0, 1}};
  mesh->uv = {{0, 0}, {1, 1}, {0.5f, 0.5f}};
  mesh->subMeshes = {{0, 1, 2}, {2, 1, 0}};
  return mesh;
}

MeshImage* meshImage(std::shared_ptr<engine::Mesh> mesh, bool preserveAspect, Vector3 rotation) {
  engine::Canvas* canvas = testing_support::makeCanvas("Canvas", Vector2(800, 600), false);
  engine::RectTransform* rect = testing_support::makeRect("Mesh", canvas->transform(), {});
  MeshImage* image = rect->gameObject()->addComponent<MeshImage>();
  image->mesh = std::move(mesh);
  image->preserveAspect = preserveAspect;
  image->rotation = rotation;
  image->color = engine::Color(1, 0, 0, 0.5f);
  return image;
}

// Scripts the global random: every integer draw must be (0, 1); each one is counted.
class ZeroOrOne final : public engine::Random::Generator {
 public:
  explicit ZeroOrOne(std::vector<std::pair<int, int>>* draws) : draws_(draws) {}
  int range(int min, int max) override {
    draws_->emplace_back(min, max);
    return min;
  }
  float range(float min, float) override { return min; }
  float value() override { return 0.0f; }

 private:
  std::vector<std::pair<int, int>>* draws_;
};

}  // namespace

TEST(MeshImage, PreserveAspectFillsTheUnitBoxCentredWithDepthFlipped) {
  MeshImage* image = meshImage(boxMesh(), true, Vector3());
  engine::Host::step();
  const engine::VertexHelper& geometry = image->geometry();
  ASSERT_EQ(geometry.currentVertCount(), 3);
  // 1 × 0.5 × 0.25: the near corner (smallest z) lies at +z.
  expectNear(geometry.vertices()[0].position, Vector3(-0.5f, -0.25f, 0.125f));
  expectNear(geometry.vertices()[1].position, Vector3(0.5f, 0.25f, -0.125f));
  expectNear(geometry.vertices()[2].position, Vector3(0, 0, 0));
  EXPECT_EQ(geometry.vertices()[1].normal, Vector3(0, 1, 0));
  EXPECT_EQ(geometry.vertices()[0].tangent, Vector4(1, 0, 0, -1));
  EXPECT_EQ(geometry.vertices()[1].uv0, Vector2(1, 1));
  EXPECT_EQ(geometry.vertices()[1].uv1, Vector2());
  EXPECT_EQ(geometry.vertices()[2].color, engine::Color(1, 0, 0, 0.5f));
  EXPECT_EQ(geometry.indices(), std::vector<int>({0, 1, 2, 2, 1, 0}));
  EXPECT_FALSE(image->verticesDirty());

  // Without preserveAspect every axis spans 1; rebuilt only when asked.
  image->preserveAspect = false;
  engine::Host::step();
  expectNear(image->geometry().vertices()[0].position, Vector3(-0.5f, -0.25f, 0.125f));
  image->setVerticesDirty();
  engine::Host::step();
  expectNear(image->geometry().vertices()[0].position, Vector3(-0.5f, -0.5f, 0.5f));
  expectNear(image->geometry().vertices()[1].position, Vector3(0.5f, 0.5f, -0.5f));
}

TEST(MeshImage, RotationTurnsPositionsNormalsAndTangentsKeepingW) {
  MeshImage* image = meshImage(boxMesh(), true, Vector3(0, 90, 0));
  engine::Host::step();
  const auto& vertices = image->geometry().vertices();
  // A quarter turn about y takes +x to -z and +z to +x.
  expectNear(vertices[0].position, Vector3(0.125f, -0.25f, 0.5f));
  expectNear(vertices[0].normal, Vector3(1, 0, 0));
  expectNear(Vector3(vertices[0].tangent.x, vertices[0].tangent.y, vertices[0].tangent.z),
             Vector3(0, 0, -1));
  EXPECT_EQ(vertices[0].tangent.w, -1.0f);
}

TEST(MeshImage, NoMeshDrawsNothingAndAFlatOrSparseMeshStaysFinite) {
  MeshImage* empty = meshImage(nullptr, true, Vector3());
  engine::Host::step();
  EXPECT_EQ(empty->geometry().currentVertCount(), 0);
  EXPECT_EQ(empty->geometry().currentIndexCount(), 0);

  testing_support::LogCapture log;
  auto flat = std::make_shared<engine::Mesh>();
  flat->vertices = {{0, 0, 5}, {2, 1, 5}};  // no normals, tangents or uvs
  flat->subMeshes = {{0, 1, 0}};
  MeshImage* image = meshImage(flat, true, Vector3());
  engine::Host::step();
  const auto& vertices = image->geometry().vertices();
  ASSERT_EQ(vertices.size(), 2u);
  expectNear(vertices[0].position, Vector3(-0.5f, -0.25f, 0.0f));
  expectNear(vertices[1].position, Vector3(0.5f, 0.25f, 0.0f));
  EXPECT_EQ(vertices[1].normal, Vector3());
  EXPECT_EQ(vertices[1].tangent, Vector4());
  EXPECT_EQ(vertices[1].uv0, Vector2());
  int warnings = 0;
  for (const auto& entry : log.entries()) warnings += entry.level == engine::LogLevel::Warning;
  EXPECT_EQ(warnings, 1);
}

TEST(LightDirection, FeedsTheNegatedForwardEveryFrame) {
  engine::GameObject* light = engine::GameObject::create("Light");
  light->addComponent<LightDirection>();
  light->transform()->setRotation(engine::Quaternion::euler(90, 0, 0));  // looking down
  engine::Host::step();
  const Vector4 direction = engine::Shader::getGlobalVector("_LightDir");
  expectNear(Vector3(direction.x, direction.y, direction.z), Vector3(0, 1, 0));
  EXPECT_EQ(direction.w, 0.0f);
  light->transform()->setRotation(engine::Quaternion::identity);
  engine::Host::step();
  EXPECT_EQ(engine::Shader::getGlobalVector("_LightDir"), Vector4(0, 0, -1, 0));
}

TEST(LightningParticle, FreezesOnTheLastFrameOfItsDuration) {
  engine::ParticleSystem* ps = nullptr;
  engine::buildTree("Lightning", [&](engine::GameObject& root) {
    ps = root.addComponent<engine::ParticleSystem>();
    ps->duration = 0.5f;
    ps->loop = false;
    ps->startLifetime = 1.0f;
    root.addComponent<LightningParticle>();
    root.addComponent<PEDestoryTimed>();
  });
  engine::Host::stepSeconds(0.45f);
  EXPECT_TRUE(ps->isPlaying());
  engine::Host::stepSeconds(0.1f);
  EXPECT_TRUE(ps->isPaused());
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FLOAT_EQ(ps->time(), 0.5f);
  engine::Host::stepSeconds(2.0f);
  EXPECT_TRUE(ps->isPaused());
  EXPECT_FLOAT_EQ(ps->time(), 0.5f);
}

TEST(RandomMaterialOffset, AboutOncePerSecondWithTwoGlobalDrawsEach) {
  std::vector<std::pair<int, int>> draws;
  engine::Random::setGenerator(std::make_unique<ZeroOrOne>(&draws));
  auto material = std::make_shared<engine::Material>();
  material->setMainTextureOffset(Vector2(0.5f, 0.5f));
  RandomMaterialOffset* changer = nullptr;
  engine::buildTree("Screen", [&](engine::GameObject& root) {
    changer = root.addComponent<RandomMaterialOffset>();
    changer->mat = material;
  });
  EXPECT_EQ(changer->interval, 1.0f);

  // t must pass 1 strictly: the 61st frame of 1/60 s writes, and t starts again from 0.
  engine::Host::step(60);
  EXPECT_TRUE(draws.empty());
  engine::Host::step();
  EXPECT_EQ(draws, (std::vector<std::pair<int, int>>{{0, 1}, {0, 1}}));
  EXPECT_EQ(material->mainTextureOffset(), Vector2(0, 0));
  EXPECT_EQ(changer->t, 0.0f);
  engine::Host::step(120);
  EXPECT_EQ(draws.size(), 4u);
  engine::Random::setGenerator(nullptr);
}
