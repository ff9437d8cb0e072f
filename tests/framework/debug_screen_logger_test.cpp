// The on-screen log: nothing at all while off; the full and collapsed texts; the panel and its
// buttons as drawn in the interface pass, including the Clear quirk and the same-pass flip.
#include <gtest/gtest.h>

#include "engine/debug_gui/debug_gui.h"
#include "engine/device.h"
#include "engine/host.h"
#include "engine/object/game_object.h"
#include "engine/scene/scene.h"
#include "framework/debug/screen_logger.h"
#include "tests/support/log_capture.h"

using engine::DebugGui;
using engine::GuiElementKind;
using engine::Rect;

namespace {

void enable() {
  // The panel widths and heights expected below derive from this size: 330 is 0.33 of 1000.
  engine::Device::setScreenSize(1000, 800);
  ScreenLogger::enabled = true;
}

bool loggerObjectExists() {
  bool found = false;
  engine::detail::findObject([&](engine::GameObject& object) {
    // The predicate hands its own verdict back, so the search can end at the match with found
    // still true. If no object is visited, found stays false.
    found = object.name() == "ScreenLogger";
    return found;
  });
  return found;
}

}  // namespace

TEST(ScreenLogger, OffWritesNothingAnywhere) {
  testing_support::LogCapture log;
  // While the logger is off, a call leaves no entry in the ordinary log and doesn't create the
  // logger object either.
  ScreenLogger::log("Signing in");
  EXPECT_TRUE(log.entries().empty());
  EXPECT_EQ(ScreenLogger::instance, nullptr);
  EXPECT_FALSE(loggerObjectExists());
}

TEST(ScreenLogger, RepeatsStayInTheFullTextAndCountInTheCollapsedOne) {
  enable();
  testing_support::LogCapture log;
  ScreenLogger::log("a");
  ScreenLogger::log("b");
  ScreenLogger::log("a");
  ScreenLogger::log("a");
  ScreenLogger::log("A");
  // No test code creates the logger: the first call to log while enabled does.
  ASSERT_NE(ScreenLogger::instance, nullptr);
  EXPECT_TRUE(loggerObjectExists());
  const ScreenLogger& logger = *ScreenLogger::instance;
  EXPECT_EQ(logger.gameObject()->name(), "ScreenLogger");
  EXPECT_EQ(logger.gameObject()->scene()->name(), "DontDestroyOnLoad");
  // Five calls give five lines in the order of the calls, whatever repeats.
  EXPECT_EQ(logger.messagesSB, " a\n b\n a\n a\n A\n");
  // Entries stand in the order of their first appearance with their counts: a came three times, b
  // once. A differs from a by case and so counts on its own.
  EXPECT_EQ(logger.collapsedMessagesSB, " 3 a\n 1 b\n 1 A\n");
  ASSERT_EQ(logger.collapsedMessages.size(), 3u);
  EXPECT_EQ(logger.collapsedMessages[0].count, 3);
  // Each call also reaches the ordinary log, where repeats aren't merged.
  EXPECT_EQ(log.entries().size(), 5u);
  EXPECT_TRUE(log.contains("b"));
  EXPECT_FLOAT_EQ(logger.width, 330.0f);
  EXPECT_FALSE(logger.show);
  EXPECT_TRUE(logger.collapse);

  ScreenLogger::destroy();
  // Checked without a host step in between: destroy clears the pointer and removes the object at
  // once.
  EXPECT_EQ(ScreenLogger::instance, nullptr);
  EXPECT_FALSE(loggerObjectExists());
}

TEST(ScreenLogger, OpeningShowsThePanelAndFiveButtonsInOnePass) {
  enable();
  ScreenLogger::log("first\nsecond");
  ScreenLogger::log("third");
  engine::Host::step();
  // Closed, the logger draws its opening button and nothing else, even with messages waiting.
  ASSERT_EQ(DebugGui::drawn().size(), 1u);
  EXPECT_EQ(DebugGui::drawn()[0].text, ">");
  EXPECT_EQ(DebugGui::drawn()[0].rect, Rect(0, 0, 20, 50));
  EXPECT_EQ(DebugGui::drawn()[0].depth, -10);

  ASSERT_TRUE(DebugGui::pressButton(">"));
  engine::Host::step();
  EXPECT_TRUE(ScreenLogger::instance->show);
  const auto& drawn = DebugGui::drawn();
  // Panel drawn before the flip is seen, then the six buttons.
  std::vector<std::pair<std::string, Rect>> buttons;
  // Text and rect are gathered together, so one comparison covers the order, the captions and the
  // layout.
  for (const auto& element : drawn) {
    if (element.kind == GuiElementKind::Button) buttons.emplace_back(element.text, element.rect);
  }
  // The first button still reads > because its caption was chosen before the press was handled.
  // Gaps of 5 separate the first buttons (20 + 5 = 25, 125 + 5 = 130, 230 + 5 = 235), while the
  // three width buttons touch.
  EXPECT_EQ(buttons, (std::vector<std::pair<std::string, Rect>>{{">", Rect(0, 0, 20, 50)},
                                                                  {"Clear", Rect(25, 0, 100, 50)},
                                                                  {"Collapse", Rect(130, 0, 100, 50)},
                                                                  {"|", Rect(235, 0, 50, 50)},
                                                                  {"||", Rect(285, 0, 50, 50)},
                                                                  {"|||", Rect(335, 0, 50, 50)}}));
  EXPECT_EQ(DebugGui::find(GuiElementKind::ScrollView, ""), nullptr);

  engine::Host::step();
  const auto* box = DebugGui::find(GuiElementKind::Box, "");
  ASSERT_NE(box, nullptr);
  // The panel starts 5 below the 50 high buttons, and its height is the screen's less those
  // buttons: 800 - 50 = 750.
  EXPECT_EQ(box->rect, Rect(0, 55, 330, 750));
  const auto* view = DebugGui::find(GuiElementKind::ScrollView, "");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->rect, Rect(0, 55, 330, 750));
  EXPECT_FALSE(view->horizontalScrollbar);
  // The content height is 25 for each collapsed entry, so 2 × 25 = 50, and a message holding a
  // line break still counts once.
  EXPECT_EQ(view->viewRect, Rect(0, 0, 330, 50));  // two distinct messages
  ASSERT_NE(DebugGui::find(GuiElementKind::Label, " 1 first\nsecond\n 1 third\n"), nullptr);
  EXPECT_EQ(DebugGui::find(GuiElementKind::Button, "<")->rect, Rect(0, 0, 20, 50));

  // The full text counts its lines: three, not its characters.
  ASSERT_TRUE(DebugGui::pressButton("Collapse"));
  // The first step handles the press after the panel has been drawn, and the second draws the
  // panel with the full text.
  engine::Host::step(2);
  EXPECT_FALSE(ScreenLogger::instance->collapse);
  // The same 25 applies to each line here, and the break inside the first message now counts: 3 ×
  // 25 = 75.
  EXPECT_EQ(DebugGui::find(GuiElementKind::ScrollView, "")->viewRect, Rect(0, 0, 330, 75));
  EXPECT_NE(DebugGui::find(GuiElementKind::Label, " first\nsecond\n third\n"), nullptr);

  ASSERT_TRUE(DebugGui::pressButton("|||"));
  engine::Host::step();
  // The width buttons set a share of the screen width: the whole 1000 here, 0.66 of it for the
  // next one.
  EXPECT_FLOAT_EQ(ScreenLogger::instance->width, 1000.0f);
  ASSERT_TRUE(DebugGui::pressButton("||"));
  engine::Host::step();
  EXPECT_FLOAT_EQ(ScreenLogger::instance->width, 660.0f);
  ASSERT_TRUE(DebugGui::pressButton("<"));
  engine::Host::step();
  EXPECT_FALSE(ScreenLogger::instance->show);
  // The closing press is handled partway through a pass, so one more step is needed before the
  // lone opening button is all that is drawn.
  engine::Host::step();
  EXPECT_EQ(DebugGui::drawn().size(), 1u);
}

TEST(ScreenLogger, ClearKeepsTheCollapsedTextUntilARepeatRebuildsIt) {
  enable();
  ScreenLogger::log("x");
  ScreenLogger::log("y");
  // Set directly instead of pressing the opening button, so that one step is enough to draw Clear.
  ScreenLogger::instance->show = true;
  engine::Host::step();
  ASSERT_TRUE(DebugGui::pressButton("Clear"));
  engine::Host::step();
  ScreenLogger& logger = *ScreenLogger::instance;
  EXPECT_EQ(logger.messagesSB, "");
  EXPECT_TRUE(logger.collapsedMessages.empty());
  // Clear empties the full text and the list of entries but leaves this string as it was.
  EXPECT_EQ(logger.collapsedMessagesSB, " 1 x\n 1 y\n");
  ScreenLogger::log("x");
  // The list is empty, so x counts as new and its line is appended to the text that was left.
  EXPECT_EQ(logger.collapsedMessagesSB, " 1 x\n 1 y\n 1 x\n");
  ScreenLogger::log("x");
  // Now x is a repeat, and a repeat rebuilds the text from the list. The list holds only x with a
  // count of 2, so the older lines vanish.
  EXPECT_EQ(logger.collapsedMessagesSB, " 2 x\n");
  EXPECT_EQ(logger.messagesSB, " x\n x\n");
}

TEST(ScreenLogger, CollapseReturnsTheViewToTheTop) {
  enable();
  // A hundred different messages need 100 × 25 = 2500 of height, far more than the 750 of the
  // panel, so there is something to scroll.
  for (int i = 0; i < 100; ++i) ScreenLogger::log("line " + std::to_string(i));
  ScreenLogger::instance->show = true;
  engine::Host::step();
  // The point lies inside the panel, which covers x from 0 to 330 and y from 55 down. The scroll
  // takes effect in the next step.
  DebugGui::scroll(engine::Vector2(100, 300), engine::Vector2(0, 400));
  engine::Host::step();
  EXPECT_GT(ScreenLogger::instance->scrollPosition.y, 0.0f);
  ASSERT_TRUE(DebugGui::pressButton("Collapse"));
  engine::Host::step();
  // Switching modes changes the content height, and the press puts the position back to zero along
  // with flipping collapse.
  EXPECT_EQ(ScreenLogger::instance->scrollPosition, engine::Vector2());
  EXPECT_FALSE(ScreenLogger::instance->collapse);
}
