// The display character's drag rotation, which waits for the menu's per-frame drag tracking. The
// customise tab itself is in cosmetics/.
#include "menu/menu.h"

void Menu::updateCharacterRotation() {}
