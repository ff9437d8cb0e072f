#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/device.h"
#include "engine/host.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "tests/support/ui_builder.h"

using engine::RectTransform;
using engine::Vector2;
using testing_support::makeCanvas;
using testing_support::makeRect;

namespace {

class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Device::setScreenSize(1920, 1080);
    root = makeCanvas("Canvas", Vector2(1920, 1080))->rectTransform();  // one unit, one pixel
  }
  // A rectangle standing at the canvas's lower left corner.
  RectTransform* area(const std::string& name, Vector2 size) {
    return makeRect(name, root, {{0, 0}, {0, 0}, {0, 0}, size, {0, 0}});
  }
  RectTransform* child(RectTransform* parent, Vector2 size) {
    return makeRect("child", parent, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, {0, 0}});
  }
  RectTransform* root = nullptr;
};

// Left, bottom, right and top of a rectangle on the screen.
engine::Rect onScreen(const RectTransform& rect) {
  auto corners = rect.worldCorners();
  return engine::Rect::minMaxRect(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
}

TEST_F(LayoutTest, ARowPlacesChildrenWithPaddingSpacingAndAlignment) {
  RectTransform* row = area("row", {400, 200});
  auto* group = row->gameObject()->addComponent<engine::HorizontalLayoutGroup>();
  group->padding = {10, 20, 30, 40};
  group->spacing = 5;
  group->childAlignment = engine::TextAnchor::MiddleCenter;
  RectTransform* a = child(row, {100, 50});
  RectTransform* b = child(row, {60, 80});
  child(row, {500, 500})->gameObject()->setActive(false);  // inactive children take no room
  RectTransform* c = child(row, {40, 20});
  engine::LayoutRebuilder::forceRebuildLayoutImmediate(row);
  EXPECT_EQ(onScreen(*a), engine::Rect::minMaxRect(90, 80, 190, 130));
  EXPECT_EQ(onScreen(*b), engine::Rect::minMaxRect(195, 65, 255, 145));
  EXPECT_EQ(onScreen(*c), engine::Rect::minMaxRect(260, 95, 300, 115));
  EXPECT_EQ(group->preferredSize(), Vector2(30 + 210, 70 + 80));
}

TEST_F(LayoutTest, AFittedColumnGrowsWithItsChildrenEveryFrame) {
  RectTransform* column = makeRect("column", root, {{0, 1}, {0, 1}, {0, 1}, {300, 10}, {0, 0}});
  auto* group = column->gameObject()->addComponent<engine::VerticalLayoutGroup>();
  group->padding = {0, 0, 8, 2};
  group->spacing = 4;
  auto* fitter = column->gameObject()->addComponent<engine::ContentSizeFitter>();
  fitter->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  RectTransform* first = child(column, {300, 100});
  child(column, {200, 50});
  engine::Host::step();
  EXPECT_FLOAT_EQ(column->rect().height, 8 + 100 + 4 + 50 + 2);
  EXPECT_EQ(onScreen(*first), engine::Rect::minMaxRect(0, 1080 - 108, 300, 1080 - 8));
  child(column, {200, 30});
  engine::Host::step();
  EXPECT_FLOAT_EQ(column->rect().height, 8 + 100 + 4 + 50 + 4 + 30 + 2);
  EXPECT_FLOAT_EQ(column->rect().width, 300.0f);  // not fitted across
}

// Each frame lays out again whatever changed since the last one, whether the tree changed (a
// child activated or hidden) or only a value (a text, a spacing, a padding, a size).
TEST_F(LayoutTest, TheFrameTakesInEveryChangeOfALayoutInput) {
  RectTransform* column = makeRect("column", root, {{0, 1}, {0, 1}, {0, 1}, {10, 10}, {0, 0}});
  auto* group = column->gameObject()->addComponent<engine::VerticalLayoutGroup>();
  group->padding = {0, 0, 8, 2};
  group->spacing = 4;
  auto* fitter = column->gameObject()->addComponent<engine::ContentSizeFitter>();
  fitter->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  fitter->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  RectTransform* label = child(column, {10, 10});
  auto* text = label->gameObject()->addComponent<engine::Text>();
  text->fontSize = 20;
  text->text = "Hi";
  auto* labelFitter = label->gameObject()->addComponent<engine::ContentSizeFitter>();
  labelFitter->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  labelFitter->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  RectTransform* box = child(column, {100, 50});
  RectTransform* hidden = child(column, {500, 500});
  auto* hiddenImage = hidden->gameObject()->addComponent<engine::Image>();
  hidden->gameObject()->setActive(false);

  struct Case {
    const char* change;
    std::function<void()> make;
    float width;
    float height;
    float boxTop;  // the box's top edge below the column's top
  };
  const Case cases[] = {
      {"at rest", [] {}, 100, 8 + 24 + 4 + 50 + 2, 8 + 24 + 4},
      {"a child activated", [&] { hidden->gameObject()->setActive(true); }, 500, 8 + 24 + 4 + 50 + 4 + 500 + 2,
       8 + 24 + 4},
      {"a text of two lines", [&] { text->text = "a\nb"; }, 500, 8 + 48 + 4 + 50 + 4 + 500 + 2, 8 + 48 + 4},
      {"a spacing", [&] { group->spacing = 10; }, 500, 8 + 48 + 10 + 50 + 10 + 500 + 2, 8 + 48 + 10},
      {"a padding", [&] { group->padding.top = 0; }, 500, 48 + 10 + 50 + 10 + 500 + 2, 48 + 10},
      {"a size", [&] { box->setSizeDelta({100, 70}); }, 500, 48 + 10 + 70 + 10 + 500 + 2, 48 + 10},
      {"a child hidden", [&] { hidden->gameObject()->setActive(false); }, 100, 48 + 10 + 70 + 2, 48 + 10},
      {"a fitter disabled", [&] { labelFitter->setEnabled(false); }, 100, 48 + 10 + 70 + 2, 48 + 10},
      {"the text resized", [&] { label->setSizeDelta({300, 30}); }, 300, 30 + 10 + 70 + 2, 30 + 10},
  };
  for (const Case& c : cases) {
    c.make();
    engine::Host::step();
    EXPECT_FLOAT_EQ(column->rect().width, c.width) << c.change;
    EXPECT_FLOAT_EQ(column->rect().height, c.height) << c.change;
    const float columnTop = onScreen(*column).yMax();
    EXPECT_FLOAT_EQ(columnTop - onScreen(*box).yMax(), c.boxTop) << c.change;
    if (std::string(c.change) == "a child activated") {
      EXPECT_FALSE(hiddenImage->verticesDirty()) << "an activated graphic is rebuilt in the same frame";
    }
  }
}

TEST_F(LayoutTest, AGridFillsItsCellsFromTheStartCorner) {
  RectTransform* grid = area("grid", {300, 300});
  auto* layout = grid->gameObject()->addComponent<engine::GridLayoutGroup>();
  layout->cellSize = {50, 50};
  layout->spacing = {10, 10};
  layout->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  layout->constraintCount = 3;
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 7; ++i) cells.push_back(child(grid, {10, 10}));
  engine::LayoutRebuilder::forceRebuildLayoutImmediate(grid);
  struct Cell {
    int index, column, row;
  };
  for (Cell cell : {Cell{0, 0, 0}, Cell{2, 2, 0}, Cell{3, 0, 1}, Cell{6, 0, 2}}) {
    float left = 60.0f * static_cast<float>(cell.column);
    float top = 300 - 60.0f * static_cast<float>(cell.row);
    EXPECT_EQ(onScreen(*cells[static_cast<std::size_t>(cell.index)]), engine::Rect::minMaxRect(left, top - 50, left + 50, top))
        << cell.index;
  }
  EXPECT_EQ(layout->preferredSize(), Vector2(170, 170));

  layout->startCorner = engine::GridLayoutGroup::Corner::LowerRight;
  layout->childAlignment = engine::TextAnchor::LowerRight;
  engine::LayoutRebuilder::forceRebuildLayoutImmediate(grid);
  EXPECT_EQ(onScreen(*cells[0]), engine::Rect::minMaxRect(250, 0, 300, 50));
  EXPECT_EQ(onScreen(*cells[6]), engine::Rect::minMaxRect(250, 120, 300, 170));

  layout->constraint = engine::GridLayoutGroup::Constraint::Flexible;  // as many columns as fit: 5
  layout->startCorner = engine::GridLayoutGroup::Corner::UpperLeft;
  layout->childAlignment = engine::TextAnchor::UpperLeft;
  engine::LayoutRebuilder::forceRebuildLayoutImmediate(grid);
  EXPECT_EQ(onScreen(*cells[5]), engine::Rect::minMaxRect(0, 190, 50, 240));
}

TEST_F(LayoutTest, AutoSizedTextTakesTheLargestSizeThatFits) {
  RectTransform* box = area("label", {200, 60});
  auto* text = box->gameObject()->addComponent<engine::Text>();
  text->enableAutoSizing = true;
  text->richText = true;
  struct Case {
    const char* text;
    float size;
  };
  const Case cases[] = {
      {"Hello world", 200.0f / (11 * 0.5f)},  // limited by width
      {"<b>Hi</b>", 60.0f / 1.2f},            // by height; tags take no room
      {"a\nb", 60.0f / 2.4f},                 // two lines
      {"A label far too long for its box", 18.0f},
      {"", 50.0f},
  };
  for (const Case& c : cases) {
    text->text = c.text;
    text->forceMeshUpdate();
    EXPECT_FLOAT_EQ(text->fontSize, c.size) << c.text;
  }
  text->enableAutoSizing = false;
  text->fontSize = 20;
  text->text = "Hi";
  text->forceMeshUpdate();
  EXPECT_FLOAT_EQ(text->fontSize, 20.0f);
  EXPECT_FLOAT_EQ(text->preferredWidth(), 20.0f);
  EXPECT_FLOAT_EQ(text->preferredHeight(), 24.0f);
}

}  // namespace
