#include <gtest/gtest.h>

#include "engine/object/game_object.h"
#include "framework/tween/corvel_tween.h"

using namespace CorvelTween;
using engine::Quaternion;
using engine::Vector3;

namespace {

engine::Transform* objectAt(const Vector3& localPosition, engine::Transform* parent = nullptr) {
  engine::Transform* tr = engine::GameObject::create("object", parent)->transform();
  tr->setLocalPosition(localPosition);
  return tr;
}

void expectTweenNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

}  // namespace

TEST(TweenCreate, StartCapture) {
  // Local and world differ: every object sits under a parent moved by (100, 0, 0).
  engine::Transform* parent = objectAt(Vector3(100, 0, 0));
  struct Case {
    const char* name;
    std::shared_ptr<TweenPos> tween;
    Vector3 start;
    Vector3 end;
    bool local;
  };
  const Case cases[] = {
      {"tweenLocPosX(tr, 5, 1)", tweenLocPosX(objectAt(Vector3(1, 2, 3), parent), 5.0f, 1.0f),
       Vector3(1, 2, 3), Vector3(5, 2, 3), true},
      {"tweenPosY(tr, 0, 4, 1)", tweenPosY(objectAt(Vector3(-93, 8, 9), parent), 0.0f, 4.0f, 1.0f),
       Vector3(7, 0, 9), Vector3(7, 4, 9), false},
      {"tweenPosZ(tr, end)", tweenPosZ(objectAt(Vector3(-93, 8, 9), parent), -1.0f, 1.0f),
       Vector3(7, 8, 9), Vector3(7, 8, -1), false},
      {"tweenPos(tr, end)", tweenPos(objectAt(Vector3(1, 2, 3), parent), Vector3(0, 0, 0), 1.0f),
       Vector3(101, 2, 3), Vector3(0, 0, 0), false},
      {"tweenLocPos(tr, end)", tweenLocPos(objectAt(Vector3(1, 2, 3), parent), Vector3(4, 4, 4), 1.0f),
       Vector3(1, 2, 3), Vector3(4, 4, 4), true},
      {"tweenLocPosY(tr, start, end)",
       tweenLocPosY(objectAt(Vector3(1, 2, 3), parent), -1.0f, 1.0f, 1.0f), Vector3(1, -1, 3),
       Vector3(1, 1, 3), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectTweenNear(c.tween->start, c.start);
    expectTweenNear(c.tween->end, c.end);
    EXPECT_EQ(c.tween->local, c.local);
  }

  engine::Transform* scaled = objectAt(Vector3(0, 0, 0));
  scaled->setLocalScale(Vector3(2, 3, 4));
  auto scale = tweenScaleY(scaled, 6.0f, 1.0f);
  EXPECT_EQ(scale->start, Vector3(2, 3, 4));
  EXPECT_EQ(scale->end, Vector3(2, 6, 4));

  auto material = std::make_shared<engine::Material>();
  material->setColor(engine::Color(0.5f, 0.25f, 1, 1));
  auto fade = tweenCol(material, engine::Color(0, 0, 0, 0), 1.0f);
  EXPECT_TRUE(fade->start.equals(engine::Color(0.5f, 0.25f, 1, 1)));
  EXPECT_EQ(fade->material, material);
}

TEST(TweenCreate, PerAxisTweenHoldsTheOtherAxes) {
  engine::Transform* tr = objectAt(Vector3(1, 2, 3));
  auto tween = tweenLocPosX(tr, 5.0f, 1.0f);
  eval(*tween, 0.5f);
  tr->setLocalPosition(Vector3(tr->localPosition().x, 7, 3));
  eval(*tween, 0.25f);
  EXPECT_EQ(tr->localPosition().y, 2.0f);
}

TEST(TweenCreate, StartIsReadAtCreationNotAtTheFirstStep) {
  engine::Transform* tr = objectAt(Vector3(1, 0, 0));
  Extras delayed;
  delayed.offset = -1.0f;
  auto tween = tweenLocPos(tr, Vector3(5, 0, 0), 1.0f, delayed);
  tr->setLocalPosition(Vector3(3, 0, 0));
  eval(*tween, 0.5f);
  EXPECT_EQ(tr->localPosition(), Vector3(1, 0, 0));
}

TEST(TweenCreate, RegistrationOnlyWithAPlayer) {
  Autoplayer player;
  auto registered = tweenFloat(player, 0.0f, 1.0f, 2.0f);
  EXPECT_EQ(player.tweens, std::vector<TweenRef>{registered});
  tweenFloat(0.0f, 1.0f, 2.0f);
  engine::Transform* tr = objectAt(Vector3(0, 0, 0));
  tweenScale(tr, Vector3(2, 2, 2), 1.0f);
  auto target = tweenScale(tr, player, Vector3(2, 2, 2), 1.0f);
  EXPECT_EQ(player.tweens, (std::vector<TweenRef>{registered, target}));
}

TEST(TweenCreate, SettingsByPlayerAndExtras) {
  Extras onlyOffset;
  onlyOffset.offset = -1.0f;
  auto free = tweenFloat(0.0f, 1.0f, 2.0f, onlyOffset);
  EXPECT_EQ(free->loop, Loop::Once);
  EXPECT_EQ(free->easeCurve, EaseCurve::EaseInOut());
  EXPECT_EQ(free->easeFunc, nullptr);
  EXPECT_EQ(free->elapsed, -1.0f);
  EXPECT_EQ(free->duration, 2.0f);
  EXPECT_TRUE(free->chains.empty());

  Autoplayer player;
  player.defaults.loop = Loop::PingPongRepeat;
  player.defaults.tags = 4;
  EXPECT_EQ(tweenFloat(player, 0.0f, 1.0f, 1.0f)->loop, Loop::PingPongRepeat);
  auto merged = tweenFloat(player, 0.0f, 1.0f, 1.0f, onlyOffset);
  EXPECT_EQ(merged->loop, Loop::PingPongRepeat);
  EXPECT_EQ(merged->tags, 4u);
  EXPECT_EQ(merged->elapsed, -1.0f);
  EXPECT_EQ(tweenFloat(0.0f, 1.0f, 1.0f)->loop, Loop::Once);
}

TEST(TweenCreate, EulerAnglesTurnAboutZThenXThenY) {
  engine::Transform* tr = objectAt(Vector3(0, 0, 0));
  auto tween = tweenLocRot(tr, Vector3(30, 40, 50), 1.0f);
  Quaternion expected = Quaternion::angleAxis(40, Vector3(0, 1, 0)) *
                        Quaternion::angleAxis(30, Vector3(1, 0, 0)) *
                        Quaternion::angleAxis(50, Vector3(0, 0, 1));
  EXPECT_NEAR(Quaternion::dot(tween->end, expected), 1.0f, 1e-6f);
  EXPECT_TRUE(tween->local);
  EXPECT_NEAR(Quaternion::dot(tween->start, Quaternion::identity), 1.0f, 1e-6f);

  // The world rotation is captured through the parent.
  tr->setLocalRotation(Quaternion::euler(0, 90, 0));
  engine::Transform* child = engine::GameObject::create("child", tr)->transform();
  auto world = tweenRot(child, Quaternion::identity, 1.0f);
  EXPECT_FALSE(world->local);
  EXPECT_NEAR(Quaternion::dot(world->start, Quaternion::euler(0, 90, 0)), 1.0f, 1e-6f);
  EXPECT_TRUE(eval(*world, 1.0f));
  EXPECT_NEAR(Quaternion::dot(child->rotation(), Quaternion::identity), 1.0f, 1e-6f);
}

TEST(TweenCreate, CopyTakesNoCallbacksChainsOrPlayer) {
  Autoplayer player;
  engine::Transform* tr = objectAt(Vector3(0, 0, 0));
  Extras extras;
  extras.loop = Loop::Repeat;
  extras.tags = 6;
  extras.easeFunc = EaseFunc::EaseOutBounce;
  auto tw = tweenLocPos(tr, player, Vector3(1, 1, 1), Vector3(2, 2, 2), 3.0f, extras);
  tw->elapsed = 0.4f;
  tw->onEnd = [] {};
  tw->onStart = [] {};
  tw->chains = {tweenFloat(0.0f, 1.0f, 1.0f), tweenFloat(0.0f, 1.0f, 1.0f)};

  auto copy = tweenCopy(*tw, false);
  EXPECT_EQ(copy->elapsed, 0.4f);
  EXPECT_FALSE(copy->onEnd);
  EXPECT_FALSE(copy->onStart);
  EXPECT_TRUE(copy->chains.empty());
  EXPECT_EQ(copy->start, Vector3(1, 1, 1));
  EXPECT_EQ(copy->end, Vector3(2, 2, 2));
  EXPECT_EQ(copy->duration, 3.0f);
  EXPECT_EQ(copy->loop, Loop::Repeat);
  EXPECT_EQ(copy->tags, 6u);
  EXPECT_EQ(copy->easeFunc, EaseFunc::EaseOutBounce);
  EXPECT_EQ(copy->easeCurve, EaseCurve::EaseInOut());
  EXPECT_EQ(copy->transform, tw->transform);
  EXPECT_TRUE(copy->local);
  EXPECT_EQ(player.tweens, std::vector<TweenRef>{tw});
  EXPECT_EQ(tweenCopy(*tw, true)->elapsed, 0.0f);

  auto value = tweenFloat(player, 0.0f, 1.0f, 1.0f);
  value->onEval = [](float) {};
  EXPECT_FALSE(tweenCopy(*value, false)->onEval);
}

TEST(TweenCreate, FlipExchangesTheEndsAndContinuesFromTheSameValue) {
  auto tw = tweenFloat(2.0f, 5.0f, 1.0f);
  auto reset = tweenFlip(*tw, true);
  EXPECT_EQ(reset->start, 5.0f);
  EXPECT_EQ(reset->end, 2.0f);
  EXPECT_EQ(reset->elapsed, 0.0f);

  // With a symmetric ease the flipped tween shows the value where the original stands.
  float here = eval(*tw, 0.3f).first;
  auto back = tweenFlip(*tw, false);
  EXPECT_NEAR(back->elapsed, 0.7f, 1e-6f);
  EXPECT_NEAR(eval(*back, 0.0f).first, here, 1e-5f);
  EXPECT_EQ(eval(*back, 1.0f).first, 2.0f);
}
