/*
 * Checks where rectangles placed by anchors, pivot, size and anchored position end up on the
 * screen, and that screen points, a resized screen, a new parent, scene files and copies agree
 * with that placement. The fixture builds a canvas at two pixels per unit, the tests hang
 * rectangles below it, and expectCorners compares their world corners with pixels worked out by
 * hand. Placements are in canvas units and expected corners in pixels, so 10 units show up as 20
 * pixels until a test resizes the screen.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/device.h"
#include "engine/object/builder.h"
#include "engine/object/instantiate.h"
#include "engine/scene/scene_file.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/ui_builder.h"

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using testing_support::makeCanvas;
using testing_support::makeRect;
using testing_support::Placement;

namespace {

// Corners run bottom left, top left, top right, bottom right, so where a test reads one directly,
// index 1 is the top left and index 2 the top right. Depth is compared with the z argument, in
// pixels like x and y.
void expectCorners(const RectTransform& rect, Vector2 min, Vector2 max, const std::string& what, float z = 0) {
  auto corners = rect.worldCorners();
  const Vector3 expected[4] = {{min.x, min.y, 0}, {min.x, max.y, 0}, {max.x, max.y, 0}, {max.x, min.y, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(corners[i].x, expected[i].x, 1e-3f) << what << " corner " << i;
    EXPECT_NEAR(corners[i].y, expected[i].y, 1e-3f) << what << " corner " << i;
    EXPECT_NEAR(corners[i].z, z, 1e-3f) << what << " corner " << i;
  }
}

class RectTransformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The screen size has to be set before the canvas is made, because the scale comes from both:
    // 1920 / 960 = 2.
    engine::Device::setScreenSize(1920, 1080);
    // A reference resolution of half the screen: one canvas unit is two pixels.
    canvas = makeCanvas("Canvas", Vector2(960, 540));
    root = canvas->rectTransform();
  }
  engine::Canvas* canvas = nullptr;
  RectTransform* root = nullptr;
};

TEST_F(RectTransformTest, WorldCornersFollowAnchorsPivotsAndTheCanvasScale) {
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
  // The rectangle is given relative to its own pivot, here the middle, so half of 960 and of 540
  // lies on the negative side.
  EXPECT_EQ(root->rect(), engine::Rect(-480, -270, 960, 540));
  expectCorners(*root, {0, 0}, {1920, 1080}, "canvas");

  struct Case {
    const char* name;
    Placement placement;
    Vector2 min, max;  // on the screen
  };
  // A placement lists anchor min, anchor max, pivot, size delta and anchored position. For "top
  // right" the anchor is the canvas corner (960, 540); moved by (-5, -5) the pivot sits at (955,
  // 535), and 200 x 100 to the left of and below it starts at (755, 435), which is pixel (1510,
  // 870). The last case reaches x = 2000 on a screen 1920 wide: corners are not cut off at the
  // edge.
  const Case cases[] = {
      {"centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}}, {860, 490}, {1060, 590}},
      {"bottom left", {{0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}}, {20, 40}, {220, 140}},
      {"top right", {{1, 1}, {1, 1}, {1, 1}, {200, 100}, {-5, -5}}, {1510, 870}, {1910, 1070}},
      {"stretched with margins", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}}, {20, 40}, {1900, 1040}},
      {"top bar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 80}, {0, 0}}, {0, 920}, {1920, 1080}},
      {"pivot off the middle", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {100, 50}, {30, 0}}, {1020, 440}, {1220, 540}},
      {"right half, moved", {{0.5f, 0}, {1, 1}, {0, 0}, {0, 0}, {40, 10}}, {1040, 20}, {2000, 1100}},
  };
  for (const Case& c : cases) {
    RectTransform* rect = makeRect(c.name, root, c.placement);
    expectCorners(*rect, c.min, c.max, c.name);
    EXPECT_TRUE(rect->anchoredPosition().equals(c.placement.anchoredPosition)) << c.name;
  }

  // A child of a stretched parent: anchored to the parent's top left corner.
  RectTransform* panel = makeRect("panel", root, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -100}, {0, 0}});
  // The panel is 100 units smaller than the canvas, so 50 units or 100 pixels stay free on each
  // side and its top left corner is at pixel (100, 980). The badge's centre lies 20 pixels in from
  // there, and half its size is 20 pixels too.
  RectTransform* badge = makeRect("badge", panel, {{0, 1}, {0, 1}, {0.5f, 0.5f}, {20, 20}, {10, -10}});
  expectCorners(*badge, {100 + 20 - 20, 1080 - 100 - 20 - 20}, {100 + 20 + 20, 1080 - 100 - 20 + 20}, "badge");
  // An offset is the anchored position minus the part of the size before the pivot, or plus the
  // part after it: 10 - 10 = 0 and -10 - 10 = -20 for the minimum.
  EXPECT_TRUE(badge->offsetMin().equals(Vector2(0, -20)));
  EXPECT_TRUE(badge->offsetMax().equals(Vector2(20, 0)));
}

TEST_F(RectTransformTest, OffsetsAndSizesAreTwoViewsOfOneRectangle) {
  RectTransform* rect = makeRect("r", root, {{0, 0}, {1, 1}, {0.25f, 0.5f}, {0, 0}, {0, 0}});
  rect->setOffsetMin(Vector2(10, 20));
  rect->setOffsetMax(Vector2(-30, -40));
  // The size delta is offset max minus offset min: -30 - 10 = -40 and -40 - 20 = -60. The pivot of
  // 0.25 has no part in it; it would show here if setting one offset moved the other.
  EXPECT_TRUE(rect->sizeDelta().equals(Vector2(-40, -60)));
  EXPECT_EQ(rect->rect().size(), Vector2(920, 480));
  expectCorners(*rect, {20, 40}, {1920 - 60, 1080 - 80}, "offsets");
  EXPECT_EQ(rect->offsetMin(), Vector2(10, 20));
  EXPECT_EQ(rect->offsetMax(), Vector2(-30, -40));

  // The anchors stay 960 units apart, so a width of 100 needs a size delta of 100 - 960 = -860,
  // not 100.
  rect->setSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
  EXPECT_FLOAT_EQ(rect->rect().width, 100.0f);
  // Both y anchors move to the top edge. The rectangle then spans 5 to 55 units below it, which is
  // 10 to 110 pixels.
  rect->setInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 5, 50);
  EXPECT_EQ(rect->anchorMin().y, 1.0f);
  EXPECT_EQ(rect->anchorMax().y, 1.0f);
  auto corners = rect->worldCorners();
  EXPECT_NEAR(corners[1].y, 1080 - 10, 1e-3f);
  EXPECT_NEAR(corners[0].y, 1080 - 110, 1e-3f);
}

TEST_F(RectTransformTest, ChildrenKeepTheirAnchoredPlaceWhenTheScreenChanges) {
  RectTransform* bar = makeRect("bar", root, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 80}, {0, 0}});
  RectTransform* icon = makeRect("icon", bar, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {40, 40}, {-10, 0}});
  engine::Device::setScreenSize(1280, 720);
  // The new scale is read after refresh(): 1280 / 960 = 4/3, so the bar of 80 units is now about
  // 106.7 pixels high.
  canvas->refresh();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1280.0f / 960.0f);
  expectCorners(*bar, {0, 720 - 80 * 1280.0f / 960.0f}, {1280, 720}, "bar");
  EXPECT_TRUE(icon->anchoredPosition().equals(Vector2(-10, 0)));
  auto corners = icon->worldCorners();
  EXPECT_NEAR(corners[2].x, 1280 - 10 * 1280.0f / 960.0f, 1e-3f);

  // Moving the transform itself moves the anchored position with it.
  icon->setLocalPosition(icon->localPosition() + Vector3(-5, 3, 0));
  EXPECT_TRUE(icon->anchoredPosition().equals(Vector2(-15, 3)));
  // A new parent with local values kept: the same anchored place in the new rectangle.
  RectTransform* other = makeRect("other", root, {{0, 0}, {0, 0}, {0, 0}, {200, 200}, {0, 0}});
  icon->setParent(other, false);
  EXPECT_TRUE(icon->anchoredPosition().equals(Vector2(-15, 3)));
  // The icon's anchor is the right edge of a parent 200 units wide that starts at the screen's
  // left edge, so its own right edge is at 200 - 15 = 185 units.
  corners = icon->worldCorners();
  EXPECT_NEAR(corners[2].x, (200 - 15) * 1280.0f / 960.0f, 1e-3f);
}

TEST_F(RectTransformTest, ScreenPointsMapIntoTurnedAndScaledRectangles) {
  RectTransform* rect = makeRect("turned", root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0}});
  rect->setLocalScale(Vector3(2, 2, 1));
  rect->setLocalRotation(engine::Quaternion::euler(0, 0, 90));
  Vector2 local;
  // Scale 2 on a canvas at 2 makes four pixels per local unit, so 100 pixels are 25 units. After
  // the quarter turn the local y axis points to the left, and a point to the right of the centre
  // has a negative y.
  ASSERT_TRUE(engine::RectTransformUtility::screenPointToLocalPointInRectangle(*rect, {960 + 100, 540}, local));
  EXPECT_NEAR(local.x, 0.0f, 1e-3f);
  EXPECT_NEAR(local.y, -25.0f, 1e-3f);
  // Half the side is 50 units or 200 pixels, so 199 is just inside and 201 just outside.
  EXPECT_TRUE(engine::RectTransformUtility::rectangleContainsScreenPoint(*rect, {960 + 199, 540}));
  EXPECT_FALSE(engine::RectTransformUtility::rectangleContainsScreenPoint(*rect, {960 + 201, 540}));

  // Turned edge-on to the screen, a rectangle has no point under the pointer.
  rect->setLocalRotation(engine::Quaternion::euler(0, 90, 0));
  EXPECT_FALSE(engine::RectTransformUtility::screenPointToLocalPointInRectangle(*rect, {960, 540}, local));
}

TEST_F(RectTransformTest, SceneFilesAndCopiesPlaceByAnchoredPosition) {
  nlohmann::json file = R"({ "roots": [
    { "name": "Menu", "components": [
        { "type": "RectTransform" }, { "type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [960, 540] },
        { "type": "Canvas", "sortingOrder": 3 } ],
      "children": [
        { "name": "Title", "position": [999, 999, 4],
          "components": [
            { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
              "sizeDelta": [0, 80], "anchoredPosition": [0, -10] },
            { "type": "Text", "text": "<b>Hello</b>", "richText": true, "fontSize": 40, "color": [1, 0, 0, 1] } ] } ] } ] })"_json;
  engine::ObjectTree tree = engine::readObjectTree(file, nullptr);
  engine::activateObjectTree(tree);
  // The cast succeeds only if the object's transform is itself a RectTransform, not a plain
  // transform with one beside it.
  auto* title = dynamic_cast<RectTransform*>(tree.roots[0]->transform()->find("Title"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->localPosition().z, 4.0f);
  // The file's x and y of "position" give way to the anchored position; its z stays (in canvas
  // units, two pixels each).
  expectCorners(*title, {0, 1080 - 20 - 160}, {1920, 1080 - 20}, "title", 8);
  auto* text = title->gameObject()->getComponent<engine::Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->parsedText(), "Hello");

  // Written and read again, and copied: the same placement.
  nlohmann::json written = engine::writeObjectTree(tree.roots);
  // The RectTransform was the first component in the file and has to be the first one written.
  EXPECT_EQ(written["roots"][0]["children"][0]["components"][0]["anchoredPosition"], nlohmann::json::array({0, -10}));
  engine::ObjectTree again = engine::readObjectTree(written, nullptr);
  engine::activateObjectTree(again);
  expectCorners(*dynamic_cast<RectTransform*>(again.roots[0]->transform()->find("Title")), {0, 1080 - 180},
                {1920, 1060}, "read again", 8);
  // The copy becomes a sibling of the title and keeps its local values, so it must cover the same
  // pixels.
  engine::GameObject* copy = engine::instantiate(title->gameObject(), title->parent(), false);
  expectCorners(*dynamic_cast<RectTransform*>(copy->transform()), {0, 1080 - 180}, {1920, 1060}, "copy", 8);
}

}  // namespace
