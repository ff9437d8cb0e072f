// A chest opened from slot 1 of three, revealed for real in the menu scene: the taps deal its
// cards and close the reveal, after which the slot's place holds an empty "Lootbox1", the seen
// list follows the slots that remain and the chest dialog is closed.
#include <gtest/gtest.h>

#include <vector>

#include "backend/save/player_data.h"
#include "backend/save/save_data.h"
#include "engine/host.h"
#include "engine/time.h"
#include "tests/support/menu_harness.h"
#include "ui/screens/battle_menu_ui.h"
#include "ui/screens/loot_box_back_ui.h"

namespace {

class MenuChestRevealEndTest : public testing_support::MenuSceneTest {};

TEST_F(MenuChestRevealEndTest, ARealRevealFromSlotOneLeavesAnEmptySlotInItsPlace) {
  const int64_t later = engine::Time::utcNowTicks() + 600 * engine::Time::kTicksPerSecond;
  PlayerData::instance->lootboxes = {PlayerDataLootbox{0, 1, -1, false}, PlayerDataLootbox{1, 0, -1, false},
                                     PlayerDataLootbox{2, 1, later, false}};
  PlayerData::instance->disk->lastRewardedLootBoxes = std::vector<int32_t>{1, 2};
  Menu* m = start();
  endFade();
  // The backend's list after the opening of slot 1: the rest moved up.
  PlayerData::instance->lootboxes = {PlayerDataLootbox{0, 1, -1, false}, PlayerDataLootbox{1, 1, later, false}};
  m->battleTab.selectedLootBox = PlayerDataLootbox{1, 0, -1, false};
  m->showLootBox(ItemRewards{}, 0, 40, 2);
  ASSERT_TRUE(m->lootBoxRevelation.isActive);
  for (int frame = 0; frame < 1200 && m->lootBoxRevelation.isActive; ++frame) {
    if (frame % 30 == 0) click(LootBoxBackUI::Background.get());
    engine::Host::step();
  }
  ASSERT_FALSE(m->lootBoxRevelation.isActive);
  EXPECT_EQ(m->lootBoxRevelation.openedCards.size(), 2u) << "the gold and the gems";
  engine::Host::step();
  engine::Transform* group = BattleMenuUI::TogglePoint_BottomRight_Lootboxes_Group.get();
  ASSERT_EQ(group->childCount(), 3);
  EXPECT_EQ(group->getChild(2)->gameObject()->name(), "Lootbox1");
  ASSERT_EQ(m->battleTab.lootBoxes.size(), 2u);
  EXPECT_EQ(m->battleTab.lootBoxes[1].data.timeTicks, later);
  EXPECT_EQ(PlayerData::instance->disk->lastRewardedLootBoxes, List<int32_t>(std::vector<int32_t>{1}));
  EXPECT_EQ(m->battleTab.tickingLootBoxId, 1);
  EXPECT_FALSE(m->battleTab.selectedLootBox);
}

}  // namespace
