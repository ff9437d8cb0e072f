// The currency display: the class-wide amounts it remembers across scenes, reset by a log-out
// that forgets the account. The counters' texts, the flying icons and their sounds when an amount
// changes come with the currency display; until then the counters show what the scene holds.
#include "menu/menu.h"

void Menu::clearStatic() {
  lastTweeningGold = -1;
  lastTweeningGems = -1;
  lastTweeningKeys = -1;
  lastFinalGold = -1;
  lastFinalGems = -1;
  lastFinalKeys = -1;
}

void Menu::initResources() {}
void Menu::setResourcesAnimations() {}
void Menu::updateCurrencyAnimations() {}
