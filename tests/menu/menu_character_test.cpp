// The display character's drag rotation in the menu scene, through scripted touches: the spin's
// speed from the ring of samples (its mean, pauses included, clamped), a drag against a tap at
// the quaternion threshold, the tabs and searches on which a tap never opens the customise tab,
// the spin's end, the yaw wrapping at 0 and a press that stops a spin.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/host.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/object/game_object.h"
#include "tests/support/menu_harness.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class MenuCharacterTest : public testing_support::MenuSceneTest {
 protected:
  Menu* begin() {
    Menu* m = start();
    endFade();
    return m;
  }
  static engine::Transform* character() { return menu()->characterDisplay->transform(); }
  // The middle of the character's body on the screen.
  static engine::Vector2 onCharacter() {
    const engine::Vector3 at =
        menu()->mainCamera->worldToScreenPoint(character()->position() + engine::Vector3(0.0f, 1.0f, 0.0f));
    return {at.x, at.y};
  }
  static float yaw() { return engine::Mathf::repeat(character()->eulerAngles().y, 360.0f); }
  static void setYaw(float degrees) { character()->setEulerAngles(engine::Vector3(0.0f, degrees, 0.0f)); }
  // A press on the character, `steps` moves of `dx` pixels, one frame each, and the release.
  static void drag(float dx, int steps) {
    engine::Vector2 at = onCharacter();
    engine::ScriptedInput::press(0, at);
    engine::Host::step();
    for (int i = 0; i < steps; ++i) {
      at.x += dx;
      engine::ScriptedInput::move(0, at);
      engine::Host::step();
    }
    engine::ScriptedInput::release(0);
    engine::Host::step();
  }
};

TEST_F(MenuCharacterTest, ThePressOnTheCharacterStartsTheTrackingAndOneElsewhereDoesNot) {
  Menu* m = begin();
  engine::ScriptedInput::press(0, {5.0f, 5.0f});
  engine::Host::step();
  EXPECT_FALSE(m->rotTracking);
  engine::ScriptedInput::release(0);
  engine::Host::step();
  engine::ScriptedInput::press(0, onCharacter());
  engine::Host::step();
  ASSERT_TRUE(m->rotTracking);
  EXPECT_EQ(m->rotTracking->at, 0);
  EXPECT_FLOAT_EQ(m->rotTracking->lastFrameRotation, yaw());
}

// The release's speed is the ring's sum of angles over its sum of times, clamped; a ring with no
// time in it gives no spin.
TEST_F(MenuCharacterTest, TheSpinStartsAtTheRingsMeanSpeedClamped) {
  Menu* m = begin();
  struct Case {
    float angle;  // of every sample taken
    int taken;    // of 24; the rest are pauses of a frame each (or unset with `pauses` false)
    bool pauses;
    std::optional<float> speed;
  };
  const Case cases[] = {
      {-10.0f, 24, false, -600.0f}, {10.0f, 12, true, 300.0f}, {30.0f, 24, false, 1080.0f},
      {-40.0f, 24, false, -1080.0f}, {0.0f, 0, false, std::nullopt},
  };
  for (const Case& c : cases) {
    m->rotPerSecondTween = nullptr;
    engine::ScriptedInput::press(0, {5.0f, 5.0f});
    engine::Host::step();
    CharRotTracking tracking;
    tracking.isRotated = true;
    for (int i = 0; i < CharRotTracking::FRAMES; ++i) {
      if (i < c.taken) tracking.frames[static_cast<std::size_t>(i)] = {c.angle, kFrame};
      else if (c.pauses) tracking.frames[static_cast<std::size_t>(i)] = {0.0f, kFrame};
    }
    m->rotTracking = tracking;
    engine::ScriptedInput::release(0);
    engine::Host::step();
    EXPECT_FALSE(m->rotTracking);
    if (!c.speed) {
      EXPECT_FALSE(m->rotPerSecondTween) << c.angle;
      continue;
    }
    ASSERT_TRUE(m->rotPerSecondTween) << c.angle;
    EXPECT_NEAR(m->rotPerSecondTween->start, *c.speed, 0.01f) << c.angle;
    EXPECT_EQ(m->rotPerSecondTween->end, 0.0f);
    EXPECT_FLOAT_EQ(m->rotPerSecondTween->duration, 0.35f);
  }
}

// 200 pixels to the right over ten frames: 70 degrees down, a spin on the same way that ends at
// rest after 0.35 s; the tab stays.
TEST_F(MenuCharacterTest, ADragTurnsTheCharacterAndItSpinsOnUntilItRests) {
  Menu* m = begin();
  setYaw(200.0f);
  drag(20.0f, 10);
  EXPECT_EQ(m->activeTab.value, MenuTab::Battle);
  ASSERT_TRUE(m->rotPerSecondTween);
  EXPECT_NEAR(m->rotPerSecondTween->start, 70.0f / (10 * kFrame), 0.5f);
  const float released = yaw();
  EXPECT_LT(released, 130.0f + 0.01f) << "the release frame spun it on already";
  int frames = 0;
  while (m->rotPerSecondTween && frames < 60) {
    engine::Host::step();
    ++frames;
  }
  EXPECT_NEAR(frames, 20, 1) << "0.35 s";
  const float rest = yaw();
  EXPECT_LT(rest, released);
  engine::Host::step(5);
  EXPECT_EQ(yaw(), rest);
}

TEST_F(MenuCharacterTest, ATapOpensTheCustomiseTabOnlyOnTheBattleTabWithoutASearch) {
  struct Case {
    const char* name;
    float dx;  // one move of that many pixels
    bool searching;
    bool opens;
  };
  const Case cases[] = {
      {"tap", 0.0f, false, true},
      {"turned by 0.03 or less", 6.0f, false, true},
      {"turned past 0.03", 40.0f, false, false},
      {"a search starting", 0.0f, true, false},
  };
  Menu* m = begin();
  const auto settle = [m] {
    for (int i = 0; i < 240 && m->mainMenu.isDirty > 0; ++i) engine::Host::step();
  };
  for (const Case& c : cases) {
    setYaw(0.0f);
    m->battleTab.initNewMatch = c.searching;
    drag(c.dx, c.dx == 0.0f ? 0 : 1);
    EXPECT_EQ(m->activeTab.value == MenuTab::CharacterCustomisation, c.opens) << c.name;
    m->battleTab.initNewMatch = false;
    m->rotPerSecondTween = nullptr;
    if (c.opens) {
      // On the customise tab a tap only spins.
      settle();
      drag(0.0f, 0);
      EXPECT_EQ(m->activeTab.value, MenuTab::CharacterCustomisation) << c.name;
      EXPECT_FALSE(m->rotTracking);
      m->gotoBattleTab();
      settle();
      ASSERT_EQ(m->activeTab.value, MenuTab::Battle);
    }
  }
}

TEST_F(MenuCharacterTest, TheYawWrapsAtZeroAndAPressStopsASpin) {
  Menu* m = begin();
  setYaw(1.0f);
  engine::Vector2 at = onCharacter();
  engine::ScriptedInput::press(0, at);
  engine::Host::step();
  engine::ScriptedInput::move(0, {at.x + 10.0f, at.y});
  engine::Host::step();
  ASSERT_TRUE(m->rotTracking);
  EXPECT_NEAR(m->rotTracking->frames[0][0], 3.5f, 0.01f) << "not about -356.5";
  EXPECT_NEAR(yaw(), 357.5f, 0.01f);
  engine::ScriptedInput::release(0);
  engine::Host::step();
  ASSERT_TRUE(m->rotPerSecondTween);
  engine::Host::step(3);
  engine::ScriptedInput::press(0, onCharacter());
  engine::Host::step();
  EXPECT_FALSE(m->rotPerSecondTween);
  const float pressed = yaw();
  engine::Host::step(3);
  EXPECT_EQ(yaw(), pressed) << "held still, it stays";
  EXPECT_FLOAT_EQ(m->rotTracking->lastFrameRotation, pressed);
}

}  // namespace
