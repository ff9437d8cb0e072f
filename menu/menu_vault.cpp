// The vault tab's step that comes with the menu's own work: the strip of levels built at start-up
// waits for the start-up's tab construction. The vault's own operations are in cosmetics/vault.cpp,
// its reward shakes and status pulses in menu_shakes.cpp.
#include "menu/menu.h"

void Menu::buildVaultTab() {}
