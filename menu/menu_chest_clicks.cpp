// The battle tab's chest clicks: a tap on a chest slot (a ready chest opens at once, any other
// may show the chest dialog with the action that fits), and the chest dialog's two buttons (skip,
// open or start the timer; watch a video to cut it). Every backend call fills the single request
// slot; the request results move the menu on.
#include <algorithm>
#include <string>

#include "backend/analytics.h"
#include "backend/save/player_data.h"
#include "backend/save/save_data.h"
#include "backend/services/services.h"
#include "engine/log.h"
#include "engine/ui/graphic.h"
#include "menu/menu.h"
#include "ui/screens/battle_tab_loot_box_button_prefab_ui.h"

namespace {

// A chest's timer has ended once it was started and its end has passed on the server's clock.
bool chestTimerEnded(const PlayerDataLootbox& chest) {
  return chest.timeTicks >= 1 && Menu::ticksUntilServerMoment(chest.timeTicks) < 0;
}

}  // namespace

void Menu::lootBoxDialogActionClick() {
  if (battleTab.selectedLootBox) {
    const PlayerDataLootbox chest = *battleTab.selectedLootBox;
    Services& services = *Services::instance;
    if (battleTab.tickingLootBoxId != -1) {
      if (skipLootboxTimerCost(chest) <= PlayerData::instance->gems) {
        // A sound table too short for the skip is reported here as well as below.
        if (audioLib) safeAt(audioLib->ShopCategorySounds, 5, "ShopCategorySounds1");
        services.skipLootboxTimer(chest.id);
      } else {
        closeLootBoxDialog(true, true);
        gotoShopTab(ItemCategoryId::Gems);
      }
    } else if (chestTimerEnded(chest)) {
      services.openLootbox(chest.id);
    } else {
      services.startLootboxTimer(chest.id);
    }
  }
  if (audioLib) buttonAudioClip = safeAt(audioLib->ShopCategorySounds, 5, "ShopCategorySounds2");
}

void Menu::lootBoxDialogVideoClick() {
  // The video cuts the timer of the chest the dialog shows; without one there is nothing to cut.
  if (battleTab.selectedLootBox) Services::instance->showRewardAd(battleTab.selectedLootBox->id);
}

void Menu::lootBoxSlotClick(engine::Button* button) {
  for (std::size_t i = 0; i < battleTab.lootBoxes.size(); ++i) {
    BattleTabLootBoxButtonPrefabUI* view = battleTab.lootBoxes[i].elementsUI.get();
    if (!button || !view || button != view->Button.get()) continue;
    const PlayerDataLootbox chest = battleTab.lootBoxes[i].data;
    battleTab.selectedLootBox = chest;
    const LootBoxTap tap = lootBoxTapAction(static_cast<int>(i));
    if (tap.openAtOnce) {
      Services::instance->openLootbox(chest.id);
    } else if (tap.opensDialog) {
      if (tap.action == DialogAction::UnlockInTime) {
        Analytics::lootboxClick(chest.tutorialBox);
      } else {
        Analytics::lootboxOnTimerClick();
      }
      showLootBoxDialog(chest, tap.action, -1, tap.showReduceTimeButton);
      // The first look at a chest clears its badge for good.
      List<int32_t>& seen = PlayerData::instance->disk->lastRewardedLootBoxes;
      if (!seen) seen.emplace();
      if (std::find(seen->begin(), seen->end(), chest.id) == seen->end()) {
        if (view->Notification) view->Notification->gameObject()->setActive(false);
        seen->push_back(chest.id);
        SaveData::flush();
        refreshNotificationsBattle();
      }
    }
    engine::log("lootbox clicked: " + button->gameObject()->name() + " " + std::to_string(chest.id));
    return;
  }
}
