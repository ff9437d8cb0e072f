#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/object/game_object.h"
#include "framework/animation/animation_processor.h"
#include "tests/support/log_capture.h"

using engine::GameObject;
using engine::Vector3;
using testing_support::LogCapture;

namespace {

TimelineRef between(const Vector3& first, const Vector3& last) {
  auto timeline = std::make_shared<Timeline>();
  timeline->frames = {Frame{first, {}, Vector3::one, 0.0f}, Frame{last, {}, Vector3::one, 1.0f}};
  timeline->duration = 1.0f;
  return timeline;
}

AnimationFile fileOf(const std::vector<std::string>& names, const Vector3& last = Vector3::zero) {
  AnimationFile file;
  for (const std::string& name : names) {
    file.names.push_back(name);
    file.timelines.push_back(between(Vector3::zero, last));
  }
  return file;
}

}  // namespace

TEST(AnimationProcessor, TagsConfigureTheAnimationInOrder) {
  struct Case {
    std::string name;
    Vector3 last;
    DragType dragType;
    int direction;
    int degrees;
    bool loop;
    bool autoplay;
    bool useSnap;
    int duration;
    HotspotType hotspotType;
    int hotspotCount;
    std::string log;
  };
  const std::vector<Case> cases = {
      {"Lid", {}, DragType::None, 0, 0, false, false, true, 1000, HotspotType::None, 0, ""},
      {"Knob#rotcw-hotspot(4,loop)-loop", {}, DragType::RotateCircular, -1, 360, true, false, true, 1000,
       HotspotType::Loop, 4, ""},
      {"Knob#rotccw(90)", {}, DragType::RotateCircular, 1, 90, false, false, true, 1000, HotspotType::None, 0, ""},
      {"Knob#rotcw(x)", {}, DragType::RotateCircular, -1, 0, false, false, true, 1000, HotspotType::None, 0,
       "Invalid degrees param for 'rot' tag in 'Knob#rotcw(x)'"},
      {"Lever#rotleft", {}, DragType::RotateHorizontal, -1, 0, false, false, true, 1000, HotspotType::None, 0, ""},
      {"Lever#rotdown-nosnap", {}, DragType::RotateVertical, -1, 0, false, false, false, 1000, HotspotType::None, 0,
       ""},
      {"Box#hotspot(3,spin)", {}, DragType::None, 0, 0, false, false, true, 1000, HotspotType::Clamp, 3,
       "Wrong 'hotspot' format in Box#hotspot(3,spin)."},
      {"Box#hotspot(2,CLAMP)", {}, DragType::None, 0, 0, false, false, true, 1000, HotspotType::Clamp, 2, ""},
      {"Box#hotspot(x)", {}, DragType::None, 0, 0, false, false, true, 1000, HotspotType::Clamp, 0,
       "Wrong 'hotspot' format in Box#hotspot(x)."},
      {"Box#hotspot", {}, DragType::None, 0, 0, false, false, true, 1000, HotspotType::Clamp, 0,
       "Wrong 'hotspot' format in Box#hotspot."},
      {"Box#duration(abc)", {}, DragType::None, 0, 0, false, false, true, 1000, HotspotType::None, 0,
       "Wrong 'duration' format in Box#duration(abc)."},
      {"Box#duration", {}, DragType::None, 0, 0, false, false, true, 1000, HotspotType::None, 0,
       "Wrong 'duration' format in Box#duration."},
      {"Box#duration(250)-AUTOPLAY", {}, DragType::None, 0, 0, false, true, true, 250, HotspotType::None, 0, ""},
      {"Drawer", {0.5f, 0, 0}, DragType::Movement, 0, 0, false, false, true, 1000, HotspotType::None, 0, ""},
      {"Drawer#click", {0.5f, 0, 0}, DragType::Click, 0, 0, false, false, true, 1000, HotspotType::None, 0, ""},
      {"Drawer#rotright", {0.5f, 0, 0}, DragType::RotateHorizontal, 1, 0, false, false, true, 1000,
       HotspotType::None, 0, ""},
      {"Drawer#click-rotup", {0.5f, 0, 0}, DragType::RotateVertical, 1, 0, false, false, true, 1000,
       HotspotType::None, 0, ""},
      {"Shelf", {0.01f, 0, 0}, DragType::None, 0, 0, false, false, true, 1000, HotspotType::None, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    const AnimationFile file = fileOf({c.name}, c.last);
    AnimatedTransform* anim = AnimationProcessor::checkForAndCreateAnim(GameObject::create(c.name), file);
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->timeline, file.timelines[0]);
    EXPECT_EQ(anim->dragType, c.dragType);
    EXPECT_EQ(anim->dragRotDirection, c.direction);
    EXPECT_EQ(anim->dragRotDegrees, c.degrees);
    EXPECT_EQ(anim->loop, c.loop);
    EXPECT_EQ(anim->autoplay, c.autoplay);
    EXPECT_EQ(anim->useSnap, c.useSnap);
    EXPECT_EQ(anim->duration, c.duration);
    EXPECT_EQ(anim->hotspotType, c.hotspotType);
    EXPECT_EQ(anim->hotspotCount, c.hotspotCount);
    EXPECT_EQ(anim->current, 0.0f);
    EXPECT_EQ(anim->hotspots.size(), c.hotspotCount > 0 ? static_cast<std::size_t>(c.hotspotCount) + 1 : 0u);
    if (c.log.empty()) {
      EXPECT_TRUE(log.entries().empty());
    } else {
      ASSERT_EQ(log.entries().size(), 1u);
      EXPECT_EQ(log.entries()[0].message, c.log);
    }
  }
}

TEST(AnimationProcessor, HotspotsAreEvenlySpacedFromZeroToOne) {
  const AnimationFile file = fileOf({"Knob#hotspot(4,loop)"});
  AnimatedTransform* anim = AnimationProcessor::checkForAndCreateAnim(GameObject::create("Knob#hotspot(4,loop)"), file);
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->hotspots, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
}

TEST(AnimationProcessor, OnlyExactFullNamesMatchAndEmptyTimelinesAreNotAttached) {
  AnimationFile file = fileOf({"Lid#click", "Chest"});
  file.timelines[1] = std::make_shared<Timeline>();
  EXPECT_EQ(AnimationProcessor::checkForAndCreateAnim(GameObject::create("Lid"), file), nullptr);
  EXPECT_EQ(AnimationProcessor::checkForAndCreateAnim(GameObject::create("lid#click"), file), nullptr);
  LogCapture log;
  GameObject* chest = GameObject::create("Chest");
  EXPECT_EQ(AnimationProcessor::checkForAndCreateAnim(chest, file), nullptr);
  EXPECT_EQ(chest->getComponent<AnimatedTransform>(), nullptr);
  EXPECT_TRUE(log.contains("'Chest'", engine::LogLevel::Error));
}

TEST(AnimationProcessor, TheWalkVisitsDescendantsInPreOrderAndSkipsTheRoot) {
  const AnimationFile file = fileOf({"Lid", "Hinge", "Lock", "Chest"});
  GameObject* chest = GameObject::create("Chest");
  GameObject* body = GameObject::create("Body", chest->transform());
  GameObject* lock = GameObject::create("Lock", body->transform());
  GameObject* lid = GameObject::create("Lid", chest->transform());
  GameObject* hinge = GameObject::create("Hinge", lid->transform());
  std::vector<AnimatedTransform*> collected;
  AnimationProcessor::processAnimsRecurisve(chest, file, &collected);
  EXPECT_EQ(collected, (std::vector<AnimatedTransform*>{lock->getComponent<AnimatedTransform>(),
                                                        lid->getComponent<AnimatedTransform>(),
                                                        hinge->getComponent<AnimatedTransform>()}));
  EXPECT_EQ(chest->getComponent<AnimatedTransform>(), nullptr);
  EXPECT_EQ(body->getComponent<AnimatedTransform>(), nullptr);
  // Shared, not copied; and made without a list too.
  EXPECT_EQ(lid->getComponent<AnimatedTransform>()->timeline, file.timelines[0]);
  GameObject* other = GameObject::create("Other");
  GameObject* secondLid = GameObject::create("Lid", other->transform());
  AnimationProcessor::processAnimsRecurisve(other, file, nullptr);
  EXPECT_EQ(secondLid->getComponent<AnimatedTransform>()->timeline, file.timelines[0]);
}
