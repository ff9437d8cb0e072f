/*
 * Drives the static functions of ScriptableOperations with small scenes built from engine objects
 * and compares the positions, colours or pictures that result. Most tests walk a table of cases
 * and build fresh objects where a call moves them. The rotation tests need more preparation: a
 * camera that turns screen pixels into world positions, and an engine frame run beforehand so that
 * the frame time is known. The picture tests replace chance with a script of expected draws, which
 * checks the number and the ranges of the draws along with the choice.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/device.h"
#include "engine/host.h"
#include "engine/object/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "room/scriptable_operations.h"
#include "tests/support/expect_near.h"
#include "tests/support/log_capture.h"
#include "tests/support/random_range_script.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;
using testing_support::expectNear;
using testing_support::LogCapture;
using testing_support::ScriptedRandomRange;
using Ops = ScriptableOperations;

namespace {

// No parent is set, so the local position given here is also the world position that the rotation
// tests read back.
GameObject* at(const Vector3& position, const std::string& name = "P") {
  GameObject* object = GameObject::create(name);
  object->transform()->setLocalPosition(position);
  return object;
}

// A star of rails around point 0: to 1 on the right, to 2 above, to 3 on the left, and a
// disabled rail.
struct Rails {
  // A point's index in this list is its number in the rails' end pairs and in the drag results.
  std::vector<GameObject*> grid = {at({0, 0, 0}), at({1, 0, 0}), at({0, 1, 0}), at({-1, 0, 0})};
  // Each pair holds the two end points of a rail, and its index is the rail's number. The negative
  // end in {-1, 3} is what disables rail 2.
  std::vector<Vector2Int> points = {{0, 1}, {0, 2}, {-1, 3}, {0, 3}};
  // lines[p] lists the rails that meet at point p. Point 0 includes a -1 and the disabled rail 2,
  // so a search from there has to step over both before it reaches rail 3.
  std::vector<std::vector<int>> lines = {{0, 1, -1, 2, 3}, {0}, {1}, {3, 2}};
  GameObject* slider = at({0, 0, 0}, "Slider");
};

// 100 pixels per world unit on a 1000 x 1000 screen, looking along -z from +z: screen x runs
// against world x.
engine::Camera* cameraFromBehind() {
  engine::Device::setScreenSize(1000, 1000);
  GameObject* object = GameObject::create("Camera");
  object->transform()->setPosition({0, 0, 10});
  object->transform()->setRotation(engine::Quaternion::euler(0, 180, 0));
  auto* camera = object->addComponent<engine::Camera>();
  camera->orthographic = true;
  // Half the visible height: 10 world units fill 1000 pixels, which gives the 100 pixels per unit.
  camera->orthographicSize = 5.0f;
  return camera;
}

}  // namespace

TEST(ScriptableOperations, DragAlongForkChoosesOpenRailsMovesAndArrives) {
  struct Case {
    const char* what;
    Vector3 start;
    // At most one of iPoint and iLine is set: on a point the rail is -1, on a rail the point is
    // -1.
    int iPoint;
    int iLine;
    // Holds point numbers, not rail numbers: {1} closes rail 0, which leads to point 1, and leaves
    // rail 1 open.
    std::vector<int> layout;
    Vector3 movement;
    // The nearer end of the current rail, with distToPoint as the distance to it. Halfway along,
    // the second end of the pair wins: at 0.5 on rail 0 the answer is point 1.
    int result;
    int iPointAfter;
    int iLineAfter;
    Vector3 end;
    float distToPoint;
  };
  const std::vector<Case> cases = {
      {"every rail closed", {0, 0, 0}, 0, -1, {1, 2, 3}, {1, 0, 0}, 0, 0, -1, {0, 0, 0}, -1.0f},
      {"leaves the point", {0, 0, 0}, 0, -1, {}, {0.5f, 0, 0}, 1, -1, 0, {0.5f, 0, 0}, 0.5f},
      {"a closed rail is passed over", {0, 0, 0}, 0, -1, {1}, {0.7f, 0.3f, 0}, 0, -1, 1, {0, 0.3f, 0}, 0.3f},
      {"square to the rail", {0.5f, 0, 0}, -1, 0, {}, {0, 1, 0}, 1, -1, 0, {0.5f, 0, 0}, 0.5f},
      {"arrives within the turn radius", {0.5f, 0, 0}, -1, 0, {}, {0.45f, 0, 0}, 1, 1, -1, {0.95f, 0, 0}, 0.05f},
      {"never past the end", {0.5f, 0, 0}, -1, 0, {}, {-3, 0, 0}, 0, 0, -1, {0, 0, 0}, 0.0f},
      {"the first rail wins a tie", {0, 0, 0}, 0, -1, {}, {0.3f, 0.3f, 0}, 0, -1, 0, {0.3f, 0, 0}, 0.3f},
      {"disabled rails are skipped", {0, 0, 0}, 0, -1, {}, {-0.5f, 0, 0}, 3, -1, 3, {-0.5f, 0, 0}, 0.5f},
      {"nowhere", {0, 0, 0}, -1, -1, {}, {1, 0, 0}, -1, -1, -1, {0, 0, 0}, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each case because the drag moves the slider.
    Rails rails;
    rails.slider->transform()->setLocalPosition(c.start);
    int iPoint = c.iPoint;
    int iLine = c.iLine;
    // The nines are values no case expects, so an output the call leaves unwritten fails, even
    // where nothing moves.
    Vector3 moved{9, 9, 9};
    float dist = 9;
    // With the turn radius of 0.1, a slider at 0.95 counts as having arrived at point 1, 0.05
    // away, yet it is not snapped onto it.
    const int result = Ops::dragAlongFork(rails.grid, rails.slider, rails.lines, rails.points,
                                          c.layout.empty() ? nullptr : &c.layout, c.movement, iPoint, iLine, moved,
                                          dist, 0.1f);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(iPoint, c.iPointAfter);
    EXPECT_EQ(iLine, c.iLineAfter);
    expectNear(rails.slider->transform()->localPosition(), c.end);
    // The reported movement is the one carried out, not the one requested: asking for -3 from 0.5
    // yields -0.5.
    expectNear(moved, c.end - c.start);
    EXPECT_NEAR(dist, c.distToPoint, 1e-5f);
  }
}

TEST(ScriptableOperations, DragBetweenPointsMovesByThePartAlongTheLine) {
  GameObject* point1 = at({0, 0, 0});
  GameObject* point2 = at({2, 0, 0});
  struct Case {
    Vector3 movement;
    Vector3 end;
  };
  // From the middle of a line of length 2 along x, the y part of a movement is lost and x is held
  // between 0 and 2, so a pull of 5 ends at 2.
  const std::vector<Case> cases = {{{-0.5f, 0.5f, 0}, {0.5f, 0, 0}}, {{5, 0, 0}, {2, 0, 0}}, {{0, 1, 0}, {1, 0, 0}}};
  for (const Case& c : cases) {
    GameObject* object = at({1, 0, 0});
    Ops::dragBetweenPoints(object, point1, point2, c.movement);
    expectNear(object->transform()->localPosition(), c.end);
  }
  EXPECT_TRUE(Ops::closeEnough(1.0f, 1.05f, 0.1f));
  // The tolerance itself is excluded: the difference here is exactly 0.5, which binary floats
  // represent without rounding.
  EXPECT_FALSE(Ops::closeEnough(1.0f, 1.5f, 0.5f));
}

TEST(ScriptableOperations, RotateAroundFollowsTheFingerAtMost720DegreesASecondOutsideTheDeadZone) {
  engine::Camera* camera = cameraFromBehind();
  struct Case {
    float step;
    Vector2 finger;
    float degrees;  // where the object ends, around the pivot in the world x-y plane
  };
  // The object starts at angle 0; the finger above the pivot asks for 90.
  const std::vector<Case> cases = {{1.0f / 60.0f, {500, 600}, 12.0f},
                                   {1.0f, {500, 600}, 90.0f},
                                   {1.0f, {510, 500}, 0.0f}};  // inside 3 % of 1000 px
  // The last finger is 10 pixels right of the pivot, less than the 30 pixel dead zone. Seen from
  // behind that means 180 degrees, so the object would visibly turn if the zone were not applied.
  for (const Case& c : cases) {
    // The frame has to run after the step is set, so that the rotation works with this case's
    // frame time: 720 degrees / 60 = 12 degrees.
    engine::Host::setFixedStep(c.step);
    engine::Host::step();
    GameObject* object = at({2, 0, 5});
    Ops::rotateAround(object, {0, 0, 0}, c.finger, *camera, 0.0f);
    const float radians = c.degrees * engine::Mathf::Deg2Rad;
    expectNear(object->transform()->position(), {2 * std::cos(radians), 2 * std::sin(radians), 5});
    engine::destroyImmediate(object);
  }
}

TEST(ScriptableOperations, ARingKeepsItsSpacingAroundTheTouchedObject) {
  engine::Camera* camera = cameraFromBehind();
  engine::Host::setFixedStep(1.0f);
  engine::Host::step();
  // The objects stand at 0, 90, 180 and 270 degrees. A frame of one second allows 720 degrees, so
  // the speed limit does not cut the quarter turn short.
  std::vector<GameObject*> ring = {at({1, 0, 0}), at({0, 1, 0}), at({-1, 0, 0}), at({0, -1, 0})};
  // The second object follows the finger to 180 degrees; the others keep 90 degrees apart.
  Ops::rotateAround(ring, ring[1], {0, 0, 0}, {700, 500}, *camera, 0.0f);
  const std::vector<Vector3> expected = {{0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {1, 0, 0}};
  for (std::size_t i = 0; i < ring.size(); ++i) expectNear(ring[i]->transform()->position(), expected[i]);
  // The result is the finger's angle less the object's. The finger is at 90 degrees; after the
  // turn ring[0] is there too and ring[3] is at 0.
  EXPECT_NEAR(Ops::getAngleBetweenGOAndTarget(ring[0], {0, 0, 0}, {500, 600}, *camera), 0.0f, 1e-3f);
  EXPECT_NEAR(Ops::getAngleBetweenGOAndTarget(ring[3], {0, 0, 0}, {500, 600}, *camera), 90.0f, 1e-3f);
}

// Seen from the front (the room's cameras look along +z) the plane is not mirrored on the screen:
// the ring still follows the finger and the offset is still the finger's world angle less the
// object's.
TEST(ScriptableOperations, ARingFollowsTheFingerSeenFromTheFrontToo) {
  engine::Camera* camera = cameraFromBehind();
  // Only the side of view changes. The scale stays at 100 pixels per unit, so a finger at x = 300
  // is at world x = -2.
  camera->transform()->setPosition({0, 0, -10});
  camera->transform()->setRotation(engine::Quaternion::identity);
  engine::Host::setFixedStep(1.0f);
  engine::Host::step();
  std::vector<GameObject*> ring = {at({1, 0, 0}), at({0, 1, 0}), at({-1, 0, 0}), at({0, -1, 0})};
  EXPECT_NEAR(Ops::getAngleBetweenGOAndTarget(ring[0], {0, 0, 0}, {500, 600}, *camera), 90.0f, 1e-3f);
  // The finger left of the pivot is at 180 degrees in the world.
  Ops::rotateAround(ring, ring[1], {0, 0, 0}, {300, 500}, *camera, 0.0f);
  const std::vector<Vector3> expected = {{0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {1, 0, 0}};
  for (std::size_t i = 0; i < ring.size(); ++i) expectNear(ring[i]->transform()->position(), expected[i]);
  EXPECT_NEAR(Ops::getAngleBetweenGOAndTarget(ring[0], {0, 0, 0}, {500, 600}, *camera), 0.0f, 1e-3f);
  EXPECT_NEAR(Ops::getAngleBetweenGOAndTarget(ring[3], {0, 0, 0}, {500, 600}, *camera), 90.0f, 1e-3f);
}

TEST(ScriptableOperations, SymbolAtlasCells) {
  struct Case {
    char c;
    Vector2 offset;
  };
  // Offsets advance by 0.1 across and 0.2 up, with v = 0 as the bottom row. That makes room for 10
  // x 5 = 50 cells, as many as the map has entries.
  for (const Case& c : std::vector<Case>{{'x', {0.9f, 0.2f}}, {'0', {0, 0.8f}}, {'J', {0.9f, 0.6f}}, {'\\', {0.9f, 0}},
                                         {Ops::TEX_SYMBOL_ARROW_LEFT, {0.5f, 0}}, {'K', {0, 0.4f}}}) {
    EXPECT_TRUE(Ops::getTexOffsetForCodepoint(c.c).equals(c.offset)) << c.c;
  }
  EXPECT_TRUE(Ops::getTexOffsetForCodepoint(42).equals({0.4f, 0.8f}));
  EXPECT_TRUE(Ops::getTexOffsetForCodepoint(-3).equals({0.8f, 0.2f}));
  EXPECT_EQ(Ops::atlasMap().size(), 50u);
  EXPECT_THROW(Ops::getTexOffsetForCodepoint('q'), std::out_of_range);
}

TEST(ScriptableOperations, ColoursFromHexDivideBy256) {
  for (const char* text : {"#FF0000", "FF0000", "ff0000"}) {
    const engine::Color colour = Ops::colorFromHex(text);
    // Exact comparison works because dividing a small integer by a power of two loses nothing in a
    // float. Full intensity therefore stays just below 1.
    EXPECT_EQ(colour.r, 255.0f / 256.0f) << text;
    EXPECT_EQ(colour.g, 0.0f);
    EXPECT_EQ(colour.b, 0.0f);
    EXPECT_EQ(colour.a, 1.0f);
  }
  EXPECT_EQ(Ops::colorFromHex("#102030").b, 48.0f / 256.0f);
  // "#12 456" has six characters after the hash, so a check of the length alone would let it
  // through.
  for (const char* bad : {"#12345", "", "GG0000", "#12 456"}) EXPECT_THROW(Ops::colorFromHex(bad), std::invalid_argument) << bad;
  // A quarter of the way in red, green and blue, so blue goes from 1 to 0.75. Alpha comes out as 1
  // although the inputs have 0.2 and 0.
  const engine::Color moved = Ops::moveColorTo({0, 0.5f, 1, 0.2f}, {1, 0.5f, 0, 0}, 0.25f);
  EXPECT_TRUE(moved.r == 0.25f && moved.g == 0.5f && moved.b == 0.75f && moved.a == 1.0f);
}

TEST(ScriptableOperations, MaterialsColoursTexturesAndTheCentroid) {
  GameObject* object = GameObject::create("Tile");
  EXPECT_EQ(Ops::getColor(object), engine::Color::white);
  auto* renderer = object->addComponent<engine::MeshRenderer>();
  auto first = std::make_shared<engine::Material>();
  auto second = std::make_shared<engine::Material>();
  renderer->setSharedMaterials({first, second});
  auto texture = std::make_shared<engine::Texture>(4, 4);
  // Passing a material directs the texture to the slot that uses it, here slot 1; without one, the
  // later call reaches slot 0.
  Ops::setTexture(object, texture, second);
  EXPECT_EQ(renderer->materials()[1]->mainTexture(), texture);
  EXPECT_EQ(renderer->materials()[0]->mainTexture(), nullptr);
  Ops::setTexture(object, texture);
  EXPECT_EQ(renderer->materials()[0]->mainTexture(), texture);
  Ops::setColor(object, engine::Color(1, 0, 0, 1));
  EXPECT_EQ(Ops::getColor(object), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(first->color(), engine::Color());  // the renderer's own copy, not the shared asset

  // This is the centre of the bounding box, not the average: y runs from 0 to 4 and gives 2, where
  // the mean would be 1. Repeated points therefore carry no extra weight.
  expectNear(Ops::getCentroid({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 4, -2}}), {0.5f, 2, -1});
  EXPECT_THROW(Ops::getCentroid({}), std::invalid_argument);
  std::vector<int> a{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  EXPECT_EQ(Ops::shuffleArray(a, 7), (std::vector<int>{3, 8, 7, 0, 6, 1, 4, 9, 2, 5}));
}

namespace {

// The size of a texture tells which one was chosen: the width is its index + 1, the height is 1
// for plain and 2 for bordered. The same index in both lists means the same picture.
struct Pool {
  TextureList plain;
  TextureList bordered;
  explicit Pool(int count) {
    for (int i = 0; i < count; ++i) {
      plain.push_back(std::make_shared<engine::Texture>(i + 1, 1));
      bordered.push_back(std::make_shared<engine::Texture>(i + 1, 2));
    }
  }
  // The result points into this pool, so the pool must outlive it, and a pick shortens these very
  // lists.
  ScriptableInitInfo info(ScriptedRandomRange& random) {
    ScriptableInitInfo result;
    result.randomRange = random.binding();
    result.textures = &plain;
    result.texturesWithBorders = &bordered;
    return result;
  }
};

}  // namespace

TEST(ScriptableOperations, SelectTextureDrawsByDifficultyAndTakesThePictureOutOfThePool) {
  struct Case {
    const char* what;
    int poolSize;
    int difficulty;
    int minD;
    int maxD;
    // Lower bound, excluded upper bound, and the value to return. In the middle difficulty the
    // first draw chooses bordered (0) or plain (1). The upper half of five starts at index 2, so
    // {0, 3, 2} picks index 4, width 5.
    std::vector<testing_support::Draw> draws;
    int width;  // of the chosen picture: its index + 1
    bool bordered;
  };
  const std::vector<Case> cases = {
      {"one picture, easiest: bordered, no draw", 1, 0, 0, 2, {}, 1, true},
      {"one picture, harder: plain, no draw", 1, 2, 1, 2, {}, 1, false},
      {"easiest: any bordered picture", 5, 1, 1, 3, {{0, 5, 3}}, 4, true},
      {"middle, drawn bordered", 5, 1, 0, 2, {{0, 2, 0}, {0, 5, 1}}, 2, true},
      {"middle, drawn plain: the upper half", 5, 1, 0, 2, {{0, 2, 1}, {0, 3, 0}}, 3, false},
      {"hardest: the upper half", 5, 2, 0, 2, {{0, 3, 2}}, 5, false},
      {"clamped into the range", 5, 9, 0, 2, {{0, 3, 0}}, 3, false},
      {"beyond the hardest counts as the hardest", 5, 3, 0, 3, {{0, 3, 1}}, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pool pool(c.poolSize);
    ScriptedRandomRange random;
    // The script reports wrong, extra and unused draws alike, so an empty list proves that no draw
    // was made.
    for (const auto& draw : c.draws) random.expect(draw.min, draw.max, draw.result);
    ScriptableInitInfo info = pool.info(random);
    LogCapture log;
    const std::shared_ptr<engine::Texture> picture = Ops::pickTexture(info, c.difficulty, c.minD, c.maxD);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), c.width);
    EXPECT_EQ(picture->height(), c.bordered ? 2 : 1);
    EXPECT_EQ(pool.plain.size(), static_cast<std::size_t>(c.poolSize - 1));
    EXPECT_EQ(pool.bordered.size(), pool.plain.size());
    for (const auto& left : pool.plain) EXPECT_NE(left->width(), c.width);
    // The warning depends on the difficulty after clamping: 9 limited to 2 is silent, while 3 in a
    // range up to 3 is more than two above the minimum and warns.
    EXPECT_EQ(log.contains("Unexpected difficulty", engine::LogLevel::Warning), c.difficulty - c.minD > 2 && c.maxD - c.minD > 2);
  }
}

TEST(ScriptableOperations, SelectTextureFromAnEmptyPoolTakesNothing) {
  Pool pool(0);
  ScriptedRandomRange random;
  random.expect(0, 2, 1);  // the middle difficulty still draws whether to take a border
  ScriptableInitInfo info = pool.info(random);
  LogCapture log;
  EXPECT_EQ(Ops::pickTexture(info, 1, 0, 2), nullptr);
  EXPECT_TRUE(log.contains("No textures satisfy difficulty requirements!", engine::LogLevel::Warning));
  // An empty script: the easiest difficulty has no border to decide on, so any draw here would
  // fail the test.
  ScriptedRandomRange none;
  ScriptableInitInfo easiest = pool.info(none);
  EXPECT_EQ(Ops::pickTexture(easiest, 0, 0, 2), nullptr);
}
