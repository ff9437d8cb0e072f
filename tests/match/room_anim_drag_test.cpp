// Finger drags of room animations: the decision when the finger lifts (on recorded frame rings),
// the coasts that follow, the finish kept in line with the progress, the touch step's calls, and
// the first theme's coast curves.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/object/game_object.h"
#include "engine/time.h"
#include "framework/animation/animated_transform.h"
#include "framework/touch/touch_target.h"
#include "match/room.h"
#include "tests/support/fixture_room.h"
#include "tests/support/room_harness.h"

using engine::GameObject;

namespace {

// The test curves are flat, so a coast's curve is told by its value.
constexpr float STOP_FACTOR = 0.5f;
constexpr float SNAP_FACTOR = 0.8f;

engine::AnimationCurve flat(float value) { return engine::AnimationCurve({{0.0f, value}, {1.0f, value}}); }

// Steps the clock; the game time that passed, as the coasts see it.
float nextFrame(float seconds) {
  const float before = engine::Time::time();
  engine::Time::advanceFrame(seconds, seconds);
  return engine::Time::time() - before;
}

// A cabinet with a drawer that a handle follows; the drawer carries its Interaction target.
struct DrawerRoom {
  DrawerRoom() {
    room = GameObject::create("Room")->addComponent<Room>();
    auto* shared = GameObject::create("Shared")->addComponent<RoomShared>();
    shared->segAnimStopCurve = flat(STOP_FACTOR);
    shared->segAnimSnapCurve = flat(SNAP_FACTOR);
    room->shared = shared;
    seg = GameObject::create("Cabinet")->addComponent<Segment>();
    drawer = animation("Drawer");
    handle = animation("Handle");
    drawer->actions.sync.emplace_back(handle);
    tt = TouchTarget::add(drawer->gameObject(), TTAction::Interaction, seg, drawer);
    drawer->tt = tt;
    room->segList = {seg};
  }

  SegAnimation* animation(const std::string& name) {
    auto* piece = testing_support::fixturePiece<SegAnimation>(GameObject::create(name, seg->transform()), seg);
    seg->anims.emplace_back(piece);
    piece->anim = piece->gameObject()->addComponent<AnimatedTransform>();
    piece->anim->duration = 1000;
    return piece;
  }

  AnimatedTransform& anim() const { return *drawer->anim; }

  // A drag of the drawer whose frames (each `dt` after the one before, the first now) were
  // recorded into the ring; the drawer stands at the last one's progress, or at `current`.
  void dragged(const std::vector<std::pair<float, float>>& frames, float current) {
    room->segAnimDrag.emplace();
    SegAnimDrag& drag = *room->segAnimDrag;
    drag.piece = drawer;
    float at = engine::Time::time();
    for (const auto& [dt, progress] : frames) {
      at += dt;
      drag.frames[static_cast<std::size_t>(drag.frameCount % SegAnimDrag::FRAME_COUNT)] = {at, progress};
      ++drag.frameCount;
    }
    AnimatedTransform::setCurrent(anim(), frames.empty() ? current : frames.back().second, AnimatedTransform::FLAG_ALL);
  }

  Room* room = nullptr;
  Segment* seg = nullptr;
  SegAnimation* drawer = nullptr;
  SegAnimation* handle = nullptr;
  TouchTarget* tt = nullptr;
};

// `count` frames `dt` apart, from `from` in steps of `step`.
std::vector<std::pair<float, float>> ramp(int count, float from, float step, float dt) {
  std::vector<std::pair<float, float>> frames;
  for (int k = 0; k < count; ++k) frames.emplace_back(dt, from + step * static_cast<float>(k));
  return frames;
}

std::vector<std::pair<float, float>> operator+(std::vector<std::pair<float, float>> a,
                                               const std::vector<std::pair<float, float>>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

enum class Curve { None, Stop, Snap };

struct ReleaseCase {
  std::string name{};
  DragType dragType = DragType::Movement;
  bool useSnap = true;
  std::vector<std::pair<float, float>> frames{};
  float current = 0.0f;  // without frames
  // Expected.
  bool valid = false;
  std::optional<float> speed{};  // a coast with this speed, else none
  float direction = 0.0f;
  Curve curve = Curve::None;
  float after = 0.0f;  // the progress once released
  bool finished = false;
};

void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.name; }

class FinishSegAnimDrag : public testing::TestWithParam<ReleaseCase> {};

TEST_P(FinishSegAnimDrag, DecidesFromTheRecordedFrames) {
  const ReleaseCase& c = GetParam();
  DrawerRoom r;
  r.anim().dragType = c.dragType;
  r.anim().useSnap = c.useSnap;
  r.dragged(c.frames, c.current);
  r.room->finishSegAnimDrag();

  EXPECT_EQ(r.room->segAnimDrag->valid, c.valid);
  EXPECT_FLOAT_EQ(r.anim().current, c.after);
  EXPECT_EQ(r.drawer->finished, c.finished);
  EXPECT_EQ(r.tt->enabled(), !c.finished);
  ASSERT_EQ(r.room->segAnimDragStopList.size(), c.speed ? 1u : 0u);
  if (!c.speed) return;
  const SegAnimDragStop& stop = r.room->segAnimDragStopList[0];
  EXPECT_EQ(stop.piece.get(), r.drawer);
  EXPECT_EQ(stop.timestamp, engine::Time::time());
  EXPECT_NEAR(stop.currentPerSecond, *c.speed, 1e-4f);
  EXPECT_EQ(stop.direction, c.direction);
  const float factor = c.curve == Curve::Stop ? STOP_FACTOR : SNAP_FACTOR;
  EXPECT_EQ(stop.decelerationCurve.has_value(), c.curve != Curve::None);
  if (stop.decelerationCurve) {
    EXPECT_EQ(stop.decelerationCurve->evaluate(0.5f), factor);
  }
  // Only a piece that does not snap glides out on its tween: from the speed to 0 over 1 s.
  ASSERT_EQ(stop.noSnapDeceleration != nullptr, !c.useSnap);
  if (stop.noSnapDeceleration) {
    EXPECT_EQ(stop.noSnapDeceleration->start, stop.currentPerSecond);
    EXPECT_EQ(stop.noSnapDeceleration->end, 0.0f);
    EXPECT_EQ(stop.noSnapDeceleration->duration, 1.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    RoomAnimDrag, FinishSegAnimDrag,
    testing::Values(
        // A tap snaps to the nearer end in 0.25 s scaled by the way covered: 0.3 / (0.25 × 0.7).
        ReleaseCase{.name = "TapSnapsToTheNearerEnd", .current = 0.3f, .speed = 0.3f / 0.175f, .direction = -1.0f,
                    .curve = Curve::Snap, .after = 0.3f},
        ReleaseCase{.name = "OneFrameIsATap", .frames = {{0.1f, 0.3f}}, .speed = 0.3f / 0.175f, .direction = -1.0f,
                    .curve = Curve::Snap, .after = 0.3f},
        ReleaseCase{.name = "TapAtTheMiddleSnapsOpen", .current = 0.5f, .speed = 0.5f / 0.125f, .direction = 1.0f,
                    .curve = Curve::Snap, .after = 0.5f},
        // 0.3 in 0.03 s is 10 per s, held to 3; the end is 0.067 s away.
        ReleaseCase{.name = "FlingArrivingInTimeUsesTheStopCurve", .frames = ramp(4, 0.5f, 0.1f, 0.01f),
                    .valid = true, .speed = 3.0f, .direction = 1.0f, .curve = Curve::Stop, .after = 0.8f},
        ReleaseCase{.name = "FlingTowardTheStart", .frames = ramp(4, 0.5f, -0.1f, 0.01f), .valid = true,
                    .speed = 3.0f, .direction = -1.0f, .curve = Curve::Stop, .after = 0.2f},
        // The same fling on a circular drag snaps: toward 1, in 0.25 × 0.8 s.
        ReleaseCase{.name = "CircularDragNeverFlings", .dragType = DragType::RotateCircular,
                    .frames = ramp(4, 0.5f, 0.1f, 0.01f), .valid = true, .speed = 0.2f / 0.2f, .direction = 1.0f,
                    .curve = Curve::Snap, .after = 0.8f},
        // 0.3 over 1 s: 2.3 s from the end, so it snaps back to 0 from 0.45.
        ReleaseCase{.name = "SlowDragSnaps", .frames = ramp(4, 0.15f, 0.1f, 1.0f / 3.0f), .valid = true,
                    .speed = 0.45f / (0.25f * 0.55f), .direction = -1.0f, .curve = Curve::Snap, .after = 0.45f},
        ReleaseCase{.name = "SmallPushNearTheEndLandsThereAndFinishes", .frames = ramp(3, 0.96f, 0.005f, 0.1f),
                    .after = 1.0f, .finished = true},
        ReleaseCase{.name = "SmallPushNearTheStartLandsThere", .frames = ramp(3, 0.04f, -0.01f, 0.5f), .after = 0.0f},
        ReleaseCase{.name = "ReleasedAtTheEndFinishes", .frames = {{0.1f, 0.95f}, {0.1f, 0.98f}, {0.1f, 1.0f}},
                    .after = 1.0f, .finished = true},
        ReleaseCase{.name = "NonSnapGlides", .useSnap = false, .frames = ramp(3, 0.4f, 0.1f, 0.1f), .valid = true,
                    .speed = 1.0f, .direction = 1.0f, .after = 0.6f},
        // Seven pairs up, then the newest five down: only those five give the direction.
        ReleaseCase{.name = "NewestFivePairsGiveTheDirection", .useSnap = false,
                    .frames = ramp(8, 0.1f, 0.05f, 0.1f) + ramp(5, 0.44f, -0.01f, 0.1f), .valid = true,
                    .speed = 0.4f / 1.2f, .direction = -1.0f, .after = 0.4f},
        // Two still pairs then two down: a pair without change counts as up.
        ReleaseCase{.name = "StillPairsCountAsUp", .useSnap = false,
                    .frames = {{0.1f, 0.5f}, {0.1f, 0.47f}, {0.1f, 0.44f}, {0.1f, 0.44f}, {0.1f, 0.44f}},
                    .speed = 0.15f, .direction = 1.0f, .after = 0.44f},
        // 40 frames: the ring holds frames 8 to 39, rising 0.015 every 0.01 s; the eight overwritten
        // ones fell steeply and must not count.
        ReleaseCase{.name = "RingWrapTakesTheLast32InTimeOrder",
                    .frames = ramp(8, 0.9f, -0.1f, 0.01f) + ramp(32, 0.5f, 0.015f, 0.01f), .valid = true,
                    .speed = 1.5f, .direction = 1.0f, .curve = Curve::Stop, .after = 0.965f},
        // Frames of one instant (time scale 0): no speed, never NaN.
        ReleaseCase{.name = "EqualTimestampsSnap", .frames = {{0.0f, 0.4f}, {0.0f, 0.6f}}, .valid = true,
                    .speed = 0.4f / 0.15f, .direction = 1.0f, .curve = Curve::Snap, .after = 0.6f},
        ReleaseCase{.name = "EqualTimestampsNonSnapHasNoSpeed", .useSnap = false,
                    .frames = {{0.0f, 0.4f}, {0.0f, 0.6f}}, .valid = true, .speed = 0.0f, .direction = 1.0f,
                    .after = 0.6f}),
    [](const testing::TestParamInfo<ReleaseCase>& info) { return info.param.name; });

TEST(RoomAnimDrag, AClickPlaysTheAnimationAndTakesItsTarget) {
  DrawerRoom r;
  r.anim().dragType = DragType::Click;
  AnimatedTransform::setCurrent(r.anim(), 0.4f, AnimatedTransform::FLAG_ALL);
  r.room->startSegAnimDrag(r.drawer, {});
  r.room->moveSegAnimDrag(ExTouch{});  // a click does not follow the finger
  EXPECT_EQ(r.room->segAnimDrag->frameCount, 0);
  r.room->finishSegAnimDrag();
  EXPECT_TRUE(r.room->segAnimDrag->valid);
  ASSERT_EQ(r.room->playingSegAnims.size(), 1u);
  EXPECT_EQ(r.room->playingSegAnims[0].get(), r.drawer);
  EXPECT_FALSE(r.tt->enabled());
  EXPECT_TRUE(r.room->segAnimDragStopList.empty());
  EXPECT_EQ(r.anim().current, 0.4f);
}

TEST(RoomAnimDrag, ATapOnACoastingPieceResumesItsCoast) {
  DrawerRoom r;
  r.dragged({}, 0.3f);
  r.room->releaseSegAnimDrag();
  ASSERT_EQ(r.room->segAnimDragStopList.size(), 1u);
  EXPECT_FALSE(r.room->segAnimDrag);
  nextFrame(0.05f);
  r.room->updateDragStops();
  const float caughtAt = r.anim().current;

  // Caught: the coast leaves the list with the drag.
  nextFrame(0.05f);
  r.room->startSegAnimDrag(r.drawer, {1.0f, 2.0f, 3.0f});
  EXPECT_EQ(r.anim().impactPoint, engine::Vector3(1.0f, 2.0f, 3.0f));
  EXPECT_TRUE(r.room->segAnimDragStopList.empty());
  ASSERT_TRUE(r.room->segAnimDrag->interruptedDragStop);
  EXPECT_EQ(r.room->segAnimDrag->startCurrent, caughtAt);
  r.room->updateDragStops();
  EXPECT_EQ(r.anim().current, caughtAt);  // held by the finger

  // Lifted before a second frame: it coasts on from now, at its old speed and curve.
  nextFrame(0.05f);
  r.room->moveSegAnimDrag(ExTouch{});
  r.room->releaseSegAnimDrag();
  ASSERT_EQ(r.room->segAnimDragStopList.size(), 1u);
  const SegAnimDragStop& stop = r.room->segAnimDragStopList[0];
  EXPECT_EQ(stop.timestamp, engine::Time::time());
  EXPECT_NEAR(stop.currentPerSecond, 0.3f / 0.175f, 1e-4f);
  EXPECT_EQ(stop.direction, -1.0f);
  const float speed = stop.currentPerSecond * SNAP_FACTOR;
  const float dt = nextFrame(0.05f);
  r.room->updateDragStops();
  EXPECT_NEAR(r.anim().current, caughtAt - dt * speed, 1e-6f);
}

TEST(RoomAnimDrag, AMovedDragDecidesAfreshAndDropsTheCaughtCoast) {
  DrawerRoom r;
  r.dragged({}, 0.3f);
  r.room->releaseSegAnimDrag();
  r.room->startSegAnimDrag(r.drawer, {});
  for (float progress : {0.6f, 0.7f}) {
    nextFrame(0.5f);
    AnimatedTransform::setCurrent(r.anim(), progress, AnimatedTransform::FLAG_ALL);
    r.room->moveSegAnimDrag(ExTouch{});
  }
  r.room->releaseSegAnimDrag();
  ASSERT_EQ(r.room->segAnimDragStopList.size(), 1u);
  EXPECT_EQ(r.room->segAnimDragStopList[0].direction, 1.0f);  // the snap toward 1, not the old coast
}

TEST(RoomAnimDrag, MovesRecordTheRingAndTheLinkedAnimationFollows) {
  DrawerRoom r;
  AnimatedTransform::setCurrent(r.anim(), 0.2f, AnimatedTransform::FLAG_ALL);
  r.room->playingSegAnims.emplace_back(r.drawer);
  r.room->startSegAnimDrag(r.drawer, {});
  EXPECT_TRUE(r.room->playingSegAnims.empty());  // the finger stops its play
  std::vector<float> times;
  for (int k = 0; k < 33; ++k) {
    nextFrame(0.01f);
    times.push_back(engine::Time::time());
    AnimatedTransform::setCurrent(r.anim(), 0.2f + 0.02f * static_cast<float>(k), AnimatedTransform::FLAG_ALL);
    r.room->moveSegAnimDrag(ExTouch{});
    EXPECT_EQ(r.handle->anim->current, r.anim().current);
  }
  const SegAnimDrag& drag = *r.room->segAnimDrag;
  EXPECT_EQ(drag.frameCount, 33);
  EXPECT_EQ(drag.frames[0].timestamp, times[32]);  // frame 32 took the place of frame 0
  EXPECT_EQ(drag.frames[0].current, r.anim().current);
  EXPECT_EQ(drag.frames[1].timestamp, times[1]);
  EXPECT_FALSE(r.handle->finished);  // followed without finishing
}

TEST(RoomAnimDrag, AnInterruptedDragGoesBackAndDropsItsCaughtCoast) {
  DrawerRoom r;
  r.dragged({}, 0.3f);
  r.room->releaseSegAnimDrag();
  r.room->startSegAnimDrag(r.drawer, {});
  AnimatedTransform::setCurrent(r.anim(), 0.9f, AnimatedTransform::FLAG_ALL);
  r.room->moveSegAnimDrag(ExTouch{});
  r.room->interruptSegAnimDrag();
  EXPECT_FALSE(r.room->segAnimDrag);
  EXPECT_EQ(r.anim().current, 0.3f);
  EXPECT_EQ(r.handle->anim->current, 0.3f);
  EXPECT_TRUE(r.room->segAnimDragStopList.empty());
}

TEST(RoomAnimDrag, ASnapCoastRunsToItsEndAndFinishes) {
  DrawerRoom r;
  r.dragged({}, 0.6f);
  r.room->releaseSegAnimDrag();
  ASSERT_EQ(r.room->segAnimDragStopList.size(), 1u);
  const float speed = r.room->segAnimDragStopList[0].currentPerSecond * SNAP_FACTOR;
  float expected = 0.6f;
  r.room->updateDragStops();  // the frame of the release: no time has passed
  EXPECT_EQ(r.anim().current, 0.6f);
  while (!r.room->segAnimDragStopList.empty()) {
    const float dt = nextFrame(0.02f);
    r.room->updateDragStops();
    expected = std::min(1.0f, expected + dt * speed);
    ASSERT_NEAR(r.anim().current, expected, 1e-5f);
    EXPECT_EQ(r.handle->anim->current, r.anim().current);
  }
  EXPECT_EQ(r.anim().current, 1.0f);
  EXPECT_TRUE(r.drawer->finished);
  EXPECT_TRUE(r.handle->finished);  // followed with finishing
  EXPECT_FALSE(r.tt->enabled());
}

TEST(RoomAnimDrag, ANonSnapGlideStopsWithinASecondAndStays) {
  DrawerRoom r;
  r.anim().useSnap = false;
  r.dragged(ramp(3, 0.2f, 0.1f, 0.1f), 0.0f);
  r.room->releaseSegAnimDrag();
  float last = r.anim().current;
  for (int frame = 1; frame <= 4; ++frame) {
    ASSERT_EQ(r.room->segAnimDragStopList.size(), 1u) << frame;
    nextFrame(0.25f);
    r.room->updateDragStops();
    EXPECT_GE(r.anim().current, last);
    last = r.anim().current;
  }
  EXPECT_TRUE(r.room->segAnimDragStopList.empty());  // the tween reached 0 at 1 s
  EXPECT_GT(last, 0.4f);
  EXPECT_LT(last, 1.0f);
  EXPECT_FALSE(r.drawer->finished);
}

TEST(RoomAnimDrag, ACoastWithoutSpeedIsDroppedWithoutMoving) {
  DrawerRoom r;
  r.anim().useSnap = false;
  r.dragged({{0.0f, 0.4f}, {0.0f, 0.6f}}, 0.0f);
  r.room->releaseSegAnimDrag();
  nextFrame(0.1f);
  r.room->updateDragStops();
  EXPECT_TRUE(r.room->segAnimDragStopList.empty());
  EXPECT_EQ(r.anim().current, 0.6f);
}

// A curve that falls to 0 short of the end would hold the piece there for good.
TEST(RoomAnimDrag, ACurveCoastWithoutSpeedJumpsToItsEnd) {
  struct Case {
    float from;
    float end;
  };
  for (const Case c : {Case{0.3f, 0.0f}, Case{0.7f, 1.0f}}) {
    DrawerRoom r;
    r.room->shared->segAnimSnapCurve = engine::AnimationCurve({{0.0f, 1.0f}, {0.5f, 0.0f}, {1.0f, 0.0f}});
    std::vector<std::string> warnings;
    engine::setLogSink([&](engine::LogLevel level, const std::string& line) {
      if (level == engine::LogLevel::Warning) warnings.push_back(line);
    });
    r.dragged({}, c.from);
    r.room->releaseSegAnimDrag();
    nextFrame(0.02f);
    r.room->updateDragStops();
    engine::setLogSink(nullptr);
    EXPECT_EQ(r.anim().current, c.end);
    EXPECT_EQ(r.handle->anim->current, c.end);
    EXPECT_EQ(r.drawer->finished, c.end == 1.0f);
    EXPECT_TRUE(r.room->segAnimDragStopList.empty());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("'Drawer'"), std::string::npos);
  }
}

TEST(RoomAnimDrag, ACoastOfAPieceThatWentIsDropped) {
  DrawerRoom r;
  r.dragged({}, 0.3f);
  r.room->releaseSegAnimDrag();
  engine::destroyImmediate(r.drawer->gameObject());
  r.room->updateDragStops();
  EXPECT_TRUE(r.room->segAnimDragStopList.empty());
}

TEST(RoomAnimDrag, TheFinishFollowsTheProgress) {
  struct Case {
    std::string name;
    bool switchable;
    bool doesNotFinish;
    float current;
    bool atAnEnd;
    bool finished;
    bool targetKept;
  };
  for (const Case& c : {Case{"open", false, false, 1.0f, true, true, false},
                        Case{"switchable open", true, false, 1.0f, true, true, true},
                        Case{"never finishes", false, true, 1.0f, true, false, false},
                        Case{"closed", false, false, 0.0f, true, false, true},
                        Case{"between", false, false, 0.5f, false, false, true}}) {
    DrawerRoom r;
    r.drawer->switchable = c.switchable;
    r.drawer->doesNotFinish = c.doesNotFinish;
    AnimatedTransform::setCurrent(r.anim(), c.current, AnimatedTransform::FLAG_ALL);
    EXPECT_EQ(r.room->checkAndUpdateSegAnimIfFinished(r.drawer, r.anim()), c.atAnEnd) << c.name;
    EXPECT_EQ(r.drawer->finished, c.finished) << c.name;
    EXPECT_EQ(r.tt->enabled(), c.targetKept) << c.name;
  }
}

TEST(RoomAnimDrag, LeavingTheEndUnfinishesWithTheActions) {
  DrawerRoom r;
  SegAnimation* lamp = r.animation("Lamp");
  lamp->counters.enable = 1;
  r.drawer->actions.enable.emplace_back(lamp);
  r.drawer->switchable = true;
  AnimatedTransform::setCurrent(r.anim(), 1.0f, AnimatedTransform::FLAG_ALL);
  r.room->checkAndUpdateSegAnimIfFinished(r.drawer, r.anim());
  ASSERT_TRUE(r.drawer->finished);
  ASSERT_EQ(lamp->counters.enable, 0);

  AnimatedTransform::setCurrent(r.anim(), 0.9f, AnimatedTransform::FLAG_ALL);
  for (int frame = 0; frame < 3; ++frame) r.room->checkAndUpdateSegAnimIfFinished(r.drawer, r.anim());
  EXPECT_FALSE(r.drawer->finished);
  EXPECT_EQ(lamp->counters.enable, 1);  // undone once, however often it is asked

  // A piece that never finishes has nothing to undo.
  r.drawer->doesNotFinish = true;
  r.room->checkAndUpdateSegAnimIfFinished(r.drawer, r.anim());
  EXPECT_EQ(lamp->counters.enable, 1);
}

TEST(RoomAnimDrag, PiecesAndTheirAnimations) {
  DrawerRoom r;
  EXPECT_EQ(Room::getAnimatedTransformFromSegPiece(r.drawer), &r.anim());
  SegItem* key = testing_support::fixturePiece<SegItem>(GameObject::create("Key", r.seg->transform()), r.seg);
  EXPECT_EQ(Room::getAnimatedTransformFromSegPiece(key), nullptr);
  key->anim = key->gameObject()->addComponent<AnimatedTransform>();
  EXPECT_EQ(Room::getAnimatedTransformFromSegPiece(key), key->anim.get());
  EXPECT_EQ(Room::getAnimatedTransformFromSegPiece(nullptr), nullptr);

  std::vector<std::string> errors;
  engine::setLogSink([&](engine::LogLevel level, const std::string& line) {
    if (level == engine::LogLevel::Error) errors.push_back(line);
  });
  SegPoof* poof = testing_support::fixturePiece<SegPoof>(GameObject::create("Cover", r.seg->transform()), r.seg);
  EXPECT_EQ(Room::getAnimatedTransformFromSegPiece(poof), nullptr);
  engine::setLogSink(nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("'Cover'"), std::string::npos);

  EXPECT_FALSE(Room::isPieceNonSnapableSegAnim(r.drawer));
  r.anim().useSnap = false;
  EXPECT_TRUE(Room::isPieceNonSnapableSegAnim(r.drawer));
  EXPECT_FALSE(Room::isPieceNonSnapableSegAnim(key));
  EXPECT_FALSE(Room::isPieceNonSnapableSegAnim(nullptr));
}

TEST(RoomAnimDrag, ChangeTransformKeepsTheOtherCoordinates) {
  engine::Transform* t = GameObject::create("Camera")->transform();
  t->setPosition({1.0f, 2.0f, 3.0f});
  Room::changeTransformX(*t, 7.0f);
  EXPECT_EQ(t->position(), engine::Vector3(7.0f, 2.0f, 3.0f));
  Room::changeTransformY(*t, 8.0f);
  EXPECT_EQ(t->position(), engine::Vector3(7.0f, 8.0f, 3.0f));
  Room::changeTransformZ(*t, 9.0f);
  EXPECT_EQ(t->position(), engine::Vector3(7.0f, 8.0f, 9.0f));
}

using ThemeCoastCurves = testing_support::RoomSceneTest;

// A coast slows by its curve; a curve at 0 before the end would stop the piece short of it.
TEST_F(ThemeCoastCurves, StayAboveZeroUpToTheEnd) {
  ASSERT_TRUE(engine::SceneManager::loadScene("DetectiveOffice"));
  const RoomShared* shared = engine::findObjectOfType<RoomShared>();
  ASSERT_TRUE(shared);
  for (const engine::AnimationCurve* curve : {&shared->segAnimStopCurve, &shared->segAnimSnapCurve}) {
    ASSERT_FALSE(curve->keys.empty());
    for (int i = 0; i <= 1000; ++i) {
      const float covered = static_cast<float>(i) / 1000.0f;
      ASSERT_GT(curve->evaluate(covered), 0.0f) << covered;
    }
  }
}

}  // namespace
