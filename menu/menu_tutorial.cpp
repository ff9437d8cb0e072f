// The menu's tutorial: the two facts its hints read from the player's data (the tutorial chest
// still owned, the first vault level's basic reward opened). The pointing hand and the two
// once-only bubbles come with the menu's tutorial hints.
#include <algorithm>

#include "menu/menu.h"

void Menu::refreshTutorialFlags() {
  const PlayerData& player = *PlayerData::instance;
  hasTutorialLootbox = std::any_of(player.lootboxes.begin(), player.lootboxes.end(),
                                   [](const PlayerDataLootbox& chest) { return chest.tutorialBox; });
  openedFirstVaultLevel = player.openedVaultLevels.contains({0, false});
}

void Menu::updateTutorial() {}
