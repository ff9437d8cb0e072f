#include <gtest/gtest.h>

#include "engine/object/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/tween/corvel_tween.h"
#include "tests/support/log_capture.h"

using namespace CorvelTween;
using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

engine::RectTransform* elementAt(const Vector2& anchored) {
  auto* rect = engine::GameObject::create("element")->addComponent<engine::RectTransform>();
  rect->setAnchoredPosition(anchored);
  return rect;
}

Extras linear() {
  Extras extras;
  extras.easeCurve = EaseCurve::EaseLinear();
  return extras;
}

}  // namespace

TEST(TweenUi, AnchorPositionStraightAndAlongTheControlPoint) {
  engine::RectTransform* rect = elementAt(Vector2(10, 20));
  auto straight = tweenAnchorPos(rect, Vector3(30, 40, 7), 1.0f, linear());
  EXPECT_EQ(straight->start, Vector3(10, 20, 0));
  EXPECT_FALSE(straight->controlPoint.has_value());
  eval(*straight, 0.5f);
  EXPECT_EQ(rect->anchoredPosition(), Vector2(20, 30));

  auto bent = tweenAnchorPos(rect, Vector3(0, 0, 0), Vector3(2, 0, 0), 1.0f, Vector3(1, 2, 0),
                             linear());
  ASSERT_TRUE(bent->controlPoint.has_value());
  eval(*bent, 0.5f);
  EXPECT_EQ(rect->anchoredPosition(), Vector2(1, 1));
  EXPECT_TRUE(eval(*bent, 0.5f));
  EXPECT_EQ(rect->anchoredPosition(), Vector2(2, 0));

  Autoplayer player;
  auto registered = tweenAnchorPos(rect, player, Vector3(5, 5, 0), 1.0f, Vector3(0, 9, 0));
  EXPECT_EQ(player.tweens, std::vector<TweenRef>{registered});
  EXPECT_EQ(registered->start, Vector3(2, 0, 0));
}

TEST(TweenUi, AnchorCopyAndFlipKeepTheControlPoint) {
  engine::RectTransform* rect = elementAt(Vector2(0, 0));
  auto tw = tweenAnchorPos(rect, Vector3(0, 0, 0), Vector3(4, 0, 0), 1.0f, Vector3(2, 4, 0));
  tw->elapsed = 0.25f;
  auto copy = tweenAnchorCopy(*tw, false);
  EXPECT_EQ(copy->elapsed, 0.25f);
  EXPECT_EQ(copy->controlPoint, tw->controlPoint);
  EXPECT_EQ(copy->transform, tw->transform);
  auto flip = tweenAnchorFlip(*tw, false);
  EXPECT_EQ(flip->start, Vector3(4, 0, 0));
  EXPECT_EQ(flip->end, Vector3(0, 0, 0));
  EXPECT_EQ(flip->elapsed, 0.75f);
}

TEST(TweenUi, ImageColourAndItsDisappearance) {
  testing_support::LogCapture capture;
  auto* object = engine::GameObject::create("image");
  auto* image = object->addComponent<engine::Image>();
  image->color = Color(1, 0, 0, 1);
  Autoplayer player;
  auto fade = tweenCol(image, player, Color(1, 0, 0, 0), 1.0f, linear());
  EXPECT_TRUE(fade->start.equals(Color(1, 0, 0, 1)));
  autoplay(player, 0.25f);
  EXPECT_NEAR(image->color.a, 0.75f, 1e-6f);

  engine::destroyImmediate(object);
  autoplay(player, 0.25f);
  EXPECT_TRUE(capture.contains("CorvelTween: tween terminated!!!"));
  EXPECT_TRUE(player.tweens.empty());
}
