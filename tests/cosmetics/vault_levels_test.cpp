// The vault's levels against the keys: the bars at rest on a visit without new keys, the queued
// bar fills from the last visit's keys and the levels they reach, a first visit, the badge of
// unclaimed rewards with its markers, the reward pictures by kind and amount, and the centring.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/ui/layout.h"
#include "tests/cosmetics/vault_fixture.h"
#include "tests/support/log_capture.h"
#include "ui/screens/main_menu_ui.h"

namespace {

using vault_testing::BAR_HEIGHT;
using vault_testing::BAR_WIDTH;
using vault_testing::ELEMENT_WIDTH;

class VaultLevelsTest : public vault_testing::VaultFixture {
 protected:
  void visit(int lastVisitKeys, int keys) {
    disk().lastVaultLevel = lastVisitKeys;
    player().keys = keys;
    menu->enterVaultTab();
  }
  // Steps the key-bar queue frame by frame (1/60 s) until it is empty; the levels reached after
  // each bar that ended, in order.
  std::vector<int> playBars() {
    std::vector<int> reachedAfterBar;
    std::size_t queued = menu->vaultTab.keysBarTween.size();
    for (int frame = 0; frame < 600 && !menu->vaultTab.keysBarTween.empty(); ++frame) {
      advance(1.0f / 60.0f, 1.0 / 60.0);
      menu->updateVaultKeyBars();
      if (menu->vaultTab.keysBarTween.size() < queued) {
        queued = menu->vaultTab.keysBarTween.size();
        reachedAfterBar.push_back(menu->vaultTab.levelReached);
      }
    }
    return reachedAfterBar;
  }
  static engine::Text* badgeText() { return MainMenuUI::SafeArea_Navigation_Bar_Buttons_Vault_Notification_Text.get(); }
  static bool badgeShown() { return shown(MainMenuUI::SafeArea_Navigation_Bar_Buttons_Vault_Notification.get()); }
};

TEST_F(VaultLevelsTest, AVisitWithoutNewKeysShowsTheBarsAtRest) {
  buildGoldLevels(5);
  visit(29, 29);
  EXPECT_EQ(menu->vaultTab.levelReached, 2);
  EXPECT_FLOAT_EQ(barWidth(element(0)), BAR_WIDTH);
  EXPECT_FALSE(shown(element(0).keysStatus.get()));
  EXPECT_FLOAT_EQ(barWidth(element(1)), BAR_WIDTH * 0.9f);
  EXPECT_TRUE(shown(element(1).keysStatus.get()));
  EXPECT_EQ(element(1).keysStatus->text, "9 / 10");
  EXPECT_FLOAT_EQ(barWidth(element(2)), 0.0f) << "no bar under a level not reached";
  EXPECT_TRUE(menu->vaultTab.keysBarTween.empty());
  EXPECT_EQ(menu->vaultTab.basicItemShakeRotTweens.size(), 2u);
  EXPECT_EQ(menu->vaultTab.premiumItemShakeScaleTweens.size(), 2u);
  EXPECT_EQ(menu->vaultTab.itemShakeTimeCounter, engine::Time::time());
  EXPECT_EQ(element(1).vaultName->color, engine::Color::white);
  EXPECT_EQ(element(2).vaultName->color, menu->COLOR_UNSELECTED);
}

TEST_F(VaultLevelsTest, FewerThanTenKeysReachNoLevel) {
  buildGoldLevels(3);
  visit(7, 7);
  menu->refreshNotificationsVault();
  EXPECT_EQ(menu->vaultTab.levelReached, 0);
  EXPECT_TRUE(menu->vaultTab.keysBarTween.empty());
  EXPECT_EQ(menu->unclaimedVaultRewards(), 0);
  EXPECT_FALSE(badgeShown());
  EXPECT_FALSE(shown(element(0).premiumCollect.get()));
}

TEST_F(VaultLevelsTest, KeysWonSinceTheLastVisitFillThreeBarsReachingTheLevelsInTurn) {
  buildGoldLevels(5);
  const testing_support::LogCapture log;
  visit(18, 31);
  EXPECT_TRUE(log.contains("current lastVaultLevel: 18 keys: 31"));
  EXPECT_EQ(menu->vaultTab.levelReached, 1);
  EXPECT_EQ(disk().lastVaultLevel, 31);
  EXPECT_EQ(menu->vaultTab.itemShakeTimeCounter, -1.0f);
  EXPECT_EQ(menu->vaultTab.levelUpDelayCounter, engine::Time::time());

  // Level 1's bar from 8/10 to full, level 2's from empty to full, level 3's to 1/10.
  struct Bar {
    float startWidth, endWidth, duration;
  };
  const std::vector<Bar> bars{{BAR_WIDTH * 0.8f, BAR_WIDTH, (1.0f - 0.8f) * 0.6f},
                              {0.0f, BAR_WIDTH, 0.6f},
                              {0.0f, BAR_WIDTH * 0.1f, 0.6f}};
  ASSERT_EQ(menu->vaultTab.keysBarTween.size(), bars.size());
  ASSERT_EQ(menu->vaultTab.keysBarRectTransforms.size(), bars.size());
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const CorvelTween::TweenVec2& tween = *menu->vaultTab.keysBarTween[i];
    EXPECT_FLOAT_EQ(tween.start.x, bars[i].startWidth) << i;
    EXPECT_FLOAT_EQ(tween.end.x, bars[i].endWidth) << i;
    EXPECT_FLOAT_EQ(tween.end.y, BAR_HEIGHT) << i;
    EXPECT_NEAR(tween.duration, bars[i].duration, 1e-6) << i;
    EXPECT_EQ(menu->vaultTab.keysBarRectTransforms[i].get(), element(static_cast<int>(i)).keysFillBar->transform()) << i;
  }

  // Nothing moves for the first second.
  for (int frame = 0; frame < 59; ++frame) {
    advance(1.0f / 60.0f, 1.0 / 60.0);
    menu->updateVaultKeyBars();
  }
  EXPECT_FLOAT_EQ(barWidth(element(0)), BAR_WIDTH * 0.8f);
  EXPECT_EQ(menu->vaultTab.keysBarTween.size(), 3u);

  EXPECT_EQ(playBars(), (std::vector<int>{2, 3, 3}));
  for (int i = 0; i < 2; ++i) {
    EXPECT_FLOAT_EQ(barWidth(element(i)), BAR_WIDTH) << i;
    EXPECT_FALSE(shown(element(i).keysStatus.get())) << i;
  }
  EXPECT_FLOAT_EQ(barWidth(element(2)), BAR_WIDTH * 0.1f);
  EXPECT_TRUE(shown(element(2).keysStatus.get()));
  EXPECT_EQ(element(2).keysStatus->text, "1/10");
  EXPECT_TRUE(shown(element(2).premiumCollect.get())) << "level 3 is reached";
  EXPECT_FALSE(shown(element(3).premiumCollect.get()));
}

TEST_F(VaultLevelsTest, AFirstVisitShowsTheKeysAtRestAndRemembersThem) {
  buildGoldLevels(4);
  visit(-1, 23);
  EXPECT_EQ(disk().lastVaultLevel, 23);
  EXPECT_TRUE(menu->vaultTab.keysBarTween.empty());
  EXPECT_EQ(menu->vaultTab.levelReached, 2);
  EXPECT_FLOAT_EQ(barWidth(element(1)), BAR_WIDTH * 0.3f);
  EXPECT_EQ(element(1).keysStatus->text, "3 / 10");
  EXPECT_EQ(menu->vaultTab.basicItemShakeScaleTweens.size(), 2u);
}

TEST_F(VaultLevelsTest, TheBadgeCountsReachedUnclaimedRewardsOnly) {
  struct Case {
    const char* what;
    int levels;
    std::vector<int> emptyBasics;
    std::set<std::pair<int32_t, bool>> claimed;
    int keys;
    int count;
    std::string shownText;
  };
  const std::vector<Case> cases{
      {"two tracks on six levels", 8, {}, {}, 60, 12, "12"},
      {"an empty basic is not counted", 8, {2, 5}, {}, 60, 10, "10"},
      {"claimed rewards are not counted", 8, {}, {{0, false}, {0, true}, {3, true}}, 60, 9, "9"},
      {"keys beyond the last level", 3, {}, {}, 200, 6, "6"},
      {"the count stops at 99", 60, {}, {}, 600, 120, "99"},
  };
  for (const Case& c : cases) {
    menu->vaultTab.levelElements.clear();
    buildGoldLevels(c.levels, c.emptyBasics);
    player().openedVaultLevels = c.claimed;
    player().keys = c.keys;
    menu->refreshNotificationsVault();
    EXPECT_EQ(menu->unclaimedVaultRewards(), c.count) << c.what;
    EXPECT_TRUE(badgeShown()) << c.what;
    EXPECT_EQ(badgeText()->text, c.shownText) << c.what;
  }
}

TEST_F(VaultLevelsTest, ReachedLevelsMarkWhatCanBeClaimedAndWhatWas) {
  buildGoldLevels(4, {1});
  player().openedVaultLevels = {{0, true}, {3, false}};
  visit(30, 30);
  struct Marks {
    bool basicCollect, premiumCollect, basicClaimed, premiumClaimed;
  };
  const std::vector<Marks> expected{{true, false, false, true},    // premium claimed
                                    {false, true, false, false},   // empty basic: no marker
                                    {true, true, false, false},    // both claimable
                                    {false, false, true, false}};  // not reached: claimed mark only
  for (int i = 0; i < 4; ++i) {
    const VaultButton& level = element(i);
    EXPECT_EQ(shown(level.basicCollect.get()), expected[i].basicCollect) << i;
    EXPECT_EQ(shown(level.premiumCollect.get()), expected[i].premiumCollect) << i;
    EXPECT_EQ(shown(level.basicCollectedSymbol->gameObject()), expected[i].basicClaimed) << i;
    EXPECT_EQ(shown(level.premiumCollectedSymbol->gameObject()), expected[i].premiumClaimed) << i;
  }
}

TEST_F(VaultLevelsTest, TheRewardKindFollowsItsPrecedence) {
  struct Case {
    int gems, gold, futureKeys;
    bool chests;
    int days;
    VaultRewardKind kind;
  };
  const std::vector<Case> cases{
      {5, 100, 3, true, 2, VaultRewardKind::Gems},       {0, 100, 3, true, 2, VaultRewardKind::Gold},
      {0, 0, 3, true, 2, VaultRewardKind::FutureKeys},   {0, 0, 0, true, 2, VaultRewardKind::Chests},
      {0, 0, 0, false, 2, VaultRewardKind::SpeedUpDays}, {0, 0, 0, false, 0, VaultRewardKind::Cosmetic},
      {-3, 0, 0, false, 1, VaultRewardKind::SpeedUpDays},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vaultRewardKind(c.gems, c.gold, c.futureKeys, c.chests, c.days), c.kind)
        << c.gems << " " << c.gold << " " << c.futureKeys << " " << c.chests << " " << c.days;
  }
  VaultRewardConfig emptyChestList = vault_testing::chests(0, true, {});
  EXPECT_EQ(vaultRewardKind(emptyChestList), VaultRewardKind::Cosmetic) << "an empty chest list is no chest";
}

TEST_F(VaultLevelsTest, PicturesFollowTheKindAndTheAmount) {
  const FinalMenuGraphicLib& graphics = *menu->graphicsLib;
  VaultRewardConfig gems = vault_testing::reward(0, false);
  gems.gems = 60;
  gems.gold = 900;  // gems win
  VaultRewardConfig fewGold = vault_testing::gold(1, false, 50);  // below every threshold: the first
  VaultRewardConfig keys = vault_testing::reward(2, false);
  keys.futureKeys = 10;
  VaultRewardConfig days = vault_testing::reward(3, false);
  days.doubleDays = 1;
  VaultRewardConfig cosmetic = vault_testing::reward(4, true);
  cosmetic.virtualGood = "ITM_106";
  buildLevels({gems, fewGold, keys, vault_testing::chests(3, true, {4, 0}), days, cosmetic,
               vault_testing::gold(5, true, 500), vault_testing::chests(6, true, {9})});
  struct Case {
    const engine::Image* image;
    std::shared_ptr<engine::Sprite> sprite;
    float scale;
  };
  const std::vector<Case> cases{
      {element(0).basicImage.get(), graphics.gems[1].image, 1.0f},
      {element(1).basicImage.get(), graphics.coins[0].image, 0.9f},
      {element(2).basicImage.get(), graphics.futureKeys[1].image, 0.6f},
      {element(3).premiumImage.get(), graphics.chestsClose[4].image, 0.8f},
      {element(3).basicImage.get(), graphics.lootBoxSpeedup.image, 0.45f},
      {element(5).premiumImage.get(), graphics.coins[1].image, 0.9f},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    ASSERT_TRUE(cases[i].sprite) << i;
    EXPECT_EQ(cases[i].image->sprite, cases[i].sprite) << i;
    EXPECT_TRUE(shown(cases[i].image)) << i;
    EXPECT_EQ(cases[i].image->transform()->localScale(), engine::Vector3(cases[i].scale, cases[i].scale, cases[i].scale)) << i;
    EXPECT_EQ(cases[i].image->color, engine::Color::white) << i;
  }
  // A cosmetic shows its card and leaves the picture clear.
  EXPECT_TRUE(shown(element(4).premiumCardGO.get()));
  EXPECT_TRUE(shown(element(4).premiumRawImage.get()));
  EXPECT_FALSE(element(4).premiumImage->sprite);
  EXPECT_FALSE(shown(element(4).premiumImage.get()));
  // A chest kind the library has no picture for shows none.
  EXPECT_FALSE(element(6).premiumImage->sprite);
  EXPECT_FALSE(shown(element(6).premiumImage.get()));

  // Reaching the chest's level opens its chest.
  menu->vaultTab.levelReached = 3;
  menu->updateVaultElement();
  EXPECT_EQ(element(3).premiumImage->sprite, graphics.chestsOpen[4].image);
  EXPECT_EQ(element(3).basicImage->sprite, graphics.lootBoxSpeedup.image);
}

TEST_F(VaultLevelsTest, CentringAimsFortyPointsLeftOfTheFurthestReachedLevelWithinTheList) {
  buildGoldLevels(12);
  engine::ScrollRect* list = VaultUI::TogglePoint_ScrollArea.get();
  menu->enterVaultTab();  // the strip's width
  engine::LayoutRebuilder::forceRebuildLayoutImmediate(VaultUI::TogglePoint.get());
  const float content = list->content->rect().width;
  const float view = dynamic_cast<engine::RectTransform*>(list->transform())->rect().width;
  ASSERT_FLOAT_EQ(content, ELEMENT_WIDTH * 12);
  ASSERT_GT(content, view);
  struct Case {
    int levelReached;
    float target;
  };
  const auto toward = [&](int index) { return std::clamp((ELEMENT_WIDTH * index - 40.0f) / (content - view), 0.0f, 1.0f); };
  const std::vector<Case> cases{
      {0, 0.0f}, {1, 0.0f}, {4, toward(3)}, {12, toward(11)}, {40, toward(11)},
  };
  for (const Case& c : cases) {
    menu->vaultTab.levelReached = c.levelReached;
    EXPECT_FLOAT_EQ(menu->vaultCentringTarget(), c.target) << c.levelReached;
  }
  menu->vaultTab.levelReached = 4;
  menu->centerVaultScrollArea(false);
  EXPECT_NEAR(list->horizontalNormalizedPosition(), cases[2].target, 1e-4);
  list->setHorizontalNormalizedPosition(0.0f);
  menu->centerVaultScrollArea(true);
  ASSERT_TRUE(menu->vaultTab.scrollAreaCenteringTween);
  EXPECT_FLOAT_EQ(menu->vaultTab.scrollAreaCenteringTween->start, 0.0f);
  EXPECT_FLOAT_EQ(menu->vaultTab.scrollAreaCenteringTween->end, cases[2].target);
  EXPECT_FLOAT_EQ(menu->vaultTab.scrollAreaCenteringTween->duration, 0.2f);
}

}  // namespace
