// The tabs the menu builds at its start from the backend's tables: the vault's strip of levels
// from its rewards (names, labels, badges, places, width, the later reward of a track, the
// shines, an empty basic reward), the shop's categories finding their buttons by name, and the
// progress tab's room rows by slot with their combine prices and one font size.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/rect_transform.h"
#include "framework/tween/autoplayer.h"
#include "framework/tween/tween.h"
#include "tests/cosmetics/progress_fixture.h"
#include "tests/cosmetics/shop_fixture.h"
#include "tests/cosmetics/vault_fixture.h"
#include "tests/support/log_capture.h"
#include "ui/screens/progress_ui.h"
#include "ui/screens/shop_ui.h"
#include "ui/screens/vault_ui.h"

namespace {

using vault_testing::gold;

class VaultStripTest : public vault_testing::VaultFixture {
 protected:
  VaultStripTest() {
    menu->twPlayer = std::make_unique<CorvelTween::Autoplayer>();
    menu->graphicsLib->basicBadges = {vault_testing::sprite(), vault_testing::sprite(), vault_testing::sprite()};
  }
  void build(const std::vector<VaultRewardConfig>& table) {
    Services::instance->vaultRewards = table;
    menu->buildVaultTab();
  }
  static engine::RectTransform* rectOf(const engine::Component& c) { return dynamic_cast<engine::RectTransform*>(c.transform()); }
  int badgeEntry(int level) {
    const auto& badges = menu->graphicsLib->basicBadges;
    return static_cast<int>(std::find(badges.begin(), badges.end(), element(level).badge->sprite) - badges.begin());
  }
  testing_support::LogCapture log;
};

// Three levels stand at the offset, then at a pitch of their width less the offset.
TEST_F(VaultStripTest, LevelsAreNamedLabelledAndPlacedAlongTheStrip) {
  build({gold(0, false, 100), gold(2, true, 500)});
  ASSERT_EQ(menu->vaultTab.levelMax, 2);
  ASSERT_EQ(menu->vaultTab.levelElements.size(), 3u);
  const float w = rectOf(element(0))->rect().width;
  const float offset = menu->vaultButtonOffsetX;
  ASSERT_GT(offset, 0.0f);
  const float xs[] = {offset, w, 2 * w - offset};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const VaultButton& b = element(i);
    EXPECT_EQ(b.gameObject()->name(), "VaultButton" + std::to_string(i + 1));
    EXPECT_EQ(b.vaultName->text, std::to_string(i + 1));
    EXPECT_EQ(b.vaultName->color, menu->COLOR_UNSELECTED);
    EXPECT_EQ(badgeEntry(i), 0);
    EXPECT_FLOAT_EQ(rectOf(b)->anchoredPosition().x, xs[i]);
    EXPECT_FALSE(shown(b.basicCollect.get()));
    EXPECT_FALSE(shown(b.premiumLockBar.get()));
    EXPECT_EQ(barWidth(b), 0.0f);
    EXPECT_EQ(b.fillBarVertical->transform()->localScale().y, 0.0f);
    // Pictures of their own: a level's change of material touches no other level.
    ASSERT_TRUE(b.basicImage->material && b.premiumImage->material && b.premiumRawImage->material);
    EXPECT_NE(b.premiumRawImage->material, b.premiumImage->material);
    if (i > 0) {
      EXPECT_NE(b.basicImage->material, element(i - 1).basicImage->material);
    }
  }
  EXPECT_FLOAT_EQ(menu->vaultTab.newWidth, 3 * w - 2 * offset);
  EXPECT_FLOAT_EQ(VaultUI::TogglePoint_ScrollArea_Viewport_Area->rect().width, 3 * w - 2 * offset);
}

TEST_F(VaultStripTest, BadgesChangeAtFiveHundredAndAThousandKeys) {
  build({gold(120, false, 100)});
  struct Case {
    int level;
    int entry;
  };
  for (const Case c : {Case{0, 0}, Case{48, 0}, Case{49, 1}, Case{98, 1}, Case{99, 2}, Case{120, 2}}) {
    EXPECT_EQ(badgeEntry(c.level), c.entry) << c.level;
  }
}

TEST_F(VaultStripTest, TheLaterRewardOfALevelAndTrackWins) {
  build({gold(0, false, 100), gold(0, true, 100), gold(0, false, 500)});
  EXPECT_EQ(element(0).basicReward->gold, 500);
  EXPECT_EQ(element(0).premiumReward->gold, 100);
  EXPECT_EQ(element(0).basicImage->sprite, menu->graphicsLib->coins[1].image);
}

// A highlighted reward on either track turns both shines, half a turn every 15 s without end.
TEST_F(VaultStripTest, AHighlightedRewardShowsItsLevelsTurningShines) {
  VaultRewardConfig shining = gold(1, true, 100);
  shining.highlighted = true;
  build({gold(0, false, 100), gold(1, false, 100), shining});
  EXPECT_FALSE(shown(element(0).highlight.get()));
  EXPECT_TRUE(shown(element(1).highlight.get()));
  std::vector<std::shared_ptr<CorvelTween::TweenRot>> turns;
  for (const auto& tween : menu->twPlayer->tweens) {
    if (tween->kind() == CorvelTween::TweenKind::Rot) turns.push_back(std::static_pointer_cast<CorvelTween::TweenRot>(tween));
  }
  ASSERT_EQ(turns.size(), 2u);
  for (const auto& turn : turns) {
    EXPECT_EQ(turn->duration, 15.0f);
    EXPECT_EQ(turn->loop, CorvelTween::Loop::Repeat);
    EXPECT_NEAR(engine::Quaternion::angle(turn->end, engine::Quaternion::euler(0.0f, 0.0f, 180.0f)), 0.0f, 1e-3f);
    EXPECT_EQ(turn->start, engine::Quaternion::identity);
  }
}

TEST_F(VaultStripTest, NoRewardsMakeNoLevelsAndAnEmptyStrip) {
  build({});
  EXPECT_EQ(menu->vaultTab.levelMax, -1);
  EXPECT_TRUE(menu->vaultTab.levelElements.empty());
  EXPECT_EQ(menu->vaultTab.newWidth, 0.0f);
}

// Only a missing basic picture empties the basic reward: a level without a premium reward still
// has its basic reward to claim.
TEST_F(VaultStripTest, OnlyAMissingBasicPictureEmptiesTheBasicReward) {
  build({gold(0, false, 100), gold(1, true, 100), gold(2, false, 100), gold(2, true, 100)});
  EXPECT_FALSE(element(0).basicRewardIsEmpty);
  EXPECT_TRUE(element(1).basicRewardIsEmpty);
  EXPECT_FALSE(element(2).basicRewardIsEmpty);
  player().keys = 10;
  menu->vaultTab.levelReached = 1;
  menu->refreshVaultUI();
  EXPECT_TRUE(shown(element(0).basicCollect.get()));
}

class ShopConstructionTest : public shop_testing::ShopFixture {
 protected:
  static bool shown(const engine::Component* component) { return component->gameObject()->activeSelf(); }
  testing_support::LogCapture log;
};

// The bottom bar's buttons may stand in any order: each category finds its own by name, and a
// category without cards keeps an empty row, with a warning naming it.
TEST_F(ShopConstructionTest, CategoriesFindTheirButtonsByNameAndAnEmptyOneIsWarned) {
  offer({"ITM_1", "CC", 100});
  std::reverse(ShopUI::TogglePoint_BottomRight_Categories_Category_List.begin(),
               ShopUI::TogglePoint_BottomRight_Categories_Category_List.end());
  menu->buildShopTab();
  const char* names[] = {"Chests", "Puzzles", "CC", "Keys", "Coins"};
  ASSERT_EQ(menu->shopTab.categories.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    const TabCategory& row = menu->shopTab.categories[i];
    ASSERT_TRUE(row.uiElement) << names[i];
    EXPECT_EQ(row.uiElement->Button->gameObject()->name(), names[i]);
  }
  const TabCategory& puzzles = category(ItemCategoryId::Puzzles);
  ASSERT_TRUE(puzzles.items.empty());
  EXPECT_EQ(puzzles.divider->background->rectTransform()->rect().width, 0.0f);
  EXPECT_TRUE(log.contains("the category Puzzles has no card", engine::LogLevel::Warning));
  EXPECT_TRUE(shown(puzzles.divider->dealTimer.get()));
  EXPECT_FALSE(shown(category(ItemCategoryId::Keys).divider->dealTimer.get()));
}

class ProgressConstructionTest : public testing_support::ProgressFixture {
 protected:
  void rooms(const std::vector<std::pair<std::string, int>>& named) {
    menu->graphicsLib->rooms.clear();
    for (const auto& [name, slot] : named) {
      PuzzleSet set;
      set.name = name;
      set.slotPosition = slot;
      menu->graphicsLib->rooms.push_back(set);
    }
  }
  testing_support::LogCapture log;
};

// Rows follow the rooms' slots whatever the list's order; a combine code in capitals still names
// its room, the whole name only; every room name ends at the smallest size, auto-sizing off.
TEST_F(ProgressConstructionTest, RoomRowsFollowTheirSlotsWithTheirPricesAndOneFontSize) {
  Services::instance->shopItems.back().shortCode = "COMBINE_ROOM10";
  rooms({{"room10", 1}, {"room1", 0}, {"roomwithaverylongname", 2}});
  menu->buildProgressTab();
  const auto& rows = menu->progressTab.roomPuzzles;
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]->roomNameIdKeyword, "room1");
  EXPECT_EQ(rows[1]->roomNameIdKeyword, "room10");
  EXPECT_LT(rows[0]->transform()->getSiblingIndex(), rows[1]->transform()->getSiblingIndex());
  EXPECT_EQ(rows[0]->combinePrice, 100);
  EXPECT_EQ(rows[1]->combinePrice, 900);
  EXPECT_EQ(rows[1]->combinePriceText->text, "900");
  const float size = rows[2]->roomName->fontSize;
  EXPECT_LT(size, rows[2]->roomName->fontSizeMax);
  for (const auto& row : rows) {
    EXPECT_FALSE(row->roomName->enableAutoSizing);
    EXPECT_EQ(row->roomName->fontSize, size);
  }
}

TEST_F(ProgressConstructionTest, ASlotWithoutARoomIsSkippedWithAWarning) {
  rooms({{"room1", 0}, {"room2", 2}});
  menu->buildProgressTab();
  const auto& rows = menu->progressTab.roomPuzzles;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(rows[0]);
  EXPECT_FALSE(rows[1]);
  EXPECT_TRUE(log.contains("no room stands in slot 1", engine::LogLevel::Warning));
}

}  // namespace
