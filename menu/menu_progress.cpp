// The progress tab: its categories, combination offers and room rows built at start-up, its
// refresh, its scrolling and category colours, and its badges. They come with the progress tab.
#include "menu/menu.h"

void Menu::buildProgressTab() {}
void Menu::refreshProgressUI() {}
void Menu::updateProgressScrollArea() {}
void Menu::progressCategoryButtonsColorChange() {}
void Menu::refreshNotificationsProgress() {}
