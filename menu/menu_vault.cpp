// The vault tab's steps that come with the menu's own work: the strip of levels built at start-up
// waits for the start-up's tab construction; the reward shakes, their clean-up and the status
// pulses wait for the menu's reward shakes. The vault's own operations are in cosmetics/vault.cpp.
#include "menu/menu.h"

void Menu::buildVaultTab() {}
void Menu::updateVaultRewardShakes() {}
void Menu::updateVaultPulses() {}
void Menu::cleanUpVaultShakes() {}
