// The tasks that cover the screen, in the theme room: Freeze's ice by taps, Dream's circle against
// its shrinking ring, and Squid's ink rubbed away by a finger; each ends with the room's HUD,
// blocks and music back.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "room/room_shared.h"
#include "tests/support/log_capture.h"
#include "tests/support/room_harness.h"
#include "tests/support/sound_capture.h"
#include "ui/screens/gameplay_ui.h"

namespace {

using testing_support::LogCapture;
using testing_support::RoomSceneTest;
using testing_support::SoundCapture;

class PowerupOverlays : public RoomSceneTest {
 protected:
  // The room's fade-in holds the input; the tasks start once it is over.
  void SetUp() override {
    ASSERT_NE(start(), nullptr);
    ASSERT_TRUE(waitForFadeIn());
  }
  void TearDown() override { engine::ScriptedInput::reset(); }

  // A click as the UI queue hands it to the room's input step in the next frame.
  void click(engine::Button* button) {
    button->onClick.invoke();
    frame();
  }
  static engine::Image* ice() { return GameplayUI::Powerups_Freeze->gameObject()->getComponent<engine::Image>(); }
  static engine::Vector2 ring() {
    return GameplayUI::Powerups_Dream_CircleClick_CircleShrinking->rectTransform()->sizeDelta();
  }
  static void setRing(const engine::Vector2& size) {
    GameplayUI::Powerups_Dream_CircleClick_CircleShrinking->rectTransform()->setSizeDelta(size);
  }
  static int playedWith(const SoundCapture& sounds, const std::string& prefix) {
    return static_cast<int>(std::count_if(sounds.played().begin(), sounds.played().end(),
                                          [&](const std::string& name) { return name.rfind(prefix, 0) == 0; }));
  }
  static float inkOf(engine::GameObject* splat) {
    return splat->getComponent<engine::Renderer>()->material()->color().a;
  }
  // The ink's splats, all but the first put aside so that a finger meets that one alone.
  engine::GameObject* loneSplat() {
    engine::Transform* overlay = room->squidPowerup->transform();
    for (int i = 1; i < overlay->childCount(); ++i) overlay->getChild(i)->gameObject()->setActive(false);
    return overlay->getChild(0)->gameObject();
  }
  engine::Vector2 screenOf(engine::GameObject* go) const {
    const engine::Vector3 at = room->player.camera->worldToScreenPoint(go->transform()->position());
    return {at.x, at.y};
  }
};

// Taps one a frame show the stage of the ice (four sprites over twenty taps); two taps in one
// frame count twice, and the jump from 19 to 21 ends the ice in that frame.
TEST_F(PowerupOverlays, FreezeIceChangesEveryFiveTapsAndEndsAtTwenty) {
  room->addConditionToPlayer(Powerup{PowerupIds::Freeze});
  const std::shared_ptr<Condition> freeze = held(PowerupIds::Freeze);
  ASSERT_TRUE(freeze);
  const auto& sprites = room->shared->freezePowerupSprites;
  ASSERT_EQ(sprites.size(), 4u);
  EXPECT_TRUE(GameplayUI::Powerups_Freeze->gameObject()->activeSelf());
  EXPECT_EQ(ice()->sprite, sprites[0]);
  EXPECT_EQ(ice()->color, engine::Color(1.0f, 1.0f, 1.0f, 0.85f));
  SoundCapture sounds;
  for (int taps = 1; taps <= 19; ++taps) {
    click(GameplayUI::Powerups_Freeze.get());
    EXPECT_EQ(freeze->currentCount, taps);
    EXPECT_EQ(ice()->sprite, sprites[static_cast<std::size_t>(std::min(taps / 5, 3))]) << taps;
  }
  EXPECT_EQ(playedWith(sounds, "PowerupFreezeIceBreak"), 19);
  EXPECT_TRUE(blocked());
  GameplayUI::Powerups_Freeze->onClick.invoke();
  GameplayUI::Powerups_Freeze->onClick.invoke();
  frame();
  EXPECT_EQ(freeze->currentCount, 21);
  EXPECT_FALSE(held(PowerupIds::Freeze)) << "ended in the frame of the two taps";
  EXPECT_FALSE(GameplayUI::Powerups_Freeze->gameObject()->activeSelf());
  EXPECT_FALSE(blocked());
  EXPECT_FALSE(room->powerupSoundtrack);
}

// A room without ice sprites says so once and leaves the ice's picture as it is.
TEST_F(PowerupOverlays, FreezeWithoutIceSpritesKeepsThePicture) {
  room->shared->freezePowerupSprites.clear();
  const std::shared_ptr<engine::Sprite> before = ice()->sprite;
  LogCapture log;
  room->addConditionToPlayer(Powerup{PowerupIds::Freeze});
  for (int i = 0; i < 6; ++i) click(GameplayUI::Powerups_Freeze.get());
  EXPECT_EQ(ice()->sprite, before);
  const auto entries = log.entries();
  EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                          [](const LogCapture::Entry& e) { return e.message.find("no ice sprites") != std::string::npos; }),
            1);
}

// The ring's window holds both its bounds; just outside misses. A miss leaves a marker that
// wobbles and fades; a hit one that grows and fades; each lays out a new circle.
TEST_F(PowerupOverlays, DreamCountsATapWithinTheRingWindowBoundsIncluded) {
  room->addConditionToPlayer(Powerup{PowerupIds::Dream});
  const std::shared_ptr<Condition> dream = held(PowerupIds::Dream);
  ASSERT_TRUE(dream);
  EXPECT_EQ(GameplayUI::Powerups_Dream_HitCount->text, "0 / 5");
  struct Case {
    const char* name;
    float factor;  // of d; 0 for the window's own bounds below
    bool low;      // with factor 0: the lower bound, else the upper
    bool hit;
  };
  const Case cases[] = {
      {"0.85 d", 0.0f, true, true},
      {"1.15 d", 0.0f, false, true},
      {"1.151 d", 1.151f, false, false},
      {"0.849 d", 0.849f, false, false},
  };
  int count = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float d = dream->reqCircleSize.x;
    ASSERT_GE(d, 100.0f);
    ASSERT_LT(d, 300.0f);
    EXPECT_EQ(dream->reqCircleSizeMinOffset.x, (1.0f - 0.15f) * d);
    setRing(c.factor > 0.0f ? engine::Vector2(c.factor * d, c.factor * d)
                            : (c.low ? dream->reqCircleSizeMinOffset : dream->reqCircleSizeMaxOffset));
    SoundCapture sounds;
    const auto tween = dream->shrinkingCircleTween;
    room->gameButtonClick(GameplayUI::Powerups_Dream_CircleClick.get());
    count += c.hit ? 1 : 0;
    EXPECT_EQ(dream->currentCount, count);
    EXPECT_EQ(GameplayUI::Powerups_Dream_HitCount->text, std::to_string(count) + " / 5");
    ASSERT_FALSE(dream->dreamNotifications.empty());
    const DreamNotification& marker = *dream->dreamNotifications.back();
    EXPECT_EQ(static_cast<bool>(marker.scaleTween), c.hit);
    EXPECT_EQ(static_cast<bool>(marker.rotTween), !c.hit);
    EXPECT_FLOAT_EQ(marker.colorTween->duration, c.hit ? 0.5f : 1.0f);
    EXPECT_EQ(room->buttonSounds.size(), 1u);
    EXPECT_EQ(room->buttonSounds.front(), c.hit ? room->shared->audioLib->powerupDreamHit
                                                : room->shared->audioLib->powerupDreamMiss);
    EXPECT_NE(dream->shrinkingCircleTween, tween) << "a new circle";
    EXPECT_EQ(sounds.played(), std::vector<std::string>{"PowerupDreamContact"});
  }
}

// Untouched, the ring shrinks past the circle in 1.5 s: a miss and a new circle, the count kept.
// The markers fade away on their own; the fifth hit clears those left and lays out no circle.
TEST_F(PowerupOverlays, DreamRingTimesOutIntoAMissAndTheFifthHitEndsIt) {
  room->addConditionToPlayer(Powerup{PowerupIds::Dream});
  const std::shared_ptr<Condition> dream = held(PowerupIds::Dream);
  ASSERT_TRUE(dream);
  frame();
  EXPECT_LT(ring().x, dream->reqCircleSize.x * 2.0f) << "the ring starts at twice the circle, shrinking";
  EXPECT_GT(ring().x, dream->reqCircleSize.x * 1.99f);
  SoundCapture sounds;
  int frames = 1;
  while (dream->dreamNotifications.empty() && frames < 200) {
    frame();
    ++frames;
  }
  EXPECT_NEAR(frames, 90, 1) << "1.5 s at 60 frames a second";
  EXPECT_EQ(dream->currentCount, 0);
  EXPECT_EQ(sounds.played(), (std::vector<std::string>{"PowerupDreamContact", "PowerupDreamMiss"}));

  // The miss marker fades within a second.
  for (int i = 0; i < 61; ++i) frame();
  EXPECT_TRUE(dream->dreamNotifications.empty());

  dream->currentCount = 4;
  room->gameButtonClick(GameplayUI::Powerups_Dream_CircleClick.get());  // a miss, a marker
  ASSERT_EQ(dream->dreamNotifications.size(), 1u);
  engine::Ref<engine::Image> marker = dream->dreamNotifications.front()->image;
  sounds.clear();
  setRing(dream->reqCircleSize);
  room->gameButtonClick(GameplayUI::Powerups_Dream_CircleClick.get());
  EXPECT_EQ(dream->currentCount, 5);
  EXPECT_FALSE(held(PowerupIds::Dream));
  EXPECT_TRUE(dream->dreamNotifications.empty());
  frame();
  EXPECT_FALSE(marker) << "destroyed";
  EXPECT_EQ(sounds.played(), std::vector<std::string>{"PowerupDreamEnd"}) << "no new circle";
  EXPECT_FALSE(GameplayUI::Powerups_Dream->gameObject()->activeSelf());
  EXPECT_FALSE(blocked());
}

// A room whose start-up made no ink (the opponent's Squid at level 0) makes it when a Squid
// arrives. A full splat takes 0.65 s of rubbing; a splat rubbed for part of that keeps its level,
// and the next Squid lays every splat out full again.
TEST_F(PowerupOverlays, SquidInkIsMadeWhenMissingAndRubbedAwayInPointSixFiveSeconds) {
  engine::Host::setFixedStep(1.0f / 64.0f);
  ASSERT_FALSE(room->squidPowerup && room->squidPowerup->transform()->childCount() > 0);
  room->addConditionToPlayer(Powerup{PowerupIds::Squid});
  const std::shared_ptr<Condition> squid = held(PowerupIds::Squid);
  ASSERT_TRUE(squid);
  ASSERT_TRUE(room->squidPowerup);
  ASSERT_EQ(room->squidPowerup->transform()->childCount(), Room::SQUID_INK_COUNT);
  EXPECT_TRUE(room->squidPowerup->activeSelf());
  engine::GameObject* splat = loneSplat();
  EXPECT_EQ(inkOf(splat), 1.0f);

  // A finger rubs in every frame it touches the ink, the frames it goes down and lifts included:
  // 20 frames (0.3125 s), then the level stays.
  engine::ScriptedInput::press(0, screenOf(splat));
  SoundCapture sounds;
  for (int i = 0; i < 19; ++i) frame();
  EXPECT_EQ(inkOf(splat), 1.0f - 19.0f / 64.0f);
  EXPECT_TRUE(CorvelAudio::isPlaying(room->squidCleaning));
  engine::ScriptedInput::release(0);
  frame();
  EXPECT_FALSE(room->squidCleaning) << "the lift stops the wiping";
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(inkOf(splat), 1.0f - 20.0f / 64.0f);
  EXPECT_EQ(squid->currentCount, 0);

  // 21 more frames reach 41/64 of a second: above 0.35 still; the 42nd counts it.
  engine::ScriptedInput::press(0, screenOf(splat));
  for (int i = 0; i < 21; ++i) frame();
  EXPECT_EQ(inkOf(splat), 1.0f - 41.0f / 64.0f);
  EXPECT_TRUE(splat->activeSelf());
  frame();
  EXPECT_EQ(squid->currentCount, 1);
  EXPECT_FALSE(splat->activeSelf());
  frame();
  EXPECT_FALSE(room->squidCleaning) << "nothing left under the finger";
  engine::ScriptedInput::release(0);
  frame();

  // The next Squid starts full.
  room->removeCondition(squid);
  EXPECT_FALSE(room->squidPowerup->activeSelf());
  room->addConditionToPlayer(Powerup{PowerupIds::Squid});
  engine::Transform* overlay = room->squidPowerup->transform();
  for (int i = 0; i < overlay->childCount(); ++i) {
    engine::GameObject* each = overlay->getChild(i)->gameObject();
    EXPECT_TRUE(each->activeSelf()) << i;
    EXPECT_EQ(inkOf(each), 1.0f) << i;
    EXPECT_GE(each->getComponent<engine::SpriteRenderer>()->color.a, 0.8f);
  }
}

// The last splat wiped ends the Squid: the overlay goes, and with it the wiping sound.
TEST_F(PowerupOverlays, SquidEndsAtTheLastSplat) {
  engine::Host::setFixedStep(1.0f / 8.0f);
  room->addConditionToPlayer(Powerup{PowerupIds::Squid});
  const std::shared_ptr<Condition> squid = held(PowerupIds::Squid);
  ASSERT_TRUE(squid);
  squid->currentCount = squid->reqCount - 1;
  engine::GameObject* splat = loneSplat();
  engine::ScriptedInput::press(0, screenOf(splat));
  for (int i = 0; i < 8 && held(PowerupIds::Squid); ++i) frame();
  EXPECT_FALSE(held(PowerupIds::Squid));
  EXPECT_FALSE(room->squidPowerup->activeSelf());
  EXPECT_FALSE(room->squidCleaning);
  EXPECT_FALSE(room->powerupSoundtrack);
}

}  // namespace
