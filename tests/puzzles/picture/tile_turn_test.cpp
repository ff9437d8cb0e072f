/*
 * Drives TileTurn frame by frame at a fixed 60 frames a second. The fixture wires a looping tile
 * and its holder by hand, and its frame helper advances the engine before stepping the turn
 * towards a target that the step itself may change. The tests follow the tile's position, where 1
 * is a full turn, through the wrap past upright and through repeated taps. A last test does the
 * same for the fade of the background's colour, which needs no tile.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/host.h"
#include "engine/object/game_object.h"
#include "engine/time.h"
#include "puzzles/picture/tile_turn.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

Frame key(float timestamp, const Vector3& position, const Quaternion& rotation = Quaternion::identity) {
  return Frame{position, rotation, Vector3::one, timestamp};
}

// A tile turning once around z over 1 s, with four looping quarter hotspots, in a holder that
// lifts it by 0.1 over 0.25 s.
class TileTurnTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Host::setFixedStep(1.0f / 60.0f);
    auto holderTimeline = std::make_shared<Timeline>();
    holderTimeline->frames = {key(0, {0, 0, 0}), key(1, {0, 0, -0.1f})};
    holderTimeline->duration = 1;
    holder = engine::GameObject::create("holder0")->addComponent<AnimatedTransform>();
    holder->timeline = holderTimeline;
    // Given in milliseconds: 250 for the lift of 0.25 s and 1000 for the tile's full turn of 1 s.
    holder->duration = 250;

    auto turn = std::make_shared<Timeline>();
    for (int q = 0; q <= 4; ++q) {
      turn->frames.push_back(key(0.25f * static_cast<float>(q), {0, 0, 0},
                                 Quaternion::angleAxis(-90.0f * static_cast<float>(q), Vector3::forward)));
    }
    turn->duration = 1;
    tile = engine::GameObject::create("tile0", holder->transform())->addComponent<AnimatedTransform>();
    tile->timeline = turn;
    tile->duration = 1000;
    tile->loop = true;
    tile->hotspotType = HotspotType::Loop;
    tile->hotspotCount = 4;
    // Five entries for four hotspots: the last, 1.0, is the full turn and shows the same pose as
    // 0.
    tile->hotspots = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
  }

  void frame() {
    engine::Host::step();
    // The target goes in as the fixture's own field, so that the step can set it back from 1 to 0
    // once the tile has passed upright.
    TileTurn::step(*tile, *holder, target);
  }

  AnimatedTransform* holder = nullptr;
  AnimatedTransform* tile = nullptr;
  float target = 0.0f;
};

}  // namespace

TEST_F(TileTurnTest, ATileAtThreeQuartersTurnsForwardThroughUprightWithOneTap) {
  AnimatedTransform::setCurrentHotspot(*tile, 3);
  // The tile stands at 0.75, so one quarter more is 1.0. The target is not folded to 0 here, which
  // would ask for a turn backwards.
  target = TileTurn::tapTarget(*tile);
  EXPECT_EQ(target, 1.0f);

  float previous = tile->current;
  bool wrapped = false;
  float holderTop = 0.0f;
  int frames = 0;
  // Rest only counts after the wrap, and 120 frames, or 2 s, stop the loop if it never comes.
  for (; frames < 120 && !(wrapped && TileTurn::atRest(*tile, *holder, target)); ++frames) {
    const float holderBefore = holder->current;
    frame();
    // A falling position is either the wrap, from near 1 to near 0, or a turn backwards. The drop
    // of more than 0.5 tells them apart.
    if (!wrapped && tile->current < previous) {
      // Past the full turn: the loop shows it a step beyond upright, then it is set upright.
      EXPECT_LT(tile->current, previous - 0.5f) << "turned back at frame " << frames;
      wrapped = true;
    }
    if (!wrapped && target - tile->current <= TileTurn::HOLDER_LIFT_REMAINING) {
      // The holder is not played over the last part of the turn.
      EXPECT_EQ(holder->current, holderBefore) << frames;
    }
    holderTop = std::max(holderTop, holder->current);
    previous = tile->current;
  }
  EXPECT_TRUE(wrapped);
  EXPECT_TRUE(TileTurn::atRest(*tile, *holder, target));
  EXPECT_EQ(target, 0.0f);
  EXPECT_EQ(tile->current, 0.0f);
  EXPECT_EQ(tile->currentHotspot, 0);
  EXPECT_GT(holderTop, 0.0f);
  // A quarter of a second of turning, a frame lost to the start after rest, and the lowering.
  EXPECT_LT(frames, 40);
}

TEST_F(TileTurnTest, ASecondTapAsksForOneQuarterBeyondTheNearestQuarter) {
  target = TileTurn::tapTarget(*tile);
  EXPECT_EQ(target, 0.25f);
  // Four frames turn the tile by at most about 0.067, which is short of 0.125, the midpoint
  // between quarters 0 and 1.
  for (int i = 0; i < 4; ++i) frame();
  ASSERT_LT(tile->current, 0.125f);
  target = TileTurn::tapTarget(*tile);  // still nearest quarter 0: nothing added
  EXPECT_EQ(target, 0.25f);
  while (tile->current <= 0.125f) frame();
  target = TileTurn::tapTarget(*tile);  // nearest quarter 1 now
  EXPECT_EQ(target, 0.5f);
  for (int i = 0; i < 120 && !TileTurn::atRest(*tile, *holder, target); ++i) frame();
  EXPECT_EQ(tile->current, 0.5f);
  EXPECT_EQ(tile->currentHotspot, 2);
}

TEST(TileTurnBrightening, TheBackgroundIsWhiteWithinASecondAndThenLetGo) {
  engine::Host::setFixedStep(1.0f / 60.0f);
  // Moves the clock off zero first, so that a start time equal to the current time proves that
  // brighten set it.
  engine::Host::step(10);
  auto material = std::make_shared<engine::Material>();
  material->setColor(engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
  // A second reference to the same material: brighten clears this one at the end, while the first
  // still lets the test read the final colour.
  std::shared_ptr<engine::Material> background = material;
  bool fading = true;
  float timeStartFading = 0.0f;
  const engine::Color white(1.0f, 1.0f, 1.0f, 1.0f);

  engine::Host::step();
  // The first call only records the start time. The colour begins to move with the next frame.
  TileTurn::brighten(background, fading, timeStartFading, white);
  const float started = engine::Time::time();
  EXPECT_EQ(timeStartFading, started);
  EXPECT_EQ(material->color().r, 0.2f);  // no time has passed yet

  int frames = 0;
  while (fading && frames < 120) {
    engine::Host::step();
    TileTurn::brighten(background, fading, timeStartFading, white);
    ++frames;
    if (fading) {
      EXPECT_GT(material->color().r, 0.2f);
    }
  }
  EXPECT_FALSE(fading);
  EXPECT_EQ(background, nullptr);
  EXPECT_NEAR(material->color().r, 1.0f, 1e-5f);
  EXPECT_LE(engine::Time::time() - started, 1.0f + 2.5f / 60.0f);

  // Nothing happens while not brightening.
  material->setColor(engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
  // The fade is over but a material is in place again, so only the fading flag can hold the colour
  // at 0.5.
  background = material;
  TileTurn::brighten(background, fading, timeStartFading, white);
  EXPECT_EQ(material->color().r, 0.5f);
  EXPECT_EQ(background, material);
}
