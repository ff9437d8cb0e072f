#include <gtest/gtest.h>

#include "engine/object/game_object.h"
#include "engine/render/camera.h"
#include "room/camera_fov_adjuster.h"

using CorvelUtils::CameraFovAdjuster;

TEST(CameraFovAdjuster, NarrowScreensKeepTheReferenceHorizontalView) {
  const float ref = 16.0f / 9.0f;
  EXPECT_NEAR(CameraFovAdjuster::calcHorizontalFovDeg(45, ref), 72.73f, 0.01f);
  EXPECT_NEAR(CameraFovAdjuster::calcVerticalFovDeg(72.73f, 4.0f / 3.0f), 57.82f, 0.01f);
  struct Case {
    float aspect;
    float verticalFov;
  };
  // Narrower than the reference: the vertical view opens until the horizontal one is 72.73.
  // As wide or wider: the reference 45 degrees.
  const Case cases[] = {{4.0f / 3.0f, 57.82f}, {1.0f, 72.73f}, {ref, 45.0f}, {2.0f, 45.0f}};
  for (const Case& c : cases) {
    auto* camera = engine::GameObject::create("Main Camera")->addComponent<engine::Camera>();
    camera->setAspect(c.aspect);
    CameraFovAdjuster::adjust(*camera, ref, 45);
    EXPECT_NEAR(camera->fieldOfView, c.verticalFov, 0.01f) << c.aspect;
  }
}
