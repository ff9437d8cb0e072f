// Menu's appearance operations: the player's look for the scenes and the lobby join.
#include "menu/menu.h"

#include "engine/log.h"
#include "engine/object/game_object.h"

// Copies just the three look fields of the save's ccSaveData; anything else in the package stays
// as constructed, and the save is not changed.
PlayerDataPackage Menu::exportPlayerItems(const PlayerData& save) {
  PlayerDataPackage package;
  package.itemsEquiped = save.ccSaveData.itemsEquiped;
  package.colorIds = save.ccSaveData.colorIds;
  package.characterIsFemale = save.ccSaveData.characterIsFemale;
  return package;
}

// Neither flag, or both, gives a male look, since forceMale overrides forceFemale. The level goes
// only into the log line.
PlayerDataPackage Menu::getRandomizedItems(const engine::GameObject*, int level, bool forceFemale, bool forceMale) {
  engine::log("getRandomizedItems: no item catalogue yet; the bot of level " + std::to_string(level) +
              " gets its gender only");
  PlayerDataPackage look;
  look.characterIsFemale = forceFemale && !forceMale;
  return look;
}

// Leaves the character untouched; a null character is allowed and is logged as "no character".
void Menu::applyPlayerItems(engine::GameObject* character, const PlayerDataPackage&, bool) {
  engine::log(std::string("applyPlayerItems: no item catalogue yet; ") + (character ? character->name() : "no character") +
              " keeps its own look");
}
