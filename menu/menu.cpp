// Menu: the static state every scene shares with the menu.
#include "menu/menu.h"

void Menu::clearStatic() {
  lastTweeningGold = -1;
  lastTweeningGems = -1;
  lastTweeningKeys = -1;
  finalGold = -1;
  finalGems = -1;
  finalKeys = -1;
}
