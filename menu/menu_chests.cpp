// The chest slots' shakes; they come with the battle tab's chest work, until then they do nothing
// (the chest rules, dialog and taps are in cosmetics/chest_*.cpp, the reveal in
// cosmetics/lootbox_*.cpp).
#include "menu/menu.h"

void Menu::updateChestShakes() {}
void Menu::cleanUpChestShakes() {}
