// The vault tab: its strip of levels built at start-up, its refresh, its background, scrolling,
// reward shakes, status pulses, key bars and badges. They come with the vault.
#include "menu/menu.h"

void Menu::buildVaultTab() {}
void Menu::refreshVaultUI() {}
void Menu::setVaultFakeBackground() {}
void Menu::centerVaultScrollArea(bool) {}
void Menu::refreshNotificationsVault() {}
void Menu::updateVaultRewardShakes() {}
void Menu::updateVaultPulses() {}
void Menu::updateVaultKeyBars() {}
void Menu::cleanUpVaultShakes() {}
