// A tap on a chest slot of the battle tab: what it does follows from the chest's state and the
// slot whose timer runs. A ready chest opens at once; a locked one starts its timer when no other
// ticks, or else offers to open now for its whole skip cost; the ticking one offers the skip and
// the video. While the player still has the tutorial's chest, only starting that chest's timer
// shows the dialog (the tutorial points at it); a ready chest always opens.
#include "menu/menu.h"

Menu::LootBoxTap Menu::lootBoxTapAction(const PlayerDataLootbox& chest, int slot, int tickingLootBoxId,
                                        bool hasTutorialLootbox) {
  LootBoxTap tap;
  const bool locked = chest.timeTicks == -1;
  if (!locked && ticksUntilServerMoment(chest.timeTicks) < 0) {
    tap.openAtOnce = true;
    return tap;
  }
  if (slot == tickingLootBoxId && chest.timeTicks > 0) {
    tap.action = DialogAction::BuyWithGems;
    tap.showReduceTimeButton = true;
  } else if (tickingLootBoxId != -1 && tickingLootBoxId != slot && locked) {
    tap.action = DialogAction::BuyWithGems;
  } else if (tickingLootBoxId == -1 && locked) {
    tap.action = DialogAction::UnlockInTime;
  }
  tap.opensDialog = !hasTutorialLootbox || (chest.tutorialBox && tap.action == DialogAction::UnlockInTime);
  return tap;
}

Menu::LootBoxTap Menu::lootBoxTapAction(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(battleTab.lootBoxes.size())) return LootBoxTap{};
  return lootBoxTapAction(battleTab.lootBoxes[static_cast<std::size_t>(slot)].data, slot, battleTab.tickingLootBoxId,
                          hasTutorialLootbox);
}
