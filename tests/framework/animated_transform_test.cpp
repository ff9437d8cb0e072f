/*
 * Tests an animated object whose progress from 0 to 1 picks a pose from a timeline of keyframes,
 * and the ways that progress changes: set directly, played over frames, snapped to hotspots or
 * dragged by a touch. Small helpers build timelines and objects, and the expected numbers follow
 * from the slide's length, the fixed frame step and the camera's scale. Play and snap compare
 * lastFrame with the engine's frame count, so tests either set lastFrame and step the host, or
 * check what happens when a frame was left out. The sound tests watch the object react to its own
 * progress in the frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/device.h"
#include "engine/host.h"
#include "engine/object/builder.h"
#include "engine/object/game_object.h"
#include "engine/object/instantiate.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_file.h"
#include "engine/time.h"
#include "framework/animation/animated_transform.h"
#include "tests/support/expect_near.h"
#include "tests/support/log_capture.h"

using engine::GameObject;
using engine::Host;
using engine::Quaternion;
using engine::Time;
using engine::Vector3;
using testing_support::expectNear;
using testing_support::LogCapture;

namespace {

// Scale is one in every keyframe made here, so a test that uses key() sees a changed scale as an
// error.
Frame key(float timestamp, const Vector3& position, const Quaternion& rotation = Quaternion::identity) {
  return Frame{position, rotation, Vector3::one, timestamp};
}

// The duration is given apart from the keyframes: the last timestamp may lie before it, and then
// the last keyframe holds for the rest.
TimelineRef timelineOf(std::vector<Frame> frames, float duration) {
  auto timeline = std::make_shared<Timeline>();
  timeline->frames = std::move(frames);
  timeline->duration = duration;
  return timeline;
}

// A straight slide along x from 0 to `length` over progress 0 to 1.
TimelineRef slide(float length = 1.0f) { return timelineOf({key(0, {0, 0, 0}), key(1, {length, 0, 0})}, 1.0f); }

// The timeline is held by reference. Passing another object's timeline makes both play the same
// keyframes, and a change to them reaches both.
AnimatedTransform* animated(TimelineRef timeline, engine::Transform* parent = nullptr) {
  auto* anim = GameObject::create("Anim", parent)->addComponent<AnimatedTransform>();
  anim->timeline = std::move(timeline);
  return anim;
}

// Makes count + 1 evenly spaced hotspots, both ends included: a count of 4 gives 0, 0.25, 0.5,
// 0.75 and 1. The count must be at least 1, since it is the divisor.
AnimatedTransform* withHotspots(HotspotType type, int count, bool loop = false) {
  AnimatedTransform* anim = animated(slide());
  anim->hotspotType = type;
  anim->hotspotCount = count;
  anim->loop = loop;
  for (int i = 0; i <= count; ++i) anim->hotspots.push_back(static_cast<float>(i) / static_cast<float>(count));
  return anim;
}

// 100 pixels per world unit around the origin on a 1000 x 1000 screen, looking along +z.
engine::Camera* orthographicCamera() {
  // The orthographic size is half the visible height, so 10 world units fill 1000 pixels. Screen
  // point (500, 500) is the world origin, and x = 600 is world x = 1.
  engine::Device::setScreenSize(1000, 1000);
  GameObject* object = GameObject::create("Camera");
  object->transform()->setPosition({0, 0, -10});
  auto* camera = object->addComponent<engine::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 5.0f;
  return camera;
}

// Sets the id and the position; tests of rotation drags fill in the movement since the last frame
// themselves.
ExTouch touchAt(std::uint32_t id, float x, float y) {
  ExTouch touch;
  touch.id = id;
  touch.pos = {x, y};
  return touch;
}

}  // namespace

TEST(AnimatedTransform, SamplingHoldsTheEndsAndRestartsItsScanWhenTimeGoesBack) {
  Timeline timeline = *timelineOf({key(0.2f, {1, 0, 0}), key(0.6f, {3, 0, 0}),
                                   key(1.0f, {5, 0, 0}, Quaternion::euler(0, 90, 0))},
                                  1.0f);
  engine::Transform* transform = GameObject::create("T")->transform();
  struct Case {
    float time;
    float x;
    int cache;
  };
  // Before the first keyframe the first one holds; past the end the last one.
  const std::vector<Case> cases = {{0.1f, 1, 0}, {0.4f, 2, 0}, {0.8f, 4, 1}, {0.3f, 1.5f, 0},
                                   {1.0f, 5, 2}, {2.0f, 5, 2}, {0.0f, 1, 0}};
  for (const Case& c : cases) {
    AnimatedTransform::animateTransform(*transform, c.time, timeline, AnimatedTransform::FLAG_ALL);
    EXPECT_NEAR(transform->localPosition().x, c.x, 1e-5f) << c.time;
    EXPECT_EQ(timeline.lastLookupCache, c.cache) << c.time;
    EXPECT_TRUE(transform->localScale().equals(Vector3::one)) << c.time;
  }
  // Rotation: normalised interpolation; the channel flags pick what is written.
  AnimatedTransform::animateTransform(*transform, 0.8f, timeline, AnimatedTransform::FLAG_ROTATION);
  // 0.8 is halfway between the keyframes at 0.6 and 1.0, hence 45 of 90 degrees. Position was not
  // among the flags, so x stays at the 1 of the last case instead of going to 4.
  EXPECT_NEAR(Quaternion::angle(transform->localRotation(), Quaternion::euler(0, 45, 0)), 0.0f, 0.01f);
  EXPECT_NEAR(transform->localPosition().x, 1.0f, 1e-5f);
}

// Sampling gives, to the bit, the pose of the last keyframe at or before the time, scanned over
// every keyframe, blended towards the next: forward, backward and looping over 20 keyframes with
// equal timestamps among them, as 1,000 plays in a row reach them.
TEST(AnimatedTransform, SamplingIsTheBitExactPoseOfTheLastKeyframeAtOrBeforeTheTime) {
  Timeline timeline;
  for (int k = 0; k < 20; ++k) {
    const float f = static_cast<float>(k);
    // k % 4 / 3 is 1 for every fourth k and 0 otherwise, so keyframe 3 gets 2 / 19 like keyframe
    // 2. The last two share 18 / 19, which leaves a stretch before the end where the last keyframe
    // holds.
    const float stamp = static_cast<float>(k - k % 4 / 3) / 19.0f;  // 3 and 2, 7 and 6, ... equal
    timeline.frames.push_back(Frame{Vector3(f, 0.5f * f, -f), Quaternion::euler(5 * f, 10.0f * f, 0),
                                    Vector3(1, 1 + 0.1f * f, 1), stamp});
  }
  timeline.duration = 1.0f;
  // A deliberately plain reference: it looks at every keyframe and keeps no state between calls,
  // so an error in a remembered position cannot appear on both sides.
  auto expected = [&](float time) {
    time = std::min(time, timeline.duration);
    int from = 0;
    for (int i = 0; i < 20; ++i) {
      // There is no early exit, so of two equal timestamps the later keyframe wins. The blend
      // below then never divides by zero: at 2 / 19 it runs from keyframe 3 to 4, not from 2 to 3.
      if (time >= timeline.frames[static_cast<std::size_t>(i)].timestamp) from = i;
    }
    const Frame& a = timeline.frames[static_cast<std::size_t>(from)];
    const Frame& b = timeline.frames[static_cast<std::size_t>(std::min(from + 1, 19))];
    Frame pose = a;
    if (from < 19 && time >= a.timestamp) {
      const float t = (time - a.timestamp) / (b.timestamp - a.timestamp);
      pose.position = Vector3::lerp(a.position, b.position, t);
      pose.rotation = Quaternion::lerp(a.rotation, b.rotation, t);
      pose.scale = Vector3::lerp(a.scale, b.scale, t);
    }
    return pose;
  };
  engine::Transform* transform = GameObject::create("T")->transform();
  float time = 0.0f;
  for (int step = 0; step < 1000; ++step) {
    // Forward in small steps, now and then back, wrapping past the end.
    time += step % 97 == 96 ? -0.3f : 0.0137f;
    // Wrapping at 1.2 and not at 1.0 also samples times beyond the duration, where the pose must
    // stay at the end.
    if (time > 1.2f) time -= 1.2f;
    // A jump back soon after a wrap goes below zero. At step 96 the time is about 0.115, and
    // taking off 0.3 leaves -0.185, which is sampled as 0.
    const float at = std::max(time, 0.0f);
    AnimatedTransform::animateTransform(*transform, at, timeline, AnimatedTransform::FLAG_ALL);
    const Frame pose = expected(at);
    const Vector3 position = transform->localPosition();
    const Quaternion rotation = transform->localRotation();
    const Vector3 scale = transform->localScale();
    // Comparing bytes is stricter than comparing floats: it also tells 0 from -0, which the first
    // keyframe's z holds.
    ASSERT_EQ(std::memcmp(&position, &pose.position, sizeof(Vector3)), 0) << step;
    ASSERT_EQ(std::memcmp(&rotation, &pose.rotation, sizeof(Quaternion)), 0) << step;
    ASSERT_EQ(std::memcmp(&scale, &pose.scale, sizeof(Vector3)), 0) << step;
  }
}

// Play keeps its own hints of rate, keyframes and keyframe; whatever changes under them, it gives
// to the bit the progress and pose that offsetting a twin's progress by the frame's step gives.
TEST(AnimatedTransform, PlayGivesTheBitExactProgressAndPoseWhateverChangesUnderIt) {
  // Spreads count keyframes evenly over 0 to 1, so count must be at least 2. The shift changes the
  // poses but not the timestamps, so a pose from replaced keyframes cannot pass for one from the
  // new set.
  auto keyframes = [](int count, float shift) {
    std::vector<Frame> frames;
    for (int k = 0; k < count; ++k) {
      const float f = static_cast<float>(k) + shift;
      frames.push_back(Frame{Vector3(f, 0.5f * f, -f), Quaternion::euler(5 * f, 10.0f * f, 0),
                             Vector3(1, 1 + 0.1f * f, 1), static_cast<float>(k) / static_cast<float>(count - 1)});
    }
    return frames;
  };
  Host::setFixedStep(1.0f / 60.0f);
  AnimatedTransform* anim = animated(timelineOf(keyframes(20, 0.0f), 1.0f));
  // Twin and original share one Timeline object, so the edits below that go through anim->timeline
  // reach both. A new timeline or a new duration has to be given to each.
  AnimatedTransform* twin = animated(anim->timeline);
  for (AnimatedTransform* a : {anim, twin}) {
    a->loop = true;
    a->duration = 700;
    a->lastFrame = Time::frameCount();
  }
  float scale = 1.0f;
  for (int step = 0; step < 600; ++step) {
    // Each change comes after at least 50 frames of play, when the hints have settled on the old
    // state. At step 200 the vector shrinks without moving, so its address stays the same while
    // indices from 10 on become invalid. At step 300 the duration is 2 but the timestamps end at
    // 1. From step 350 to 399 there are no keyframes, and both objects must keep their pose while
    // progress goes on.
    switch (step) {
      case 100: anim->duration = twin->duration = 1300; break;
      case 150: scale = 0.75f; break;
      case 200: anim->timeline->frames.resize(10); break;  // shortened where they lie
      case 250: anim->timeline->frames = keyframes(7, 3.0f); break;
      case 300: anim->timeline = twin->timeline = timelineOf(keyframes(12, -2.0f), 2.0f); break;
      case 350: anim->timeline->frames.clear(); break;
      case 400: anim->timeline->frames = keyframes(3, 1.0f); break;
      case 450: anim->loop = twin->loop = false; break;
      default: break;
    }
    // The last ten of every fifty steps run backwards, so most of the changes above fall right
    // after a turn back to forward.
    const bool reverse = step % 50 >= 40;
    Host::step();
    // The twin takes the long way: work out this frame's step, offset by it with the sign of the
    // direction, then mark the frame by hand, which play does for the other object.
    const float delta = AnimatedTransform::calcCurrentDelta(*twin, scale);
    AnimatedTransform::offsetCurrent(*twin, reverse ? -delta : delta, AnimatedTransform::FLAG_ALL);
    twin->lastFrame = Time::frameCount();
    AnimatedTransform::play(*anim, reverse, AnimatedTransform::FLAG_ALL, scale);
    // Progress is compared before the pose, so a failure shows whether the step or the sampling
    // went apart first.
    ASSERT_EQ(std::memcmp(&anim->current, &twin->current, sizeof(float)), 0) << step;
    const engine::Transform* a = anim->transform();
    const engine::Transform* b = twin->transform();
    const Vector3 positions[] = {a->localPosition(), b->localPosition()};
    const Quaternion rotations[] = {a->localRotation(), b->localRotation()};
    const Vector3 scales[] = {a->localScale(), b->localScale()};
    ASSERT_EQ(std::memcmp(&positions[0], &positions[1], sizeof(Vector3)), 0) << step;
    ASSERT_EQ(std::memcmp(&rotations[0], &rotations[1], sizeof(Quaternion)), 0) << step;
    ASSERT_EQ(std::memcmp(&scales[0], &scales[1], sizeof(Vector3)), 0) << step;
  }
}

TEST(AnimatedTransform, ATimelineWithoutKeyframesPosesNothing) {
  Timeline empty;
  empty.duration = 1.0f;
  engine::Transform* transform = GameObject::create("T")->transform();
  // A position other than the origin shows that the transform is left alone, not reset.
  transform->setLocalPosition({1, 2, 3});
  AnimatedTransform::animateTransform(*transform, 0.5f, empty, AnimatedTransform::FLAG_ALL);
  EXPECT_TRUE(transform->localPosition().equals({1, 2, 3}));
  EXPECT_TRUE(transform->localRotation().equals(Quaternion::identity));
}

// The progress values are exact in binary, so they can be compared with EXPECT_EQ. Without
// looping, 1.25 stops at 1; with looping it becomes 0.25, and 0.25 - 0.5 = -0.25 wraps to 0.75.
TEST(AnimatedTransform, SetCurrentWrapsWhenLoopingAndClampsOtherwise) {
  AnimatedTransform* anim = animated(slide(4.0f));
  AnimatedTransform::setCurrent(*anim, 1.25f, AnimatedTransform::FLAG_ALL);
  EXPECT_EQ(anim->current, 1.0f);
  EXPECT_EQ(anim->transform()->localPosition().x, 4.0f);
  anim->loop = true;
  AnimatedTransform::setCurrent(*anim, 1.25f, AnimatedTransform::FLAG_ALL);
  EXPECT_EQ(anim->current, 0.25f);
  EXPECT_EQ(anim->transform()->localPosition().x, 1.0f);
  AnimatedTransform::offsetCurrent(*anim, -0.5f, AnimatedTransform::FLAG_ALL);
  EXPECT_EQ(anim->current, 0.75f);
}

TEST(AnimatedTransform, HotspotIndicesRoundHalfToEvenInTheWrittenOrder) {
  struct Case {
    HotspotType type;
    int count;
    float current;
    int hotspot;
  };
  // The index is progress divided by the spacing, then rounded. With a count of 4, 0.125 / 0.25 =
  // 0.5 goes down to 0 and 0.375 / 0.25 = 1.5 goes up to 2, while rounding halves up would give 1
  // for the first. Progress 1 stays at index 4 for Loop too, because the animation itself does not
  // loop here.
  const std::vector<Case> cases = {
      {HotspotType::Clamp, 4, 0.125f, 0}, {HotspotType::Clamp, 4, 0.375f, 2}, {HotspotType::Clamp, 4, 0.9f, 4},
      {HotspotType::Loop, 4, 0.125f, 0},  {HotspotType::Loop, 4, 0.375f, 2},  {HotspotType::Loop, 4, 0.9f, 4},
      // 0.5 / (1 / 7) is just below 3.5 in single precision; 0.5 * 7 would round to 4.
      {HotspotType::Clamp, 7, 0.5f, 3},   {HotspotType::Clamp, 4, 1.0f, 4},   {HotspotType::Loop, 4, 1.0f, 4},
  };
  for (const Case& c : cases) {
    AnimatedTransform* anim = withHotspots(c.type, c.count);
    AnimatedTransform::setCurrent(*anim, c.current, AnimatedTransform::FLAG_ALL);
    EXPECT_EQ(anim->currentHotspot, c.hotspot) << static_cast<int>(c.type) << " " << c.count << " " << c.current;
  }
}

TEST(AnimatedTransform, SetCurrentHotspotWrapsOrClampsTheIndex) {
  AnimatedTransform* looping = withHotspots(HotspotType::Loop, 4);
  // A count of 4 means five entries, 0 to 4, so index 5 is one past the last. Loop comes back to
  // 0, and Clamp stays at 4. The progress moves along with the index.
  AnimatedTransform::setCurrentHotspot(*looping, 5);
  EXPECT_EQ(looping->currentHotspot, 0);
  EXPECT_EQ(looping->current, 0.0f);
  AnimatedTransform* clamped = withHotspots(HotspotType::Clamp, 4);
  AnimatedTransform::setCurrentHotspot(*clamped, 5);
  EXPECT_EQ(clamped->currentHotspot, 4);
  EXPECT_EQ(clamped->current, 1.0f);
  EXPECT_EQ(clamped->transform()->localPosition().x, 1.0f);
  AnimatedTransform::setCurrentHotspot(*clamped, 1);
  EXPECT_EQ(AnimatedTransform::getCurrentHotspotValue(*clamped), 0.25f);
}

TEST(AnimatedTransform, NoHotspotsWhenTheCountIsZeroWhateverTheType) {
  // A "hotspot" tag that failed to parse leaves Clamp with a count of 0.
  AnimatedTransform* anim = animated(slide());
  anim->hotspotType = HotspotType::Clamp;
  // An index set beforehand shows that setCurrent leaves it untouched when there are no hotspots;
  // a computed one would have replaced the 2.
  anim->currentHotspot = 2;
  AnimatedTransform::setCurrent(*anim, 0.7f, AnimatedTransform::FLAG_ALL);
  EXPECT_EQ(anim->currentHotspot, 2);
  // Capturing starts after setCurrent, so the two entries counted below come from the two hotspot
  // calls. Setting changes nothing, and reading falls back to the current progress.
  LogCapture log;
  AnimatedTransform::setCurrentHotspot(*anim, 1);
  EXPECT_EQ(anim->current, 0.7f);
  EXPECT_EQ(AnimatedTransform::getCurrentHotspotValue(*anim), 0.7f);
  EXPECT_EQ(log.entries().size(), 2u);
  EXPECT_TRUE(log.contains("no hotspot", engine::LogLevel::Error));
  // The nearest rest point is then the nearer end.
  anim->lastFrame = Time::frameCount();
  Host::setFixedStep(0.25f);
  Host::step();
  // From 0.7 the end at 1 is nearer than 0. One frame of 0.25 s moves a quarter of the way, to
  // 0.95, and the next one is cut short at 1. The result is true in the frame that arrives, not
  // before.
  EXPECT_FALSE(AnimatedTransform::snap(*anim, -1.0f));
  EXPECT_EQ(anim->current, 0.95f);
  Host::step();
  EXPECT_TRUE(AnimatedTransform::snap(*anim, -1.0f));
  EXPECT_EQ(anim->current, 1.0f);
}

TEST(AnimatedTransform, AFirstPlayAfterAPauseOnlyMarksTheFrame) {
  Host::setFixedStep(0.25f);
  AnimatedTransform* anim = animated(slide());
  Host::step(3);
  // Three frames went by without a play, so this one moves nothing and records the frame.
  // Otherwise the whole pause, or a frame's worth of it, would appear as a jump.
  EXPECT_FALSE(AnimatedTransform::play(*anim, false, AnimatedTransform::FLAG_ALL));
  EXPECT_EQ(anim->current, 0.0f);
  EXPECT_EQ(anim->lastFrame, Time::frameCount());
  Host::step();
  EXPECT_FALSE(AnimatedTransform::play(*anim, false, AnimatedTransform::FLAG_ALL));
  EXPECT_EQ(anim->current, 0.25f);
  Host::step(2);  // a frame without play
  // One skipped frame is already a pause, so progress stays at 0.25 and the next frame's play
  // moves again.
  EXPECT_FALSE(AnimatedTransform::play(*anim, false, AnimatedTransform::FLAG_ALL));
  EXPECT_EQ(anim->current, 0.25f);
  Host::step();
  // A duration scale of 2 stretches one second to two, so a frame of 0.25 s is worth 0.125, taken
  // off because the play is reversed.
  EXPECT_FALSE(AnimatedTransform::play(*anim, true, AnimatedTransform::FLAG_ALL, 2.0f));
  EXPECT_EQ(anim->current, 0.125f);
}

// A frame is a sixtieth of a second and the duration half a second, so each play adds 2 / 60 and
// thirty of them make 1. Rounding in the sum may need one more, which is why 31 frames pass as
// well.
TEST(AnimatedTransform, FiveHundredMillisecondsAtSixtyFramesPerSecond) {
  Host::setFixedStep(1.0f / 60.0f);
  AnimatedTransform* anim = animated(slide());
  anim->duration = 500;
  anim->lastFrame = Time::frameCount();
  Host::step();
  EXPECT_FALSE(AnimatedTransform::play(*anim, false, AnimatedTransform::FLAG_ALL));
  EXPECT_NEAR(anim->current, 2.0f / 60.0f, 1e-6f);
  int frames = 1;
  bool ended = false;
  while (!ended) {
    Host::step();
    ++frames;
    ended = AnimatedTransform::play(*anim, false, AnimatedTransform::FLAG_ALL);
    if (!ended) {
      // The end has to be reported in the same frame in which progress reaches 1, so an unfinished
      // play must still be below it.
      ASSERT_LT(anim->current, 1.0f);
    }
    // Bounds the loop: if play never reported an end, the test would fail here instead of running
    // forever.
    ASSERT_LT(frames, 40);
  }
  EXPECT_EQ(anim->current, 1.0f);
  EXPECT_GE(frames, 30);
  EXPECT_LE(frames, 31);
  // A looping animation never reports an end.
  anim->loop = true;
  Host::step();
  EXPECT_FALSE(AnimatedTransform::play(*anim, false, AnimatedTransform::FLAG_ALL));
}

TEST(AnimatedTransform, DurationsAreWholeMillisecondsAndAtLeastOne) {
  Host::setFixedStep(0.25f);
  AnimatedTransform* anim = animated(slide());
  anim->lastFrame = Time::frameCount();
  Host::step();
  anim->lastFrame = Time::frameCount();
  struct Case {
    int duration;
    float scale;
    float delta;
  };
  // 1000 x 0.0015 is 1.5 ms, taken as 1; 0 (and anything below 1 ms) counts as 1 ms.
  const std::vector<Case> cases = {{0, 1.0f, 0.25f}, {2000, 1.0f, 0.125f}, {1000, 0.0015f, 250.0f},
                                   {1000, 0.0f, 250.0f}, {1000, -1.0f, 250.0f}, {1000, NAN, 250.0f}};
  for (const Case& c : cases) {
    anim->duration = c.duration;
    EXPECT_EQ(AnimatedTransform::calcCurrentDelta(*anim, c.scale), c.delta) << c.duration << " x " << c.scale;
  }
}

// Progress 0.95 is nearest to hotspot 4, at 1. The frame's step of 0.125 covers the missing 0.05,
// but in a looping animation 1 wraps to 0, which is not yet the target, so the result is false. In
// the next frame the nearest hotspot is 0 and the object is already there.
TEST(AnimatedTransform, ALoopingSnapToTheLastHotspotWrapsAndArrivesInTheNextFrame) {
  Host::setFixedStep(0.125f);
  AnimatedTransform* anim = withHotspots(HotspotType::Loop, 4, true);
  AnimatedTransform::setCurrent(*anim, 0.95f, AnimatedTransform::FLAG_ALL);
  ASSERT_EQ(anim->currentHotspot, 4);
  anim->lastFrame = Time::frameCount();
  Host::step();
  EXPECT_FALSE(AnimatedTransform::snap(*anim, -1.0f));
  EXPECT_EQ(anim->current, 0.0f);
  EXPECT_EQ(anim->currentHotspot, 0);
  Host::step();
  EXPECT_TRUE(AnimatedTransform::snap(*anim, -1.0f));
}

TEST(AnimatedTransform, MoveTowardsTakesTheShorterArcWhenLooping) {
  AnimatedTransform* anim = animated(slide());
  anim->loop = true;
  AnimatedTransform::setCurrent(*anim, 0.9f, AnimatedTransform::FLAG_ALL);
  // From 0.9 to 0.2 it is 0.3 upwards through the end and 0.7 downwards. Looping takes the way up,
  // and 0.9 + 0.1 wraps to 0; without looping the way down is the only one and gives 0.8.
  AnimatedTransform::moveCurrentTowards(*anim, 0.2f, 0.1f, AnimatedTransform::FLAG_ALL);
  EXPECT_NEAR(anim->current, 0.0f, 1e-6f);
  anim->loop = false;
  AnimatedTransform::setCurrent(*anim, 0.9f, AnimatedTransform::FLAG_ALL);
  AnimatedTransform::moveCurrentTowards(*anim, 0.2f, 0.1f, AnimatedTransform::FLAG_ALL);
  EXPECT_NEAR(anim->current, 0.8f, 1e-6f);
}

TEST(AnimatedTransformDrag, AMoveDragFollowsTheFingerAlongTheLineThroughTheParent) {
  engine::Camera* camera = orthographicCamera();
  GameObject* parent = GameObject::create("Parent");
  parent->transform()->setPosition({-2, 1, 0});
  parent->transform()->setLocalScale({2, 2, 2});
  // The slide is 2 units in the parent's space and the parent's scale is 2, so the line runs from
  // world (-2, 1) to (2, 1). Progress has to be measured along this world line, not in local
  // units.
  AnimatedTransform* anim = animated(slide(2.0f), parent->transform());  // 4 world units
  anim->dragType = DragType::Movement;
  // Screen x 500 is world x 0: the finger starts 2 units along the line, off the object.
  AnimatedTransform::drag(*anim, touchAt(1, 500, 600), *camera);
  // The first frame of a touch records how far the finger is from the object along the line, so
  // grabbing it off centre does not make it jump.
  EXPECT_EQ(anim->current, 0.0f);
  AnimatedTransform::drag(*anim, touchAt(1, 600, 600), *camera);
  // 100 pixels are one world unit, a quarter of the 4 units.
  EXPECT_NEAR(anim->current, 0.25f, 1e-6f);
  expectNear(anim->transform()->position(), {-1, 1, 0});
  AnimatedTransform::drag(*anim, touchAt(1, 1000, 600), *camera);
  // The finger is now five units from where it started, beyond the end of the line, so progress
  // stops at 1.
  EXPECT_EQ(anim->current, 1.0f);
  // A new touch measures its own offset.
  AnimatedTransform::drag(*anim, touchAt(2, 100, 600), *camera);
  EXPECT_NEAR(anim->current, 1.0f, 1e-6f);
  AnimatedTransform::drag(*anim, touchAt(2, 0, 600), *camera);
  // The second touch started at the end of the line, wherever the finger was, and has moved one
  // unit back from there: 1 - 0.25.
  EXPECT_NEAR(anim->current, 0.75f, 1e-6f);
}

TEST(AnimatedTransformDrag, AMoveDragOnARootObjectUsesTheWorldAndAMissedPlaneChangesNothing) {
  engine::Camera* camera = orthographicCamera();
  AnimatedTransform* anim = animated(slide(4.0f));
  anim->dragType = DragType::Movement;
  AnimatedTransform::drag(*anim, touchAt(1, 550, 500), *camera);
  AnimatedTransform::drag(*anim, touchAt(1, 650, 500), *camera);
  // The slide is 4 world units without a parent, so 100 pixels are again a quarter. The first call
  // at x = 550 sets the offset and moves nothing.
  EXPECT_NEAR(anim->current, 0.25f, 1e-6f);

  camera->transform()->setRotation(Quaternion::euler(0, 180, 0));  // looking away from the object
  LogCapture log;
  // The ray now points away from the plane the object moves in. The drag is dropped for this frame
  // and logged, and progress keeps its last value.
  AnimatedTransform::drag(*anim, touchAt(1, 700, 500), *camera);
  EXPECT_NEAR(anim->current, 0.25f, 1e-6f);
  EXPECT_TRUE(log.contains("dragMove - raycast missed plane!"));
}

TEST(AnimatedTransformDrag, ARotationDragCalibratesOncePerTouchWithTheSignRule) {
  engine::Camera* camera = orthographicCamera();
  struct Case {
    TimelineRef timeline;
    float ratio;
  };
  // A steady slide of 10 px per probe: 9 steps, 90 px; one that turns back after 0.5: 5 steps
  // of 20 px, the sixth step turns back and is not counted.
  const std::vector<Case> cases = {
      {slide(1.0f), 90.0f / 10.0f / 1000.0f * 10.0f},
      {timelineOf({key(0, {0, 0, 0}), key(0.5f, {1, 0, 0}), key(1, {0, 0, 0})}, 1.0f), 100.0f / 6.0f / 1000.0f * 10.0f},
  };
  for (const Case& c : cases) {
    AnimatedTransform* anim = animated(c.timeline);
    anim->dragType = DragType::RotateHorizontal;
    anim->dragRotDirection = 1;
    AnimatedTransform::setCurrent(*anim, 0.3f, AnimatedTransform::FLAG_ALL);
    anim->impactPoint = anim->transform()->position();
    ExTouch touch = touchAt(7, 0, 0);
    // Half the ratio as movement must give half a unit of progress, 0.3 + 0.5 = 0.8. This also
    // shows that probing the timeline leaves the progress at 0.3. The 0.9 in y must not count for
    // a horizontal drag.
    touch.frameDeltaRel = {c.ratio * 0.5f, 0.9f};
    AnimatedTransform::drag(*anim, touch, *camera);
    EXPECT_NEAR(anim->screenRelToCurrentRatio, c.ratio, 1e-4f);
    EXPECT_NEAR(anim->current, 0.8f, 1e-4f);
    // Later frames of the same touch do not calibrate again.
    anim->screenRelToCurrentRatio *= 2.0f;
    // With the ratio doubled, moving back by the old ratio is worth -0.5 and leads to 0.3. A fresh
    // calibration would restore the ratio and take off a whole unit, ending at 0.
    touch.frameDeltaRel = {-c.ratio, 0.0f};
    AnimatedTransform::drag(*anim, touch, *camera);
    EXPECT_NEAR(anim->current, 0.3f, 1e-4f);
  }
}

TEST(AnimatedTransformDrag, NoProgressFromACalibrationWithoutMotionOrZeroDegrees) {
  engine::Camera* camera = orthographicCamera();
  // Both keyframes are at the same place, so the probes measure no distance and the ratio is 0.
  // Dividing by it would give an infinite progress; instead the drag moves nothing.
  AnimatedTransform* still = animated(timelineOf({key(0, {0, 0, 0}), key(1, {0, 0, 0})}, 1.0f));
  still->dragType = DragType::RotateVertical;
  still->dragRotDirection = -1;
  ExTouch touch = touchAt(1, 0, 0);
  touch.frameDeltaRel = {0.1f, 0.1f};
  AnimatedTransform::drag(*still, touch, *camera);
  EXPECT_EQ(still->screenRelToCurrentRatio, 0.0f);
  EXPECT_EQ(still->current, 0.0f);

  // The touch is 400 pixels from the object and really turns around it, but dragRotDegrees keeps
  // its default here, so there is no full turn to measure the angle against.
  AnimatedTransform* circular = animated(slide());
  circular->dragType = DragType::RotateCircular;
  circular->dragRotDirection = 1;
  ExTouch around = touchAt(1, 900, 500);
  around.frameDelta = {0, -100};
  AnimatedTransform::drag(*circular, around, *camera);
  EXPECT_EQ(circular->current, 0.0f);
}

TEST(AnimatedTransformDrag, ACircularDragTurnsWithTheAngleOutsideItsDeadZone) {
  engine::Camera* camera = orthographicCamera();
  // The keyframes do not move, yet the drag works: a circular drag takes its measure from
  // dragRotDegrees and needs no calibration.
  AnimatedTransform* anim = animated(timelineOf({key(0, {0, 0, 0}), key(1, {0, 0, 0})}, 1.0f));
  anim->dragType = DragType::RotateCircular;
  anim->dragRotDirection = 1;
  anim->dragRotDegrees = 360;
  anim->loop = true;
  // From (1, 0) to (0, 1) around the object's screen point: 90 degrees counter-clockwise.
  ExTouch touch = touchAt(1, 500, 600);
  // The position minus the movement gives the previous point, (600, 500), straight to the right of
  // the object at (500, 500). The quarter turn from there is 90 of 360 degrees, hence 0.25.
  touch.frameDelta = {-100, 100};
  AnimatedTransform::drag(*anim, touch, *camera);
  EXPECT_FLOAT_EQ(anim->deadZoneRadius, 30.0f);
  EXPECT_NEAR(anim->current, 0.25f, 1e-5f);
  // About 14 pixels from the centre, inside the radius of 30, where a small movement would mean a
  // large angle. Progress stays as it was.
  ExTouch inside = touchAt(1, 510, 510);
  inside.frameDelta = {20, 0};
  AnimatedTransform::drag(*anim, inside, *camera);
  EXPECT_NEAR(anim->current, 0.25f, 1e-5f);
}

namespace {

// An animated object with one movement sound; the sound player runs in the frames.
AnimatedTransform* withMovementSound(bool playOnAwake, ZarvoAudioSource*& source) {
  AnimatedTransform* anim = nullptr;
  // Built with its wake held, so the source wakes with its settings (and plays if it should).
  engine::buildTree("Lid", [&](GameObject& object) {
    auto* engineSource = object.addComponent<engine::AudioSource>();
    // The engine's own source must not start by itself, so that a sound on waking can come only
    // from the playOnAwake flag passed in.
    engineSource->playOnAwake = false;
    auto settings = std::make_shared<CorvelAudioClip>();
    settings->clip = std::make_shared<engine::AudioClip>("creak", 100.0f);
    settings->loop = true;
    source = object.addComponent<ZarvoAudioSource>();
    source->source = engineSource;
    source->corvelClip = settings;
    source->playOnAwake = playOnAwake;
    // Called last, when source and clip are both set.
    source->setupAudioSource();
    // A source of another event plays nothing for the animation.
    auto* other = object.addComponent<ZarvoAudioSource>();
    other->eventType = ZarvoAudioEvent::Poof;
    anim = object.addComponent<AnimatedTransform>();
    anim->timeline = slide();
  });
  return anim;
}

}  // namespace

// A sound starts when progress has moved by more than 0.1 within the last fifteen samples, and
// stops once the motion is 0.1 or less. Each round sets the progress by hand and lets one frame
// sample it.
TEST(AnimatedTransformSounds, PlayAboveATenthOfMotionOverFifteenFramesAndStopAtOrBelow) {
  ZarvoAudioSource* source = nullptr;
  AnimatedTransform* anim = withMovementSound(false, source);
  std::vector<bool> playing;
  // Progress 0, 0.1, 0.2, then at rest: the motion of the window is 0, 0.1, 0.2 ... 0.2, and 0.1
  // once the first sample has left it.
  const std::vector<float> progress = {0.0f, 0.1f, 0.2f};
  for (int frame = 0; frame < 17; ++frame) {
    anim->current = progress[static_cast<std::size_t>(std::min(frame, 2))];
    Host::step();
    ASSERT_EQ(anim->sounds.size(), 1u);
    playing.push_back(anim->sounds[0].sound != nullptr);
  }
  std::vector<bool> expected(17, true);
  // Frame 1 has moved exactly 0.1, which is not above the limit. At frame 15 the window covers
  // frames 1 to 15, so 0.2 - 0.1 leaves 0.1 and the sound stops; at frame 16 all samples are 0.2.
  // As floats, 0.2 is exactly twice 0.1, so rounding does not blur the limit.
  expected[0] = expected[1] = expected[15] = expected[16] = false;
  EXPECT_EQ(playing, expected);
  EXPECT_TRUE(anim->currentTracking.active);
  // Seventeen frames were sampled, but the count stops at the size of the window.
  EXPECT_EQ(anim->currentTracking.sampledCount, 15);
}

TEST(AnimatedTransformSounds, NothingStartsAtRestAndNothingWhileSoundsAreIgnored) {
  ZarvoAudioSource* source = nullptr;
  AnimatedTransform* anim = withMovementSound(false, source);
  // Starting at 0.5 shows that the first samples are not taken as a motion from 0.
  anim->current = 0.5f;
  Host::step(3);
  EXPECT_EQ(anim->sounds.at(0).sound, nullptr);
  anim->ignoreSounds = true;
  // Motion over the whole range would start the sound at once if sounds were not ignored.
  for (float p : {0.0f, 1.0f, 0.0f}) {
    anim->current = p;
    Host::step();
  }
  EXPECT_EQ(anim->sounds.at(0).sound, nullptr);
  // The player may not exist when nothing has been played, so both no player and an empty one are
  // accepted.
  EXPECT_TRUE(CorvelAudio::instance == nullptr || CorvelAudio::instance->sounds.empty());
}

TEST(AnimatedTransformSounds, ASourceThatPlaysOnAwakeBringsItsSoundWhichStopsAtRest) {
  ZarvoAudioSource* source = nullptr;
  AnimatedTransform* anim = withMovementSound(true, source);
  ASSERT_TRUE(CorvelAudio::instance);
  ASSERT_EQ(CorvelAudio::instance->sounds.size(), 1u);
  // Keeps a reference of its own, so the sound can still be asked about after the animation has
  // let go of it.
  const CorvelSoundRef awake = CorvelAudio::instance->sounds[0];
  EXPECT_EQ(awake->corvelSource.get(), source);
  Host::step();  // starts with that sound, and at rest stops it
  ASSERT_EQ(anim->sounds.size(), 1u);
  EXPECT_EQ(anim->sounds[0].sound, nullptr);
  EXPECT_FALSE(CorvelAudio::isPlaying(awake));
}

TEST(AnimatedTransform, ScenesHoldTheKeyframesAndCopiesShareTheTimeline) {
  AnimatedTransform* anim = animated(timelineOf({key(0, {0, 0, 0}), key(0.5f, {1, 2, 3}, Quaternion::euler(0, 90, 0))}, 0.5f));
  anim->loop = true;
  anim->dragType = DragType::RotateCircular;
  anim->hotspotType = HotspotType::Loop;
  anim->hotspotCount = 2;
  anim->hotspots = {0, 0.5f, 1};
  const nlohmann::json written = engine::writeObjectTree({anim->gameObject()});
  engine::ObjectTree read = engine::readObjectTree(written, nullptr);
  // The component is read without activating the tree: the stored values are in place as soon as
  // the file has been read.
  auto* again = read.roots.at(0)->getComponent<AnimatedTransform>();
  ASSERT_NE(again, nullptr);
  ASSERT_TRUE(again->timeline);
  EXPECT_EQ(again->timeline->duration, 0.5f);
  ASSERT_EQ(again->timeline->frames.size(), 2u);
  // The timeline from the file is a new object, so its contents are compared and not the pointer.
  EXPECT_TRUE(again->timeline->frames[1].position.equals({1, 2, 3}));
  EXPECT_TRUE(again->timeline->frames[1].rotation.equals(anim->timeline->frames[1].rotation));
  EXPECT_EQ(again->timeline->frames[1].timestamp, 0.5f);
  EXPECT_TRUE(again->loop);
  EXPECT_EQ(again->dragType, DragType::RotateCircular);
  EXPECT_EQ(again->hotspotType, HotspotType::Loop);
  EXPECT_EQ(again->hotspots, anim->hotspots);

  GameObject* copy = engine::instantiate(anim->gameObject());
  // A copy made in memory holds the same Timeline object, so a change to the keyframes through one
  // of them is seen by the other.
  EXPECT_EQ(copy->getComponent<AnimatedTransform>()->timeline, anim->timeline);
}
