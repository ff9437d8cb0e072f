#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/render/renderer.h"
#include "framework/tween/corvel_tween.h"
#include "tests/support/log_capture.h"

using namespace CorvelTween;
using engine::Vector3;

namespace {

Extras autoplayLoop(Loop loop) {
  Extras extras;
  extras.loop = loop;
  extras.easeCurve = EaseCurve::EaseLinear();
  return extras;
}

Extras withTags(std::uint32_t tags) {
  Extras extras;
  extras.tags = tags;
  return extras;
}

bool registered(const Autoplayer& player, const TweenRef& tween) {
  return std::find(player.tweens.begin(), player.tweens.end(), tween) != player.tweens.end();
}

}  // namespace

TEST(TweenAutoplayer, ChainStartsOnTheNextPass) {
  Autoplayer player;
  std::vector<std::string> log;
  auto a = tweenFloat(player, 0.0f, 1.0f, 0.5f);
  auto b = tweenFloat(player, 0.0f, 1.0f, 2.0f);
  auto c = tweenFloat(0.0f, 1.0f, 1.0f);
  a->chains.push_back(c);
  a->onEnd = [&] { log.push_back("A end"); };
  c->onStart = [&] { log.push_back("C start"); };

  autoplay(player, 0.6f);
  EXPECT_EQ(log, std::vector<std::string>{"A end"});
  EXPECT_EQ(player.tweens, (std::vector<TweenRef>{b, c}));
  EXPECT_FLOAT_EQ(b->elapsed, 0.6f);
  EXPECT_EQ(c->elapsed, 0.0f);

  autoplay(player, 0.6f);
  EXPECT_EQ(log, (std::vector<std::string>{"A end", "C start"}));
  EXPECT_FLOAT_EQ(b->elapsed, 1.2f);
  EXPECT_FLOAT_EQ(c->elapsed, 0.6f);
}

TEST(TweenAutoplayer, RepeatCrossingItsBoundaryFiresEachCallbackOnce) {
  Autoplayer player;
  auto tween = tweenFloat(player, 0.0f, 1.0f, 1.0f, autoplayLoop(Loop::Repeat));
  tween->elapsed = 0.9f;
  std::vector<std::string> log;
  float evaluated = -1.0f;
  tween->onStart = [&] { log.push_back("start"); };
  tween->onEval = [&](float v) {
    log.push_back("eval");
    evaluated = v;
  };
  tween->onEnd = [&] { log.push_back("end"); };
  autoplay(player, 0.2f);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "eval", "end"}));
  EXPECT_NEAR(evaluated, 0.1f, 1e-5f);  // the new cycle's value
  EXPECT_EQ(player.tweens, std::vector<TweenRef>{tween});
  EXPECT_NEAR(tween->elapsed, 1.1f, 1e-6f);
}

TEST(TweenAutoplayer, GroupEndsAfterTheLastMembersEndAndChains) {
  Autoplayer player;
  std::vector<std::string> log;
  auto a = tweenFloat(player, 0.0f, 1.0f, 0.5f);
  auto b = tweenFloat(player, 0.0f, 1.0f, 1.0f);
  auto followUp = tweenFloat(0.0f, 1.0f, 1.0f);
  b->chains.push_back(followUp);
  a->onEnd = [&] { log.push_back("A end"); };
  b->onEnd = [&] { log.push_back("B end"); };
  tweenGroup(player, [&] {
    log.push_back(registered(player, followUp) ? "G after chains" : "G before chains");
  }, false, {a, b});

  autoplay(player, 0.6f);
  EXPECT_EQ(log, std::vector<std::string>{"A end"});
  EXPECT_EQ(player.groups.size(), 1u);
  autoplay(player, 0.6f);
  EXPECT_EQ(log, (std::vector<std::string>{"A end", "B end", "G after chains"}));
  EXPECT_TRUE(player.groups.empty());
}

TEST(TweenAutoplayer, GroupWithChainsWaitsForTheWholeTree) {
  Autoplayer player;
  auto a = tweenFloat(player, 0.0f, 1.0f, 1.0f);
  auto b = tweenFloat(0.0f, 1.0f, 1.0f);
  auto c = tweenFloat(0.0f, 1.0f, 1.0f);
  a->chains.push_back(b);
  b->chains.push_back(c);
  int groupEnds = 0;
  auto group = tweenGroup(player, [&] { ++groupEnds; }, true, {a});
  EXPECT_EQ(group->tweens, (std::vector<TweenRef>{a, b, c}));

  for (int pass = 0; pass < 3; ++pass) {
    autoplay(player, 1.0f);
    EXPECT_EQ(groupEnds, pass == 2 ? 1 : 0) << "pass " << pass;
  }
  EXPECT_TRUE(player.tweens.empty());
  autoplay(player, 1.0f);
  EXPECT_EQ(groupEnds, 1);
}

TEST(TweenAutoplayer, GroupWithARepeatingMemberStaysOpen) {
  Autoplayer player;
  auto forever = tweenFloat(player, 0.0f, 1.0f, 0.1f, autoplayLoop(Loop::Repeat));
  bool ended = false;
  tweenGroup(player, [&] { ended = true; }, false, {forever});
  for (int pass = 0; pass < 5; ++pass) autoplay(player, 0.1f);
  EXPECT_FALSE(ended);
  EXPECT_EQ(player.groups.size(), 1u);
}

TEST(TweenAutoplayer, RemoveWithTag) {
  Autoplayer player;
  auto t1 = tweenFloat(player, 0.0f, 1.0f, 1.0f, withTags(1));
  auto t2 = tweenFloat(player, 0.0f, 1.0f, 1.0f, withTags(2));
  auto t3 = tweenFloat(player, 0.0f, 1.0f, 1.0f, withTags(3));
  auto t7 = tweenFloat(player, 0.0f, 1.0f, 1.0f, withTags(7));
  int callbacks = 0;
  t3->onEnd = [&] { ++callbacks; };
  t3->chains.push_back(tweenFloat(0.0f, 1.0f, 1.0f));
  bool groupEnded = false;
  tweenGroup(player, [&] { groupEnded = true; }, false, {t3});

  removeWithTag(player, 3);
  EXPECT_EQ(player.tweens, (std::vector<TweenRef>{t1, t2}));
  EXPECT_EQ(callbacks, 0);
  autoplay(player, 0.1f);
  EXPECT_FALSE(groupEnded);  // a removed member never ends its group
  EXPECT_EQ(player.tweens.size(), 2u);

  removeWithTag(player, 0);
  EXPECT_TRUE(player.tweens.empty());
}

TEST(TweenAutoplayer, DestroyedTargetEndsWithoutOnEnd) {
  testing_support::LogCapture capture;
  Autoplayer player;
  auto* object = engine::GameObject::create("moving");
  auto tween = tweenPos(object->transform(), player, Vector3(5, 0, 0), 1.0f);
  auto followUp = tweenFloat(0.0f, 1.0f, 1.0f);
  tween->chains.push_back(followUp);
  bool onEnd = false;
  bool groupEnded = false;
  tween->onEnd = [&] { onEnd = true; };
  tweenGroup(player, [&] { groupEnded = true; }, false, {tween});

  autoplay(player, 0.1f);
  EXPECT_FALSE(capture.contains("tween terminated"));
  engine::destroyImmediate(object);
  autoplay(player, 0.1f);
  EXPECT_TRUE(capture.contains("CorvelTween: tween terminated!!!"));
  EXPECT_FALSE(onEnd);
  EXPECT_TRUE(groupEnded);
  EXPECT_EQ(player.tweens, std::vector<TweenRef>{followUp});
  EXPECT_NEAR(tween->elapsed, 0.1f, 1e-6f);  // nothing was evaluated
}

TEST(TweenAutoplayer, MaterialOfADestroyedRendererIsAGoneTarget) {
  testing_support::LogCapture capture;
  Autoplayer player;
  auto* object = engine::GameObject::create("plane");
  auto* renderer = object->addComponent<engine::MeshRenderer>();
  renderer->setSharedMaterial(std::make_shared<engine::Material>());
  std::shared_ptr<engine::Material> own = renderer->material();
  auto tween = tweenCol(own, player, engine::Color(1, 1, 1, 1), 1.0f);
  bool onEnd = false;
  tween->onEnd = [&] { onEnd = true; };

  autoplay(player, 0.1f);
  engine::destroyImmediate(object);
  const engine::Color before = own->color();
  autoplay(player, 2.0f);
  EXPECT_TRUE(capture.contains("CorvelTween: tween terminated!!!"));
  EXPECT_FALSE(onEnd);
  EXPECT_TRUE(player.tweens.empty());
  EXPECT_TRUE(own->color().equals(before));

  // A material that no renderer owns is never gone on its own; a copy of an owned one has no owner.
  auto loose = std::make_shared<engine::Material>(*own);
  EXPECT_FALSE(loose->ownerDestroyed());
}

TEST(TweenAutoplayer, DelayedTargetHoldsItsStartThenStarts) {
  Autoplayer player;
  auto* object = engine::GameObject::create("delayed");
  engine::Transform* tr = object->transform();
  Extras delayed = autoplayLoop(Loop::Once);
  delayed.offset = -0.2f;
  auto tween = tweenLocPos(tr, player, Vector3(1, 0, 0), Vector3(2, 0, 0), 1.0f, delayed);
  int starts = 0;
  tween->onStart = [&] { ++starts; };
  for (int pass = 0; pass < 3; ++pass) {
    tr->setLocalPosition(Vector3(9, 9, 9));
    autoplay(player, 0.0625f);
    EXPECT_EQ(tr->localPosition(), Vector3(1, 0, 0)) << "pass " << pass;
  }
  EXPECT_EQ(starts, 0);
  autoplay(player, 0.0625f);  // -0.0125 -> 0.05
  EXPECT_EQ(starts, 1);
  EXPECT_NEAR(tr->localPosition().x, 1.05f, 1e-5f);
  autoplay(player, 0.0625f);
  EXPECT_EQ(starts, 1);
}

TEST(TweenAutoplayer, PlayerKeepsTheDefaultsOfItsCreation) {
  Autoplayer before;
  tweenDefaults().loop = Loop::Repeat;
  Autoplayer after;
  EXPECT_EQ(tweenFloat(before, 0.0f, 1.0f, 1.0f)->loop, Loop::Once);
  EXPECT_EQ(tweenFloat(after, 0.0f, 1.0f, 1.0f)->loop, Loop::Repeat);
  EXPECT_EQ(tweenFloat(0.0f, 1.0f, 1.0f)->loop, Loop::Repeat);
}

TEST(TweenAutoplayer, TweensAddedDuringAPassWaitForTheNext) {
  Autoplayer player;
  TweenRef late;
  auto first = tweenFloat(player, 0.0f, 1.0f, 1.0f);
  first->onStart = [&] { late = tweenFloat(player, 0.0f, 1.0f, 1.0f); };
  autoplay(player, 0.25f);
  ASSERT_TRUE(late);
  EXPECT_EQ(late->elapsed, 0.0f);
  autoplay(player, 0.25f);
  EXPECT_EQ(late->elapsed, 0.25f);
}

// A tween registered by its creating function and also chained to another would be appended a
// second time when its parent ends; it must still run at its own pace.
TEST(TweenAutoplayer, RegisteredAndChainedTweenIsSteppedOncePerPass) {
  testing_support::LogCapture capture;
  Autoplayer player;
  auto parent = tweenFloat(player, 0.0f, 1.0f, 0.1f);
  auto both = tweenFloat(player, 0.0f, 1.0f, 1.0f);
  parent->chains.push_back(both);
  int ends = 0;
  both->onEnd = [&] { ++ends; };

  autoplay(player, 0.125f);  // the parent ends and appends `both` again
  EXPECT_EQ(player.tweens, (std::vector<TweenRef>{both, both}));
  autoplay(player, 0.125f);
  EXPECT_EQ(both->elapsed, 0.25f);
  EXPECT_EQ(player.tweens, std::vector<TweenRef>{both});
  EXPECT_TRUE(capture.contains("registered twice", engine::LogLevel::Error));
  for (int pass = 0; pass < 6; ++pass) autoplay(player, 0.125f);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(player.tweens.empty());
}

// Callbacks are not meant to remove tweens of the running pass; if one does, the pass must
// neither run off the list nor touch a freed record.
TEST(TweenAutoplayer, CallbackRemovingTweensKeepsThePassSafe) {
  Autoplayer player;
  auto a = tweenFloat(player, 0.0f, 1.0f, 0.1f);
  auto b = tweenFloat(player, 0.0f, 1.0f, 1.0f);
  auto c = tweenFloat(player, 0.0f, 1.0f, 1.0f);
  a->onEnd = [&] { removeWithTag(player, 0); };
  a.reset();  // only the player holds it now
  b.reset();
  autoplay(player, 0.2f);
  EXPECT_TRUE(player.tweens.empty());
  EXPECT_EQ(c->elapsed, 0.0f);

  auto d = tweenFloat(player, 0.0f, 1.0f, 1.0f);
  auto e = tweenFloat(player, 0.0f, 1.0f, 0.1f);
  e->onEnd = [&] { player.tweens.erase(player.tweens.begin()); };  // removes d, before e
  auto f = tweenFloat(player, 0.0f, 1.0f, 1.0f);
  autoplay(player, 0.2f);
  EXPECT_EQ(player.tweens, std::vector<TweenRef>{f});
  EXPECT_FLOAT_EQ(f->elapsed, 0.2f);
}
