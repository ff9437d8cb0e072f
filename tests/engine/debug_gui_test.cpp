#include <gtest/gtest.h>

#include <utility>

#include "engine/debug_gui/debug_gui.h"
#include "engine/debug_gui/debug_gui_behaviour.h"
#include "engine/host.h"
#include "engine/object/game_object.h"
#include "engine/device.h"
#include "tests/support/log_capture.h"

using engine::DebugGui;
using engine::DebugGuiLayout;
using engine::GuiElement;
using engine::GuiElementKind;
using engine::Rect;
using engine::Vector2;

namespace {

// A panel with a flag behind one button and a text behind one field, drawn once per pass.
struct Panel {
  bool show = false;
  int clears = 0;
  std::string name = "none";
  bool fog = true;

  void draw() {
    DebugGui::beginPass();
    DebugGui::setDepth(-10);
    if (DebugGui::button(Rect(0, 0, 20, 50), show ? "<" : ">")) show = !show;
    // Drawn after the flip, so a click on ">" already shows these in the same pass.
    if (show) {
      if (DebugGui::button(Rect(25, 0, 100, 50), "Clear")) ++clears;
      name = DebugGui::textField(Rect(25, 60, 100, 20), name);
      fog = DebugGui::toggle(Rect(25, 90, 100, 20), fog, "Fog");
    }
    DebugGui::endPass();
  }
};

TEST(DebugGui, APressedButtonActsInTheNextPassOnly) {
  Panel panel;
  panel.draw();
  ASSERT_EQ(DebugGui::drawn().size(), 1u);
  EXPECT_EQ(DebugGui::drawn()[0].text, ">");
  EXPECT_EQ(DebugGui::drawn()[0].depth, -10);
  EXPECT_FALSE(DebugGui::pressButton("Clear"));  // not drawn

  ASSERT_TRUE(DebugGui::pressButton(">"));
  panel.draw();
  EXPECT_TRUE(panel.show);
  // The button was drawn with the text it had before its click.
  ASSERT_NE(DebugGui::find(GuiElementKind::Button, ">"), nullptr);
  EXPECT_TRUE(DebugGui::find(GuiElementKind::Button, ">")->value);
  EXPECT_NE(DebugGui::find(GuiElementKind::Button, "Clear"), nullptr);

  ASSERT_TRUE(DebugGui::pressButton("Clear"));
  panel.draw();
  panel.draw();
  EXPECT_EQ(panel.clears, 1);

  // Queued interactions are handled one per pass, in order.
  const GuiElement* field = DebugGui::find(GuiElementKind::TextField, "none");
  ASSERT_NE(field, nullptr);
  DebugGui::type(field->rect.center(), "Room");
  ASSERT_TRUE(DebugGui::pressToggle("Fog"));
  panel.draw();
  EXPECT_EQ(panel.name, "Room");
  EXPECT_TRUE(panel.fog);
  panel.draw();
  EXPECT_FALSE(panel.fog);
  EXPECT_FALSE(DebugGui::find(GuiElementKind::Toggle, "Fog")->value);

  // A click on nothing is dropped with its pass.
  DebugGui::click(Vector2(500, 500));
  panel.draw();
  panel.draw();
  EXPECT_TRUE(panel.show);
  EXPECT_EQ(panel.clears, 1);
}

TEST(DebugGui, ScrollViewsShiftAndClipTheirContent) {
  Vector2 scroll;
  int clicks = 0;
  auto draw = [&] {
    DebugGui::beginPass();
    scroll = DebugGui::beginScrollView(Rect(0, 55, 300, 100), scroll, Rect(0, 0, 300, 25 * 10), false,
                                       false, nullptr, &DebugGui::skin().verticalScrollbar);
    for (int row = 0; row < 10; ++row) {
      if (DebugGui::button(Rect(0, 25.0f * row, 300, 25), "row " + std::to_string(row))) ++clicks;
    }
    DebugGui::endScrollView();
    DebugGui::endPass();
  };
  draw();
  const GuiElement* view = DebugGui::find(GuiElementKind::ScrollView, "");
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->horizontalScrollbar);
  EXPECT_TRUE(view->verticalScrollbar);
  EXPECT_EQ(DebugGui::find(GuiElementKind::Button, "row 1")->rect, Rect(0, 80, 300, 25));

  // Row 5 lies below the view: a click there reaches nothing.
  DebugGui::click(DebugGui::find(GuiElementKind::Button, "row 5")->rect.center());
  draw();
  EXPECT_EQ(clicks, 0);

  DebugGui::scroll(Vector2(10, 60), Vector2(0, 1000));  // clamped to the end of the content
  draw();
  EXPECT_EQ(scroll, Vector2(0, 150));
  EXPECT_EQ(DebugGui::find(GuiElementKind::Button, "row 9")->rect, Rect(0, 130, 300, 25));
  ASSERT_TRUE(DebugGui::pressButton("row 8"));
  draw();
  EXPECT_EQ(clicks, 1);
}

TEST(DebugGui, LayoutPlacesColumnsOfRows) {
  engine::Device::setScreenSize(1920, 1080);
  // Two columns of width 200 with 10 pixels between them, as a menu of categories draws them.
  DebugGui::beginPass();
  DebugGuiLayout::beginArea(Rect(0, 0, 1920, 1080));
  DebugGuiLayout::beginHorizontal();
  float h = (1080.0f - 80.0f) / 3.0f - 5.0f;
  DebugGuiLayout::beginVertical({.width = 200.0f}, &DebugGui::skin().box);
  DebugGuiLayout::button("Room", {.height = h});
  DebugGuiLayout::toggle(true, "Fog", {.height = h});
  DebugGuiLayout::label("Seed", {.height = h});
  DebugGuiLayout::space(40);
  DebugGuiLayout::button("<<", {.height = 40.0f});
  DebugGuiLayout::endVertical();
  DebugGuiLayout::space(10);
  DebugGuiLayout::beginVertical({.width = 200.0f});
  DebugGuiLayout::label("Room", {.height = 40.0f});
  DebugGuiLayout::textField("42");
  DebugGuiLayout::endVertical();
  DebugGuiLayout::endHorizontal();
  DebugGuiLayout::endArea();
  DebugGui::endPass();

  struct Row {
    GuiElementKind kind;
    std::string text;
    Rect rect;
  };
  const std::vector<Row> expected = {
      {GuiElementKind::Group, "", Rect(0, 0, 1920, 1080)},
      {GuiElementKind::Group, "", Rect(0, 0, 1920, 3 * h + 80)},
      {GuiElementKind::Group, "", Rect(0, 0, 200, 3 * h + 80)},
      {GuiElementKind::Button, "Room", Rect(0, 0, 200, h)},
      {GuiElementKind::Toggle, "Fog", Rect(0, h, 200, h)},
      {GuiElementKind::Label, "Seed", Rect(0, 2 * h, 200, h)},
      {GuiElementKind::Space, "", Rect(0, 3 * h, 0, 40)},
      {GuiElementKind::Button, "<<", Rect(0, 3 * h + 40, 200, 40)},
      {GuiElementKind::Space, "", Rect(200, 0, 10, 0)},
      {GuiElementKind::Group, "", Rect(210, 0, 200, 60)},
      {GuiElementKind::Label, "Room", Rect(210, 0, 200, 40)},
      {GuiElementKind::TextField, "42", Rect(210, 40, 200, DebugGuiLayout::kLineHeight)},
  };
  const auto& drawn = DebugGui::drawn();
  ASSERT_EQ(drawn.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(drawn[i].kind, expected[i].kind) << i;
    EXPECT_EQ(drawn[i].text, expected[i].text) << i;
    EXPECT_EQ(drawn[i].rect, expected[i].rect) << i << ": " << drawn[i].rect.x << " " << drawn[i].rect.y
                                               << " " << drawn[i].rect.width << " " << drawn[i].rect.height;
  }
  EXPECT_EQ(drawn[2].style.name, "box");
  EXPECT_EQ(drawn[1].style.name, "");
  EXPECT_NEAR(h, 328.33f, 0.01f);
}

TEST(DebugGui, StylesTravelWithTheirElements) {
  engine::GuiStyle centred = DebugGui::skin().label;
  centred.alignment = engine::TextAnchor::MiddleCenter;
  centred.fontSize = 32;
  centred.textColor = engine::Color::white;
  DebugGui::beginPass();
  DebugGui::label(Rect(0, 0, 100, 40), "tree", &centred);
  DebugGuiLayout::label("a\nlonger line");
  DebugGui::endPass();
  const auto& drawn = DebugGui::drawn();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].style.fontSize, 32);
  EXPECT_EQ(drawn[0].style.alignment, engine::TextAnchor::MiddleCenter);
  // Outside an area the layout runs down the whole screen; two lines are two line heights.
  EXPECT_EQ(drawn[1].rect.height, 2 * DebugGuiLayout::kLineHeight);
  EXPECT_EQ(drawn[1].style.name, "label");
  EXPECT_EQ(DebugGui::skin().find("Box"), &DebugGui::skin().box);
}

// A disabled control lets a click through to the next one there; the state a control is drawn
// in (enabled, tint, transform) travels with it, and the transforms compose around their pivots.
TEST(DebugGui, ControlsKeepTheStateTheyWereDrawnIn) {
  DebugGui::reset();
  auto draw = [] {
    DebugGui::beginPass();
    DebugGui::setEnabled(false);
    bool disabled = DebugGui::button(Rect(0, 0, 50, 50), "off");
    DebugGui::setEnabled(true);
    bool enabled = DebugGui::button(Rect(0, 0, 50, 50), "on");
    DebugGui::setColor(engine::Color(1, 0, 0, 1));
    DebugGui::scaleAroundPivot(Vector2(10, 2), Vector2(100, 100));
    DebugGui::rotateAroundPivot(90.0f, Vector2(100, 100));
    DebugGui::drawTexture(Rect(100, 100, 1, 1));
    DebugGui::setMatrix(engine::GuiMatrix());
    DebugGui::setColor(engine::Color::white);
    DebugGui::endPass();
    return std::pair(disabled, enabled);
  };
  draw();
  DebugGui::click(Vector2(25, 25));
  EXPECT_EQ(draw(), std::pair(false, true));
  EXPECT_FALSE(DebugGui::find(GuiElementKind::Button, "off")->enabled);
  const GuiElement* texture = DebugGui::find(GuiElementKind::Texture, "");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->color, engine::Color(1, 0, 0, 1));
  // Ten along x, turned clockwise on the screen: down; two along y, turned: to the left.
  const Vector2 end = texture->matrix.apply(Vector2(101, 100));
  EXPECT_NEAR(end.x, 100.0f, 1e-4f);
  EXPECT_NEAR(end.y, 110.0f, 1e-4f);
  const Vector2 side = texture->matrix.apply(Vector2(100, 101));
  EXPECT_NEAR(side.x, 98.0f, 1e-4f);
  EXPECT_NEAR(side.y, 100.0f, 1e-4f);
  EXPECT_NEAR(texture->matrix.apply(Vector2(100, 100)).x, 100.0f, 1e-4f);
}

TEST(DebugGui, UnbalancedGroupsAreReported) {
  testing_support::LogCapture log;
  DebugGui::beginPass();
  DebugGuiLayout::endVertical();
  DebugGuiLayout::beginHorizontal();
  DebugGui::endPass();
  EXPECT_TRUE(log.contains("endVertical without its begin", engine::LogLevel::Error));
  EXPECT_TRUE(log.contains("layout groups or scroll views open", engine::LogLevel::Error));
}

}  // namespace

namespace {

// A panel component drawn by the host's interface pass.
class TogglePanel : public engine::DebugGuiBehaviour {
 public:
  bool show = false;
  int updatesSeeingShow = 0;
  void onGUI() override {
    if (DebugGui::button(Rect(0, 0, 20, 50), show ? "<" : ">")) show = !show;
  }

 protected:
  void update() override {
    if (show) ++updatesSeeingShow;
  }
};

TEST(DebugGuiBehaviour, TheHostRunsTheInterfacePassBeforeTheUpdates) {
  auto* panel = engine::GameObject::create("Panel")->addComponent<TogglePanel>();
  engine::Host::step();
  ASSERT_NE(DebugGui::find(GuiElementKind::Button, ">"), nullptr);
  ASSERT_TRUE(DebugGui::pressButton(">"));
  engine::Host::step();
  EXPECT_TRUE(panel->show);
  EXPECT_EQ(panel->updatesSeeingShow, 1);  // the click acted before this frame's update
  EXPECT_NE(DebugGui::find(GuiElementKind::Button, ">"), nullptr);  // drawn before its flip
  engine::Host::step();
  EXPECT_NE(DebugGui::find(GuiElementKind::Button, "<"), nullptr);

  panel->setEnabled(false);
  engine::Host::step();
  EXPECT_TRUE(DebugGui::drawn().empty());
}

}  // namespace
