// The room's debug panels on a 1000 x 600 screen, drawn in recorded passes: the generator panel's
// layout for one, two and three columns against rectangles worked out by hand, its lines, node
// and compartment buttons, and the puzzle selector's box, buttons, scrolling and click.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/debug_gui/debug_gui.h"
#include "engine/device.h"
#include "generator/segment_paths_group.h"
#include "match/room_debug_panels.h"
#include "tests/support/log_capture.h"

namespace {

using engine::DebugGui;
using engine::GuiElement;
using engine::GuiElementKind;
using engine::Rect;
using engine::Vector2;

// Node i is labelled "n" plus i and has no parent; a test that wants joining lines adds the
// parents itself.
DisplayQuestTree treeOfLevels(const std::vector<int>& levels) {
  DisplayQuestTree tree;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    auto node = std::make_shared<DisplayQuestNode>();
    node->treeLevel = levels[i];
    node->str = "n" + std::to_string(i);
    tree.nodes.push_back(node);
  }
  return tree;
}

// Keeps drawing order, which the tests use to match button i with node or puzzle i. The pointers
// lead into DebugGui's own list, so they are fetched again after a new pass.
std::vector<const GuiElement*> drawnOf(GuiElementKind kind) {
  std::vector<const GuiElement*> found;
  for (const GuiElement& element : DebugGui::drawn()) {
    if (element.kind == kind) found.push_back(&element);
  }
  return found;
}

// A thousandth is enough for expected values cut to five decimals, such as 115.33333.
void expectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// Points through a drawing transform carry its float rounding: a hundredth of a pixel.
void expectPoint(const Vector2& actual, const Vector2& expected) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f);
  EXPECT_NEAR(actual.y, expected.y, 0.01f);
}

// DebugGui and the screen size are static state, and one test enlarges the screen, so both are set
// again before each test. The expected rectangles hold for 1000 x 600.
class RoomDebugPanels : public testing::Test {
 protected:
  RoomDebugPanels() {
    DebugGui::reset();
    engine::Device::setScreenSize(1000, 600);
  }
  // The tree is not const because drawing changes it: the panel sets graphDataCollected and keeps
  // the layout.
  void drawGenerator(DisplayQuestTree& tree, const CompartmentList& compartments = {}) {
    DebugGui::beginPass();
    drawGeneratorPanel(tree, compartments);
    DebugGui::endPass();
  }
};

// The area is x 5..995 and y 60..475 (415 high). Columns are 0.7 x 990 / C wide with the rest
// spread over the gaps; the node height is 0.6 x 415 over the tallest column.
TEST_F(RoomDebugPanels, TheGeneratorPanelLaysTheTreeOutInColumnsByLevel) {
  struct Case {
    const char* name;
    std::vector<int> levels;
    std::vector<Rect> nodes;
  };
  // With two columns each is 0.7 x 990 / 2 = 346.5 wide and the remaining 297 is the one gap, so
  // the second starts at 5 + 346.5 + 297 = 648.5. Its two nodes are 0.6 x 415 / 2 = 124.5 high,
  // and the remaining 166 makes three gaps of 55.33, which puts the first at y 115.33. The lone
  // node of the first column has the same height and is centred: 60 + (415 - 124.5) / 2 = 205.25.
  const std::vector<Case> cases = {
      {"one column", {0, 0}, {Rect(5, 115.33333f, 693, 124.5f), Rect(5, 295.16667f, 693, 124.5f)}},
      {"two columns, the last the tallest",
       {0, 1, 1},
       {Rect(5, 205.25f, 346.5f, 124.5f), Rect(648.5f, 115.33333f, 346.5f, 124.5f),
        Rect(648.5f, 295.16667f, 346.5f, 124.5f)}},
      {"three columns",
       {0, 1, 1, 1, 2},
       {Rect(5, 226, 231, 83), Rect(384.5f, 101.5f, 231, 83), Rect(384.5f, 226, 231, 83), Rect(384.5f, 350.5f, 231, 83),
        Rect(764, 226, 231, 83)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a new tree, since one that has been drawn keeps its layout.
    DisplayQuestTree tree = treeOfLevels(c.levels);
    drawGenerator(tree);
    EXPECT_TRUE(tree.graphDataCollected);
    const std::vector<const GuiElement*> buttons = drawnOf(GuiElementKind::Button);
    ASSERT_EQ(buttons.size(), c.nodes.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      SCOPED_TRACE(i);
      expectRect(buttons[i]->rect, c.nodes[i]);
      EXPECT_EQ(buttons[i]->text, "n" + std::to_string(i) + "\nnumber: " + std::to_string(i) +
                                      "\ndepth: " + std::to_string(c.levels[i]));
      EXPECT_TRUE(buttons[i]->style.wordWrap);
    }
  }
  EXPECT_FALSE(DebugGui::skin().button.wordWrap) << "the skin's word wrap is restored";
}

// First a disabled, empty field over the whole screen; the layout is kept once made; a parent's
// right middle is joined to its child's left middle by a white line 2 wide.
TEST_F(RoomDebugPanels, TheGeneratorPanelDrawsItsBackdropLinesAndKeepsItsLayout) {
  DisplayQuestTree tree = treeOfLevels({0, 1, 1});
  // Just n2 gets a parent, so one line is expected although n1 shares its level.
  tree.nodes[2]->parents = {tree.nodes[0]};
  drawGenerator(tree);
  ASSERT_FALSE(DebugGui::drawn().empty());
  const GuiElement& backdrop = DebugGui::drawn().front();
  EXPECT_EQ(backdrop.kind, GuiElementKind::TextField);
  EXPECT_EQ(backdrop.text, "");
  EXPECT_FALSE(backdrop.enabled);
  expectRect(backdrop.rect, Rect(0, 0, 1000, 600));
  EXPECT_TRUE(DebugGui::enabled());

  const std::vector<const GuiElement*> lines = drawnOf(GuiElementKind::Texture);
  ASSERT_EQ(lines.size(), 1u);
  const GuiElement& line = *lines[0];
  // Parent n0 lies at (5, 205.25) and measures 346.5 x 124.5, so its right middle is (351.5,
  // 267.5). Child n2 starts at (648.5, 295.17); half its height further down is 357.42.
  const Vector2 from(351.5f, 267.5f);
  const Vector2 to(648.5f, 357.41667f);
  expectRect(line.rect, Rect(from.x, from.y, 1, 1));
  EXPECT_EQ(line.color, engine::Color::white);
  expectPoint(line.matrix.apply(from), from);
  // The texture is a unit square that the transform shapes: one unit along x must reach the far
  // end, about 310 pixels away. One unit along y becomes the thickness, measured as a length
  // because the line slants.
  expectPoint(line.matrix.apply(Vector2(from.x + 1, from.y)), to);
  const Vector2 across = line.matrix.apply(Vector2(from.x, from.y + 1)) - from;
  EXPECT_NEAR(std::sqrt(across.x * across.x + across.y * across.y), 2.0f, 0.01f);
  EXPECT_EQ(DebugGui::matrix(), engine::GuiMatrix()) << "the transform is restored";

  // The screen doubles but the tree is the same, so n1 must stay where the first pass put it.
  engine::Device::setScreenSize(2000, 1200);
  drawGenerator(tree);
  expectRect(drawnOf(GuiElementKind::Button)[1]->rect, Rect(648.5f, 115.33333f, 346.5f, 124.5f));
}

TEST_F(RoomDebugPanels, ClickingANodeOrACompartmentLogsItsLabel) {
  DisplayQuestTree tree = treeOfLevels({0, 1});
  tree.nodes[1]->parents = {tree.nodes[0]};
  auto book = std::make_shared<QuestNode>();
  book->pickups = {itemPartOf(PID("Book"))};
  book->serial = 4;
  auto first = std::make_shared<Compartment>();
  first->questNodes = {book};
  first->maxNodes = 1;
  auto second = std::make_shared<Compartment>();
  second->possibleGroups = PathsGroupList{std::make_shared<SegmentPathsGroup>(), std::make_shared<SegmentPathsGroup>()};
  second->maxNodes = 2;
  const CompartmentList compartments{first, second};
  drawGenerator(tree, compartments);

  // An unset possibleGroups counts as 0 groups, and the Hash line shows the quest node's serial. A
  // compartment without quest nodes ends after its maximum, as in secondLabel.
  const std::string firstLabel = "Groups: 0\r\nMax nodes:1\r\n\r\n0:\r\n0:Pickup: Book\r\n0:Hash: 4";
  const std::string secondLabel = "Groups: 2\r\nMax nodes:2";
  const GuiElement* firstButton = DebugGui::find(GuiElementKind::Button, firstLabel);
  const GuiElement* secondButton = DebugGui::find(GuiElementKind::Button, secondLabel);
  ASSERT_NE(firstButton, nullptr);
  ASSERT_NE(secondButton, nullptr);
  // The two compartments share the width from 25 to 975: 950 / 2 = 475 each.
  expectRect(firstButton->rect, Rect(25, 450, 475, 120));
  expectRect(secondButton->rect, Rect(500, 450, 475, 120));

  testing_support::LogCapture log;
  const std::string node = "n1\nnumber: 1\ndepth: 1";
  // A press takes effect in the pass drawn after it, so the panel is drawn again before the log is
  // read.
  ASSERT_TRUE(DebugGui::pressButton(node));
  drawGenerator(tree, compartments);
  EXPECT_TRUE(log.contains(node));
  EXPECT_TRUE(log.contains("Number of parents: 1"));
  ASSERT_TRUE(DebugGui::pressButton(secondLabel));
  drawGenerator(tree, compartments);
  EXPECT_TRUE(log.contains(secondLabel));
}

// A centred box 400 x 540; buttons 320 x 90, one per puzzle in order, scrolled with the view; a
// click returns that puzzle. The scroll bar's width is the skin's again afterwards.
TEST_F(RoomDebugPanels, ThePuzzleSelectorListsThePuzzlesAndReturnsTheOneClicked) {
  std::vector<PID> puzzles;
  for (int i = 0; i < 8; ++i) puzzles.emplace_back("P" + std::to_string(i));
  DebugGui::skin().verticalScrollbar.fixedWidth = 15.0f;
  Vector2 scroll;
  // The scroll position belongs to the caller and is passed by reference, so it carries over
  // between passes. The result is empty when no button was clicked.
  auto draw = [&] {
    DebugGui::beginPass();
    std::optional<PID> chosen = drawPuzzleSelector(puzzles, scroll);
    DebugGui::endPass();
    return chosen;
  };
  EXPECT_FALSE(draw());
  const std::vector<const GuiElement*> boxes = drawnOf(GuiElementKind::Box);
  ASSERT_EQ(boxes.size(), 1u);
  expectRect(boxes[0]->rect, Rect(300, 30, 400, 540));
  const std::vector<const GuiElement*> buttons = drawnOf(GuiElementKind::Button);
  ASSERT_EQ(buttons.size(), puzzles.size());
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    EXPECT_EQ(buttons[i]->text, puzzles[i].value());
    expectRect(buttons[i]->rect, Rect(300, 30 + 90.0f * static_cast<float>(i), 320, 90));
  }
  EXPECT_EQ(DebugGui::skin().verticalScrollbar.fixedWidth, 15.0f);

  // Eight buttons of 90 make 720 in a box of 540, which leaves 180 to scroll, so 100 is not cut
  // short. P7 moves from 30 + 7 x 90 = 660 to 560.
  DebugGui::scroll(Vector2(500, 300), Vector2(0, 100));
  draw();
  expectPoint(scroll, Vector2(0, 100));
  expectRect(DebugGui::find(GuiElementKind::Button, "P7")->rect, Rect(300, 560, 320, 90));
  ASSERT_TRUE(DebugGui::pressButton("P2"));
  const std::optional<PID> chosen = draw();
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->value(), "P2");
}

}  // namespace
