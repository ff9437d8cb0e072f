// Cameras: screen points through rays and back for both projections, viewport conversions,
// projection and aspect overrides, and the records of a render.
#include <gtest/gtest.h>

#include "engine/device.h"
#include "engine/object/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"

namespace engine {
namespace {

void expectCameraNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

Camera* makeCamera(bool orthographic) {
  Device::setScreenSize(1280, 720);
  GameObject* object = GameObject::create("Main Camera");
  object->transform()->setPosition({1, 2, -4});
  object->transform()->setRotation(Quaternion::euler(10, 20, 0));
  Camera* camera = object->addComponent<Camera>();
  camera->orthographic = orthographic;
  camera->orthographicSize = 3;
  return camera;
}

class CameraProjection : public ::testing::TestWithParam<bool> {};

TEST_P(CameraProjection, ScreenPointsRoundTripThroughRays) {
  Camera* camera = makeCamera(GetParam());
  const Vector3 screenPoints[] = {{640, 360, 0}, {0, 0, 0}, {1280, 720, 0}, {100, 650, 0}};
  for (const Vector3& screen : screenPoints) {
    Ray ray = camera->screenPointToRay(screen);
    for (float along : {0.5f, 7.0f, 40.0f}) {
      Vector3 back = camera->worldToScreenPoint(ray.getPoint(along));
      EXPECT_NEAR(back.x, screen.x, 0.05f) << along;
      EXPECT_NEAR(back.y, screen.y, 0.05f) << along;
    }
    // The ray starts on the near plane.
    EXPECT_NEAR(camera->worldToScreenPoint(ray.origin).z, camera->nearClipPlane, 1e-3f);
  }
  // The centre of the screen looks straight ahead.
  Ray centre = camera->screenPointToRay({640, 360, 0});
  expectCameraNear(centre.direction, camera->transform()->forward());
}

TEST_P(CameraProjection, ViewportAndWorldPointsAreInverse) {
  Camera* camera = makeCamera(GetParam());
  const Vector3 world(2.5f, 1.0f, 6.0f);
  Vector3 viewport = camera->worldToViewportPoint(world);
  expectCameraNear(camera->viewportToWorldPoint(viewport), world);
  Vector3 screen = camera->worldToScreenPoint(world);
  expectCameraNear(camera->screenToViewportPoint(screen), viewport);
  expectCameraNear(camera->screenToWorldPoint(screen), world);
  // Depth is measured along the camera's forward axis.
  EXPECT_NEAR(viewport.z,
              Vector3::dot(world - camera->transform()->position(), camera->transform()->forward()),
              1e-4f);
}

INSTANTIATE_TEST_SUITE_P(PerspectiveAndOrthographic, CameraProjection, ::testing::Bool());

TEST(Camera, OrthographicSizeIsHalfTheViewHeight) {
  Camera* camera = makeCamera(true);
  camera->transform()->setPosition(Vector3::zero);
  camera->transform()->setRotation(Quaternion::identity);
  expectCameraNear(camera->viewportToWorldPoint({0.5f, 1.0f, 5.0f}), {0, 3, 5});
  expectCameraNear(camera->viewportToWorldPoint({1.0f, 0.5f, 5.0f}), {3.0f * 1280 / 720, 0, 5});
  expectCameraNear(camera->screenPointToRay({0, 0, 0}).direction, Vector3::forward);
}

TEST(Camera, AspectAndProjectionOverridesHoldUntilReset) {
  Camera* camera = makeCamera(false);
  EXPECT_FLOAT_EQ(camera->aspect(), 1280.0f / 720.0f);
  camera->setAspect(1.0f);
  EXPECT_FLOAT_EQ(camera->aspect(), 1.0f);
  camera->resetAspect();
  EXPECT_FLOAT_EQ(camera->aspect(), 1280.0f / 720.0f);

  Matrix4x4 normal = camera->projectionMatrix();
  Matrix4x4 shaken = normal;
  shaken.m(0, 2) = 0.01f;
  camera->setProjectionMatrix(shaken);
  camera->fieldOfView = 30.0f;  // ignored while the set matrix holds
  EXPECT_EQ(camera->projectionMatrix(), shaken);
  camera->resetProjectionMatrix();
  EXPECT_EQ(camera->projectionMatrix(),
            Matrix4x4::perspective(30.0f, camera->aspect(), camera->nearClipPlane,
                                   camera->farClipPlane));
  // A target texture gives the pixel area.
  camera->targetTexture = std::make_shared<RenderTexture>(256, 128, 16);
  EXPECT_EQ(camera->pixelWidth(), 256);
  EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
}

class BlurLikePass : public RenderPass {
 public:
  bool enabled = true;
  void execute(CommandBuffer& commands) override {
    if (!enabled) return;
    commands.setName("Blur pass");
    commands.getTemporaryRT("_ScreenCopy1");
    commands.blit(CAMERA_TARGET, "_ScreenCopy1");
    commands.setGlobalFloat("_BlurStrength", 0.75f);
    commands.releaseTemporaryRT("_ScreenCopy1");
  }
};

class PassSource : public Component, public RenderPassProvider {
 public:
  BlurLikePass pass;
  RenderPass* getPassToEnqueue(Camera&) override { return &pass; }
};

TEST(Camera, RendersAreRecordedWithTheirPasses) {
  Camera* camera = makeCamera(false);
  camera->gameObject()->setTag("MainCamera");
  PassSource* source = camera->gameObject()->addComponent<PassSource>();
  auto target = std::make_shared<RenderTexture>(64, 64, 24);
  camera->targetTexture = target;
  camera->cullingMask = 1 << 8;
  camera->render();
  EXPECT_EQ(camera->renderCount(), 1);
  EXPECT_EQ(target->renderCount(), 1);
  EXPECT_TRUE(target->isCreated());
  EXPECT_EQ(camera->lastRender().cullingMask, 1 << 8);
  ASSERT_EQ(camera->lastRender().commandBuffers.size(), 1u);
  EXPECT_EQ(camera->lastRender().commandBuffers[0].name(), "Blur pass");
  EXPECT_EQ(camera->lastRender().commandBuffers[0].commands().size(), 4u);
  EXPECT_FLOAT_EQ(Shader::getGlobalFloat("_BlurStrength"), 0.75f);

  // A pass with nothing to do leaves no buffer; a disabled provider is not asked.
  source->pass.enabled = false;
  Camera::renderAll();
  EXPECT_TRUE(camera->lastRender().commandBuffers.empty());
  source->pass.enabled = true;
  source->setEnabled(false);
  camera->render();
  EXPECT_TRUE(camera->lastRender().commandBuffers.empty());
  EXPECT_EQ(camera->renderCount(), 3);

  EXPECT_EQ(Camera::main(), camera);
  camera->setEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_TRUE(Camera::allCameras().empty());
}

}  // namespace
}  // namespace engine
