// The shop tab: its building at start-up, its refresh, its per-frame timers and scrolling, its
// badges, and the daily deal's end time. They come with the shop; until then the deal's end stays
// unset (zero), which the frame takes as a deal that has ended, once.
#include "engine/time.h"
#include "menu/menu.h"

int64_t Menu::dailyDealTimeLeft() const { return shopTab.newDailyDealTime - engine::Time::utcNowTicks(); }

void Menu::buildShopTab() {}
void Menu::refreshShopUI() {}
void Menu::refreshDailyDealTimer() {}
void Menu::updateShopTimers() {}
void Menu::updateShopScrollArea() {}
void Menu::refreshNotificationsShop() {}
