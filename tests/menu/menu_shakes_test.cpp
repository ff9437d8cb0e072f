// The shakes, pulses and key bars of the menu's frame in the real scene, with a strip of vault
// levels of the test's own: which reached rewards shake by their state and the shake timer's,
// the clean-up stepping only the last tween of each list and dropping a destroyed image's, every
// ready chest shaking (four of them too), the status pulses, and the key bars filling one after
// another once the delay has passed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/save/player_data.h"
#include "backend/services/services.h"
#include "cosmetics/vault_records.h"
#include "engine/object/game_object.h"
#include "engine/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/tween/tween_create.h"
#include "tests/support/menu_harness.h"
#include "ui/screens/battle_tab_loot_box_button_prefab_ui.h"
#include "ui/screens/vault_ui.h"

namespace {

constexpr int64_t SHAKE_SECOND = engine::Time::kTicksPerSecond;

// The RectTransform goes on before the Image because the tests read the picture back through
// rectTransform(). The returned pointer is only borrowed: the object belongs to the scene under
// its parent, and one test destroys it there while tweens still refer to it.
engine::Image* shakeImage(const std::string& name, engine::Transform* parent) {
  engine::GameObject* object = engine::GameObject::create(name, parent);
  object->addComponent<engine::RectTransform>();
  return object->addComponent<engine::Image>();
}

class MenuShakesTest : public testing_support::MenuSceneTest {
 protected:
  // The save has to be filled before start(), since the menu builds its chest slots from it. Each
  // chest's id is overwritten with its index, so callers need not set one, and an empty list gives
  // a menu without chests.
  Menu* open(std::vector<PlayerDataLootbox> chests = {}) {
    Services::serverTimeDelta = 0;
    for (std::size_t i = 0; i < chests.size(); ++i) chests[i].id = static_cast<int32_t>(i);
    PlayerData::instance->lootboxes = std::move(chests);
    Menu* m = start();
    endFade();
    return m;
  }
  // Levels with their two reward pictures and a key bar, none claimed.
  static void buildLevels(Menu* m, int count) {
    // Levels are appended, so level(m, i) finds the i-th one built only if the list was empty
    // before. Names count from 1 and indices from 0: "VaultButton1" is level(m, 0).
    engine::Transform* area = VaultUI::TogglePoint_ScrollArea_Viewport_Area.get();
    for (int i = 0; i < count; ++i) {
      engine::GameObject* object = engine::GameObject::create("VaultButton" + std::to_string(i + 1), area);
      object->addComponent<engine::RectTransform>();
      auto* level = object->addComponent<VaultButton>();
      level->basicImage = shakeImage("BasicImage", object->transform());
      level->premiumImage = shakeImage("PremiumImage", object->transform());
      level->keysFillBar = shakeImage("KeysBar", object->transform());
      level->premiumReward = VaultRewardConfig();
      m->vaultTab.levelElements.push_back(level);
    }
  }
  static VaultButton& level(Menu* m, int i) { return *m->vaultTab.levelElements.at(static_cast<std::size_t>(i)); }
  static PlayerDataLootbox chest(int64_t timeTicks) {
    PlayerDataLootbox box;
    box.rarity = 1;
    box.timeTicks = timeTicks;
    return box;
  }
  // A slot past the end counts as not shaking, so a test may ask before the lists have been sized.
  // The auto parameter lets the same check serve the scale and the rotation lists, whose element
  // types differ.
  static bool shaking(const auto& lists, std::size_t slot) { return slot < lists.size() && !lists[slot].empty(); }
};

TEST_F(MenuShakesTest, ReachedRewardsShakeByTheirStateOncePerIntervalOfTheTimer) {
  Menu* m = open();
  buildLevels(m, 5);
  struct Level {
    bool basicOpened, basicEmpty, premiumOpened;
    bool basicShakes, premiumShakes;
  };
  // With levelReached at 4, indices 0 to 3 are reached. Row 4 has nothing claimed, just like row
  // 2, so only the reached limit can keep it still. In row 1 the basic reward is unclaimed but
  // empty, which must silence the basic picture without silencing the premium one.
  const Level levels[] = {
      {true, false, true, false, false},   // both claimed
      {false, true, false, false, true},   // an empty basic reward
      {false, false, false, true, true},   // nothing claimed
      {false, false, true, true, false},   // the premium reward claimed
      {false, false, false, false, false}, // not reached
  };
  for (int i = 0; i < 5; ++i) {
    level(m, i).basicOpened = levels[i].basicOpened;
    level(m, i).basicRewardIsEmpty = levels[i].basicEmpty;
    level(m, i).premiumOpened = levels[i].premiumOpened;
  }
  m->vaultTab.levelReached = 4;
  VaultTab& vault = m->vaultTab;
  auto anyShake = [&] {
    for (std::size_t i = 0; i < 5; ++i) {
      if (shaking(vault.basicItemShakeScaleTweens, i) || shaking(vault.premiumItemShakeScaleTweens, i)) return true;
    }
    return false;
  };
  // No timer: no shake, however long.
  m->SetVaultShakeTweenLists();
  // This comes after SetVaultShakeTweenLists because that call starts the timer and would
  // overwrite the -1. More than a whole interval then passes, so a missing shake can only come
  // from the stopped timer.
  vault.itemShakeTimeCounter = -1.0f;
  engine::Host::stepSeconds(m->chestShakeCount + 0.5f);
  m->updateVaultRewardShakes();
  EXPECT_FALSE(anyShake());
  // Running, not yet past the interval.
  m->SetVaultShakeTweenLists();
  engine::Host::stepSeconds(m->chestShakeCount - 0.5f);
  m->updateVaultRewardShakes();
  EXPECT_FALSE(anyShake());
  // Past it.
  engine::Host::stepSeconds(1.0f);
  m->updateVaultRewardShakes();
  // The time since the start is now chestShakeCount + 0.5 s. The counter equalling the current
  // time shows that this call started the shake; a shake begun in one of the stepped frames would
  // have left an earlier time.
  EXPECT_EQ(vault.itemShakeTimeCounter, engine::Time::time());
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shaking(vault.basicItemShakeScaleTweens, i), levels[i].basicShakes);
    EXPECT_EQ(shaking(vault.basicItemShakeRotTweens, i), levels[i].basicShakes);
    EXPECT_EQ(shaking(vault.premiumItemShakeScaleTweens, i), levels[i].premiumShakes);
    EXPECT_EQ(shaking(vault.premiumItemShakeRotTweens, i), levels[i].premiumShakes);
  }
  // A new shake replaces the one still running.
  const std::size_t scales = vault.basicItemShakeScaleTweens[2].size();
  const std::size_t rotations = vault.basicItemShakeRotTweens[2].size();
  // Back-dating the counter makes a shake due without stepping a frame, so the first shake's
  // tweens are all still in their lists. Equal sizes afterwards mean the lists were refilled;
  // appending would have doubled them.
  vault.itemShakeTimeCounter = engine::Time::time() - m->chestShakeCount - 0.1f;
  m->updateVaultRewardShakes();
  EXPECT_EQ(vault.basicItemShakeScaleTweens[2].size(), scales);
  EXPECT_EQ(vault.basicItemShakeRotTweens[2].size(), rotations);
}

TEST_F(MenuShakesTest, TheCleanUpStepsTheLastTweenOnlyAndDropsADestroyedImagesShake) {
  Menu* m = open();
  buildLevels(m, 1);
  m->vaultTab.levelReached = 1;
  m->SetVaultShakeTweenLists();
  m->vaultTab.itemShakeTimeCounter = engine::Time::time() - m->chestShakeCount - 0.1f;
  m->updateVaultRewardShakes();
  VaultTab& vault = m->vaultTab;
  const ScaleTweens premium = vault.premiumItemShakeScaleTweens[0];
  ASSERT_EQ(premium.size(), 2u);
  // Every frame cleans up (steps 20 and 22 of the frame).
  engine::Host::step();
  EXPECT_EQ(premium[0]->elapsed, 0.0f) << "the first tween waits for the last";
  EXPECT_GT(premium[1]->elapsed, 0.0f);

  // The copy shares ownership of the tweens, so their elapsed time can still be read after the
  // clean-up has dropped them from the vault's list.
  const std::vector<std::shared_ptr<CorvelTween::TweenRot>> basicRotations = vault.basicItemShakeRotTweens[0];
  engine::destroyImmediate(level(m, 0).basicImage->gameObject());
  engine::Host::step();
  EXPECT_EQ(vault.basicItemShakeRotTweens[0].size(), basicRotations.size() - 1) << "one dropped a frame";
  // One tween leaves per frame, so the list needs as many frames as it has entries. The cap of 60
  // turns a list that never empties into a failed check instead of an endless loop.
  for (int frame = 0; frame < 60 && !vault.basicItemShakeRotTweens[0].empty(); ++frame) engine::Host::step();
  EXPECT_TRUE(vault.basicItemShakeScaleTweens[0].empty());
  EXPECT_TRUE(vault.basicItemShakeRotTweens[0].empty()) << "the slot is idle again";
  // The one frame stepped before the image was destroyed may have advanced the last tween by up to
  // 1/60 s. Anything above that would mean a tween was stepped without its image.
  for (const auto& tween : basicRotations) EXPECT_LE(tween->elapsed, 1.0f / 60.0f) << "a gone image's tween is not stepped";

  for (int frame = 0; frame < 120 && !vault.premiumItemShakeRotTweens[0].empty(); ++frame) engine::Host::step();
  EXPECT_TRUE(vault.premiumItemShakeScaleTweens[0].empty());
  EXPECT_TRUE(vault.premiumItemShakeRotTweens[0].empty());
  EXPECT_EQ(level(m, 0).premiumImage->transform()->localScale(), engine::Vector3::one) << "played to its end";
}

TEST_F(MenuShakesTest, EveryChestWhoseTimerRanOutShakesFourOfThemToo) {
  // The clock is fixed before the menu opens, so the frames of the start already see the same
  // "now" that the chest times are measured from.
  const int64_t now = engine::Time::kUnixEpochTicks + 1'800'000'000LL * SHAKE_SECOND;
  engine::Time::setUtcNowTicks(now);
  // Four chests ran out 5 to 2 seconds ago and one has 600 seconds left. The last holds -1, which
  // is also below now, yet it must not count as ready.
  Menu* m = open({chest(now - 5 * SHAKE_SECOND), chest(now - 4 * SHAKE_SECOND), chest(now - 3 * SHAKE_SECOND),
                  chest(now - 2 * SHAKE_SECOND), chest(now + 600 * SHAKE_SECOND), chest(-1)});
  ASSERT_EQ(m->battleTab.chestShakeScaleTweens.size(), 6u);
  // The frames of the start may have shaken them already.
  for (auto& list : m->battleTab.chestShakeScaleTweens) list.clear();
  for (auto& list : m->battleTab.chestShakeRotTweens) list.clear();
  const std::vector<bool> shakes{true, true, true, true, false, false};
  // A counter equal to the current time means no time has passed, so even the four ready chests
  // must stay still.
  m->battleTab.chestShakeTimeCounter = engine::Time::time();
  m->updateChestShakes();
  for (std::size_t i = 0; i < shakes.size(); ++i) EXPECT_FALSE(shaking(m->battleTab.chestShakeScaleTweens, i)) << i;

  m->battleTab.chestShakeTimeCounter = engine::Time::time() - m->chestShakeCount - 0.1f;
  m->updateChestShakes();
  EXPECT_EQ(m->battleTab.chestShakeTimeCounter, engine::Time::time());
  for (std::size_t i = 0; i < shakes.size(); ++i) {
    EXPECT_EQ(shaking(m->battleTab.chestShakeScaleTweens, i), shakes[i]) << i;
    EXPECT_EQ(shaking(m->battleTab.chestShakeRotTweens, i), shakes[i]) << i;
  }

  // A slot rebuilt under its shake: the gone image's tweens are dropped, the others play on.
  engine::destroyImmediate(m->battleTab.lootBoxes[3].elementsUI->Image->gameObject());
  for (int frame = 0; frame < 120 && shaking(m->battleTab.chestShakeRotTweens, 0); ++frame) engine::Host::step();
  for (std::size_t i = 0; i < shakes.size(); ++i) {
    EXPECT_FALSE(shaking(m->battleTab.chestShakeScaleTweens, i)) << i;
    EXPECT_FALSE(shaking(m->battleTab.chestShakeRotTweens, i)) << i;
  }
}

TEST_F(MenuShakesTest, NoChestNoShake) {
  Menu* m = open();
  m->battleTab.chestShakeTimeCounter = engine::Time::time() - m->chestShakeCount - 0.1f;
  m->updateChestShakes();
  // No frame is stepped in between, so both sides compute the same float and exact equality holds.
  // Without chests the timer is left as it was, whereas a shake would have set it to the current
  // time.
  EXPECT_EQ(m->battleTab.chestShakeTimeCounter, engine::Time::time() - m->chestShakeCount - 0.1f);
}

TEST_F(MenuShakesTest, TheStatusBarsPulseFromStartToEndOncePerInterval) {
  Menu* m = open();
  m->vaultTab.pulseTimerCounter = engine::Time::time() - m->pulseTimerCount + 0.01f;
  m->updateVaultPulses();
  EXPECT_TRUE(m->vaultTab.pulseBarsTween.empty()) << "not yet past the interval";
  m->vaultTab.pulseTimerCounter = engine::Time::time() - m->pulseTimerCount - 0.1f;
  m->updateVaultPulses();
  EXPECT_EQ(m->vaultTab.pulseTimerCounter, engine::Time::time());
  ASSERT_EQ(m->vaultTab.pulseBarsTween.size(), 2u);
  using V = VaultUI;
  // The order matters: entry i is compared with pulseBarsTween[i], so the top-left status bar
  // comes first and the season bar second.
  const struct {
    engine::Image* bar;
    engine::RectTransform* from;
    engine::RectTransform* to;
  } pulses[] = {
      {V::TogglePoint_TopLeft_Status_BarMask_Pulse.get(), V::TogglePoint_TopLeft_Status_BarMask_PulseStartPos.get(),
       V::TogglePoint_TopLeft_Status_BarMask_PulseEndPos.get()},
      {V::TogglePoint_BottomLeft_Season_StatusMask_Pulse.get(), V::TogglePoint_BottomLeft_Season_StatusMask_PulseStartPos.get(),
       V::TogglePoint_BottomLeft_Season_StatusMask_PulseEndPos.get()},
  };
  for (std::size_t i = 0; i < 2; ++i) {
    const CorvelTween::TweenAnchorPos& tween = *m->vaultTab.pulseBarsTween[i];
    EXPECT_EQ(tween.transform.get(), pulses[i].bar->rectTransform()) << i;
    EXPECT_EQ(tween.start.x, pulses[i].from->anchoredPosition().x) << i;
    EXPECT_EQ(tween.start.y, pulses[i].from->anchoredPosition().y) << i;
    EXPECT_EQ(tween.end.x, pulses[i].to->anchoredPosition().x) << i;
    EXPECT_EQ(tween.end.y, pulses[i].to->anchoredPosition().y) << i;
    EXPECT_FLOAT_EQ(tween.duration, 1.8f) << i;
    EXPECT_EQ(tween.loop, CorvelTween::Loop::Once) << i;
  }
  // The call above reset the counter, so no time has passed and this one must add nothing; a
  // second pair would make the size 4.
  m->updateVaultPulses();
  EXPECT_EQ(m->vaultTab.pulseBarsTween.size(), 2u);
}

TEST_F(MenuShakesTest, KeyBarsFillOneAfterAnotherOnceTheDelayHasPassed) {
  Menu* m = open();
  buildLevels(m, 3);
  PlayerData::instance->keys = 30;
  VaultTab& vault = m->vaultTab;
  vault.levelReached = 1;
  std::vector<std::shared_ptr<CorvelTween::TweenVec2>> bars;
  // The two vault lists run in parallel: entry i of the tweens drives entry i of the rect
  // transforms. The local list keeps the tweens readable once the vault has removed them.
  for (int i = 0; i < 2; ++i) {
    bars.push_back(CorvelTween::tweenVec2({0, 20}, {200, 20}, 0.25f));
    vault.keysBarTween.push_back(bars.back());
    vault.keysBarRectTransforms.push_back(level(m, i).keysFillBar->rectTransform());
  }
  vault.levelUpDelayCounter = engine::Time::time();
  // The frame's step 19 runs on every tab, the battle tab here.
  engine::Host::stepSeconds(vault.levelUpDelayCount - 0.05f);
  EXPECT_EQ(bars[0]->elapsed, 0.0f) << "nothing moves in the first second";
  std::vector<int> reached;
  for (int frame = 0; frame < 120 && !vault.keysBarTween.empty(); ++frame) {
    const std::size_t before = vault.keysBarTween.size();
    engine::Host::step();
    // A shorter list is the sign that a bar finished in this frame, so levelReached is recorded
    // once per bar and not once per frame.
    if (vault.keysBarTween.size() == before) continue;
    reached.push_back(vault.levelReached);
    if (!vault.keysBarTween.empty()) {
      EXPECT_EQ(bars[1]->elapsed, 0.0f) << "the next bar starts in the frame after";
    }
  }
  // The level starts at 1 and rises by one with each finished bar, giving 2 and then 3. A jump
  // straight to the end would record 3 too early.
  EXPECT_EQ(reached, (std::vector<int>{2, 3}));
  EXPECT_FLOAT_EQ(level(m, 1).keysFillBar->rectTransform()->rect().width, 200.0f);
}

}  // namespace
