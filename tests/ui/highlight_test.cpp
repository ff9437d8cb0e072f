// The tutorial spotlight: the viewport rectangle of projected bounds with its multiplier, hiding
// without a target, the elliptical keyword, and the image's own material copy.
#include <gtest/gtest.h>

#include "engine/device.h"
#include "engine/object/game_object.h"
#include "engine/render/renderer.h"
#include "engine/ui/rect_transform.h"
#include "ui/highlight.h"

using engine::Vector3;
using engine::Vector4;

namespace {

// Orthographic, looking along +z from the origin over a square screen: world x and y in
// [-0.5, 0.5] span the viewport, so viewport = world + 0.5.
engine::Camera* squareCamera() {
  // The square screen makes the aspect ratio 1. With an orthographic size of 0.5, which is half
  // the view height, the view is one unit wide and one high; another aspect would stretch x and
  // spoil the expected numbers.
  engine::Device::setScreenSize(1000, 1000);
  engine::Camera* camera = engine::GameObject::create("Camera")->addComponent<engine::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 0.5f;
  return camera;
}

// The material may be null, which the init test uses for an image that has nothing to copy. The
// image is owned by its game object, so the returned pointer is good for as long as that object
// lives.
engine::Image* spotlight(std::shared_ptr<engine::Material> material) {
  engine::GameObject* object = engine::GameObject::create("Highlight");
  object->addComponent<engine::RectTransform>();
  engine::Image* image = object->addComponent<engine::Image>();
  image->material = std::move(material);
  return image;
}

// The rectangle comes out of a projection in floats, so it is compared with a tolerance. Vectors
// that are merely stored and read back are compared exactly in the tests below.
void expectVec(const Vector4& actual, const Vector4& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-6f);
  EXPECT_NEAR(actual.y, expected.y, 1e-6f);
  EXPECT_NEAR(actual.z, expected.z, 1e-6f);
  EXPECT_NEAR(actual.w, expected.w, 1e-6f);
}

TEST(HighlightTest, BoundsGiveTheirViewportRectangleGrownByTheMultiplier) {
  engine::Camera* camera = squareCamera();
  engine::Image* image = spotlight(std::make_shared<engine::Material>());
  // Viewport (0.4, 0.3) to (0.6, 0.5), after the offset moves the bounds up by 0.1.
  const engine::Bounds bounds(Vector3(0, -0.2f, 5), Vector3(0.2f, 0.2f, 2));
  // The vector holds the centre in x and y and the grown half size in z and w. The moved centre
  // (0, -0.1) becomes (0.5, 0.4) in the viewport, and the half size 0.1 times 1.5 gives 0.15.
  Highlight::set(image, *camera, bounds, true, Vector3(0, 0.1f, 0), 1.5f);
  expectVec(image->material->getVector(Highlight::HIGHLIGHT_VEC), Vector4(0.5f, 0.4f, 0.15f, 0.15f));
  EXPECT_TRUE(image->material->isKeywordEnabled(Highlight::ELIPSE));

  // The same image is used again, so the keyword left on by the first call has to be switched off
  // actively. A multiplier of 1 leaves the half size at 0.1.
  Highlight::set(image, *camera, bounds, false, Vector3(0, 0.1f, 0), 1.0f);
  EXPECT_FALSE(image->material->isKeywordEnabled(Highlight::ELIPSE)) << "off again after on";
  expectVec(image->material->getVector(Highlight::HIGHLIGHT_VEC), Vector4(0.5f, 0.4f, 0.1f, 0.1f));
}

TEST(HighlightTest, NoRendererHidesTheSpotlightAndLeavesTheMaterial) {
  engine::Camera* camera = squareCamera();
  engine::Image* image = spotlight(std::make_shared<engine::Material>());
  // Marker values go in first, so a write by the call without a target would show up as a change.
  image->material->setVector(Highlight::HIGHLIGHT_VEC, Vector4(1, 2, 3, 4));
  image->material->enableKeyword(Highlight::ELIPSE);

  // The cast gives the null the renderer pointer type, so the overload taking a renderer is
  // called. The ellipse argument is false, yet the keyword stays on below: without a target the
  // material is not touched in either direction.
  Highlight::set(image, *camera, static_cast<const engine::Renderer*>(nullptr), false, Vector3::zero, 1.0f);
  EXPECT_FALSE(image->gameObject()->activeSelf());
  EXPECT_EQ(image->material->getVector(Highlight::HIGHLIGHT_VEC), Vector4(1, 2, 3, 4));
  EXPECT_TRUE(image->material->isKeywordEnabled(Highlight::ELIPSE));

  engine::GameObject* target = engine::GameObject::create("Target");
  // Five units along +z puts the target in front of the camera.
  target->transform()->setPosition({0, 0, 5});
  const engine::Renderer* renderer = target->addComponent<engine::MeshRenderer>();
  Highlight::set(image, *camera, renderer, false, Vector3::zero, 1.0f);
  EXPECT_TRUE(image->gameObject()->activeSelf()) << "shown again for a target";
  EXPECT_FALSE(image->material->isKeywordEnabled(Highlight::ELIPSE));
}

// Materials are shared by pointer, so writing a highlight into the one an image was given would
// change it for other users too. Init therefore has to come before set wherever the material is
// shared.
TEST(HighlightTest, InitGivesTheImageItsOwnCopyAndLeavesTheSharedMaterial) {
  auto shared = std::make_shared<engine::Material>();
  shared->setVector(Highlight::HIGHLIGHT_VEC, Vector4(1, 1, 1, 1));
  engine::Image* image = spotlight(shared);
  Highlight::init(image);
  ASSERT_NE(image->material, shared);
  // The copy starts with the values of the shared material, not with defaults.
  EXPECT_EQ(image->material->getVector(Highlight::HIGHLIGHT_VEC), Vector4(1, 1, 1, 1));

  // This call writes a new rectangle and turns the keyword on, and the shared material must show
  // neither.
  Highlight::set(image, *squareCamera(), engine::Bounds(Vector3(0, 0, 5), Vector3::one), true, Vector3::zero, 1.0f);
  EXPECT_EQ(shared->getVector(Highlight::HIGHLIGHT_VEC), Vector4(1, 1, 1, 1));
  EXPECT_FALSE(shared->isKeywordEnabled(Highlight::ELIPSE));

  engine::Image* bare = spotlight(nullptr);
  Highlight::init(bare);
  EXPECT_EQ(bare->material, nullptr) << "nothing without a material";
  // A null image is accepted as well; the check is that the call returns.
  Highlight::init(nullptr);
}

}  // namespace
