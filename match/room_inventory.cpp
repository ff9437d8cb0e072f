// The inventory operations the puzzle contract needs: the hint item a solved puzzle no longer
// needs leaves the player's item row.
#include <algorithm>

#include "match/room.h"

void Room::removeHintItemFor(const SegScriptable* scriptable) {
  for (const std::shared_ptr<Item>& item : player.inventory.items) {
    const SegScriptable* board = item->zoom ? item->zoom->scriptable.get() : nullptr;
    if (board && board->hintFor.get() == scriptable) {
      removeFromInventory(item, false);
      return;
    }
  }
}

void Room::removeFromInventory(const std::shared_ptr<Item>& item, bool destroyImmediate) {
  (void)destroyImmediate;  // the slot's shrink comes with the HUD's item row
  auto& items = player.inventory.items;
  items.erase(std::remove(items.begin(), items.end(), item), items.end());
}
