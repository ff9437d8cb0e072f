// The chests' reward reveal and the chest slots' shakes; they come with the reveal, until then no
// reveal starts (the chest rules, dialog and taps are in cosmetics/chest_*.cpp).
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
void Menu::updateChestShakes() {}
void Menu::cleanUpChestShakes() {}
