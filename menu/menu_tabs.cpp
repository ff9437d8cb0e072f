// Switching tabs: the five goto operations with the tab change's slides, and the places of the
// character, its shadow and banner on the battle and customise tabs. They come with the tab
// switching; until then the menu stays on the battle tab and nothing moves.
#include "menu/menu.h"

void Menu::gotoVaultTab() {}
void Menu::gotoCustomiseTab() {}
void Menu::gotoBattleTab() {}
void Menu::gotoShopTab(ItemCategoryId) {}
void Menu::gotoProgressTab() {}
void Menu::setCharacterElementsPositions() {}
void Menu::applyBannersScale(float, float) {}
