#include "puzzles/picture/disk_rot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/device.h"
#include "engine/math/mathf.h"
#include "engine/object/instantiate.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/resources.h"
#include "tests/support/puzzle_harness.h"
#include "tests/support/random_range_recorder.h"
#include "tests/support/random_range_script.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using testing_support::PuzzleHarness;
using testing_support::ScriptedRandomRange;

// Half way across each ring's band, as the template lays them out.
constexpr float kBand[3] = {0.08f, 0.14f, 0.2f};

struct DiskFixture {
  PuzzleHarness h{engine::instantiate(engine::Templates::load("Puzzles/DiskRot"))};
  DiskRot& puzzle = h.puzzle<DiskRot>();

  DiskFixture() {
    // Close enough that the innermost band lies outside the drag's dead zone about the centre.
    h.camera().transform()->setPosition(Vector3(0.0f, 0.0f, -1.0f));
    for (int i = 0; i < 4; ++i) {
      h.room().svgTextures.push_back(std::make_shared<engine::Texture>(8, 8));
      h.room().svgTexturesBorder.push_back(std::make_shared<engine::Texture>(8, 8));
    }
  }
  // The easiest difficulty: the bordered picture of this index, then the set's draw of nothing.
  void init(int picture = 1) {
    ScriptedRandomRange draws;
    draws.expect(0, 4, picture).expect(0, 0, 0);
    h.init(draws.binding(), 2, 2, 4);
  }
  AnimatedTransform& ring(int r) { return *puzzle.rings[static_cast<std::size_t>(r)]; }
  engine::GameObject* ringObject(int r) { return ring(r).gameObject(); }
  float degrees(int r) { return ring(r).current * 360.0f; }
  Vector2 screen(const Vector3& world) {
    const Vector3 p = h.camera().worldToScreenPoint(world);
    return Vector2(p.x, p.y);
  }
  Vector2 centre() { return screen(puzzle.transform()->position()); }
  // The finger's point on ring r's band at `angle` degrees about the centre, on the screen.
  Vector2 bandPoint(int r, float angle) {
    const float a = angle * engine::Mathf::Deg2Rad;
    return screen(puzzle.transform()->position() + Vector3(std::cos(a), std::sin(a), 0) * kBand[r]);
  }
  // Presses ring r's band at `angle` degrees.
  void grab(int r, float angle = 0.0f) { h.down(ringObject(r), bandPoint(r, angle) - h.screenPointOf(ringObject(r))); }
  // Circles the held finger about the centre on ring r's band from `from` by `by` degrees (screen
  // angle, counter-clockwise positive) in steps of at most 5 degrees, one frame each.
  void circle(int r, float from, float by) {
    const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(by) / 5.0f)));
    Vector2 at = bandPoint(r, from);
    for (int s = 1; s <= steps; ++s) {
      const Vector2 next = bandPoint(r, from + by * static_cast<float>(s) / static_cast<float>(steps));
      const Vector2 pixels = next - at;
      h.moveBy(Vector2(pixels.x / static_cast<float>(engine::Device::screenWidth()),
                       pixels.y / static_cast<float>(engine::Device::screenHeight())));
      at = next;
    }
  }
  void release(int r) { h.up(ringObject(r)); }
  // Ring r grabbed, set to `angle` degrees as a drag would leave it, and let go.
  void releaseAt(int r, float angle) {
    grab(r);
    AnimatedTransform::setCurrent(ring(r), angle / 360.0f, AnimatedTransform::FLAG_ROTATION);
    release(r);
  }
};

}  // namespace

// The picture is the only draw: the set's randomRange(0, 0) gives 0 and leaves the room's
// generator as it was.
TEST(DiskRot, TheSetChoiceDrawsNothingFromTheRoomsGenerator) {
  DiskFixture f;
  EXPECT_FALSE(f.puzzle.canBeReset);
  EXPECT_FALSE(f.puzzle.sphereCast);
  EXPECT_TRUE(f.puzzle.needsTexture);
  EXPECT_EQ(f.puzzle.requiredDifficulyMin, 2);
  EXPECT_EQ(f.puzzle.requiredDifficulyMax, 4);
  EXPECT_EQ(f.puzzle.ring3->gameObject()->name(), "ring3");
  EXPECT_NE(f.puzzle.ring1->gameObject()->getComponent<engine::MeshCollider>(), nullptr);

  testing_support::RecordingRandomRange recorder(7);
  f.h.init(recorder.binding(), 2, 2, 4);
  ASSERT_EQ(recorder.draws().size(), 2u);
  EXPECT_EQ(recorder.draws()[0].min, 0);
  EXPECT_EQ(recorder.draws()[0].max, 4);
  EXPECT_EQ(recorder.draws()[1], (testing_support::Draw{0, 0, 0}));
  CorvelUtils::Srand once;
  CorvelUtils::Srand::init(once, 7);
  EXPECT_EQ(CorvelUtils::Srand::next(once, 0, 4), recorder.draws()[0].result);
  EXPECT_EQ(recorder.srand().seedArray, once.seedArray);
  EXPECT_EQ(recorder.srand().inext, once.inext);
  EXPECT_EQ(recorder.srand().inextp, once.inextp);
}

// The rings start 45, 90 and 180 degrees from upright (rotation only, silenced), with the picture
// on the rings and on the puzzle's "puzzle1" material; nobody holds a ring.
TEST(DiskRot, InitTurnsTheRingsToTheirStartAngles) {
  DiskFixture f;
  const std::shared_ptr<engine::Texture> bordered = f.h.room().svgTexturesBorder[3];
  f.init(3);
  ASSERT_NE(f.puzzle.selectedTexture, nullptr);
  EXPECT_EQ(f.puzzle.selectedTexture, bordered);
  const float starts[3] = {45.0f, 90.0f, 180.0f};
  for (int r = 0; r < 3; ++r) {
    EXPECT_FLOAT_EQ(f.degrees(r), starts[r]) << r;
    EXPECT_TRUE(f.ring(r).ignoreSounds);
    EXPECT_LT(engine::Quaternion::angle(f.ringObject(r)->transform()->localRotation(),
                                        engine::Quaternion::angleAxis(starts[r], Vector3::forward)),
              0.01f)
        << r;
    EXPECT_EQ(f.ringObject(r)->getComponent<engine::MeshRenderer>()->material()->mainTexture(), f.puzzle.selectedTexture);
  }
  const auto& materials = f.puzzle.getComponent<engine::MeshRenderer>()->materials();
  EXPECT_EQ(materials[1]->mainTexture(), f.puzzle.selectedTexture);
  EXPECT_NE(materials[0]->mainTexture(), f.puzzle.selectedTexture);
  EXPECT_EQ(f.puzzle.activeRingIndex, -1);
  EXPECT_TRUE(f.puzzle.piecesShown);
  f.h.frames(5);
  EXPECT_FALSE(f.h.solved());
}

// Turns of a full-turn ring read across the seam the short way.
TEST(DiskRot, ASignedTurnWrapsAcrossTheSeam) {
  struct Case {
    float from, to, turn;
  };
  for (const Case& c : std::vector<Case>{{0.1f, 0.2f, 0.1f},
                                         {0.2f, 0.1f, -0.1f},
                                         {0.95f, 0.05f, 0.1f},
                                         {0.05f, 0.95f, -0.1f},
                                         {0.0f, 0.5f, 0.5f},
                                         {0.75f, 0.2f, 0.45f}}) {
    EXPECT_NEAR(DiskRot::signedTurn(c.from, c.to), c.turn, 1e-6f) << c.from << " -> " << c.to;
  }
}

// The finger circling the centre on ring 1's band turns that ring alone, with its sounds on.
TEST(DiskRot, AFingerCirclingTheBandTurnsThatRing) {
  DiskFixture f;
  f.init();
  f.grab(0);
  EXPECT_EQ(f.puzzle.activeRingIndex, 0);
  f.circle(0, 0.0f, -30.0f);
  EXPECT_NEAR(f.degrees(0), 15.0f, 0.5f);
  EXPECT_FALSE(f.ring(0).ignoreSounds);
  EXPECT_FLOAT_EQ(f.degrees(1), 90.0f);
  // Across the seam: 45 degrees more the same way.
  f.circle(0, -30.0f, -45.0f);
  EXPECT_NEAR(f.degrees(0), 330.0f, 0.5f);
  f.release(0);
  EXPECT_EQ(f.puzzle.activeRingIndex, -1);

  // A ring whose own entry forbids a way is set back when turned that way.
  f.puzzle.currentSet[1][3] = 0;  // ring 2 may not turn backwards
  f.grab(1);
  f.circle(1, 0.0f, -20.0f);
  EXPECT_FLOAT_EQ(f.degrees(1), 90.0f);
  // Forward is allowed: the whole way back and on.
  f.circle(1, -20.0f, 40.0f);
  EXPECT_NEAR(f.degrees(1), 130.0f, 0.5f);
}

// Let go within 9 degrees of upright a ring glides upright (up to a full turn reading exactly 0);
// at 10 degrees it stays. Not finished while a ring is held, even with all three upright.
TEST(DiskRot, AReleasedRingSnapsUprightWithinNineDegrees) {
  DiskFixture f;
  f.init();
  f.releaseAt(0, 8.0f);
  f.releaseAt(1, 352.0f);
  f.releaseAt(2, 10.0f);
  f.h.seconds(0.5f);
  EXPECT_EQ(f.ring(0).current, 0.0f);
  EXPECT_EQ(f.ring(1).current, 0.0f);
  EXPECT_FLOAT_EQ(f.degrees(2), 10.0f);
  EXPECT_FALSE(f.h.solved());

  f.grab(2);
  AnimatedTransform::setCurrent(f.ring(2), 0.0f, AnimatedTransform::FLAG_ROTATION);
  f.h.frames(3);
  EXPECT_FALSE(f.h.solved());
  f.release(2);
  f.h.frames(1);
  EXPECT_TRUE(f.h.solved());
}

// An interruption puts the held ring back where it was grabbed and lets it go.
TEST(DiskRot, AnInterruptionPutsTheHeldRingBack) {
  DiskFixture f;
  f.init();
  f.grab(2);
  f.circle(2, 0.0f, -60.0f);
  EXPECT_NEAR(f.degrees(2), 120.0f, 0.5f);
  f.h.interrupt();
  EXPECT_FLOAT_EQ(f.degrees(2), 180.0f);
  EXPECT_EQ(f.puzzle.activeRingIndex, -1);
  EXPECT_FALSE(f.ring(2).ignoreSounds);
}

// A ring piece missing hides the ring its last digit numbers until the items are in and the puzzle
// is in focus; a digit outside 1 to 3 and an id without one hide nothing.
TEST(DiskRot, MissingRingPiecesHideTheirRings) {
  DiskFixture f;
  engine::GameObject* holder = engine::GameObject::create("Items");
  for (const std::string id : {"RingPiece2", "RingPiece7", "RingPiece0", "RingPiece"}) {
    auto* item = engine::GameObject::create(id, holder->transform())->addComponent<SegItem>();
    item->id = PID(id);
    f.puzzle.missingItems.emplace_back(item);
  }
  f.init();
  EXPECT_FALSE(f.puzzle.piecesShown);
  EXPECT_TRUE(f.ringObject(0)->activeSelf());
  EXPECT_FALSE(f.ringObject(1)->activeSelf());
  EXPECT_TRUE(f.ringObject(2)->activeSelf());
  EXPECT_TRUE(f.h.log().contains("RingPiece7 names no ring", engine::LogLevel::Warning));
  EXPECT_TRUE(f.h.log().contains("RingPiece0 names no ring", engine::LogLevel::Warning));

  f.puzzle.missingItems.clear();
  f.h.setFocus(false);
  f.h.frames(2);
  EXPECT_FALSE(f.ringObject(1)->activeSelf());
  f.h.setFocus(true);
  f.h.frames(1);
  EXPECT_TRUE(f.ringObject(1)->activeSelf());
  EXPECT_TRUE(f.puzzle.piecesShown);
  EXPECT_FLOAT_EQ(f.degrees(1), 90.0f);  // hidden, it kept its start angle
}

// Each ring circled back by its start angle from a press on its band, then let go, solves the
// puzzle as the room sees it.
TEST(DiskRot, EachRingTurnedUprightFinishes) {
  DiskFixture f;
  f.init();
  const float starts[3] = {45.0f, 90.0f, 180.0f};
  for (int r = 0; r < 3; ++r) {
    f.grab(r, 30.0f);
    f.circle(r, 30.0f, -starts[r]);
    f.release(r);
    EXPECT_FALSE(f.h.solved());
  }
  f.h.seconds(0.5f);
  EXPECT_TRUE(f.h.solved());
}
