// The safe-area panel: anchors from the safe area in single precision, per-axis conform and
// equalise, the in-match rule, refits on rotation only, and the editor's simulated devices.
#include <gtest/gtest.h>

#include "engine/device.h"
#include "engine/host.h"
#include "engine/object/builder.h"
#include "engine/object/game_object.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/log_capture.h"
#include "ui/corvel_safe_area.h"

using engine::Device;
using engine::ScreenOrientation;
using engine::Vector2;

namespace {

// The cases below fill these by position, so swapping two members would silently change what they
// test. The defaults make `panel({})` the plain case: conform vertically, equalise nothing.
struct Flags {
  bool conformY = true;
  bool equalizeHorizontal = false;
  bool equalizeVertical = false;
  bool isInGameUI = false;
  bool isRootSafeAreaPoint = false;
};

// A panel whose component wakes with these flags, as when its scene loads.
CorvelSafeArea* panel(const Flags& flags) {
  // The flags are set inside the callback, before the component wakes, because the fit made on
  // waking reads them. Callers check the anchors straight after this returns, without a step.
  CorvelSafeArea* area = nullptr;
  engine::buildTree("SafeArea", [&](engine::GameObject& root) {
    root.addComponent<engine::RectTransform>();
    area = root.addComponent<CorvelSafeArea>();
    area->ConformY = flags.conformY;
    area->equalizeHorizontal = flags.equalizeHorizontal;
    area->equalizeVertical = flags.equalizeVertical;
    area->isInGameUI = flags.isInGameUI;
    area->isRootSafeAreaPoint = flags.isRootSafeAreaPoint;
  });
  return area;
}

class CorvelSafeAreaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The size comes before the safe area because setting the size puts the safe area back to the
    // whole screen. The insets are unequal, 100 left and 50 right, so equalising shows.
    Device::setScreenSize(2000, 1000);
    Device::setSafeArea({100, 0, 1850, 1000});
  }
  void TearDown() override {
    // These are global settings that would outlive the test and change what the next panel fits
    // to.
    Device::setInEditor(false);
    CorvelSafeArea::Sim = CorvelSafeArea::SimDevice::None;
  }
};

TEST_F(CorvelSafeAreaTest, AnchorsFollowTheSafeAreaByTheFlags) {
  struct Case {
    const char* what;
    Flags flags;
    engine::SafeArea area;
    Vector2 min, max;
  };
  const engine::SafeArea notch{100, 0, 1850, 1000};
  const engine::SafeArea whole{0, 0, 2000, 1000};
  // Equalising takes the larger inset for both sides. The notch leaves 0.05 on the left and 1 -
  // 1950/2000 = 0.025 on the right, so the right anchor becomes 0.95 instead of 0.975. Without
  // vertical conform the y anchors stay 0 and 1, even with the vertical equalise flag set.
  const Case cases[] = {
      {"equalised", {true, true, false}, notch, {0.05f, 0.0f}, {1.0f - 0.05f, 1.0f}},
      {"plain", {}, notch, {0.05f, 0.0f}, {1950.0f / 2000.0f, 1.0f}},
      {"whole screen, both equalised", {true, true, true}, whole, {0, 0}, {1, 1}},
      {"not conforming vertically", {false, false, true}, {100, 50, 1850, 900}, {0.05f, 0.0f}, {0.975f, 1.0f}},
      {"vertical equalised", {true, false, true}, {0, 100, 2000, 850}, {0.0f, 0.1f}, {1.0f, 1.0f - 0.1f}},
  };
  for (const Case& c : cases) {
    Device::setSafeArea(c.area);
    CorvelSafeArea* area = panel(c.flags);
    EXPECT_EQ(area->Panel->anchorMin(), c.min) << c.what;
    EXPECT_EQ(area->Panel->anchorMax(), c.max) << c.what;
    // The raw rectangle in pixels is remembered, so the case that ignores the vertical insets
    // still records y 50 and height 900.
    EXPECT_EQ(area->lastSafeArea, engine::Rect(c.area.x, c.area.y, c.area.width, c.area.height)) << c.what;
  }
}

TEST_F(CorvelSafeAreaTest, AnInMatchPanelOtherThanTheRootPointKeepsItsAnchors) {
  CorvelSafeArea* inner = panel({.isInGameUI = true});
  EXPECT_FALSE(inner->enabled());
  EXPECT_EQ(inner->Panel->anchorMin(), Vector2(0.5f, 0.5f));
  Device::setSafeArea({0, 0, 1000, 1000});
  engine::Host::step();
  EXPECT_EQ(inner->Panel->anchorMax(), Vector2(0.5f, 0.5f));

  CorvelSafeArea* rootPoint = panel({.isInGameUI = true, .isRootSafeAreaPoint = true});
  EXPECT_TRUE(rootPoint->enabled());
  // The area is now the left 1000 of 2000 pixels, hence x 0.5. The y of 1 tells a fitted panel
  // from an untouched one, whose anchor is 0.5 on both axes.
  EXPECT_EQ(rootPoint->Panel->anchorMax(), Vector2(0.5f, 1.0f));
}

TEST_F(CorvelSafeAreaTest, ARotationAloneRefitsAndNothingElseDoes) {
  CorvelSafeArea* area = panel({});
  engine::Host::step();
  area->Panel->setAnchorMin(Vector2(0.2f, 0.2f));  // a fit would undo this
  engine::Host::step();
  EXPECT_EQ(area->Panel->anchorMin(), Vector2(0.2f, 0.2f)) << "nothing changed, nothing done";

  Device::setOrientation(ScreenOrientation::LandscapeRight);
  engine::Host::step();
  EXPECT_EQ(area->Panel->anchorMin(), Vector2(0.05f, 0.0f));
  EXPECT_EQ(area->lastOrientation, ScreenOrientation::LandscapeRight);
}

TEST_F(CorvelSafeAreaTest, TheEditorSimulatesADeviceByTheScreensShape) {
  Device::setInEditor(true);
  CorvelSafeArea::Sim = CorvelSafeArea::SimDevice::iPhoneX;
  CorvelSafeArea* area = panel({});
  Device::setScreenSize(2436, 1125);  // wider than high: the landscape rectangle
  // The simulated rectangle is a fraction of the screen multiplied by its current size, so the
  // expected values repeat both steps to round alike.
  EXPECT_EQ(area->GetSafeArea(), engine::Rect(132.0f / 2436.0f * 2436.0f, 63.0f / 1125.0f * 1125.0f,
                                              2172.0f / 2436.0f * 2436.0f, 1062.0f / 1125.0f * 1125.0f));
  Device::setScreenSize(1125, 2436);
  EXPECT_EQ(area->GetSafeArea(), engine::Rect(0.0f, 102.0f / 2436.0f * 2436.0f, 1125.0f, 2202.0f / 2436.0f * 2436.0f));
  // Entry 0 is the portrait rectangle: 102 / 2436 = 0.0418719.
  EXPECT_EQ(area->NSA_iPhoneX[0].y, 0.04187192f);

  // The editor goes by the simulated orientation.
  CorvelSafeArea::SimOrientation = ScreenOrientation::Portrait;
  EXPECT_EQ(CorvelSafeArea::currentOrientation(), ScreenOrientation::Portrait);
  Device::setInEditor(false);
  EXPECT_EQ(area->GetSafeArea(), engine::Rect(0, 0, 1125, 2436)) << "outside the editor: the device's own";
}

TEST_F(CorvelSafeAreaTest, WithoutARectangleTheObjectIsDestroyedWithAnError) {
  testing_support::LogCapture capture;
  engine::GameObject* object = engine::GameObject::create("Panel");
  // The reference turns empty once the object is destroyed, while the raw pointer must not be used
  // after the step.
  engine::Ref<engine::GameObject> alive(object);
  object->addComponent<CorvelSafeArea>();
  engine::Host::step();
  EXPECT_FALSE(alive);
  EXPECT_TRUE(capture.contains("no RectTransform found on Panel", engine::LogLevel::Error));
}

}  // namespace
