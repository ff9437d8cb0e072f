#pragma once
// The parts of a tab change that menu_tabs.cpp runs around the slide: the work of leaving the old
// tab and of entering the new one (menu_tabs_entries.cpp).
#include "menu/menu_records.h"

class Menu;

namespace menu_tabs {

void leaveTab(Menu& m, MenuTab tab);
// The tab's entry work, then its background pattern.
void enterTab(Menu& m, MenuTab tab);

}  // namespace menu_tabs
