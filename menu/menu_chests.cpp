// The chests: the chest dialog, the reward reveal and the chest slots' shakes. They come with the
// chests; until then no reveal starts and no dialog shows.
#include "menu/lootbox.h"
#include "menu/menu.h"

bool Lootbox::update(LootBoxRevelation&, FinalMenuGraphicLib*, FinalMenuAudioLib*, CorvelTween::Autoplayer&) {
  return false;
}

bool Lootbox::handleButtonClick(engine::Button*, LootBoxRevelation&, FinalMenuAudioLib*, CorvelTween::Autoplayer&) {
  return false;
}

void Menu::showLootBox(int) {}
void Menu::showLootBox(const ItemRewards&, int, int, int) {}
void Menu::closeLootBoxDialog(bool, bool) {}
void Menu::updateChestShakes() {}
void Menu::cleanUpChestShakes() {}
