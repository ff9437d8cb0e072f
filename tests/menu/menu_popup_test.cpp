// The info bubble in the menu scene: the side it takes (the table on synthetic viewport rects,
// then targets at the screen's middle, bottom and corners with the arrow's turn), a target with
// no room (warning, no sound), the same target closing it, another target ending the first
// opening once, a null target, and opening again after a close has ended.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/host.h"
#include "engine/input/input.h"
#include "engine/object/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "framework/localization/localization.h"
#include "menu/popup.h"
#include "tests/support/menu_harness.h"
#include "tests/support/sound_capture.h"
#include "tests/support/ui_builder.h"
#include "ui/screens/battle_menu_ui.h"
#include "ui/screens/main_menu_ui.h"

namespace {

using M = MainMenuUI;
using V2 = engine::Vector2;

enum class Where { Below, Above, Right, Left, Nowhere };

Where whereOf(const std::optional<Popup::Side>& side) {
  if (!side) return Where::Nowhere;
  if (side->direction == V2(0, -1)) return Where::Below;
  if (side->direction == V2(0, 1)) return Where::Above;
  return side->direction == V2(1, 0) ? Where::Right : Where::Left;
}

// Reach 0.1 up and down (twice that needed), 0.1 sideways.
TEST(PopupSides, TheFirstSideWithRoomWins) {
  struct Case {
    const char* name;
    V2 bl;
    V2 tr;
    Where where;
    V2 anchor;
  };
  const Case cases[] = {
      {"room below", {0.4f, 0.5f}, {0.6f, 0.6f}, Where::Below, {0.5f, 0.5f}},
      {"exactly room below", {0.4f, 0.2f}, {0.6f, 0.3f}, Where::Below, {0.5f, 0.2f}},
      {"low on the screen", {0.4f, 0.1f}, {0.6f, 0.2f}, Where::Above, {0.5f, 0.2f}},
      {"tall, near the left edge", {0.0f, 0.1f}, {0.18f, 0.95f}, Where::Right, {0.18f, 0.525f}},
      {"tall, near the right edge", {0.82f, 0.1f}, {1.0f, 0.95f}, Where::Left, {0.82f, 0.525f}},
      {"the whole screen", {0.0f, 0.0f}, {1.0f, 1.0f}, Where::Nowhere, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const V2 t = (c.bl + c.tr) * 0.5f;
    const std::optional<Popup::Side> side = Popup::chooseSide(t, c.bl, c.tr, 0.1f, 0.1f);
    EXPECT_EQ(whereOf(side), c.where);
    if (side) {
      EXPECT_FLOAT_EQ(side->anchor.x, c.anchor.x);
      EXPECT_FLOAT_EQ(side->anchor.y, c.anchor.y);
    }
  }
  // A centre closer than the sideways reach to an edge has no room below or above.
  EXPECT_EQ(whereOf(Popup::chooseSide({0.05f, 0.5f}, {0.0f, 0.45f}, {0.1f, 0.55f}, 0.1f, 0.1f)), Where::Right);
}

class MenuPopupTest : public testing_support::MenuSceneTest {
 protected:
  Menu* open() {
    Menu* m = start();
    endFade();
    return m;
  }
  // A small target centred at that viewport point.
  static engine::RectTransform* targetAt(V2 viewport, V2 size = {20, 20}) {
    testing_support::Placement placement;
    placement.anchorMin = viewport;
    placement.anchorMax = viewport;
    placement.sizeDelta = size;
    return testing_support::makeRect("Target", M::root->transform(), placement);
  }
  static engine::RectTransform* wholeScreen() {
    testing_support::Placement placement;
    placement.anchorMin = {0, 0};
    placement.anchorMax = {1, 1};
    placement.sizeDelta = {0, 0};
    return testing_support::makeRect("Everything", M::root->transform(), placement);
  }
  void openAt(Menu& m, engine::RectTransform* target, std::function<void()> onClose = nullptr) {
    Popup::open(m.popupWindow, target, m.mainCamera.get(), m.audioLib.get(), "Header", "Content", nullptr,
                std::move(onClose));
  }
  static float arrowTurn() { return M::SafeArea_Popup_Arrow->localRotation().eulerAngles().z; }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) engine::Host::step();
  }
};

// Below at the middle, above at the bottom, right in the bottom-left corner, left in the
// bottom-right one: the arrow on the window's edge facing the target, turned to point at it.
TEST_F(MenuPopupTest, TheBubbleStandsOnTheFirstSideWithRoomAndPointsAtItsTarget) {
  Menu* m = open();
  const engine::Rect window = M::SafeArea_Popup_Window->rectTransform()->rect();
  struct Case {
    const char* name;
    V2 at;
    float turn;
    V2 arrow;
  };
  const Case cases[] = {
      {"middle", {0.5f, 0.5f}, 0.0f, {0.0f, 0.5f * window.height}},
      {"bottom", {0.5f, 0.04f}, 180.0f, {0.0f, -0.5f * window.height}},
      {"bottom left", {0.04f, 0.04f}, 90.0f, {-0.5f * window.width, 0.0f}},
      {"bottom right", {0.96f, 0.04f}, 270.0f, {0.5f * window.width, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::RectTransform* target = targetAt(c.at);
    openAt(*m, target);
    EXPECT_TRUE(m->popupWindow.isOpen);
    EXPECT_EQ(m->popupWindow.lastTargetRect.get(), target);
    EXPECT_NEAR(std::fmod(arrowTurn() + 360.0f, 360.0f), c.turn, 0.01f);
    const engine::Vector3 arrow = M::SafeArea_Popup_Arrow->localPosition();
    EXPECT_NEAR(arrow.x, c.arrow.x, 1e-3f);
    EXPECT_NEAR(arrow.y, c.arrow.y, 1e-3f);
    // The bubble stands off the target on that side.
    const engine::Vector3 bubble = M::SafeArea_Popup->position();
    const engine::Vector3 aim = target->position();
    const engine::Vector2 away{-c.arrow.x, -c.arrow.y};  // the arrow sits on the edge facing the target
    EXPECT_GT((bubble.x - aim.x) * away.x + (bubble.y - aim.y) * away.y, 0.0f);
  }
  // Opening: fade over 0.15 s, growing from 0.7 over 0.3 s.
  ASSERT_TRUE(m->popupWindow.alphaTween && m->popupWindow.scaleTween);
  EXPECT_FLOAT_EQ(m->popupWindow.alphaTween->duration, 0.15f);
  EXPECT_FLOAT_EQ(m->popupWindow.scaleTween->duration, 0.3f);
  EXPECT_EQ(m->popupWindow.scaleTween->start, engine::Vector3(0.7f, 0.7f, 0.7f));
}

// No side has room: a warning, no sound, the bubble left where it was; this target's close action
// is the one that runs, once, when it closes.
TEST_F(MenuPopupTest, ATargetWithNoRoomWarnsAndKeepsOnlyItsOwnCloseAction) {
  Menu* m = open();
  int firstClosed = 0;
  int secondClosed = 0;
  openAt(*m, targetAt({0.5f, 0.5f}), [&] { ++firstClosed; });
  frames(20);
  const engine::Vector3 where = M::SafeArea_Popup->position();
  testing_support::SoundCapture sounds;
  engine::RectTransform* everything = wholeScreen();
  openAt(*m, everything, [&] { ++secondClosed; });
  EXPECT_TRUE(log.contains("Unable to find position for popup dialog", engine::LogLevel::Warning));
  EXPECT_TRUE(sounds.played().empty());
  EXPECT_EQ(M::SafeArea_Popup->position(), where);
  EXPECT_EQ(firstClosed, 1);
  EXPECT_TRUE(m->popupWindow.isOpen);
  EXPECT_EQ(m->popupWindow.lastTargetRect.get(), everything);
  Popup::close(m->popupWindow, m->audioLib.get());
  frames(20);
  EXPECT_EQ(firstClosed, 1);
  EXPECT_EQ(secondClosed, 1);
  EXPECT_FALSE(M::SafeArea_Popup->gameObject()->activeSelf());
}

// The same target again closes the bubble; another target ends the first opening once and moves
// the bubble; a null target with none recorded does nothing; after a close has ended the same
// target opens it again.
TEST_F(MenuPopupTest, TargetsOpenCloseAndMoveTheBubble) {
  Menu* m = open();
  engine::RectTransform* first = targetAt({0.3f, 0.6f});
  engine::RectTransform* second = targetAt({0.7f, 0.6f});
  std::vector<std::string> closed;
  openAt(*m, first, [&] { closed.push_back("first"); });
  frames(20);
  testing_support::SoundCapture sounds;
  openAt(*m, first);
  EXPECT_FALSE(m->popupWindow.isOpen);
  EXPECT_EQ(sounds.played(), std::vector<std::string>{"DialogClose"});
  EXPECT_FLOAT_EQ(m->popupWindow.scaleTween->duration, 0.15f);
  EXPECT_EQ(m->popupWindow.scaleTween->end, engine::Vector3(0.85f, 0.85f, 0.85f));
  // Closing, still pointing at the first: a second close is silent.
  Popup::close(m->popupWindow, m->audioLib.get());
  EXPECT_EQ(sounds.played().size(), 1u);
  openAt(*m, second, [&] { closed.push_back("second"); });
  EXPECT_EQ(closed, std::vector<std::string>{"first"});
  EXPECT_TRUE(m->popupWindow.isOpen);
  EXPECT_EQ(m->popupWindow.lastTargetRect.get(), second);
  frames(20);
  EXPECT_EQ(closed, std::vector<std::string>{"first"});
  // The press that closes it, as the frame does.
  Popup::close(m->popupWindow, m->audioLib.get());
  frames(20);
  EXPECT_EQ(closed, (std::vector<std::string>{"first", "second"}));
  EXPECT_FALSE(m->popupWindow.lastTargetRect);
  EXPECT_FALSE(M::SafeArea_Popup->gameObject()->activeSelf());

  openAt(*m, nullptr);
  EXPECT_FALSE(m->popupWindow.isOpen);
  EXPECT_FALSE(M::SafeArea_Popup->gameObject()->activeSelf());

  openAt(*m, second);
  EXPECT_TRUE(m->popupWindow.isOpen);
  EXPECT_TRUE(M::SafeArea_Popup->gameObject()->activeSelf());
  EXPECT_EQ(closed.size(), 2u);
}

// The battle tab's keys timer opens its bubble with its texts; a press anywhere closes it.
TEST_F(MenuPopupTest, TheKeysTimerExplainsItselfUntilThePressThatCloses) {
  Menu* m = open();
  click(BattleMenuUI::TogglePoint_Battle_Elements_KeysTimer.get());
  engine::Host::step();
  EXPECT_TRUE(m->popupWindow.isOpen);
  EXPECT_EQ(M::SafeArea_Popup_Window_Header->text, Localization::lookupInDictionary("dailyKeys"));
  EXPECT_EQ(M::SafeArea_Popup_Window_Content->text, Localization::lookupInDictionary("dailyKeysDesc"));
  frames(20);
  // A press on the timer itself: the click it makes finds the bubble closing on it.
  const engine::Vector3 at = BattleMenuUI::TogglePoint_Battle_Elements_KeysTimer->transform()->position();
  engine::ScriptedInput::moveMouse({at.x, at.y});
  engine::ScriptedInput::pressMouse(0);
  engine::Host::step();
  EXPECT_FALSE(m->popupWindow.isOpen);
  engine::ScriptedInput::releaseMouse(0);
  frames(20);
  EXPECT_FALSE(m->popupWindow.isOpen);
  EXPECT_FALSE(M::SafeArea_Popup->gameObject()->activeSelf());
}

}  // namespace
