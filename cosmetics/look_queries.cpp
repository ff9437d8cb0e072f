// Menu's appearance operations: the player's look for the scenes and the lobby join.
#include "menu/menu.h"

PlayerDataPackage Menu::exportPlayerItems(const PlayerData& save) {
  PlayerDataPackage package;
  package.itemsEquiped = save.ccSaveData.itemsEquiped;
  package.colorIds = save.ccSaveData.colorIds;
  package.characterIsFemale = save.ccSaveData.characterIsFemale;
  return package;
}
